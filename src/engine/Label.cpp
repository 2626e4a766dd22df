/*
 * Turns a string into one textured quad through a chain of kept results: the text is parsed for
 * tags, laid out for the rect's width, then drawn into a texture. A setter does nothing for an
 * unchanged value and otherwise drops the results that depend on it; the next reader builds them
 * again on demand. Drawing, link lookup and preferredHeight go through layout(), which also
 * notices a resized rect, so setters and readers may be called in any order.
 */
#include "engine/Label.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Sprite.h"
#include "engine/Template.h"
#include "engine/Text.h"

namespace eng {

// Leaves parsed_ alone, because style and wrapping do not change the tags. The setters that alter
// the text or the tag handling reset parsed_ themselves.
void Label::Invalidate() {
  layout_.reset();
  textureValid_ = false;
  preferredWidth_.reset();
}

void Label::set_text(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parsed_.reset();
  Invalidate();
}

void Label::set_fontSize(int size) {
  if (size == style_.fontSize) return;
  style_.fontSize = size;
  Invalidate();
}

void Label::set_bold(bool bold) {
  if (bold == style_.bold) return;
  style_.bold = bold;
  Invalidate();
}

void Label::set_lineSpacing(float spacing) {
  if (spacing == style_.lineSpacing) return;
  style_.lineSpacing = spacing;
  Invalidate();
}

// Only a horizontal change drops the layout, which has that alignment built in. The vertical one
// is read in BlockOrigin on each call, so it takes effect without new layout or drawing.
void Label::set_alignment(HorizontalAlign h, VerticalAlign v) {
  if (h != style_.horizontal) Invalidate();
  style_.horizontal = h;
  vertical_ = v;
}

void Label::set_wrap(bool wrap) {
  if (wrap == wrap_) return;
  wrap_ = wrap;
  Invalidate();
}

void Label::set_richText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  parsed_.reset();
  Invalidate();
}

// The reference points into layout_, so it must not be held across a setter call or a resize
// followed by another layout().
const TextLayout& Label::layout() {
  if (!parsed_) parsed_ = ParseRichText(text_, richText_);
  const RectTransform* rt = rectTransform();
  const float width = rt ? rt->rect().width : 0;
  // The rect can change without any setter here running, so its width is compared on each call.
  if (!layout_ || width != layoutWidth_) {
    layout_ = LayoutText(*parsed_, style_, wrap_ ? width : 0, width);
    layoutWidth_ = width;
    // The texture was drawn from the previous layout, so it goes stale together with it.
    textureValid_ = false;
  }
  return *layout_;
}

// Measures with a throwaway layout at wrap width 0, so neither the rect nor wrapping affects the
// answer. It is kept apart from layout_ and survives a resize.
float Label::preferredWidth() {
  if (!preferredWidth_) {
    if (!parsed_) parsed_ = ParseRichText(text_, richText_);
    preferredWidth_ = LayoutText(*parsed_, style_, 0).width;
  }
  return *preferredWidth_;
}

float Label::preferredHeight() { return layout().height; }

Vector2 Label::BlockOrigin() {
  const TextLayout& l = layout();
  const RectTransform* rt = rectTransform();
  const Rect r = rt ? rt->rect() : Rect{};
  // The share of the spare height left above the text. In a rect from y 0 to 100, text 40 high has
  // its top at 100, 70 or 40 for Top, Middle and Bottom. Text taller than the rect makes the spare
  // height negative and spills over.
  const float k = vertical_ == VerticalAlign::Top ? 0.0f : vertical_ == VerticalAlign::Middle ? 0.5f : 1.0f;
  return {r.x, r.yMax() - (r.height - l.height) * k};
}

int Label::LinkIndexAt(Vector2 worldPoint) {
  const Vector2 local = WorldToLocal(worldPoint);
  const Vector2 origin = BlockOrigin();
  // Layout y grows downward from the top of the block while local y grows upward, hence the
  // swapped subtraction: with the origin at 70, a local y of 60 becomes 10.
  return layout().LinkAt({local.x - origin.x, origin.y - local.y});
}

std::optional<std::string> Label::LinkAt(Vector2 worldPoint) {
  const int index = LinkIndexAt(worldPoint);
  if (index < 0 || index >= static_cast<int>(layout().links.size())) return std::nullopt;
  return layout().links[static_cast<size_t>(index)];
}

void Label::PopulateMesh(UiMesh& mesh) {
  const TextLayout& l = layout();
  // Run colours are drawn into the texture; the label's own alpha stays a vertex colour, so a fade
  // does not draw the text again.
  const Color rgb{color_.r, color_.g, color_.b, 1};
  // layout() has to run before this test, since it may clear textureValid_ and it sets the
  // layoutWidth_ used for drawing.
  if (!textureValid_ || !(textureColor_ == rgb)) {
    TextLayout::Raster raster = l.Rasterize(rgb, layoutWidth_);
    texture_ = std::move(raster.texture);
    textureOriginX_ = raster.originX;
    textureColor_ = rgb;
    // Set even when the raster gave no texture, so a label with nothing to draw does not rasterize
    // again on each call.
    textureValid_ = true;
  }
  if (!texture_) return;
  const Vector2 origin = BlockOrigin();
  const float w = static_cast<float>(texture_->width());
  const float h = static_cast<float>(texture_->height());
  // The quad hangs down from the block's top, and a Rect starts at its lower edge, hence origin.y
  // - h. The vertices are white because the colour is already in the texture.
  mesh.AddQuad({origin.x + textureOriginX_, origin.y - h, w, h}, {0, 0, 1, 1}, {1, 1, 1, color_.a});
}

void Label::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  Graphic::Load(props, ctx);
  std::string text;
  // Values go through the setters, so loading the same properties again keeps the layout and the
  // texture.
  if (ReadProperty(props, "text", text)) set_text(std::move(text));
  int size = style_.fontSize;
  if (ReadProperty(props, "fontSize", size)) set_fontSize(size);
  bool flag = false;
  if (ReadProperty(props, "bold", flag)) set_bold(flag);
  std::string value;
  // Read after "bold", so it wins when both are given; any style other than "Bold" turns bold off.
  if (ReadProperty(props, "fontStyle", value)) set_bold(text::EqualsIgnoreCase(value, "Bold"));
  float spacing = 1;
  if (ReadProperty(props, "lineSpacing", spacing)) set_lineSpacing(spacing);
  if (ReadProperty(props, "wrap", flag)) set_wrap(flag);
  if (ReadProperty(props, "richText", flag)) set_richText(flag);
  if (ReadProperty(props, "alignment", value)) {
    struct Named {
      const char* name;
      HorizontalAlign h;
      VerticalAlign v;
    };
    static constexpr Named kAnchors[] = {
        {"UpperLeft", HorizontalAlign::Left, VerticalAlign::Top},
        {"UpperCenter", HorizontalAlign::Center, VerticalAlign::Top},
        {"UpperRight", HorizontalAlign::Right, VerticalAlign::Top},
        {"MiddleLeft", HorizontalAlign::Left, VerticalAlign::Middle},
        {"MiddleCenter", HorizontalAlign::Center, VerticalAlign::Middle},
        {"MiddleRight", HorizontalAlign::Right, VerticalAlign::Middle},
        {"LowerLeft", HorizontalAlign::Left, VerticalAlign::Bottom},
        {"LowerCenter", HorizontalAlign::Center, VerticalAlign::Bottom},
        {"LowerRight", HorizontalAlign::Right, VerticalAlign::Bottom},
    };
    bool known = false;
    for (const auto& a : kAnchors) {
      if (text::EqualsIgnoreCase(a.name, value)) {
        set_alignment(a.h, a.v);
        known = true;
      }
    }
    // The alignment stays as it was when the name is unknown.
    if (!known) log::Warning("Label '{0}': unknown alignment '{1}'.", name(), value);
  }
}

}  // namespace eng
