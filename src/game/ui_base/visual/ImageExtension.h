#pragma once
// Sizing an image by its sprite's aspect. Each sets the sprite at the end; nothing happens when the
// image or the sprite is absent.

#include <memory>

namespace eng {
class Image;
struct Sprite;
}  // namespace eng

namespace ashgrave::ImageExtension {

void SetWidthByHeight(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite);
void SetHeightByWidth(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite);
// The longer side becomes maxSize, the other keeps the sprite's aspect.
void SetSizeWithSprite(eng::Image* image, std::shared_ptr<const eng::Sprite> sprite, float maxSize);

}  // namespace ashgrave::ImageExtension
