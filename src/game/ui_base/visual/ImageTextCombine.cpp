/*
 * Lays out child images and labels as one centred row. Awake stores the row's width, Collect turns
 * children into cells, and Layout orders, measures and places them while each cell caches what it
 * was placed with. Update compares the cells with those caches and lays out again on a difference.
 * The row's own width is read only in Awake.
 */
#include "game/ui_base/visual/ImageTextCombine.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ImageTextCombine", ImageTextCombine);

bool ImageTextCombine::CombineCell::Active() const {
  const eng::RectTransform* root = _root.Get();
  return root && root->gameObject()->activeSelf();
}

// A child with both an image and a label counts as an image, so its text is neither measured nor
// scaled.
bool ImageTextCombine::CombineCell::IsLabel() const { return !_image && _text; }

float ImageTextCombine::CombineCell::ImageWidth() const {
  const eng::RectTransform* root = _root.Get();
  return root ? root->sizeDelta().x : 0;
}

float ImageTextCombine::CombineCell::LabelWidth() const {
  eng::Label* label = _text.Get();
  return label ? label->preferredWidth() : 0;
}

// Reads the cached values, so Cache has to run first.
float ImageTextCombine::CombineCell::Width() const {
  if (!_state) return 0;
  return _image ? _imageSize.x : _textWidth;
}

void ImageTextCombine::CombineCell::Cache(float textScale) {
  _state = Active();
  _siblingIndex = _root ? _root->GetSiblingIndex() : 0;
  _imageSize = _root ? _root->sizeDelta() : eng::Vector2{};
  _textWidthScale = textScale;
  _textWidth = LabelWidth() * textScale;
}

bool ImageTextCombine::CombineCell::Changed() const {
  if (Active() != _state || (_root && _root->GetSiblingIndex() != _siblingIndex)) return true;
  // While hidden a cell takes no room, so its size changes are ignored until it is shown.
  if (!_state) return false;
  if (_image) {
    const eng::Vector2 size = _root ? _root->sizeDelta() : eng::Vector2{};
    return std::abs(size.x - _imageSize.x) > 0.1f || std::abs(size.y - _imageSize.y) > 0.1f;
  }
  // The new width is scaled like the cached one, so that a shrunk label does not look changed on
  // every frame.
  return std::abs(LabelWidth() * _textWidthScale - _textWidth) > 0.1f;
}

void ImageTextCombine::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "spacing", spacing);
  eng::ReadProperty(props, "restrictText", restrictText);
  eng::ReadProperty(props, "padding", padding);
}

void ImageTextCombine::Awake() {
  if (const eng::RectTransform* rect = gameObject()->rectTransform()) _rectWidth = rect->sizeDelta().x;
  Collect();
  Layout();
}

void ImageTextCombine::Collect() {
  _cells.clear();
  eng::Transform* t = transform();
  for (int i = 0; i < t->childCount(); ++i) {
    eng::GameObject* child = t->GetChild(i)->gameObject();
    std::string name = child->name();
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
    if (name.find("ignore") != std::string::npos) continue;
    CombineCell cell;
    cell._root = child->rectTransform();
    cell._image = child->GetComponent<eng::Image>();
    cell._text = child->GetComponent<eng::Label>();
    _cells.push_back(cell);
  }
  // Counts ignored children too, since Update compares it with the full child count; otherwise one
  // ignored child would force a new Collect each frame.
  _cacheChildCount = t->childCount();
}

void ImageTextCombine::Layout() {
  std::stable_sort(_cells.begin(), _cells.end(), [](const CombineCell& a, const CombineCell& b) {
    const int ia = a._root ? a._root->GetSiblingIndex() : 0;
    const int ib = b._root ? b._root->GetSiblingIndex() : 0;
    return ia < ib;
  });
  int active = 0;
  float images = 0, labels = 0;
  for (const CombineCell& cell : _cells) {
    if (!cell.Active()) continue;
    ++active;
    if (cell._image)
      images += cell.ImageWidth();
    else
      labels += cell.LabelWidth();
  }
  // Gaps lie only between visible cells: three give two gaps, none gives zero.
  const float gaps = spacing * static_cast<float>(std::max(active - 1, 0));
  _textScale = 1;
  if (restrictText) {
    const float room = _rectWidth - padding.x - padding.y - gaps - images;
    // With a row of 300, padding 20 and 20, spacing 20, an image of 60 and a label of 240, room is
    // 180 and the scale 0.75. Negative room gives scale 0.
    if (labels > room && labels > 0) _textScale = std::max(room, 0.0f) / labels;
  }
  float total = gaps;
  for (CombineCell& cell : _cells) {
    cell.Cache(_textScale);
    total += cell.Width();
  }
  // Continuing that example, the total is 260, so x starts at -130; the image's centre lands at
  // -100 and the label's at 40.
  float x = -total / 2;
  for (CombineCell& cell : _cells) {
    // _state is true only when the cell has a root, so _root is used below without a check.
    if (!cell._state) continue;
    const float w = cell.Width();
    eng::Vector2 p = cell._root->anchoredPosition();
    p.x = x + w / 2;
    cell._root->set_anchoredPosition(p);
    if (cell.IsLabel()) cell._root->set_localScale({_textScale, _textScale, 1});
    x += w + spacing;
  }
}

void ImageTextCombine::Update(const eng::Time&) {
  if (transform()->childCount() != _cacheChildCount) {
    Collect();
    Layout();
  }
  for (const CombineCell& cell : _cells)
    if (cell.Changed()) {
      // Layout refreshes every cell and may reorder _cells, so the loop must not go on after it.
      Layout();
      return;
    }
}

}  // namespace ashgrave
