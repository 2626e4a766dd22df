/*
 * Turns a sprite and a rect into a mesh. PopulateMesh takes the rect from DrawRect, works out the
 * sprite's texture area and then emits one quad, nine slices or a partial fill. Sprites arrive
 * directly or through numbered requests, where a stale answer is refused; Awake starts the loading
 * through a resolver shared by all images. The grey level sits on a material that SetGray copies
 * before its first write.
 */
#include "engine/Image.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace eng {

namespace {
// A function-local static is built on first use, so setting the resolver does not depend on the
// initialisation order of other globals.
Image::SpriteResolver& Resolver() {
  static Image::SpriteResolver resolver;
  return resolver;
}

constexpr float kPi = 3.14159265358979f;
}  // namespace

std::shared_ptr<ImageMaterial> Image::DefaultMaterial() {
  static const auto shared = std::make_shared<ImageMaterial>();
  return shared;
}

// The first call copies the current material, so images sharing it keep their grey; later calls
// write to the private copy.
void Image::SetGray(float gray) {
  gray = std::clamp(gray, 0.0f, 1.0f);
  if (!ownMaterial_) {
    material_ = std::make_shared<ImageMaterial>(*material_);
    ownMaterial_ = true;
  }
  material_->gray = gray;
}

// Clearing ownMaterial_ makes this image's next SetGray copy the material instead of writing to
// the one passed in. Null goes back to the shared default.
void Image::set_material(std::shared_ptr<ImageMaterial> material) {
  material_ = material ? std::move(material) : DefaultMaterial();
  ownMaterial_ = false;
}

// Example: BeginSpriteRequest returns 1, then set_sprite raises the counter to 2, so completing
// token 1 returns false and the newer sprite stays.
bool Image::CompleteSpriteRequest(int token, std::shared_ptr<const Sprite> sprite) {
  if (token != spriteRequest_) return false;
  sprite_ = std::move(sprite);
  return true;
}

void Image::SetSpriteResolver(SpriteResolver resolver) { Resolver() = std::move(resolver); }

// A sprite set before waking wins over the template's path, which is then not requested.
void Image::Awake() {
  if (!sprite_ && !spritePath_.empty() && Resolver()) Resolver()(*this, spritePath_);
}

void Image::SetNativeSize() {
  RectTransform* rt = rectTransform();
  if (!rt || !sprite_) return;
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, sprite_->rect.width);
  rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, sprite_->rect.height);
}

const Texture* Image::mainTexture() const { return sprite_ ? sprite_->texture.get() : nullptr; }

// Shrinks the longer side to the sprite's aspect and shares out the spare room by the pivot. A 200
// by 100 rect with a square sprite becomes 100 wide; pivot x 0.5 moves it right by 50, pivot x 0
// keeps it at the left edge. Sliced images ignore preserveAspect. The early return also keeps zero
// out of the divisions.
Rect Image::DrawRect() const {
  const RectTransform* rt = rectTransform();
  Rect r = rt ? rt->rect() : Rect{};
  if (!preserveAspect || !sprite_ || type == Type::Sliced || sprite_->rect.width <= 0 || sprite_->rect.height <= 0 ||
      r.width <= 0 || r.height <= 0)
    return r;
  const float aspect = sprite_->rect.width / sprite_->rect.height;
  const Vector2 pivot = rt->pivot();
  if (r.width / r.height > aspect) {
    const float w = r.height * aspect;
    r.x += (r.width - w) * pivot.x;
    r.width = w;
  } else {
    const float h = r.width / aspect;
    r.y += (r.height - h) * pivot.y;
    r.height = h;
  }
  return r;
}

void Image::PopulateMesh(UiMesh& mesh) {
  const Rect r = DrawRect();
  // Without a usable texture the whole 0..1 area stands in. Otherwise pixels become fractions: a
  // 64 by 64 sprite at (64, 0) in a 256 by 128 texture gives (0.25, 0, 0.25, 0.5).
  Rect uv{0, 0, 1, 1};
  if (sprite_ && sprite_->texture && sprite_->texture->width() > 0 && sprite_->texture->height() > 0) {
    const float tw = static_cast<float>(sprite_->texture->width());
    const float th = static_cast<float>(sprite_->texture->height());
    uv = {sprite_->rect.x / tw, sprite_->rect.y / th, sprite_->rect.width / tw, sprite_->rect.height / th};
  }
  if (type == Type::Sliced && sprite_ && sprite_->hasBorder())
    AddSliced(mesh, r, color_);
  else if (type == Type::Filled)
    AddFilled(mesh, r, uv, color_);
  else
    mesh.AddQuad(r, uv, color_);
}

void Image::AddSliced(UiMesh& mesh, const Rect& r, Color c) const {
  const SpriteBorder b = sprite_->border;
  const float tw = static_cast<float>(sprite_->texture->width());
  const float th = static_cast<float>(sprite_->texture->height());
  const Rect s = sprite_->rect;
  // Borders shrink together when the rect is smaller than they are.
  float l = b.left, rt = b.right, bt = b.bottom, tp = b.top;
  // Borders of 30 and 10 in a rect 20 wide scale by 0.5 to 15 and 5, leaving the middle column no
  // width. The texture cuts below keep the full borders, so the corner art is squeezed, not
  // cropped. The second test prevents a division by zero.
  if (l + rt > r.width && l + rt > 0) {
    const float k = r.width / (l + rt);
    l *= k;
    rt *= k;
  }
  if (bt + tp > r.height && bt + tp > 0) {
    const float k = r.height / (bt + tp);
    bt *= k;
    tp *= k;
  }
  const float xs[4] = {r.xMin(), r.xMin() + l, r.xMax() - rt, r.xMax()};
  const float ys[4] = {r.yMin(), r.yMin() + bt, r.yMax() - tp, r.yMax()};
  const float us[4] = {s.x / tw, (s.x + b.left) / tw, (s.xMax() - b.right) / tw, s.xMax() / tw};
  // v runs down the file, so the bottom edge of the rect takes the sprite's last row.
  const float vs[4] = {s.yMax() / th, (s.yMax() - b.bottom) / th, (s.y + b.top) / th, s.y / th};
  // Rows run from the bottom up while vs falls, so vs[j + 1] is the upper edge of row j and the
  // height vs[j] - vs[j + 1] is positive, as AddQuad expects.
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i)
      mesh.AddQuad({xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]},
                   {us[i], vs[j + 1], us[i + 1] - us[i], vs[j] - vs[j + 1]}, c);
}

void Image::AddFilled(UiMesh& mesh, const Rect& r, const Rect& uv, Color c) const {
  const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
  if (amount <= 0 || r.width <= 0 || r.height <= 0) return;
  // Maps a local point to the texture, flipping y: the rect's top edge gets uv.y. Partial fills
  // therefore crop the picture instead of squashing it.
  auto uvAt = [&](Vector2 p) {
    return Vector2{uv.x + (p.x - r.x) / r.width * uv.width, uv.y + (r.yMax() - p.y) / r.height * uv.height};
  };
  // At amount 0.25 and origin 1, a rect 200 wide keeps its right 50 units and the last quarter of
  // the texture's width. Any origin other than 1 counts as 0 here.
  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    Rect part = r;
    if (fillMethod == FillMethod::Horizontal) {
      part.width = r.width * amount;
      if (fillOrigin == 1) part.x = r.xMax() - part.width;
    } else {
      part.height = r.height * amount;
      if (fillOrigin == 1) part.y = r.yMax() - part.height;
    }
    const Vector2 a = uvAt({part.xMin(), part.yMax()});
    const Vector2 b = uvAt({part.xMax(), part.yMin()});
    mesh.AddQuad(part, {a.x, a.y, b.x - a.x, b.y - a.y}, c);
    return;
  }
  // Radial: a fan from the centre through the rect's edge, from the origin's side around.
  const Vector2 centre = r.center();
  const float hw = r.width * 0.5f, hh = r.height * 0.5f;
  // Degrees with y up, counter-clockwise from the right, indexed by fillOrigin; a clockwise fill
  // therefore goes in the negative direction.
  static constexpr float kStart[4] = {-90, 0, 90, 180};
  const float start = kStart[std::clamp(fillOrigin, 0, 3)];
  const float sign = fillClockwise ? -1.0f : 1.0f;
  auto edgePoint = [&](float degrees) {
    const float rad = degrees * kPi / 180.0f;
    const Vector2 d{std::cos(rad), std::sin(rad)};
    // The nearer of the vertical and horizontal sides stops the ray. A ray parallel to a side
    // never meets it, hence the huge distance instead of a division by zero.
    const float tx = std::abs(d.x) > 1e-6f ? hw / std::abs(d.x) : 1e30f;
    const float ty = std::abs(d.y) > 1e-6f ? hh / std::abs(d.y) : 1e30f;
    return centre + d * std::min(tx, ty);
  };
  std::vector<std::pair<float, Vector2>> stops;  // (share of the turn, point)
  stops.push_back({0.0f, edgePoint(start)});
  const Vector2 corners[4] = {{hw, hh}, {-hw, hh}, {-hw, -hh}, {hw, -hh}};
  for (const Vector2& k : corners) {
    const float angle = std::atan2(k.y, k.x) * 180.0f / kPi;
    float share = (angle - start) * sign / 360.0f;
    // Wraps the share into 0..1. In a square, clockwise from the bottom, the lower left corner
    // (-135 degrees) gets 0.125 and the upper left (135) gets -0.625, wrapped to 0.375; a fill of
    // 0.5 passes both and ends at the top.
    share -= std::floor(share);
    if (share > 0 && share < amount) stops.push_back({share, centre + k});
  }
  stops.push_back({amount, edgePoint(start + sign * amount * 360.0f)});
  // The start and end points stay in place; only the corners between them are put in sweep order.
  std::sort(stops.begin() + 1, stops.end() - 1, [](const auto& a, const auto& b) { return a.first < b.first; });
  std::vector<UiVertex> fan;
  // The centre must come first, as AddFan builds its triangles around the first point. This holds
  // past half a turn too, when the outline is no longer convex.
  fan.push_back({centre, c, uvAt(centre)});
  for (const auto& stop : stops) fan.push_back({stop.second, c, uvAt(stop.second)});
  mesh.AddFan(fan);
}

void Image::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Graphic::Load(props, ctx);
  // Only the path is stored here; Awake hands it to the resolver, so loading has to come before
  // waking.
  ReadProperty(props, "sprite", spritePath_);
  std::string value;
  if (ReadProperty(props, "imageType", value)) {
    // An unknown name falls back to Simple, as an unknown fill method does to Horizontal.
    if (text::EqualsIgnoreCase(value, "Sliced"))
      type = Type::Sliced;
    else if (text::EqualsIgnoreCase(value, "Filled"))
      type = Type::Filled;
    else
      type = Type::Simple;
  }
  ReadProperty(props, "preserveAspect", preserveAspect);
  if (ReadProperty(props, "fillMethod", value)) {
    if (text::EqualsIgnoreCase(value, "Vertical"))
      fillMethod = FillMethod::Vertical;
    else if (text::EqualsIgnoreCase(value, "Radial360"))
      fillMethod = FillMethod::Radial360;
    else
      fillMethod = FillMethod::Horizontal;
  }
  ReadProperty(props, "fillAmount", fillAmount);
  ReadProperty(props, "fillOrigin", fillOrigin);
  ReadProperty(props, "fillClockwise", fillClockwise);
  float grey = 0;
  // Only a template that names "gray" gives the image its own material; the others stay on the
  // shared one.
  if (ReadProperty(props, "gray", grey)) SetGray(grey);
}

}  // namespace eng
