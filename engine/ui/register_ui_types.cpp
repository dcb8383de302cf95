/*
 * Describes the UI components to the type registry: the name of each type, its base where one is
 * given, and the fields scene data can set. Each field pairs a name with a pointer to the member,
 * so values go straight into the object without passing through a setter. The quoted names are
 * what scene data is written against; changing one breaks the scenes that use it, while a member
 * can be renamed freely.
 */
#include "engine/ui/register_ui_types.h"

#include "engine/core/type_registry.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/scrollbar.h"
#include "engine/ui/slider.h"
#include "engine/ui/text.h"

namespace nf {

void RegisterUiTypes(TypeRegistry& types) {
  // The base is spelled out because RectTransform derives directly from Component, not from
  // Behaviour as Canvas, Graphic and Button do.
  types.Register<RectTransform, Component>("RectTransform", [](TypeBuilder<RectTransform>& t) {
    t.Field("anchorMin", &RectTransform::anchorMin)
        .Field("anchorMax", &RectTransform::anchorMax)
        .Field("pivot", &RectTransform::pivot)
        .Field("anchoredPosition", &RectTransform::anchoredPosition)
        .Field("sizeDelta", &RectTransform::sizeDelta)
        .Field("rotation", &RectTransform::rotation)
        .Field("scale", &RectTransform::scale);
  });
  types.Register<Canvas>("Canvas", [](TypeBuilder<Canvas>& t) {
    t.Field("renderMode", &Canvas::renderMode)
        .Field("referenceResolution", &Canvas::referenceResolution)
        .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
        .Field("sortingOrder", &Canvas::sortingOrder)
        .Field("shrinkWithin", &Canvas::shrinkWithin);
  });
  // Text and Image name Graphic as their base and list only their own fields, so these two are
  // declared once, here.
  types.Register<Graphic>("Graphic", [](TypeBuilder<Graphic>& t) {
    t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
  });
  types.Register<Text, Graphic>("Text", [](TypeBuilder<Text>& t) {
    t.Field("text", &Text::text).Field("fontSize", &Text::fontSize).Field("alignment", &Text::alignment).Field("wrap", &Text::wrap);
  });
  // fillAmount_ is private and reachable here through the friend declaration in Image. A scene
  // value of 1.5 is therefore stored as it is, until Awake passes it through SetFillAmount, which
  // brings it to 1.
  types.Register<Image, Graphic>("Image", [](TypeBuilder<Image>& t) {
    t.Field("texture", &Image::texture)
        .Field("fillMethod", &Image::fillMethod)
        .Field("fillAmount", &Image::fillAmount_)
        .Field("fillOrigin", &Image::fillOrigin)
        .Field("fillClockwise", &Image::fillClockwise);
  });
  // `listeners` is left out, since functions added by code have no form in scene data. Click is
  // registered as a method so that it can be found by name.
  types.Register<Button>("Button", [](TypeBuilder<Button>& t) {
    t.Field("interactable", &Button::interactable)
        .Field("onClick", &Button::onClick)
        .Field("normalColor", &Button::normalColor)
        .Field("pressedColor", &Button::pressedColor)
        .Field("disabledColor", &Button::disabledColor)
        .Method("Click", &Button::Click);
  });
  types.Register<Slider>("Slider", [](TypeBuilder<Slider>& t) {
    t.Field("interactable", &Slider::interactable)
        .Field("minValue", &Slider::minValue)
        .Field("maxValue", &Slider::maxValue)
        .Field("wholeNumbers", &Slider::wholeNumbers)
        .Field("value", &Slider::value_)
        .Field("fillImage", &Slider::fillImage)
        .Field("onValueChanged", &Slider::onValueChanged);
  });
  // As with Slider, the scene name "value" stands for the member value_.
  types.Register<Scrollbar>("Scrollbar", [](TypeBuilder<Scrollbar>& t) {
    t.Field("interactable", &Scrollbar::interactable)
        .Field("size", &Scrollbar::size)
        .Field("value", &Scrollbar::value_)
        .Field("onValueChanged", &Scrollbar::onValueChanged);
  });
}

}  // namespace nf
