#pragma once
// The bar of placed items during a wave: one pooled cell per equipment item, laid out as a wrapping
// grid that scrolls vertically or as one row that scrolls horizontally.

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {
class GameObject;
class RectTransform;
class ScrollRect;
}  // namespace eng

namespace ashgrave {

class CommonItem;
class EquippedItem;
class Item;
struct GameFormRectInfo;

// Where n cells go: their centres, their scale and the content's size.
struct EquippedItemLayout {
  std::vector<eng::Vector2> positions;
  float scale = 1;
  eng::Vector2 contentSize;
  // The content's local x in the row layout (half its width); 0 in the grid.
  float contentX = 0;
};

class EquippedItemBar : public eng::Behaviour {
 public:
  eng::Vector2 padding{40, 40};
  float spacing = 20;
  int rowCountMax = 7;
  eng::Ref<eng::ScrollRect> scrollRect;
  eng::Ref<eng::RectTransform> content;
  eng::Ref<eng::GameObject> equippedItemTemplate;

  // `barWidth` W, `templateWidth` t, `screenWidth` S in the canvas's units.
  static EquippedItemLayout GridLayout(int n, float barWidth, float templateWidth, float screenWidth,
                                       eng::Vector2 padding, float spacing, int rowCountMax);
  static EquippedItemLayout RowLayout(int n, float templateWidth, float screenWidth, eng::Vector2 padding,
                                      float spacing);

  void InitDisplay(const GameFormRectInfo& rectInfo);
  // The equipment items of the list (ids above 1000) get a cell each, in list order.
  void Show(const std::vector<Item*>& items);
  void Hide();
  void PauseAction();
  void OnUpgrade(const std::vector<CommonItem*>& targetItems);

  const std::vector<EquippedItem*>& CurrentItems() const { return _currentItems; }
  bool VerticalMode() const { return _verticalMode; }

  // "padding", "spacing", "rowCountMax", and paths "scrollRect", "content", "equippedItemTemplate".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  EquippedItem* TakeCell();
  float TemplateWidth() const;

  std::vector<EquippedItem*> _currentItems;
  std::vector<eng::Ref<EquippedItem>> _itemsCache;
  bool _verticalMode = true;
};

}  // namespace ashgrave
