// Image: a coloured or textured rectangle, optionally filled part way — horizontally
// (a bar) or radially (a dial). The fill is kept within 0–1 whatever is written.
#pragma once

#include "engine/render/texture_ref.h"
#include "engine/ui/graphic.h"

namespace nf {

enum class ImageFill { None, Horizontal, Vertical, Radial360 };

class Image final : public Graphic {
 public:
  // A PNG under assets/ or a texture recipe, tinted by the colour; none: plain colour.
  TextureRef texture;
  ImageFill fillMethod = ImageFill::None;
  int fillOrigin = 0;  // Horizontal: 0 left, 1 right; Radial360: 0 bottom, 1 left, 2 top, 3 right
  bool fillClockwise = true;

  float fillAmount() const { return fillAmount_; }
  // Values written in scene data are kept within range as well.
  void Awake() override { SetFillAmount(fillAmount_); }
  void SetFillAmount(float amount);

 private:
  friend void RegisterUiTypes(class TypeRegistry&);
  float fillAmount_ = 1;
};

}  // namespace nf
