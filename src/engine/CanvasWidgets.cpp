// The widget classes' names. They live in the same file as RegisterWidgets so that calling it links
// this object file, and with it these registrations, into any program.
#include "engine/Button.h"
#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Graphic.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/LayoutGroup.h"
#include "engine/ScrollRect.h"
#include "engine/Slider.h"
#include "engine/SpriteRenderer.h"

namespace eng {

ENG_REGISTER_CLASS(eng::Component, "Canvas", Canvas);
ENG_REGISTER_CLASS(eng::Component, "CanvasGroup", CanvasGroup);
ENG_REGISTER_CLASS(eng::Component, "Image", Image);
ENG_REGISTER_CLASS(eng::Component, "Label", Label);
ENG_REGISTER_CLASS(eng::Component, "Gradient", Gradient);
ENG_REGISTER_CLASS(eng::Component, "MeshGraphic", MeshGraphic);
ENG_REGISTER_CLASS(eng::Component, "SpriteRenderer", SpriteRenderer);
ENG_REGISTER_CLASS(eng::Component, "Button", Button);
ENG_REGISTER_CLASS(eng::Component, "Slider", Slider);
ENG_REGISTER_CLASS(eng::Component, "ScrollRect", ScrollRect);
ENG_REGISTER_CLASS(eng::Component, "RectMask2D", RectMask2D);
ENG_REGISTER_CLASS(eng::Component, "HorizontalLayoutGroup", HorizontalLayoutGroup);
ENG_REGISTER_CLASS(eng::Component, "VerticalLayoutGroup", VerticalLayoutGroup);
ENG_REGISTER_CLASS(eng::Component, "GridLayoutGroup", GridLayoutGroup);

void RegisterWidgets() {
  // The registrations above ran at start-up; this only makes sure they were linked.
}

}  // namespace eng
