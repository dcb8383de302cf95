// SwichCameras: a developer's switch between three prepared camera objects. It starts on
// the medium one and draws three buttons along the bottom of the screen ("PC High",
// "PC Low", "Mobile Low"), each showing its camera and hiding the other two. Scenes keep
// it on an object that only developer runs show (DeveloperOnly).
#pragma once

#include "engine/core/component.h"

namespace nf {

class SwichCameras final : public Behaviour {
 public:
  Ref<GameObject> CameraHigh;  // "PC High"
  Ref<GameObject> CameraMed;   // "PC Low"
  Ref<GameObject> CameraLow;   // "Mobile Low"

  void Start() override;
  void OnGUI() override;

 private:
  void Show(const Ref<GameObject>& shown);
};

}  // namespace nf
