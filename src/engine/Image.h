#pragma once
// A sprite (or a plain colour) in the rect: stretched, nine-sliced when the sprite has borders,
// filled part-way (horizontal, vertical, radial), optionally keeping the sprite's aspect.
// Its grey level lives on a material of its own: images start on a shared default material and
// get a private copy the first time they change it.

#include <functional>
#include <memory>
#include <string>

#include "engine/Graphic.h"
#include "engine/Sprite.h"

namespace eng {

struct ImageMaterial {
  float gray = 0;
};

class Image : public Graphic {
 public:
  enum class Type { Simple, Sliced, Filled };
  enum class FillMethod { Horizontal, Vertical, Radial360 };

  const std::shared_ptr<const Sprite>& sprite() const { return sprite_; }
  // A sprite set here is the newest request: a pending asynchronous one (the template's own picture,
  // say) arriving later does not replace it.
  void set_sprite(std::shared_ptr<const Sprite> sprite) {
    ++spriteRequest_;
    sprite_ = std::move(sprite);
  }
  // The asset path the template named; the owner resolves it (see SetSpriteResolver).
  const std::string& spritePath() const { return spritePath_; }

  Type type = Type::Simple;
  bool preserveAspect = false;
  FillMethod fillMethod = FillMethod::Horizontal;
  float fillAmount = 1;
  // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
  int fillOrigin = 0;
  bool fillClockwise = true;

  // Grey 0..1 on this image's own material; other images are never touched.
  void SetGray(float gray);
  float gray() const override { return material_->gray; }
  const std::shared_ptr<ImageMaterial>& material() const { return material_; }
  // Shares a material with other images; the next SetGray on any of them copies it first.
  void set_material(std::shared_ptr<ImageMaterial> material);

  // Asynchronous binding: each request gets a token and only the newest one may set the sprite.
  int BeginSpriteRequest() { return ++spriteRequest_; }
  bool CompleteSpriteRequest(int token, std::shared_ptr<const Sprite> sprite);

  // Called when an image with a sprite path wakes without a sprite; the app loads the asset and
  // answers through a sprite request. Without a resolver the path is only remembered.
  using SpriteResolver = std::function<void(Image& image, const std::string& path)>;
  static void SetSpriteResolver(SpriteResolver resolver);

  // Sizes the rect to the sprite's pixels.
  void SetNativeSize();

  void PopulateMesh(UiMesh& mesh) override;
  const Texture* mainTexture() const override;

  // Graphic's, and "sprite" (a path), "imageType" ("Simple" / "Sliced" / "Filled"; "type" names the class),
  // "preserveAspect", "fillMethod" ("Horizontal" / "Vertical" / "Radial360"), "fillAmount", "fillOrigin",
  // "fillClockwise", "gray".
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  Rect DrawRect() const;
  void AddSliced(UiMesh& mesh, const Rect& r, Color c) const;
  void AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const;

  std::shared_ptr<const Sprite> sprite_;
  std::string spritePath_;
  std::shared_ptr<ImageMaterial> material_ = DefaultMaterial();
  bool ownMaterial_ = false;
  int spriteRequest_ = 0;

  static std::shared_ptr<ImageMaterial> DefaultMaterial();
};

}  // namespace eng
