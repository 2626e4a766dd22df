/*
 * Drives the shop's chest panel: it shows the chest level, contents and waits, and opens chests
 * for Gem, a free turn or a video. The click handlers check the stored progress, take the price or
 * free turn, then call PayChest and AddExp, and at last refresh the parts that changed. Progress
 * is fetched from the persistent data at each use, so the bar itself keeps just its widgets, two
 * countdowns and their text. PayChest must run before AddExp, because the chest level picks the
 * contents and the experience may raise that level.
 */
#include "game/menus/shop/ShopChestBar.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/Time.h"
#include "framework/DataTableComponent.h"
#include "framework/EventComponent.h"
#include "game/data/DRItem.h"
#include "game/data/DRShopChestUpgrade.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/menus/shop/MainFormShopPanel.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/progress/ProgressTime.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/MMColors.h"
#include "game/util/MathUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ShopChestBar", ShopChestBar);

namespace {

// The three helpers below return null when a component, table or row is absent, and their callers
// then leave the widgets as they are. They look things up on each call, so no pointer is kept
// between frames.
const fw::DataTable<DRShopChestUpgrade>* ChestTable() {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  return tables ? tables->GetDataTable<DRShopChestUpgrade>() : nullptr;
}

// The chest level doubles as the row id of the upgrade table.
const DRShopChestUpgrade* ChestRow(int level) {
  const auto* table = ChestTable();
  return table ? table->GetDataRow(level) : nullptr;
}

GameProgressData* Progress() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  return data ? data->GetData<GameProgressData>() : nullptr;
}

}  // namespace

// Int3 carries fragment totals as x = C, y = B, z = A. The test runs from the best quality down,
// so (10, 3, 0) gives B, and all zeros still give C.
Quality ShopChestBar::BestQuality(Int3 totals) {
  if (totals.z > 0) return Quality::A;
  if (totals.y > 0) return Quality::B;
  return Quality::C;
}

// The default branch covers C and also any quality other than A and B.
eng::Color ShopChestBar::QualityColor(Quality quality) {
  switch (quality) {
    case Quality::A:
      return EquipmentColor_A;
    case Quality::B:
      return EquipmentColor_B;
    default:
      return EquipmentColor_C;
  }
}

std::string ShopChestBar::ChestDescription(Int3 totals) {
  const Quality best = BestQuality(totals);
  // The quality name is wrapped in a rich-text colour tag, and its localization key is built from
  // the enum's text, so renaming an enumerator also changes the key that is looked up.
  const std::string name = "<color=#" + MMColors::ToHexString(QualityColor(best)) + ">" +
                           menus::Localized("Common.Quality." + EnumToString(best)) + "</color>";
  return menus::LocalizedFormat("Shop.ChestDescription", name);
}

// Scans the whole item table on each call and keeps ids strictly above 1000; an item with id 1000
// is left out. A missing table gives an empty list, which GetRewards skips.
std::vector<int> ShopChestBar::GetEquipmentByQuanlity(Quality quality) {
  std::vector<int> ids;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  if (!items) return ids;
  for (const DRItem* row : items->GetAllDataRows())
    if (row->Id() > 1000 && row->Quality() == quality) ids.push_back(row->Id());
  return ids;
}

// The contents are drawn at random, so two calls with the same totals can differ. A caller that
// both grants and shows a chest must use one result for both, as PayChest does.
std::vector<RewardInfo> ShopChestBar::GetRewards(Int3 totals, bool rare) {
  std::vector<RewardInfo> rewards;
  if (rare) rewards.push_back({CurrencyTypes::Money, 0, RareChestMoney});
  // Pairs each quality with its component of totals; the order here is also the order of the
  // fragments in the result, C first and A last.
  const std::pair<Quality, int> parts[] = {{Quality::C, totals.x}, {Quality::B, totals.y}, {Quality::A, totals.z}};
  for (const auto& [quality, total] : parts) {
    const std::vector<int> pool = GetEquipmentByQuanlity(quality);
    if (pool.empty()) continue;
    const std::vector<int> shares = MathUtility::RandomAllotValues(total, static_cast<int>(pool.size()));
    // Bounded by the shorter of the two lists, so a split with fewer shares than items is not read
    // past its end. Items whose share is 0 get no entry, which keeps empty rewards out of the
    // acquire form.
    for (size_t i = 0; i < pool.size() && i < shares.size(); ++i)
      if (shares[i] > 0) rewards.push_back({CurrencyTypes::Fragment, pool[i], shares[i]});
  }
  return rewards;
}

// Pure calculation, with no widgets or saved data involved. With level 3, exp 40, ten rows and
// levelExp 100 the slider is 0.4 and the text "40/100".
ShopChestBar::ExpLine ShopChestBar::ComputeExpLine(int level, int exp, int levelRows, int levelExp) {
  ExpLine line;
  line.levelText = eng::Format("LV.{0}", level);
  // The row count serves as the top level, which relies on levels being numbered from 1 without
  // gaps. The levelExp test also guards the division: a missing row comes in as 0 and falls to the
  // full-level branch.
  if (level < levelRows && levelExp > 0) {
    // Only the slider is clamped; exp 120 of 100 fills it to 1 while the text still reads
    // "120/100".
    line.slider = std::clamp(static_cast<float>(exp) / static_cast<float>(levelExp), 0.0f, 1.0f);
    line.expText = eng::Format("{0}/{1}", exp, levelExp);
  } else {
    line.slider = 1;
    line.expText = menus::Localized("Common.FullLevel");
  }
  return line;
}

// The keys must match the template data letter for letter, including the spelling of
// "chetLevelText" and "chetExpText". The three chest buttons are asked for with Require, the other
// widgets with Bind, and the code still checks each reference before use.
void ShopChestBar::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "chetLevelText", chetLevelText);
  ctx.Bind(props, "chestExpSlider", chestExpSlider);
  ctx.Bind(props, "chetExpText", chetExpText);
  ctx.Bind(props, "chestUpgradeInfoButton", chestUpgradeInfoButton);
  ctx.Bind(props, "notify", notify);
  ctx.Bind(props, "normalChestDescription", normalChestDescription);
  ctx.Bind(props, "normalChestCountdown", normalChestCountdown);
  ctx.Require(props, "normalChestButton", normalChestButton);
  ctx.Bind(props, "normalChestButtonText", normalChestButtonText);
  ctx.Bind(props, "normalChestButtonIcon", normalChestButtonIcon);
  ctx.Bind(props, "normalChestNotify", normalChestNotify);
  ctx.Bind(props, "rareChestDescription", rareChestDescription);
  ctx.Bind(props, "rareChestCountdown", rareChestCountdown);
  ctx.Bind(props, "rareChestAdButtonBg", rareChestAdButtonBg);
  ctx.Require(props, "rareChestAdButton", rareChestAdButton);
  ctx.Require(props, "rareChestButton", rareChestButton);
}

void ShopChestBar::Awake() {
  if (eng::Image* bg = rareChestAdButtonBg.Get()) bg->SetGray(bg->gray());
  // The handlers capture a raw this, so the listeners must not outlive the bar. A button that is
  // not bound simply gets no handler.
  if (eng::Button* b = normalChestButton.Get()) b->onClick.AddListener(this, [this] { OnNormalButtonClick(); });
  if (eng::Button* b = rareChestAdButton.Get()) b->onClick.AddListener(this, [this] { OnRareAdButtonClick(); });
  if (eng::Button* b = rareChestButton.Get()) b->onClick.AddListener(this, [this] { OnRareButtonClick(); });
  if (eng::Button* b = chestUpgradeInfoButton.Get())
    b->onClick.AddListener(this, [this] { OnChestUpgradeInfoButtonClick(); });
}

// Reads the dot's own active flag, as last set by RefreshNormalChest; an unbound dot counts as not
// shown.
bool ShopChestBar::NotifyShown() const {
  const eng::GameObject* dot = notify.Get();
  return dot && dot->activeSelf();
}

// Full redraw, also used by Update when a wait ends. The click handlers call just the parts they
// affect.
void ShopChestBar::RefreshDisplay() {
  RefreshExpSlider();
  RefreshNormalChest();
  RefreshRareChest();
  RefreshCountdownState();
}

void ShopChestBar::RefreshExpSlider() {
  const GameProgressData* progress = Progress();
  const auto* table = ChestTable();
  if (!progress || !table) return;
  const DRShopChestUpgrade* row = table->GetDataRow(progress->ChestLevel);
  // A level without a row passes 0 as the needed experience, which ComputeExpLine turns into the
  // full-level display instead of dividing by zero.
  const ExpLine line = ComputeExpLine(progress->ChestLevel, progress->ChestExp, table->Count(), row ? row->Exp() : 0);
  if (eng::Label* text = chetLevelText.Get()) text->set_text(line.levelText);
  if (eng::Slider* slider = chestExpSlider.Get()) {
    // The range is fixed to 0..1 because ComputeExpLine returns a fraction, and the value is set
    // without notifying so that a redraw does not look like user input.
    slider->SetRange(0, 1);
    slider->SetValueWithoutNotify(line.slider);
  }
  if (eng::Label* text = chetExpText.Get()) text->set_text(line.expText);
}

void ShopChestBar::RefreshNormalChest() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = Progress();
  if (!data || !progress) return;
  if (const DRShopChestUpgrade* row = ChestRow(progress->ChestLevel))
    if (eng::Label* text = normalChestDescription.Get()) text->set_text(ChestDescription(row->NormalChest()));
  // One flag drives four widgets: with a free turn the price icon hides, both dots show and the
  // button reads the free text; otherwise the icon returns and the button shows 30.
  const bool free = PersistentDataExtension::HasFreeNormalChest(*data);
  menus::SetActive(normalChestButtonIcon, !free);
  menus::SetActive(normalChestNotify, free);
  menus::SetActive(notify, free);
  if (eng::Label* text = normalChestButtonText.Get())
    text->set_text(free ? menus::Localized("Common.Free") : std::to_string(NormalChestConsume));
}

void ShopChestBar::RefreshRareChest() {
  const GameProgressData* progress = Progress();
  if (!progress) return;
  if (const DRShopChestUpgrade* row = ChestRow(progress->ChestLevel))
    if (eng::Label* text = rareChestDescription.Get()) text->set_text(ChestDescription(row->RareChest()));
  if (eng::Image* bg = rareChestAdButtonBg.Get()) bg->SetGray(progress->HasFreeRareChest ? 0.0f : 1.0f);
}

// Starts or stops both countdowns from the saved state, so it has to run after a free turn is
// consumed, or the wait would not appear. Gem openings leave the waits alone and need no call.
void ShopChestBar::RefreshCountdownState() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = Progress();
  if (!data || !progress) return;
  _freeCountdownLocalization = menus::Localized("Shop.FreeCountdown");
  const bool normalRuns = !PersistentDataExtension::HasFreeNormalChest(*data);
  const bool rareRuns = !PersistentDataExtension::HasAdRareChest(*data);
  if (normalRuns)
    _normalCountdown.Start(progress->NextCompletelyFreeNormalChestTime - ProgressTime::UtcTimeStamp(),
                           _freeCountdownLocalization);
  else
    _normalCountdown.Stop();
  if (rareRuns)
    _rareCountdown.Start(menus::MenuCountdown::SecondsToTodayEnding(), _freeCountdownLocalization);
  else
    _rareCountdown.Stop();
  if (eng::Label* text = normalChestCountdown.Get()) {
    text->gameObject()->SetActive(normalRuns);
    // The label holds the plain localized text until a Tick in Update returns a formatted one.
    text->set_text(_freeCountdownLocalization);
  }
  if (eng::Label* text = rareChestCountdown.Get()) {
    text->gameObject()->SetActive(rareRuns);
    text->set_text(_freeCountdownLocalization);
  }
}

void ShopChestBar::Update(const eng::Time& time) {
  // Both countdowns tick before any redraw, because RefreshDisplay starts or stops both of them.
  // Collecting the result in one flag also limits the redraw to once a frame when both end
  // together.
  bool expired = false;
  // Tick returns a text only on some calls; without one, neither the label nor the expiry check is
  // touched.
  if (const auto text = _normalCountdown.Tick(time.unscaledDeltaTime)) {
    if (eng::Label* label = normalChestCountdown.Get()) label->set_text(*text);
    expired |= _normalCountdown.Remaining() <= 0;
  }
  if (const auto text = _rareCountdown.Tick(time.unscaledDeltaTime)) {
    if (eng::Label* label = rareChestCountdown.Get()) label->set_text(*text);
    expired |= _rareCountdown.Remaining() <= 0;
  }
  // A chest whose wait is over shows itself free, rather than a countdown below zero.
  if (expired) RefreshDisplay();
}

// Raises the static flag on MainFormShopPanel when AddChestExp returns true, and leaves it as it
// is otherwise, so a later small gain does not wipe an earlier request.
void ShopChestBar::AddExp(int amount) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (data && PersistentDataExtension::AddChestExp(*data, amount)) MainFormShopPanel::_needShowChestUpgrade = true;
}

// Grants, shows and tracks one chest but takes no payment: callers must consume the free turn, the
// video turn or the Gem beforehand.
void ShopChestBar::PayChest(bool rare) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = Progress();
  if (!data || !progress) return;
  const DRShopChestUpgrade* row = ChestRow(progress->ChestLevel);
  if (!row) return;
  const std::vector<RewardInfo> rewards = GetRewards(rare ? row->RareChest() : row->NormalChest(), rare);
  // Fragments alone are reported as gained here; the rare chest's Money entry is passed over.
  for (const RewardInfo& reward : rewards)
    if (reward.RewardType == CurrencyTypes::Fragment)
      TrackHelper::ueGainFragment(reward.RewardId, reward.Quantity, "gain_box");
  PersistentDataExtension::AddRewards(*data, rewards);
  auto param = std::make_shared<AcquireItemFormParam>();
  // The form gets the same list that was just granted, since calling GetRewards again would draw a
  // different split.
  param->Rewards = rewards;
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
  TrackHelper::shopActionBox(rare);
}

void ShopChestBar::OnNormalButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (PersistentDataExtension::HasFreeNormalChest(*data)) {
    // Consumed before the payout, so the refreshes below already see the turn as used and start
    // the next wait.
    PersistentDataExtension::ConsumeFreeNormalChest(*data);
    PayChest(false);
    // A free opening earns the same 30 experience as a paid one.
    AddExp(NormalChestConsume);
    RefreshNormalChest();
    RefreshExpSlider();
    RefreshCountdownState();
    // Tells listeners that the Shop option's notification may have changed. The Gem path fires
    // nothing, because it does not use up a free turn.
    if (fw::EventComponent* events = GameEntry::Event())
      events->Fire(this, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Shop));
    return;
  }
  // The comparison is strict, so exactly 30 Gem is enough.
  if (PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Gem) < NormalChestConsume) {
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  // The price goes first: a chest is never paid out without being paid for.
  PersistentDataExtension::MinusCurrency(*data, CurrencyTypes::Gem, NormalChestConsume);
  PayChest(false);
  AddExp(NormalChestConsume);
  RefreshNormalChest();
  RefreshExpSlider();
}

void ShopChestBar::OnRareButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  if (PersistentDataExtension::GetCurrency(*data, CurrencyTypes::Gem) < RareChestConsume) {
    MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
    return;
  }
  PersistentDataExtension::MinusCurrency(*data, CurrencyTypes::Gem, RareChestConsume);
  PayChest(true);
  AddExp(RareChestConsume);
  // Redrawn because the experience just added may have raised the level, and the description
  // depends on the level's row.
  RefreshRareChest();
  RefreshExpSlider();
}

void ShopChestBar::OnRareAdButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // Checked before the video is requested, so the player does not watch one with no chest left for
  // today.
  if (!PersistentDataExtension::HasAdRareChest(*data)) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return;
  }
  AdHelper::ShowVideoAd(
      "GetRareChest",
      [self = eng::Ref<ShopChestBar>(this)] {
        PersistentDataComponent* d = GameEntry::PersistentData();
        // A second answer for the same video finds today's chest taken.
        ShopChestBar* bar = self.Get();
        if (!d || !bar || !PersistentDataExtension::HasAdRareChest(*d)) return;
        // The turn is consumed ahead of the payout, and this order is what makes the check above
        // stop a repeated answer.
        PersistentDataExtension::ConsumeAdRareChest(*d);
        bar->PayChest(true);
        bar->AddExp(RareChestConsume);
        bar->RefreshRareChest();
        bar->RefreshExpSlider();
        bar->RefreshCountdownState();
      },
      nullptr);
  // Tracked once the video has been requested, whatever its outcome; the opened chest is tracked
  // separately in PayChest.
  TrackHelper::shopActionAd("ad_box");
}

void ShopChestBar::OnChestUpgradeInfoButtonClick() {
  menus::PlayClick(10001);
  UIExtension::OpenUIForm(EnumUIForm::ChestLevelInfoForm);
}

}  // namespace ashgrave
