/*
 * Shows one item's details and carries out its base-level upgrade. OnOpen takes the item id from
 * the user data and either fills the form through RefreshDisplay or blanks it through ShowNothing.
 * RefreshDisplay reads the unlock state and level from persistent data, draws the ability lines
 * from a pool of reused frames and leaves the price and button grey to RefershUpgradeButton. A
 * click on upgrade computes the same state again, pays, raises the level and refreshes the whole
 * form. Only the item id is kept between calls; rows and progress are looked up each time.
 */
#include "game/battle_ui/ItemDetailForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "game/battle/EffectManager.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/data/DRItemUpgradeCost.h"
#include "game/data/DataTableExtension.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/widgets/ItemIdUserData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemDetailForm", ItemDetailForm);

namespace {

const DRItem* ItemRow(int id) {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  return items ? items->GetDataRow(id) : nullptr;
}

// The cost depends on the item's quality and its current level, x being fragments and y Money.
// Without the cost table it is (0, 0).
Int2 UpgradeCost(const DRItem& row, int level) {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* costs = tables ? tables->GetDataTable<DRItemUpgradeCost>() : nullptr;
  return costs ? DataTableExtension::GetItemUpgradeCost(*costs, row.Quality(), level) : Int2{0, 0};
}

}  // namespace

// Pure arithmetic, used both to draw the button and to decide a click, so the two cannot disagree
// on the same numbers. Having exactly the cost is enough. At level 3 of 10 with cost (20, 500),
// 600 Money and 15 fragments, moneyEnough is true but affordable is false, so gray is true.
// Affordable ignores the cap, so callers must test atCap as well.
ItemDetailForm::UpgradeState ItemDetailForm::ComputeUpgrade(int level, int levelMax, Int2 cost, int money,
                                                            int fragments) {
  UpgradeState s;
  s.cost = cost;
  s.atCap = level >= levelMax;
  s.moneyEnough = money >= cost.y;
  s.affordable = s.moneyEnough && fragments >= cost.x;
  s.gray = s.atCap || !s.affordable;
  return s;
}

void ItemDetailForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "background1", background1);
  ctx.Require(props, "itemCard", itemCard);
  ctx.Require(props, "itemParamBar", itemParamBar);
  ctx.Require(props, "abilityFrameTemplate", abilityFrameTemplate);
  ctx.Require(props, "abilityFrameRoot", abilityFrameRoot);
  ctx.Require(props, "closeButton", closeButton);
  ctx.Require(props, "upgradeButton", upgradeButton);
  ctx.Bind(props, "upgradeButtonBackground", upgradeButtonBackground);
  ctx.Bind(props, "upgradeCoinText", upgradeCoinText);
  ctx.Bind(props, "LockInfoDescription", LockInfoDescription);
  ctx.Bind(props, "content", content);
}

void ItemDetailForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = closeButton.Get()) b->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
  if (eng::Button* b = upgradeButton.Get()) b->onClick.AddListener(this, [this] { OnUpgradeButtonClick(); });
  // Both backgrounds grey together through one material of their own.
  _backgroundMaterial = std::make_shared<eng::ImageMaterial>();
  for (eng::Image* image : {background.Get(), background1.Get()})
    if (image) image->set_material(_backgroundMaterial);
  if (eng::Image* image = upgradeButtonBackground.Get()) image->SetGray(0);
  // The prototype serves only as a source for copies and must not appear as a line of its own.
  if (ItemDetailAbilityFrame* prototype = abilityFrameTemplate.Get()) prototype->gameObject()->SetActive(false);
}

void ItemDetailForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  const auto* param = UserDataAs<ItemIdUserData>(userData);
  _targetItemId = param ? param->ItemId : 0;
  // Missing user data counts as id 0, so it ends here together with an id that has no row.
  if (_targetItemId <= 0 || !ItemRow(_targetItemId)) {
    eng::log::Error("Open ItemDetailForm Fail");
    ShowNothing();
    return;
  }
  // An earlier opening may have ended in ShowNothing, which hides the content; the other parts
  // hidden there are shown again by RefreshDisplay as the item needs.
  menus::SetActive(content, true);
  RefreshDisplay();
}

void ItemDetailForm::ShowNothing() {
  // A form opened on nothing must not show the item of an earlier opening as if it were this one.
  for (auto& ref : _abilityFramesCache)
    if (ItemDetailAbilityFrame* frame = ref.Get()) frame->gameObject()->SetActive(false);
  // The content root is optional in the layout, so the card, bar, button and lock text are also
  // hidden one by one.
  menus::SetActive(content, false);
  if (ItemCard* card = itemCard.Get()) card->Hide();
  if (ItemParamBar* bar = itemParamBar.Get()) bar->HideAll();
  menus::SetActive(upgradeButton, false);
  menus::SetActive(LockInfoDescription, false);
}

// Hands out the first inactive frame of the pool and instantiates a new one only when all are in
// use. Being inactive is what marks a frame as free, so the caller must activate it before asking
// again, or it may get the same frame twice. Returns null if the template or root is absent or the
// copy has no frame component.
ItemDetailAbilityFrame* ItemDetailForm::GetAbilityFrame() {
  for (auto& ref : _abilityFramesCache)
    if (ItemDetailAbilityFrame* frame = ref.Get(); frame && !frame->gameObject()->activeSelf()) return frame;
  ItemDetailAbilityFrame* prototype = abilityFrameTemplate.Get();
  eng::GameObject* root = abilityFrameRoot.Get();
  if (!prototype || !root) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), root);
  auto* frame = copy ? copy->GetComponent<ItemDetailAbilityFrame>() : nullptr;
  if (frame) _abilityFramesCache.emplace_back(frame);
  return frame;
}

std::vector<ItemDetailAbilityFrame*> ItemDetailForm::ActiveFrames() const {
  std::vector<ItemDetailAbilityFrame*> frames;
  for (const auto& ref : _abilityFramesCache)
    if (ItemDetailAbilityFrame* frame = ref.Get(); frame && frame->gameObject()->activeSelf()) frames.push_back(frame);
  // The cache is in creation order, which need not match the display; the sibling index does.
  std::sort(frames.begin(), frames.end(), [](const ItemDetailAbilityFrame* a, const ItemDetailAbilityFrame* b) {
    return a->transform()->GetSiblingIndex() < b->transform()->GetSiblingIndex();
  });
  return frames;
}

void ItemDetailForm::RefreshDisplay() {
  // Returns every frame to the pool first, so an item with fewer abilities than the last one
  // leaves no old lines behind.
  for (auto& ref : _abilityFramesCache)
    if (ItemDetailAbilityFrame* frame = ref.Get()) frame->gameObject()->SetActive(false);
  const DRItem* row = ItemRow(_targetItemId);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!row || !data) return;
  const bool unlocked = PersistentDataExtension::IsEquipmentUnlocked(*data, _targetItemId);
  const int level = PersistentDataExtension::GetItemBaseLevel(*data, _targetItemId);
  if (ItemCard* card = itemCard.Get()) {
    card->SetNameVisible(true);
    card->Show(_targetItemId, unlocked);
  }
  if (ItemParamBar* bar = itemParamBar.Get()) bar->RefreshDisplay(*row, unlocked, _backgroundMaterial);
  int index = 0;
  for (const Int2& pair : row->Abilities()) {
    ItemDetailAbilityFrame* frame = GetAbilityFrame();
    // No frame now means the layout cannot supply one, so the remaining abilities are left out.
    if (!frame) break;
    frame->gameObject()->SetActive(true);
    // A reused frame may sit anywhere under the root, so its place is set anew to follow the row's
    // order.
    frame->transform()->SetSiblingIndex(index++);
    // The pair is x unlock level, y ability. At level 3, the pairs (1, 101) and (5, 102) give an
    // unlocked line followed by a locked one; while the item itself is locked, both are locked
    // whatever the level.
    frame->RefreshDisplay(_targetItemId, pair.y, pair.x, unlocked && level >= pair.x);
  }
  if (_backgroundMaterial) _backgroundMaterial->gray = unlocked ? 0.0f : 1.0f;
  if (eng::Label* text = LockInfoDescription.Get()) {
    text->set_text(menus::LocalizedFormat("Common.PassLevelUnlock", row->UnlockLevel()));
    text->gameObject()->SetActive(!unlocked);
  }
  menus::SetActive(upgradeButton, unlocked);
  if (unlocked) RefershUpgradeButton();
}

void ItemDetailForm::RefershUpgradeButton() {
  const DRItem* row = ItemRow(_targetItemId);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!row || !data) return;
  const int level = PersistentDataExtension::GetItemBaseLevel(*data, _targetItemId);
  const UpgradeState s = ComputeUpgrade(level, ConfigHelper::getItemBaseLevelMax(), UpgradeCost(*row, level),
                                        PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Money),
                                        PersistentDataExtension::GetItemFragment(*data, _targetItemId));
  if (eng::Label* text = upgradeCoinText.Get()) {
    text->set_text(std::to_string(s.cost.y));
    // Red marks a lack of Money only. Missing fragments show in the button's grey alone.
    text->set_color(s.moneyEnough ? eng::Color::White() : eng::Color{1, 0, 0, 1});
  }
  // Grey changes only the look: the click handler still runs and answers a shortage with a
  // message.
  if (eng::Image* image = upgradeButtonBackground.Get()) image->SetGray(s.gray ? 1.0f : 0.0f);
}

void ItemDetailForm::OnUpgradeButtonClick() {
  const DRItem* row = ItemRow(_targetItemId);
  PersistentDataComponent* data = GameEntry::PersistentData();
  // State is read afresh at the click and not taken from the last drawing, since currency or level
  // may have changed in between.
  if (!row || !data || !PersistentDataExtension::IsEquipmentUnlocked(*data, _targetItemId)) return;
  const int level = PersistentDataExtension::GetItemBaseLevel(*data, _targetItemId);
  const UpgradeState s = ComputeUpgrade(level, ConfigHelper::getItemBaseLevelMax(), UpgradeCost(*row, level),
                                        PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Money),
                                        PersistentDataExtension::GetItemFragment(*data, _targetItemId));
  // Must come before the affordability test: at the cap a click does nothing, without sound or
  // message.
  if (s.atCap) return;
  if (!s.affordable) {
    SoundExtension::PlaySound(10001);
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  SoundExtension::PlaySound(10003);
  // The price was copied into s at the old level, so raising the level below cannot change what is
  // paid. A part that costs zero is skipped.
  if (s.cost.x > 0) PersistentDataExtension::MinusItemFragment(*data, _targetItemId, s.cost.x);
  if (s.cost.y > 0) PersistentDataExtension::MinusCurrency(*data, CurrencyTypes::Money, s.cost.y);
  PersistentDataExtension::UpgradeItemBaseLevel(*data, _targetItemId);
  if (EffectManager* effects = EffectManager::I())
    if (ItemCard* card = itemCard.Get()) {
      const eng::Vector3 p = card->transform()->position();
      effects->PlayUpgradeParticle({p.x, p.y});
    }
  // A full refresh, not just the button, because the new level can unlock an ability: going from 4
  // to 5 opens a line whose pair has x = 5. It also updates the stats and the next price.
  RefreshDisplay();
}

void ItemDetailForm::OnCloseButtonClick() {
  Close();
  SoundExtension::PlaySound(10002);
}

}  // namespace ashgrave
