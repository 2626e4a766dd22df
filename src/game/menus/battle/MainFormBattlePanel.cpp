/*
 * Runs the level page of the main menu: browsing levels, starting or sweeping one, and claiming
 * its three chests. _currentLevelIndex is the page shown, which may differ from the player's
 * current level in the saved data; comparing the two decides nearly everything on display. Clicks
 * change the saved data or the page index and then refresh what they touched. The static methods
 * hold the rules and take their data as arguments, while the handlers fetch the data, the row and
 * the procedure. ShownRow may correct the page index, so it has to run before the index is read.
 */
#include "game/menus/battle/MainFormBattlePanel.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/battle/GameBase.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRMonster.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/main/MainForm.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/QSdkHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormBattlePanel", MainFormBattlePanel);

namespace {

// The number under which clicks on the sweep button are reported to TrackHelper.
constexpr int kQuickBattleButton = 4;

const fw::DataTable<DRLevel>* Levels() {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  return tables ? tables->GetDataTable<DRLevel>() : nullptr;
}

// Level rows are keyed from 10000, so level 7 is row 10007. The result is null when the tables or
// the row are missing.
const DRLevel* LevelRow(int levelIndex) {
  const auto* levels = Levels();
  return levels ? levels->GetDataRow(10000 + levelIndex) : nullptr;
}

void ShowRewards(std::vector<RewardInfo> rewards) {
  auto param = std::make_shared<AcquireItemFormParam>();
  param->Rewards = std::move(rewards);
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
}

// The cast yields null under any other procedure, which OnPlayButtonClick turns into an empty
// start function and TryPlay into NotInMenu.
ProcedureMain* CurrentMainProcedure() {
  fw::ProcedureComponent* procedures = GameEntry::Procedure();
  return procedures ? dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure()) : nullptr;
}

}  // namespace

// Passed levels show play and sweep together, the current level shows play alone at x 0, and later
// levels show the lock and the unlock condition instead. With current level 5, page 4 puts play at
// x 132 and page 6 is locked.
MainFormBattlePanel::PageState MainFormBattlePanel::ComputePageState(int shownLevel, int currentLevel,
                                                                     int levelRowCount) {
  PageState page;
  const int s = shownLevel;
  const int l = currentLevel;
  page.shownLevel = s;
  page.playActive = s <= l;
  page.playX = s < l ? 132.0f : 0.0f;
  page.strikeActive = s < l;
  page.unlockConditionActive = s > l;
  page.prevActive = s > 1;
  // At most two levels past the current one, and never past the table.
  page.nextActive = s - 2 < l && s < levelRowCount;
  page.passStateActive = s <= l;
  page.lockActive = s > l;
  return page;
}

// Every chest of a passed level is open whatever the round; on the current level the best round
// decides. At level 5 with best round 12, a chest for round 10 is open and one for round 15 is
// locked. The claimed flag counts only for an open chest.
int MainFormBattlePanel::ChestState(int shownLevel, int currentLevel, int hightestRound, int roundToReach,
                                    bool claimed) {
  const bool open = shownLevel < currentLevel || (shownLevel == currentLevel && hightestRound >= roundToReach);
  if (!open) return PassLevelChest::Locked;
  return claimed ? PassLevelChest::Claimed : PassLevelChest::Claimable;
}

// Chests are numbered through all levels, three per level, so level s owns 3s-2 to 3s. The result
// serves as the highest claimable number: at level 3 with two stages reached it is 6 + 2 = 8,
// meaning chests 1 to 8. This relies on the stages of a row being reached in order.
int MainFormBattlePanel::ClaimableChestCount(PersistentDataComponent& data) {
  const int l = PersistentDataExtension::GetCurrentLevelIndex(data);
  int c = 3 * l - 3;
  const GameProgressData* progress = data.GetData<GameProgressData>();
  if (const DRLevel* row = LevelRow(l); row && progress)
    for (const Int2& stage : row->RoundStage())
      if (stage.x <= progress->HightestRound) ++c;
  return c;
}

// True when a page before the shown one holds an open, unclaimed chest. From page 3 it looks at
// chests 1 to 6, the last of them being 3 * 3 - 3.
bool MainFormBattlePanel::PrevPageNotify(PersistentDataComponent& data, int shownLevel) {
  const int c = ClaimableChestCount(data);
  for (int j = 1; j <= 3 * shownLevel - 3; ++j)
    if (j <= c && !PersistentDataExtension::IsAcquiredPassLevelReward(data, j)) return true;
  return false;
}

// Looks from the first chest after the shown page to the last one of the current level: page 2
// with current level 4 covers 7 to 12. Pages past the current level hold only locked chests, so
// the search ends there.
bool MainFormBattlePanel::NextPageNotify(PersistentDataComponent& data, int shownLevel) {
  const int l = PersistentDataExtension::GetCurrentLevelIndex(data);
  if (shownLevel >= l) return false;
  const int c = ClaimableChestCount(data);
  for (int j = 3 * shownLevel + 1; j <= 3 * l; ++j)
    if (j <= c && !PersistentDataExtension::IsAcquiredPassLevelReward(data, j)) return true;
  return false;
}

// The checks run in a fixed order and each refusal returns at once, so the player sees one message
// or form at a time. The start function is passed in, which keeps the rules apart from the
// procedure that launches the game.
MainFormBattlePanel::StartResult MainFormBattlePanel::TryPlay(PersistentDataComponent& data, int shownLevel,
                                                              const std::function<void(int)>& start) {
  if (!PersistentDataExtension::IsFullEquippedEquipment(data)) {
    MessageExtension::ShowTitleMessage("Message.CarryEquipment", true);
    return StartResult::NeedEquipment;
  }
  const int cost = ConfigHelper::getCostEnergyByEnterLevel();
  if (!PersistentDataExtension::HasEnoughEnergy(data, cost)) {
    UIExtension::OpenUIForm(EnumUIForm::EnergyShopForm);
    return StartResult::NeedEnergy;
  }
  // Under another procedure nothing happens at all.
  if (!start) return StartResult::NotInMenu;
  // Paid only after every check has passed, so a refused start costs no energy.
  PersistentDataExtension::MinusCurrency(data, CurrencyTypes::Energy, cost);
  start(shownLevel);
  return StartResult::Started;
}

// Grants a level's rewards without playing it. It does not check that the level has been passed;
// the sweep button, shown only for levels below the current one, sees to that. The remaining count
// is tested before the energy, so a player with neither gets the message and not the energy shop.
MainFormBattlePanel::StartResult MainFormBattlePanel::TryStrike(PersistentDataComponent& data, const DRLevel& row,
                                                                int shownLevel, std::vector<RewardInfo>* granted) {
  if (PersistentDataExtension::GetStrikeRemainTimes(data, shownLevel) < 1) {
    MessageExtension::ShowTitleMessage("Main.StrikeNotEnough", true);
    return StartResult::NoSweepsLeft;
  }
  const int cost = ConfigHelper::getCostEnergyByEnterLevel();
  if (!PersistentDataExtension::HasEnoughEnergy(data, cost)) {
    UIExtension::OpenUIForm(EnumUIForm::EnergyShopForm);
    return StartResult::NeedEnergy;
  }
  // Energy and one sweep are both used up before the rewards are rolled and added.
  PersistentDataExtension::MinusCurrency(data, CurrencyTypes::Energy, cost);
  PersistentDataExtension::ConsumeStrikeCount(data, shownLevel);
  std::vector<RewardInfo> rewards = GameBase::GetTargetLevelRandomPassRewards(row, row.Round() + 1, false, -0.5f);
  for (const RewardInfo& reward : rewards)
    if (reward.RewardType == CurrencyTypes::Fragment)
      TrackHelper::ueGainFragment(reward.RewardId, reward.Quantity, TrackHelper::FragmentSourceStrike);
  PersistentDataExtension::AddRewards(data, rewards);
  // Must be copied before the move below, which leaves the local vector without dependable
  // contents.
  if (granted) *granted = rewards;
  ShowRewards(std::move(rewards));
  return StartResult::Started;
}

// Grants one chest, numbered 1 to 3 within its level, and returns what was given. It neither
// checks nor records the claim, so the caller must do both first or the same chest could pay out
// again. An index out of range or a missing reward map logs an error and grants nothing.
std::vector<RewardInfo> MainFormBattlePanel::AcquirePassLevelReward(PersistentDataComponent& data, const DRLevel& row,
                                                                    int chestIndex) {
  const IntMap* map = chestIndex >= 1 && chestIndex <= 3 ? row.GetReward_(chestIndex) : nullptr;
  if (!map) {
    eng::log::Error("chestIndex is invalid :{0}", chestIndex);
    return {};
  }
  std::vector<RewardInfo> rewards;
  // Map entries are plain type and quantity pairs, so their reward id stays 0; the fragments added
  // below bring their own ids.
  for (const auto& [type, quantity] : *map) rewards.push_back({static_cast<CurrencyTypes>(type), 0, quantity});
  const auto& stages = row.RoundStage();
  // A stage's x is the round to reach, and a y above 0 adds random fragments to the chest. Chest 2
  // reads stages[1], and a row with too few stages adds none.
  if (static_cast<size_t>(chestIndex - 1) < stages.size() && stages[chestIndex - 1].y > 0) {
    for (const RewardInfo& fragment : GameBase::GetTargetLevelRandomPassRewards(row, row.Round() + 1, true, 0)) {
      TrackHelper::ueGainFragment(fragment.RewardId, fragment.Quantity, TrackHelper::FragmentSourceReward);
      rewards.push_back(fragment);
    }
  }
  PersistentDataExtension::AddRewards(data, rewards);
  // Passed as a copy, because the same list is returned afterwards.
  ShowRewards(rewards);
  return rewards;
}

void MainFormBattlePanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  MainFormPanel::Load(props, ctx);
  ctx.Bind(props, "settingButton", settingButton);
  ctx.Require(props, "prevButton", prevButton);
  ctx.Bind(props, "prevButtonNotify", prevButtonNotify);
  ctx.Require(props, "nextButton", nextButton);
  ctx.Bind(props, "nextButtonNotify", nextButtonNotify);
  ctx.Bind(props, "addShortcutButton", addShortcutButton);
  ctx.Bind(props, "addShortcutButtonNotify", addShortcutButtonNotify);
  ctx.Require(props, "playButton", playButton);
  ctx.Require(props, "strikeButton", strikeButton);
  ctx.Bind(props, "strikeButtonImage", strikeButtonImage);
  ctx.Bind(props, "strikeButtonUnderText", strikeButtonUnderText);
  ctx.Bind(props, "unlockConditionText", unlockConditionText);
  ctx.Bind(props, "levelNameText", levelNameText);
  ctx.Bind(props, "passStateText", passStateText);
  ctx.Bind(props, "lockFlag", lockFlag);
  ctx.Bind(props, "lockFlag1", lockFlag1);
  ctx.Bind(props, "levelIcon", levelIcon);
  ctx.Bind(props, "monsterIcon", monsterIcon);
  ctx.Bind(props, "mask", mask);
  ctx.Require(props, "rewardItem1", rewardItem1);
  ctx.Require(props, "rewardItem2", rewardItem2);
  ctx.Require(props, "rewardItem3", rewardItem3);
  ctx.Require(props, "passLevelChestDetailPanel", passLevelChestDetailPanel);
}

void MainFormBattlePanel::Awake() {
  // k is captured by value, so each handler keeps its own number. It advances even when a chest is
  // absent, so the later chests keep theirs.
  int k = 1;
  for (auto* chest : {&rewardItem1, &rewardItem2, &rewardItem3}) {
    if (PassLevelChest* c = chest->Get(); c && c->RewardButton())
      c->RewardButton()->onClick.AddListener(this, [this, k] { OnRewardItemClick(k); });
    ++k;
  }
  auto wire = [this](eng::Ref<eng::Button>& button, void (MainFormBattlePanel::*handler)()) {
    if (eng::Button* b = button.Get()) b->onClick.AddListener(this, [this, handler] { (this->*handler)(); });
  };
  wire(playButton, &MainFormBattlePanel::OnPlayButtonClick);
  wire(prevButton, &MainFormBattlePanel::OnPrevButtonClick);
  wire(nextButton, &MainFormBattlePanel::OnNextButtonClick);
  wire(settingButton, &MainFormBattlePanel::OnSettingButtonClick);
  wire(addShortcutButton, &MainFormBattlePanel::OnAddShortcutButtonClick);
  wire(strikeButton, &MainFormBattlePanel::OnStrikeButtonClick);
  if (PassLevelChestDetailPanel* detail = passLevelChestDetailPanel.Get()) detail->Hide();
  // Greying the sweep button must grey no other image.
  if (eng::Image* image = strikeButtonImage.Get()) image->SetGray(image->gray());
}

// A fresh opening jumps to the player's current level. Coming back to the tab keeps the page last
// browsed, unless no valid page has been set yet.
void MainFormBattlePanel::Show(bool newOpen) {
  MainFormPanel::Show(newOpen);
  if (PersistentDataComponent* data = GameEntry::PersistentData(); data && (_currentLevelIndex <= 0 || newOpen))
    _currentLevelIndex = PersistentDataExtension::GetCurrentLevelIndex(*data);
  RefreshDisplay();
}

// Gives the row of the shown page and repairs the page index when it has no row. With 20 levels,
// index 21 finds no row 10021, so the index becomes 20 and the row with the highest id is used.
// This fits a table whose ids run from 10001 without gaps.
const DRLevel* MainFormBattlePanel::ShownRow() {
  const auto* levels = Levels();
  if (!levels) return nullptr;
  const DRLevel* row = levels->GetDataRow(10000 + _currentLevelIndex);
  if (!row) {
    _currentLevelIndex = levels->Count();
    row = levels->MaxIdDataRow();
  }
  return row;
}

// Redraws the whole page from the saved data and the level row. It returns before touching
// anything when the data or the table is missing.
void MainFormBattlePanel::RefreshDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const auto* levels = Levels();
  if (!data || !levels) return;
  const int l = PersistentDataExtension::GetCurrentLevelIndex(*data);
  const DRLevel* row = ShownRow();
  if (!row) return;
  // Read after ShownRow, which may have moved the index back into the table.
  const int s = _currentLevelIndex;
  const PageState page = ComputePageState(s, l, levels->Count());
  if (eng::Button* play = playButton.Get()) {
    play->gameObject()->SetActive(page.playActive);
    if (eng::RectTransform* rect = play->gameObject()->rectTransform()) {
      eng::Vector2 p = rect->anchoredPosition();
      p.x = page.playX;
      rect->set_anchoredPosition(p);
    }
  }
  // Kept as a separate step because a sweep changes only this button and refreshes it alone.
  RefreshStrikeButton();
  if (eng::Label* text = unlockConditionText.Get()) {
    text->gameObject()->SetActive(page.unlockConditionActive);
    // Names the level before the shown one: page 7 asks the player to pass level 6.
    text->set_text(menus::LocalizedFormat("Common.PassLevelUnlock", s - 1));
  }
  menus::SetActive(prevButton, page.prevActive);
  menus::SetActive(nextButton, page.nextActive);
  const int hightest = PersistentDataExtension::GetCurrentHightestRound(*data);
  if (eng::Label* text = passStateText.Get()) {
    text->gameObject()->SetActive(page.passStateActive);
    text->set_text(menus::LocalizedFormat(s == l ? "Common.History" : "Main.Passed", hightest));
  }
  if (eng::Label* text = levelNameText.Get())
    text->set_text(eng::Format("{0}.{1}", s, menus::Localized(LocalizationUtility::GetLevelNameKey(row->Id()))));
  // The mask takes the icon's sprite once that is loaded, so both have the same shape. The
  // callback holds its own copy of the mask reference and does not use the panel.
  menus::LoadSprite(levelIcon.Get(), AssetUtility::GetLevelIconAsset(row->MainIcon()),
                    [maskRef = mask](eng::Image& icon) {
                      if (eng::Image* m = maskRef.Get()) m->set_sprite(icon.sprite());
                    });
  menus::SetActive(lockFlag, page.lockActive);
  menus::SetActive(lockFlag1, page.lockActive);
  if (eng::SkeletonAnimation* monster = monsterIcon.Get()) {
    const fw::DataTableComponent* tables = GameEntry::DataTable();
    const auto* monsters = tables ? tables->GetDataTable<DRMonster>() : nullptr;
    if (const DRMonster* m = monsters ? monsters->GetDataRow(row->MonsterId()) : nullptr)
      monster->SetAnimation(0, m->Name() + "_idle", true);
  }
  const auto& stages = row->RoundStage();
  int k = 1;
  for (auto* chest : {&rewardItem1, &rewardItem2, &rewardItem3}) {
    // The size test guards rows with fewer than three stages; a missing stage is read as round 0.
    const int x = static_cast<size_t>(k - 1) < stages.size() ? stages[k - 1].x : 0;
    // Turns the chest's place on the page into its number across all levels: page 4, chest 2 is 12
    // - 3 + 2 = 11.
    const bool claimed = PersistentDataExtension::IsAcquiredPassLevelReward(*data, 3 * s - 3 + k);
    if (PassLevelChest* c = chest->Get()) c->RefreshDisplay(ChestState(s, l, hightest, x, claimed), x);
    ++k;
  }
  // Needs two colours; with fewer, the gradient stays as the page before left it.
  if (row->BackgroundColor().size() > 1) ChangeBackgroundColor(row->BackgroundColor()[0], row->BackgroundColor()[1]);
  RefreshButtonNotify();
  RefreshAddShortcut();
}

void MainFormBattlePanel::RefreshStrikeButton() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const int l = PersistentDataExtension::GetCurrentLevelIndex(*data);
  const int s = _currentLevelIndex;
  // Only passed levels can be swept, the same rule as strikeActive in ComputePageState.
  if (s >= l) {
    menus::SetActive(strikeButton, false);
    return;
  }
  menus::SetActive(strikeButton, true);
  const int n = PersistentDataExtension::GetStrikeRemainTimes(*data, s);
  if (eng::Label* text = strikeButtonUnderText.Get())
    text->set_text(menus::LocalizedFormat("Common.TodayRemain", menus::RemainCountText(n)));
  // Grey is only a hint here. TryStrike tests the count again and answers a click at zero with a
  // message.
  menus::SetGray(strikeButtonImage.Get(), n <= 0);
}

void MainFormBattlePanel::RefreshButtonNotify() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  const int l = PersistentDataExtension::GetCurrentLevelIndex(*data);
  const int s = _currentLevelIndex;
  // Page 1 has its previous button hidden, so the mark there needs no update.
  if (s > 1) menus::SetActive(prevButtonNotify, PrevPageNotify(*data, s));
  menus::SetActive(nextButtonNotify, s < l && NextPageNotify(*data, s));
}

void MainFormBattlePanel::RefreshAddShortcut() {
  menus::SetActive(addShortcutButton, QSdkHelper::NeedShowShortcut());
  PersistentDataComponent* data = GameEntry::PersistentData();
  const GameProgressData* progress = data ? data->GetData<GameProgressData>() : nullptr;
  // The mark shows until the button has been clicked once, and stays off when there is no progress
  // data.
  menus::SetActive(addShortcutButtonNotify, progress && !progress->CompletedShowAddShortcutNotify);
}

// No lower bound is checked here: RefreshDisplay hides this button on page 1, so the index does
// not drop below 1 through it.
void MainFormBattlePanel::OnPrevButtonClick() {
  --_currentLevelIndex;
  RefreshDisplay();
  menus::PlayClick(10001);
}

// The limit is nextActive, which hides the button at the last page that may be viewed.
void MainFormBattlePanel::OnNextButtonClick() {
  ++_currentLevelIndex;
  RefreshDisplay();
  menus::PlayClick(10001);
}

void MainFormBattlePanel::OnSettingButtonClick() {
  menus::PlayClick(10001);
  UIExtension::OpenUIForm(EnumUIForm::SettingForm);
}

void MainFormBattlePanel::OnAddShortcutButtonClick() {
  menus::PlayClick(10001);
  // The shortcut-reward form opens from here once it exists.
  UIExtension::OpenUIForm(EnumUIForm::AddShortcutForm);
  if (PersistentDataComponent* data = GameEntry::PersistentData()) {
    if (GameProgressData* progress = data->GetData<GameProgressData>()) {
      // Set and saved before the refresh below, which reads the flag to take the mark away.
      progress->CompletedShowAddShortcutNotify = true;
      data->SavePersistentData<GameProgressData>();
    }
  }
  RefreshAddShortcut();
}

// Takes the place on the page, 1 to 3, not the number across all levels; anything else gives null.
PassLevelChest* MainFormBattlePanel::Chest(int chestIndex) const {
  switch (chestIndex) {
    case 1:
      return rewardItem1.Get();
    case 2:
      return rewardItem2.Get();
    case 3:
      return rewardItem3.Get();
    default:
      return nullptr;
  }
}

// An open, unclaimed chest is claimed, a locked one shows its contents in the detail panel, and a
// claimed one does nothing.
void MainFormBattlePanel::OnRewardItemClick(int chestIndex) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const DRLevel* row = ShownRow();
  if (!data || !row) return;
  const int l = PersistentDataExtension::GetCurrentLevelIndex(*data);
  const int s = _currentLevelIndex;
  const auto& stages = row->RoundStage();
  const int x = chestIndex >= 1 && static_cast<size_t>(chestIndex - 1) < stages.size() ? stages[chestIndex - 1].x : 0;
  // The exact opposite of the open test in ChestState, so a click agrees with the state drawn. At
  // current level 3 with best round 8, a chest for round 10 on page 3 is locked.
  const bool locked = s > l || (s == l && PersistentDataExtension::GetCurrentHightestRound(*data) < x);
  const int number = 3 * s - 3 + chestIndex;
  if (!locked && !PersistentDataExtension::IsAcquiredPassLevelReward(*data, number)) {
    // Recorded only once the chest's contents are known, so a bad chest never eats a claim.
    const IntMap* map = chestIndex >= 1 && chestIndex <= 3 ? row->GetReward_(chestIndex) : nullptr;
    if (!map) {
      eng::log::Error("chestIndex is invalid :{0}", chestIndex);
      return;
    }
    // The claim is recorded first and the reward is granted only if that succeeds, so a chest that
    // cannot be recorded pays nothing.
    if (PersistentDataExtension::AcquirePassLevelReward(*data, number)) {
      AcquirePassLevelReward(*data, *row, chestIndex);
      RefreshDisplay();
      if (fw::EventComponent* events = GameEntry::Event())
        events->Fire(this, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Battle));
      TrackHelper::ueActionGainChest(s, chestIndex);
    }
    return;
  }
  if (locked) {
    eng::Vector3 at{0, 0, 0};
    // The detail panel opens at the clicked chest, or at the origin if that chest is absent.
    if (PassLevelChest* chest = Chest(chestIndex)) at = chest->gameObject()->transform()->position();
    if (PassLevelChestDetailPanel* detail = passLevelChestDetailPanel.Get()) detail->Show(at.x, at.y, *row, chestIndex);
  }
}

void MainFormBattlePanel::OnStrikeButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  const DRLevel* row = ShownRow();
  if (!data || !row) return;
  const StartResult result = TryStrike(*data, *row, _currentLevelIndex);
  if (result == StartResult::Started) RefreshStrikeButton();
  // A click that leads to the energy shop is not reported; one refused for lack of sweeps is.
  if (result != StartResult::NeedEnergy) TrackHelper::ueActionButton(kQuickBattleButton);
}

void MainFormBattlePanel::OnPlayButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  ProcedureMain* procedure = CurrentMainProcedure();
  std::function<void(int)> start;
  // The raw pointer is enough, since TryPlay calls the function before this handler returns.
  // Without a main procedure the function stays empty.
  if (procedure) start = [procedure](int levelIndex) { procedure->StartGame(GameMode::CommonMode, levelIndex); };
  // The start sound and the ad count depend on a real start, so a refusal changes neither.
  if (TryPlay(*data, _currentLevelIndex, start) == StartResult::Started) {
    SoundExtension::PlaySound(10000);
    AdHelper::MinusMenuIntersAdCount();
  }
}

// The gradient belongs to the main form and not to this panel, so nothing happens while that form
// is unavailable.
void MainFormBattlePanel::ChangeBackgroundColor(const std::string& color1, const std::string& color2) {
  MainForm* form = UIExtension::GetUIForm<MainForm>(EnumUIForm::MainForm);
  if (!form || !form->BackgroundGradient()) return;
  eng::Gradient* gradient = form->BackgroundGradient();
  const eng::Color fallback{0, 0, 0, 0};
  // Table colours are stored without the leading #, which is added for parsing. Text that does not
  // parse becomes fully transparent black.
  gradient->from = eng::Color::FromHex("#" + color1).value_or(fallback);
  gradient->to = eng::Color::FromHex("#" + color2).value_or(fallback);
}

}  // namespace ashgrave
