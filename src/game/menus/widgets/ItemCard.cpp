/*
 * Draws one item's card: frame, icon, name, level, fragment bar, lock information and a small grid
 * of the cells the item occupies. Show finds the table row and stores the unlock state.
 * RefreshDisplay then reads level, fragments and cost, lets ComputeDisplay decide what is visible
 * and applies that to the widgets, while RefreshSlotDisplay draws the grid from pooled images. The
 * images share the material made in Awake, so the card is greyed through one value.
 */
#include "game/menus/widgets/ItemCard.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DataTableExtension.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemCard", ItemCard);

ItemCard::Display ItemCard::ComputeDisplay(bool unlocked, bool nameVisible, int level, int levelMax, int fragments,
                                           int cost) {
  Display d;
  // nameVisible lets a locked card still show its name, level badge and bar; without it a locked
  // card shows the unlock description instead. Grey depends on unlocked alone.
  d.nameVisible = unlocked || nameVisible;
  d.levelBadgeVisible = unlocked || nameVisible;
  d.sliderVisible = unlocked || nameVisible;
  // A capped item costs nothing: its bar reads full rather than dividing by zero.
  d.sliderValue =
      !unlocked || cost <= 0 ? 1.0f : std::clamp(static_cast<float>(fragments) / static_cast<float>(cost), 0.0f, 1.0f);
  // Below the level cap an unlocked card shows exactly one flag: 12 of 20 fragments gives the
  // fragment flag, 20 of 20 the upgrade flag. At the cap only the fragment flag shows.
  // RefreshDisplay passes 0 fragments and 0 cost for a locked card, so below the cap it is the
  // nameVisible term that turns the flag on.
  d.fragmentFlag = level >= levelMax || fragments < cost || (!unlocked && nameVisible);
  d.upgradeFlag = fragments >= cost && level < levelMax && unlocked;
  d.gray = unlocked ? 0.0f : 1.0f;
  d.lockedInfoVisible = !unlocked;
  d.lockedDescriptionVisible = !nameVisible;
  d.levelKey = unlocked ? "Common.Level" : "Main.Locked";
  return d;
}

ItemCard::SlotLayout ItemCard::ComputeSlotLayout(const std::vector<Int2>& slots, eng::Vector2 gridSize) {
  SlotLayout layout;
  // The extent is counted from cell (0,0), so a shape that starts further out keeps the empty
  // columns and rows before it. An empty list counts as 1 x 1 and yields no positions.
  int maxX = 0;
  int maxY = 0;
  for (const Int2& cell : slots) {
    maxX = std::max(maxX, cell.x);
    maxY = std::max(maxY, cell.y);
  }
  const float columns = static_cast<float>(maxX + 1);
  const float rows = static_cast<float>(maxY + 1);
  // Picks the largest square cell that fits both ways. A 120 x 120 grid with 2 columns and 3 rows
  // gives min(60, 40) = 40, unless SlotSizeMax is smaller.
  const float s = std::min({gridSize.x / columns, gridSize.y / rows, SlotSizeMax});
  layout.cellSize = s;
  // Positions are cell centres measured from the middle of the whole shape. With s = 40 and 2
  // columns, column 0 lies at -40 + 20 = -20 and column 1 at 20.
  for (const Int2& cell : slots)
    layout.positions.push_back({-columns * s / 2 + s * (static_cast<float>(cell.x) + 0.5f),
                                -rows * s / 2 + s * (static_cast<float>(cell.y) + 0.5f)});
  return layout;
}

void ItemCard::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "slotTemplate", slotTemplate);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "itemButton", itemButton);
  ctx.Bind(props, "itemNameText", itemNameText);
  ctx.Bind(props, "slotRectTransform", slotRectTransform);
  ctx.Bind(props, "itemIcon", itemIcon);
  ctx.Bind(props, "itemLevelBg", itemLevelBg);
  ctx.Bind(props, "itemLevelText", itemLevelText);
  ctx.Bind(props, "fragmentSlider", fragmentSlider);
  ctx.Bind(props, "fragmentNumberText", fragmentNumberText);
  ctx.Bind(props, "fragmentFlag", fragmentFlag);
  ctx.Bind(props, "upgradeFlag", upgradeFlag);
  ctx.Bind(props, "lockedInfoRoot", lockedInfoRoot);
  ctx.Bind(props, "lockedInfoDescription", lockedInfoDescription);
}

void ItemCard::Awake() {
  // One material for the whole card, so one grey value greys all of it and nothing else.
  _material = std::make_shared<eng::ImageMaterial>();
  for (eng::Image* image : {background.Get(), itemIcon.Get(), itemLevelBg.Get()})
    if (image) image->set_material(_material);
  if (eng::GameObject* flag = fragmentFlag.Get())
    if (auto* image = flag->GetComponent<eng::Image>()) image->set_material(_material);
  // The template only serves as the source for slot copies, so it must not show up as a cell
  // itself.
  if (eng::Image* prototype = slotTemplate.Get()) prototype->gameObject()->SetActive(false);
}

void ItemCard::Show(int itemId, bool unlocked) {
  IsActive = true;
  gameObject()->SetActive(true);
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  // An unknown id or a missing table leaves _item null: the card becomes active, but
  // RefreshDisplay returns before drawing and ItemId gives -1.
  _item = items ? items->GetDataRow(itemId) : nullptr;
  _isUnlocked = unlocked;
  RefreshDisplay();
}

void ItemCard::Hide() {
  // Only the card's own listeners: others on the same button are not the card's to drop.
  if (eng::Button* button = itemButton.Get()) button->onClick.RemoveListeners(this);
  IsActive = false;
  gameObject()->SetActive(false);
}

int ItemCard::ItemId() const { return _item ? _item->Id() : -1; }

std::string ItemCard::ItemName() const { return _item ? _item->Name() : std::string(); }

void ItemCard::RefreshDisplay() {
  if (!_item) return;
  PersistentDataComponent* data = GameEntry::PersistentData();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  // Without progress data the card is drawn as level 1 with 0 fragments.
  const int level = data ? PersistentDataExtension::GetItemBaseLevel(*data, _item->Id()) : 1;
  const int levelMax = ConfigHelper::getItemBaseLevelMax();
  int fragments = 0;
  int cost = 0;
  // A locked card skips these lookups and keeps 0 of 0, which ComputeDisplay turns into a full
  // bar.
  if (_isUnlocked && data && tables) {
    fragments = PersistentDataExtension::GetItemFragment(*data, _item->Id());
    if (const auto* costs = tables->GetDataTable<DRItemUpgradeCost>())
      cost = DataTableExtension::GetItemUpgradeCost(*costs, _item->Quality(), level).x;
  }
  const Display d = ComputeDisplay(_isUnlocked, _nameVisible, level, levelMax, fragments, cost);
  menus::LoadSprite(background.Get(), AssetUtility::GetItemCardFrameAsset(_item->Quality()));
  if (eng::Label* name = itemNameText.Get()) {
    name->gameObject()->SetActive(d.nameVisible);
    name->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(_item->Name())));
  }
  RefreshSlotDisplay();
  // The picture changes every three levels through integer division: levels 1 and 2 give 1, levels
  // 3 to 5 give 2, levels 6 to 8 give 3, up to the merge level maximum.
  const int displayLevel = std::min(level / 3 + 1, ConfigHelper::getMergeLevelMax());
  menus::LoadSprite(itemIcon.Get(), AssetUtility::GetItemDisplayAsset(_item->Name(), displayLevel));
  if (eng::Image* icon = itemIcon.Get())
    icon->gameObject()->transform()->set_localScale({_item->IconScale().x, _item->IconScale().y, 1});
  if (eng::Label* text = itemLevelText.Get()) text->set_text(menus::LocalizedFormat(d.levelKey, level));
  if (eng::Image* badge = itemLevelBg.Get()) {
    badge->gameObject()->SetActive(d.levelBadgeVisible);
    if (d.levelBadgeVisible) menus::LoadSprite(badge, AssetUtility::GetItemCardLevelFrameAsset(_item->Quality()));
  }
  if (eng::Label* text = fragmentNumberText.Get()) text->set_text(eng::Format("{0}/{1}", fragments, cost));
  if (eng::Slider* slider = fragmentSlider.Get()) {
    slider->gameObject()->SetActive(d.sliderVisible);
    // The range is set before the value, which is a fraction from 0 to 1. The value is set without
    // notifying, so a redraw does not reach the slider's listeners as a change.
    slider->SetRange(0, 1);
    slider->SetValueWithoutNotify(d.sliderValue);
  }
  menus::SetActive(fragmentFlag, d.fragmentFlag);
  menus::SetActive(upgradeFlag, d.upgradeFlag);
  // This one write also greys the slot copies, which receive the same material when they are made.
  if (_material) _material->gray = d.gray;
  if (eng::GameObject* root = lockedInfoRoot.Get()) {
    root->SetActive(d.lockedInfoVisible);
    if (eng::Label* text = lockedInfoDescription.Get()) {
      text->set_text(menus::LocalizedFormat("Common.PassLevelUnlock", _item->UnlockLevel()));
      text->gameObject()->SetActive(d.lockedDescriptionVisible);
    }
  }
}

void ItemCard::RefreshSlotDisplay() {
  // Hides the whole pool first, so a 2-cell item shown after a 4-cell one leaves no stray cells.
  for (auto& ref : _slots)
    if (eng::Image* image = ref.Get()) image->gameObject()->SetActive(false);
  eng::RectTransform* grid = slotRectTransform.Get();
  eng::Image* prototype = slotTemplate.Get();
  if (!_item || !grid || !prototype) return;
  const eng::Rect rect = grid->rect();
  const SlotLayout layout = ComputeSlotLayout(_item->Slots(), {rect.width, rect.height});
  size_t used = 0;
  for (const eng::Vector2& position : layout.positions) {
    // Reuses the pooled image at this index. If there is none, or its Ref has gone null, a new
    // copy is made and either fills that same place or extends the pool.
    eng::Image* image = used < _slots.size() ? _slots[used].Get() : nullptr;
    if (!image) {
      eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), grid->gameObject());
      image = copy ? copy->GetComponent<eng::Image>() : nullptr;
      // A failed copy ends the drawing; the cells placed so far stay visible.
      if (!image) return;
      image->set_material(_material);
      if (used < _slots.size())
        _slots[used] = image;
      else
        _slots.emplace_back(image);
    }
    ++used;
    // Needed for reused images, hidden at the top, and for new copies, whose template is inactive.
    image->gameObject()->SetActive(true);
    if (eng::RectTransform* r = image->rectTransform()) {
      r->set_sizeDelta({layout.cellSize, layout.cellSize});
      r->set_anchoredPosition(position);
    }
  }
}

}  // namespace ashgrave
