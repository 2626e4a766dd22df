/*
 * Fills the backpack tab's three bars: equipped items with their empty places, unlocked items not
 * equipped, and locked items. Each refresh puts the cards of its bar away, takes cards from one
 * shared cache, shows them with callbacks into this panel and then runs the layout. A click either
 * opens a card or, in replace mode, swaps the waiting item for the clicked equipped one; changes
 * go to the saved progress first and the bars are then rebuilt from it. While shown, the panel
 * also refreshes on fragment changes.
 */
#include "game/menus/backpack/MainFormBackpackPanel.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "framework/DataTableComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/backpack/UnlockEquipmentForm.h"
#include "game/menus/widgets/ItemIdUserData.h"
#include "game/progress/CurrencyDataEventArgs.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormBackpackPanel", MainFormBackpackPanel);

namespace {

constexpr float kBottomOffset = 216;
// Half the collapsed height of 340. An open card of 470 is taken to reach 170 above the card's
// position and 300 below it.
constexpr float kCardTopAboveCentre = 170;

// Null without saved data; the refreshes then leave their bars without cards.
GameProgressData* Progress() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  return data ? data->GetData<GameProgressData>() : nullptr;
}

bool Contains(const std::vector<int>& list, int id) { return std::find(list.begin(), list.end(), id) != list.end(); }

}  // namespace

// Cards come first, then free places, then locked ones. With 3 items, 4 unlocked slots and a
// maximum of 6, places 0 to 2 are cards, 3 is free, and 4 and 5 are locked. The unlock level is
// filled in for the free place too, where the slot hides its text.
std::vector<MainFormBackpackPanel::Place> MainFormBackpackPanel::ComputeEquippedPlaces(int loadoutCount,
                                                                                       int unlockedSlots, int slotMax) {
  std::vector<Place> places;
  for (int index = 0; index < slotMax; ++index) {
    Place place;
    place.isCard = index < loadoutCount;
    if (!place.isCard) {
      place.slotUnlocked = index < unlockedSlots;
      place.unlockLevel = ConfigHelper::getEquippedSlotUnlockByIndex(index);
    }
    places.push_back(place);
  }
  return places;
}

// Keeps the order of the unlocked list and reports an id once even if it is listed twice.
std::vector<int> MainFormBackpackPanel::NewEquipment(const std::vector<int>& unlocked,
                                                     const std::vector<int>& reminded) {
  std::vector<int> fresh;
  for (int id : unlocked)
    if (!Contains(reminded, id) && !Contains(fresh, id)) fresh.push_back(id);
  return fresh;
}

// Returns the content's y that brings an open card fully into view, or contentY itself when it
// already fits. viewY is taken as the middle of the view. With viewY 500 and height 800 the view
// spans 100 to 900: a card at 300 reaches down to 0, so the content moves up by 100; a card at 800
// reaches up to 970, so it moves down by 70. The lower edge is tested first and wins if both stick
// out.
float MainFormBackpackPanel::VisibleContentY(float viewY, float viewHeight, float cardY, float contentY) {
  const float viewTop = viewY + viewHeight * 0.5f;
  const float viewBottom = viewTop - viewHeight;
  const float cardTop = cardY + kCardTopAboveCentre;
  const float cardBottom = cardTop - ItemCardWithButton::ZoomOutHeight;
  if (cardBottom < viewBottom) return contentY + (viewBottom - cardBottom);
  if (cardTop > viewTop) return contentY + (viewTop - cardTop);
  return contentY;
}

void MainFormBackpackPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  MainFormPanel::Load(props, ctx);
  ctx.Require(props, "itemCardTemplate", itemCardTemplate);
  ctx.Require(props, "lockedItemCardSlotTemplate", lockedItemCardSlotTemplate);
  ctx.Require(props, "equippedBar", equippedBar);
  ctx.Require(props, "unlockedBar", unlockedBar);
  ctx.Require(props, "lockedBar", lockedBar);
  ctx.Bind(props, "idleBar", idleBar);
  ctx.Bind(props, "replaceBar", replaceBar);
  ctx.Bind(props, "scrollContent", scrollContent);
  ctx.Bind(props, "equippedNumberText", equippedNumberText);
}

void MainFormBackpackPanel::Awake() {
  // The templates serve only as sources for copies and must not appear as cards themselves.
  if (ItemCardWithButton* card = itemCardTemplate.Get()) card->gameObject()->SetActive(false);
  if (LockedItemCardSlot* slot = lockedItemCardSlotTemplate.Get()) slot->gameObject()->SetActive(false);
  if (ReplaceBar* bar = replaceBar.Get())
    if (eng::Button* close = bar->CloseButton()) close->onClick.AddListener(this, [this] { CloseReplaceOperation(); });
}

void MainFormBackpackPanel::Show(bool newOpen) {
  MainFormPanel::Show(newOpen);
  // The token guards against a second subscription when Show runs again without a Hide between.
  if (fw::EventComponent* events = GameEntry::Event(); events && !_currencyToken)
    _currencyToken = events->Subscribe<CurrencyDataEventArgs>(
        [self = eng::Ref<MainFormBackpackPanel>(this)](const void*, const CurrencyDataEventArgs& e) {
          // The handler goes through a Ref, not a bare pointer, and does nothing if the panel
          // can't be reached any more.
          if (MainFormBackpackPanel* panel = self.Get())
            panel->CurrencyDataEventHandle(static_cast<int>(e.CurrencyType));
        });
  CheckNewEquipment();
  // Before the bars are rebuilt, because it stops the pulse on the cards now listed as equipped. A
  // refresh clears that list, and a card taken from it could go on pulsing in another bar.
  CloseReplaceOperation();
  RefreshEquippedBar();
  RefreshUnlockedBar();
  RefreshLockedBar();
  SetBottomOffsets();
}

void MainFormBackpackPanel::SetBottomOffsets() {
  // Lifts both views' lower edge to 216, plus the banner's height when a banner is due, so that
  // neither reaches under it.
  const float bottom = kBottomOffset + (AdHelper::NeedShowBanner() ? AdHelper::GetBannerHeight() : 0.0f);
  if (eng::RectTransform* view = idleBar.Get()) view->set_offsetMin({0, bottom});
  if (ReplaceBar* bar = replaceBar.Get())
    if (eng::RectTransform* rect = bar->gameObject()->rectTransform()) rect->set_offsetMin({0, bottom});
}

void MainFormBackpackPanel::Hide() {
  MainFormPanel::Hide();
  if (fw::EventComponent* events = GameEntry::Event(); events && _currencyToken)
    events->Unsubscribe(CurrencyDataEventArgs::EventId, _currencyToken);
  // Zero means not subscribed, which lets the next Show subscribe again.
  _currencyToken = 0;
}

void MainFormBackpackPanel::CurrencyDataEventHandle(int currencyType) {
  // Fragments are the only currency that triggers a refresh here.
  if (currencyType != static_cast<int>(CurrencyTypes::Fragment)) return;
  RefreshEquippedBar();
  RefreshUnlockedBar();
  RefreshLockedBar();
}

void MainFormBackpackPanel::HideCards(std::vector<eng::Ref<ItemCardWithButton>>& cards) {
  for (auto& ref : cards)
    if (ItemCardWithButton* card = ref.Get()) {
      // An open card sits outside its bar; it goes back before it is put away.
      card->ZoomIn(true);
      card->Hide();
    }
  // Only this bar's list is emptied. The cards themselves stay in _itemCardsCache, where
  // GetItemCard can find them again.
  cards.clear();
}

void MainFormBackpackPanel::Relayout(CustomLayoutGroup* group) {
  if (group) group->UpdateLayout();
}

// The layout group of the scrolled content also marks the rect that MoveToVisableArea moves.
eng::RectTransform* MainFormBackpackPanel::ScrollContent() const {
  const CustomLayoutGroup* content = scrollContent.Get();
  return content ? content->gameObject()->rectTransform() : nullptr;
}

// Reuses the first inactive card from any bar and copies the template only when there is none. A
// card counts as free until it is active, so callers show it before they ask for the next one;
// otherwise they could get the same card twice.
ItemCardWithButton* MainFormBackpackPanel::GetItemCard(eng::Transform* parent) {
  for (auto& ref : _itemCardsCache)
    if (ItemCardWithButton* card = ref.Get(); card && !card->IsActive) {
      card->gameObject()->transform()->SetParent(parent);
      return card;
    }
  ItemCardWithButton* prototype = itemCardTemplate.Get();
  if (!prototype || !parent) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), parent->gameObject());
  auto* card = copy ? copy->GetComponent<ItemCardWithButton>() : nullptr;
  if (card) _itemCardsCache.emplace_back(card);
  return card;
}

// Works like GetItemCard, on the slots' own cache; LockedItemCardSlot::Show is what marks a slot
// as taken.
LockedItemCardSlot* MainFormBackpackPanel::GetLockedItemCardSlot(eng::Transform* parent) {
  for (auto& ref : _lockedItemCardSlotsCache)
    if (LockedItemCardSlot* slot = ref.Get(); slot && !slot->IsActive) {
      slot->gameObject()->transform()->SetParent(parent);
      return slot;
    }
  LockedItemCardSlot* prototype = lockedItemCardSlotTemplate.Get();
  if (!prototype || !parent) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), parent->gameObject());
  auto* slot = copy ? copy->GetComponent<LockedItemCardSlot>() : nullptr;
  if (slot) _lockedItemCardSlotsCache.emplace_back(slot);
  return slot;
}

// Walks the bar's children rather than the cache, so the slots come in the order they have on
// screen.
std::vector<LockedItemCardSlot*> MainFormBackpackPanel::ShownSlotCards() const {
  std::vector<LockedItemCardSlot*> slots;
  const CustomLayoutGroup* bar = equippedBar.Get();
  if (!bar) return slots;
  const eng::Transform* t = bar->gameObject()->transform();
  for (int i = 0; i < t->childCount(); ++i)
    if (auto* slot = t->GetChild(i)->gameObject()->GetComponent<LockedItemCardSlot>(); slot && slot->IsActive)
      slots.push_back(slot);
  return slots;
}

void MainFormBackpackPanel::RefreshEquippedBar() {
  HideCards(_equippedItemCardsCache);
  for (auto& ref : _lockedItemCardSlotsCache)
    if (LockedItemCardSlot* slot = ref.Get()) {
      // Moved out of the bar so that unused slots don't sit among the children whose order is set
      // below. This happens before the early return, so no slot stays shown when there is no
      // progress.
      slot->gameObject()->transform()->SetParent(gameObject()->transform());
      slot->Hide();
    }
  const GameProgressData* progress = Progress();
  CustomLayoutGroup* bar = equippedBar.Get();
  if (!progress || !bar) return;
  eng::Transform* barTransform = bar->gameObject()->transform();
  const auto& loadout = progress->EquippedEquipments;
  const auto places = ComputeEquippedPlaces(static_cast<int>(loadout.size()), progress->UnlockedEquippedSlotNumber,
                                            ConfigHelper::getEquippedSlotNumberMax());
  for (size_t index = 0; index < places.size(); ++index) {
    const Place& place = places[index];
    if (!place.isCard) {
      if (LockedItemCardSlot* slot = GetLockedItemCardSlot(barTransform)) {
        // Cards and slots share one numbering, so the free and locked places follow the cards.
        slot->gameObject()->transform()->SetSiblingIndex(static_cast<int>(index));
        slot->Show(place.slotUnlocked, place.unlockLevel);
      }
      continue;
    }
    ItemCardWithButton* card = GetItemCard(barTransform);
    if (!card) continue;
    // Must come before Show, which records the parent and index that the card returns to when it
    // collapses.
    card->gameObject()->transform()->SetSiblingIndex(static_cast<int>(index));
    // A place is a card only while its index is below the loadout's size, so this access stays in
    // range.
    card->Show(loadout[index], true);
    card->RegisterButtonCallback(
        true, [this](ItemCardWithButton& c) { OnOperationButtonClick(c); },
        [this](ItemCardWithButton& c) { OnItemButtonClick(c); });
    _equippedItemCardsCache.emplace_back(card);
  }
  // Items in use against unlocked slots, such as 3/4, not against the maximum number of slots.
  if (eng::Label* text = equippedNumberText.Get())
    text->set_text(eng::Format("{0}/{1}", loadout.size(), progress->UnlockedEquippedSlotNumber));
  Relayout(bar);
  // Goes out after each completed refresh, including those started by a fragment change.
  if (fw::EventComponent* events = GameEntry::Event())
    events->Fire(this, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Backpack));
}

void MainFormBackpackPanel::RefreshUnlockedBar() {
  HideCards(_unlockedItemCardsCache);
  const GameProgressData* progress = Progress();
  CustomLayoutGroup* bar = unlockedBar.Get();
  if (!progress || !bar) return;
  eng::Transform* barTransform = bar->gameObject()->transform();
  int sibling = 0;
  for (int id : progress->UnlockedEquipments) {
    // Equipped items already have a card in the upper bar. The sibling counter moves on only for
    // cards that are placed, so skipped ids leave no gap.
    if (Contains(progress->EquippedEquipments, id)) continue;
    ItemCardWithButton* card = GetItemCard(barTransform);
    if (!card) continue;
    card->gameObject()->transform()->SetSiblingIndex(sibling++);
    card->Show(id, true);
    card->RegisterButtonCallback(
        false, [this](ItemCardWithButton& c) { OnOperationButtonClick(c); },
        [this](ItemCardWithButton& c) { OnItemButtonClick(c); });
    _unlockedItemCardsCache.emplace_back(card);
  }
  // The bar goes first: a vertical content group stacks its children by the heights they have at
  // that moment.
  Relayout(bar);
  Relayout(scrollContent.Get());
}

void MainFormBackpackPanel::RefreshLockedBar() {
  HideCards(_lockedItemCardsCache);
  const GameProgressData* progress = Progress();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  CustomLayoutGroup* bar = lockedBar.Get();
  if (!progress || !items || !bar) return;
  eng::Transform* barTransform = bar->gameObject()->transform();
  int sibling = 0;
  for (const DRItem* row : items->GetAllDataRows()) {
    // Ids up to 1000 get no card here, so 1001 is the first that can.
    if (row->Id() <= 1000 || Contains(progress->UnlockedEquipments, row->Id())) continue;
    ItemCardWithButton* card = GetItemCard(barTransform);
    if (!card) continue;
    card->gameObject()->transform()->SetSiblingIndex(sibling++);
    card->Show(row->Id(), false);
    // A locked item can't be equipped, so it gets no operation; a click on the card leads to the
    // detail form instead.
    card->RegisterButtonCallback(false, nullptr, [this](ItemCardWithButton& c) { OnItemButtonClick(c); });
    _lockedItemCardsCache.emplace_back(card);
  }
  Relayout(bar);
  Relayout(scrollContent.Get());
}

// Compares the card object, not the item id, since a card may show different items over time.
bool MainFormBackpackPanel::InBar(const ItemCardWithButton& card,
                                  const std::vector<eng::Ref<ItemCardWithButton>>& bar) const {
  return std::any_of(bar.begin(), bar.end(), [&](const auto& ref) { return ref.Get() == &card; });
}

void MainFormBackpackPanel::OnOperationButtonClick(ItemCardWithButton& card) {
  menus::PlayClick(10001);
  // Collapses the card first, which also puts it back into its bar before the lists are rebuilt.
  card.ZoomIn(false);
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = Progress();
  if (!data || !progress) return;
  bool changed = false;
  // The list that holds the card decides what its button does: an equipped item is removed, an
  // unlocked one is added.
  if (InBar(card, _equippedItemCardsCache)) {
    PersistentDataExtension::RemoveEquippedEquipment(*data, card.ItemId());
    changed = true;
  } else if (InBar(card, _unlockedItemCardsCache)) {
    // With 4 unlocked slots, a fourth item is added directly; a fifth starts replace mode and
    // changes no data yet.
    if (static_cast<int>(progress->EquippedEquipments.size()) < progress->UnlockedEquippedSlotNumber) {
      PersistentDataExtension::AddEquippedEquipment(*data, card.ItemId());
      changed = true;
    } else {
      OpenReplaceOperation(card);
    }
  }
  // Both bars change because the item moves from one to the other. Replace mode skips this, as a
  // rebuild would put away the cards that have just begun to pulse. After the refresh the card may
  // already show another item.
  if (changed) {
    RefreshEquippedBar();
    RefreshUnlockedBar();
  }
}

void MainFormBackpackPanel::OpenReplaceOperation(ItemCardWithButton& card) {
  _isInReplaceMode = true;
  menus::SetActive(idleBar, false);
  if (ReplaceBar* bar = replaceBar.Get()) {
    bar->gameObject()->SetActive(true);
    // The replace bar's card is the only record of the waiting item; OnItemButtonClick reads its
    // id back from there.
    if (ItemCard* shown = bar->Card()) shown->Show(card.ItemId(), true);
  }
  for (auto& ref : _equippedItemCardsCache)
    if (ItemCardWithButton* c = ref.Get()) c->PlayScaleAnimation();
}

// Also called on each Show, so the tab never reopens in the middle of a replacement.
void MainFormBackpackPanel::CloseReplaceOperation() {
  _isInReplaceMode = false;
  menus::SetActive(idleBar, true);
  menus::SetActive(replaceBar, false);
  for (auto& ref : _equippedItemCardsCache)
    if (ItemCardWithButton* c = ref.Get()) c->StopScaleAnimation();
}

void MainFormBackpackPanel::OnItemButtonClick(ItemCardWithButton& card) {
  menus::PlayClick(10001);
  // The name first: a refresh below may show another item on this very card.
  const std::string name = card.ItemName();
  // Outside replace mode at most one card stays open: the clicked one toggles and the others in
  // both bars collapse. A locked card never opens; it brings up the item's details. In replace
  // mode only a click on an equipped card has an effect on the loadout.
  if (!_isInReplaceMode) {
    for (auto& ref : _equippedItemCardsCache)
      if (ItemCardWithButton* c = ref.Get()) {
        if (c == &card)
          c->Zoom();
        else
          c->ZoomIn(false);
      }
    for (auto& ref : _unlockedItemCardsCache)
      if (ItemCardWithButton* c = ref.Get()) {
        if (c == &card) {
          c->Zoom();
          MoveToVisableArea(*c);
        } else {
          c->ZoomIn(false);
        }
      }
    if (InBar(card, _lockedItemCardsCache)) OpenItemDetailForm(card.ItemId());
  } else if (InBar(card, _equippedItemCardsCache)) {
    PersistentDataComponent* data = GameEntry::PersistentData();
    const ReplaceBar* bar = replaceBar.Get();
    const ItemCard* waiting = bar ? bar->Card() : nullptr;
    // An id of 0 or less means that no item is waiting; replace mode then closes without a change.
    if (data && waiting && waiting->ItemId() > 0)
      PersistentDataExtension::ReplaceEquippedEquipment(*data, waiting->ItemId(), card.ItemId());
    // Closed before the refresh, while the list still holds the cards that pulse.
    CloseReplaceOperation();
    RefreshEquippedBar();
    RefreshUnlockedBar();
  }
  // Reported for each click, whether or not it changed anything.
  TrackHelper::equipSelect(name);
}

// Scrolls by the height a fully open card will have, because the card's resize has only just
// started when this runs.
void MainFormBackpackPanel::MoveToVisableArea(ItemCardWithButton& card) {
  eng::RectTransform* view = idleBar.Get();
  eng::RectTransform* content = ScrollContent();
  if (!view || !content) return;
  const float contentY = content->position().y;
  const float target =
      VisibleContentY(view->position().y, view->rect().height, card.gameObject()->transform()->position().y, contentY);
  // An exact comparison is enough: VisibleContentY hands back the same value when the card already
  // fits.
  if (target == contentY) return;
  if (eng::TweenManager* tweens = eng::TweenManager::Current())
    tweens->MoveY(content, target, 0.15f).SetUpdate(true);
  else
    content->set_position({content->position().x, target, content->position().z});
}

// Announces newly unlocked items once. With 1001 and 1002 unlocked and 1001 already in the
// reminded list, the form gets only 1002.
void MainFormBackpackPanel::CheckNewEquipment() {
  GameProgressData* progress = Progress();
  if (!progress) return;
  const std::vector<int> fresh = NewEquipment(progress->UnlockedEquipments, progress->RemindEquipments);
  if (fresh.empty()) return;
  auto param = std::make_shared<UnlockEquipmentFormParam>();
  param->ItemIds = fresh;
  UIExtension::OpenUIForm(EnumUIForm::UnlockEquipmentForm, param);
  // Only ids not yet in the list are added, so it gains no duplicates. Saving it keeps the form
  // from coming back for the same items on a later Show.
  progress->RemindEquipments.insert(progress->RemindEquipments.end(), fresh.begin(), fresh.end());
  progress->Save();
}

}  // namespace ashgrave
