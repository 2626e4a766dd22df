#pragma once
// Text in the rect, with rich-text tags, wrapping at the rect's width, alignment and line spacing.
// The layout and the drawn texture are kept until something that changes them does, so a label
// that does not change costs one textured quad per frame.

#include <memory>
#include <optional>
#include <string>

#include "engine/Graphic.h"
#include "engine/TextLayout.h"

namespace eng {

class Label : public Graphic {
 public:
  const std::string& text() const { return text_; }
  void set_text(std::string text);
  int fontSize() const { return style_.fontSize; }
  void set_fontSize(int size);
  bool bold() const { return style_.bold; }
  void set_bold(bool bold);
  float lineSpacing() const { return style_.lineSpacing; }
  void set_lineSpacing(float spacing);
  HorizontalAlign horizontalAlign() const { return style_.horizontal; }
  VerticalAlign verticalAlign() const { return vertical_; }
  void set_alignment(HorizontalAlign h, VerticalAlign v);
  // Off: every line runs on past the rect's width.
  bool wrap() const { return wrap_; }
  void set_wrap(bool wrap);
  bool richText() const { return richText_; }
  void set_richText(bool on);

  // The size the text wants: width unwrapped, height wrapped at the rect's width (when wrapping).
  float preferredWidth();
  float preferredHeight();
  // The layout for the current rect.
  const TextLayout& layout();

  // The link under a world point: its index among the text's links (-1 for none) or its id.
  int LinkIndexAt(Vector2 worldPoint);
  std::optional<std::string> LinkAt(Vector2 worldPoint);

  void PopulateMesh(UiMesh& mesh) override;
  const Texture* mainTexture() const override { return texture_.get(); }

  // Graphic's, and "text", "fontSize", "bold" (or "fontStyle": "Bold"), "lineSpacing", "wrap",
  // "richText", "alignment" ("UpperLeft", "MiddleCenter", "LowerRight", ...).
  void Load(const nlohmann::json& props, const TemplateContext& ctx) override;

 private:
  void Invalidate();
  // The rect's top-left corner of the text block, in local space, for the current layout.
  Vector2 BlockOrigin();

  std::string text_;
  TextStyle style_;
  VerticalAlign vertical_ = VerticalAlign::Top;
  bool wrap_ = true;
  bool richText_ = true;

  std::optional<RichText> parsed_;
  std::optional<TextLayout> layout_;
  float layoutWidth_ = -1;  // the rect width the layout was made for
  std::shared_ptr<Texture> texture_;
  Color textureColor_;
  float textureOriginX_ = 0;
  bool textureValid_ = false;
  std::optional<float> preferredWidth_;
};

}  // namespace eng
