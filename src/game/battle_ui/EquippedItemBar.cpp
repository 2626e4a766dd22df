/*
 * Lays out the battle's placed items as a row or a grid and owns the pool of cells that act for
 * them. InitDisplay picks the mode and must come before Show, which filters the items, computes a
 * layout, sizes the scroll content and fills one cell per item. _itemsCache keeps the cells ever
 * made, while _currentItems lists those in use; Hide clears the latter and leaves the cells to be
 * reused. The two layout functions are pure arithmetic, with y going down from the content's top.
 */
#include "game/battle_ui/EquippedItemBar.h"

#include <algorithm>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/ScrollRect.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameFormRectInfo.h"
#include "game/battle/EffectManager.h"
#include "game/battle_ui/EquippedItem.h"
#include "game/util/SystemUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.EquippedItemBar", EquippedItemBar);

namespace {
// The coin bag is 1000; expansion pieces are no CommonItem at all.
constexpr int kFirstEquipmentId = 1001;
}  // namespace

// With 7 items, 5 to a row, bar and screen 1000 wide, template 100, padding 10 and spacing 10,
// cells stay at 100 and scale 1. The first centre is at x 280, y -60; the sixth item starts row
// two at x 280, y -170; the content is 230 high. Bad counts or widths give an empty layout.
EquippedItemLayout EquippedItemBar::GridLayout(int n, float barWidth, float templateWidth, float screenWidth,
                                               eng::Vector2 padding, float spacing, int rowCountMax) {
  EquippedItemLayout layout;
  if (n <= 0 || rowCountMax <= 0 || templateWidth <= 0) return layout;
  // Integer division rounded up: 7 items at 5 to a row give (7 + 4) / 5 = 2 rows.
  const int rows = (n + rowCountMax - 1) / rowCountMax;
  const int perRow = std::min(n, rowCountMax);
  const float gaps = static_cast<float>(std::max(perRow - 1, 0));
  // Cells shrink until a full row fits between the paddings, but do not grow beyond the template.
  const float c = std::min((barWidth - spacing * gaps - 2 * padding.x) / static_cast<float>(perRow), templateWidth);
  layout.scale = c / templateWidth;
  // The first row is centred on the screen width, with at least padding.x on the left. Later rows
  // start at the same x, so a short last row is left-aligned.
  const float x0 = c / 2 + std::max(2 * padding.x, screenWidth - (spacing * gaps + c * static_cast<float>(perRow))) / 2;
  for (int i = 0; i < n; ++i)
    layout.positions.push_back({x0 + (c + spacing) * static_cast<float>(i % rowCountMax),
                                -c / 2 - (c + spacing) * static_cast<float>(i / rowCountMax) - padding.y});
  layout.contentSize = {
      barWidth, 2 * padding.y + c * static_cast<float>(rows) + spacing * static_cast<float>(std::max(rows - 1, 0))};
  return layout;
}

// With 3 items, template 150, screen 1000, padding 10 and spacing 10, cells are 120 wide, the
// content stays 1000 wide and the centres are at x 370, 500 and 630, y -80.
EquippedItemLayout EquippedItemBar::RowLayout(int n, float templateWidth, float screenWidth, eng::Vector2 padding,
                                              float spacing) {
  EquippedItemLayout layout;
  if (n <= 0) return layout;
  const float c = 0.8f * templateWidth;
  layout.scale = 0.8f;
  const float gaps = static_cast<float>(std::max(n - 1, 0));
  const float count = static_cast<float>(n);
  // The content is at least as wide as the screen, and wider when the row needs it: 10 such items
  // take 20 + 1200 + 90 = 1310, which leaves room to scroll.
  const float width = std::max(screenWidth, 2 * padding.x + c * count + spacing * gaps);
  layout.contentSize = {width, 0};
  layout.contentX = width / 2;
  const float x0 = c / 2 + std::max(2 * spacing, screenWidth - (c * count + spacing * gaps)) / 2;
  for (int i = 0; i < n; ++i) layout.positions.push_back({x0 + (c + spacing) * static_cast<float>(i), -20 - c / 2});
  return layout;
}

void EquippedItemBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  eng::ReadProperty(props, "padding", padding);
  eng::ReadProperty(props, "spacing", spacing);
  eng::ReadProperty(props, "rowCountMax", rowCountMax);
  ctx.Bind(props, "scrollRect", scrollRect);
  ctx.Bind(props, "content", content);
  ctx.Bind(props, "equippedItemTemplate", equippedItemTemplate);
}

void EquippedItemBar::InitDisplay(const GameFormRectInfo& rectInfo) {
  if (auto* rect = dynamic_cast<eng::RectTransform*>(transform())) {
    eng::Vector2 size = rect->sizeDelta();
    size.y = rectInfo.EquippedItemBarHeight;
    rect->set_sizeDelta(size);
  }
  _verticalMode = rectInfo.EquippedItemBarVerticalScroll;
  if (eng::ScrollRect* scroll = scrollRect.Get()) {
    scroll->vertical = _verticalMode;
    scroll->horizontal = !_verticalMode;
  }
}

float EquippedItemBar::TemplateWidth() const {
  const eng::GameObject* t = equippedItemTemplate.Get();
  const auto* rect = t ? dynamic_cast<const eng::RectTransform*>(t->transform()) : nullptr;
  // Without a template or a positive width, 150 stands in, so the layouts do not divide by zero.
  return rect && rect->sizeDelta().x > 0 ? rect->sizeDelta().x : 150.0f;
}

EquippedItem* EquippedItemBar::TakeCell() {
  // Init turns a cell active at once, so the next call within the same Show cannot hand it out
  // twice. A cell that was destroyed gives null through its Ref and is passed over.
  for (const eng::Ref<EquippedItem>& cell : _itemsCache)
    if (EquippedItem* c = cell.Get(); c && !c->Activity() && !c->gameObject()->activeSelf()) return c;
  eng::GameObject* parent = content ? content->gameObject() : gameObject();
  eng::GameObject* object = nullptr;
  if (const eng::GameObject* t = equippedItemTemplate.Get())
    object = eng::Instantiate(*t, parent);
  else
    object = gameObject()->scene().CreateObject("EquippedItem", parent, true);
  if (!object) return nullptr;
  EquippedItem* cell = object->GetComponent<EquippedItem>();
  // Covers both a template without the component and the bare object made when there is no
  // template.
  if (!cell) cell = object->AddComponent<EquippedItem>();
  _itemsCache.emplace_back(cell);
  return cell;
}

// New cells are appended to _currentItems, so Hide has to run between two calls; otherwise the
// earlier cells would stay in use and go on acting.
void EquippedItemBar::Show(const std::vector<Item*>& items) {
  gameObject()->SetActive(true);
  std::vector<CommonItem*> valid;
  for (Item* item : items)
    if (auto* common = dynamic_cast<CommonItem*>(item); common && common->ItemId() >= kFirstEquipmentId)
      valid.push_back(common);
  const int n = static_cast<int>(valid.size());
  const float screen = static_cast<float>(SystemUtility::getScreenWidth());
  float barWidth = screen;
  if (const auto* rect = dynamic_cast<const eng::RectTransform*>(transform()); rect && rect->sizeDelta().x > 0)
    barWidth = rect->sizeDelta().x;
  const EquippedItemLayout layout =
      _verticalMode ? GridLayout(n, barWidth, TemplateWidth(), screen, padding, spacing, rowCountMax)
                    : RowLayout(n, TemplateWidth(), screen, padding, spacing);
  if (eng::RectTransform* c = content.Get()) {
    eng::Vector2 size = c->sizeDelta();
    // Only the scrolling axis is resized; the other keeps its size from the template. In row mode
    // the content is also moved so that its centre sits at half its width.
    if (_verticalMode) {
      size.y = layout.contentSize.y;
    } else {
      size.x = layout.contentSize.x;
      eng::Vector3 p = c->localPosition();
      p.x = layout.contentX;
      c->set_localPosition(p);
    }
    c->set_sizeDelta(size);
  }
  for (int i = 0; i < n; ++i) {
    EquippedItem* cell = TakeCell();
    if (!cell) continue;
    cell->Init(valid[static_cast<size_t>(i)], layout.scale, layout.positions[static_cast<size_t>(i)]);
    _currentItems.push_back(cell);
  }
}

void EquippedItemBar::Hide() {
  for (EquippedItem* cell : _currentItems) cell->Clear();
  _currentItems.clear();
  gameObject()->SetActive(false);
}

void EquippedItemBar::PauseAction() {
  // Resuming goes through Init, which the next Show calls; the cells offer no other way to lift
  // the pause.
  for (EquippedItem* cell : _currentItems) cell->PauseAction();
}

void EquippedItemBar::OnUpgrade(const std::vector<CommonItem*>& targetItems) {
  for (EquippedItem* cell : _currentItems) {
    // The particle plays only on cells whose item was upgraded, but every cell in use redraws its
    // icon and frame.
    if (std::find(targetItems.begin(), targetItems.end(), cell->Item()) != targetItems.end())
      if (EffectManager* effects = EffectManager::I()) {
        const eng::Vector3 p = cell->transform()->position();
        effects->PlayMergeParticle({p.x, p.y});
      }
    cell->RefreshDisplay();
  }
}

}  // namespace ashgrave
