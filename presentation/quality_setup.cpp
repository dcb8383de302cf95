#include "presentation/quality_setup.h"

#include "engine/core/application.h"
#include "engine/core/log.h"
#include "engine/core/world.h"

namespace nf {

namespace {

constexpr int kHighQualityPreset = 1;       // lowest preset index that may show the high camera
constexpr int kHighQualityShaderLevel = 50;  // lowest shader level that may show it

}  // namespace

void QualitySetup::OnEnable() {
  if (!highQualityCamera || !lowQualityCamera) {
    log().Error("Cameras missing! Different cameras are needed for different performance profiles.");
    return;
  }
  highQualityCamera->SetActive(false);
  lowQualityCamera->SetActive(false);
  const Application& application = world().application();
  const bool high = application.qualityLevel >= kHighQualityPreset &&
                    application.graphicsShaderLevel >= kHighQualityShaderLevel;
  (high ? highQualityCamera : lowQualityCamera)->SetActive(true);
}

}  // namespace nf
