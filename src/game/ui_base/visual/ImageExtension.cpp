/*
 * Resizes an image's rect to the aspect of a sprite, then gives the image that sprite. The three
 * functions share the Usable check and differ in which side is kept.
 */
#include "game/ui_base/visual/ImageExtension.h"

#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"

namespace ashgrave::ImageExtension {

namespace {
eng::RectTransform* RectOf(eng::Image& image) { return image.gameObject()->rectTransform(); }
// Both sprite sides must be above zero because the callers divide by one of them.
bool Usable(eng::Image* image, const std::shared_ptr<const eng::Sprite>& sprite) {
  return image && sprite && sprite->size().x > 0 && sprite->size().y > 0 && RectOf(*image);
}
}  // namespace

void SetWidthByHeight(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite) {
  if (!Usable(image, sprite)) return;
  eng::RectTransform* rect = RectOf(*image);
  const eng::Vector2 s = sprite->size();
  // The height stays: a rect 100 high with a 200x50 sprite becomes 400 wide.
  rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, rect->rect().height * s.x / s.y);
  image->set_sprite(std::move(sprite));
}

void SetHeightByWidth(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite) {
  if (!Usable(image, sprite)) return;
  eng::RectTransform* rect = RectOf(*image);
  const eng::Vector2 s = sprite->size();
  // The width stays: a rect 100 wide with a 200x50 sprite becomes 25 high.
  rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, rect->rect().width * s.y / s.x);
  image->set_sprite(std::move(sprite));
}

void SetSizeWithSprite(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite, float maxSize) {
  if (!Usable(image, sprite)) return;
  eng::RectTransform* rect = RectOf(*image);
  // Height over width. With maxSize 50, a 100x200 sprite has ratio 2 and becomes 25x50; a 200x100
  // one has 0.5 and becomes 50x25. A square gets maxSize on both sides.
  const float ratio = sprite->size().y / sprite->size().x;
  if (ratio >= 1) {
    rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, maxSize);
    rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, maxSize / ratio);
  } else {
    rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Horizontal, maxSize);
    rect->SetSizeWithCurrentAnchors(eng::RectTransform::Axis::Vertical, ratio * maxSize);
  }
  image->set_sprite(std::move(sprite));
}

}  // namespace ashgrave::ImageExtension
