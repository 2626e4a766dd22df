/*
 * Runs the daily challenge screen: it shows the level, buffs and score chests, pays out chests and
 * starts the battle. The static methods turn a RewardMap row into thresholds, chest states and
 * amounts, and both the preview and the payout use them. Show activates the panel, restarts the
 * countdown and calls RefreshDisplay, which reads the stored progress again; a claim changes that
 * progress first and then refreshes. Chest indices, RewardMap rows and the entries of
 * AcquiredChallengeRewards are the same numbers, so their order must match.
 */
#include "game/menus/adventure/ChallengePanel.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Numbers.h"
#include "engine/Template.h"
#include "framework/DataTableComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRChallengeLevel.h"
#include "game/data/DRItem.h"
#include "game/data/DRMonster.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/MainFormNotifyChangeEventArgs.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/util/MathUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ChallengePanel", ChallengePanel);

namespace {

// The item type a pair shows as in the pop-up: Money 2, Gem 1, C/B/A fragments 4/5/6.
constexpr int kPairItemType[] = {2, 1, 4, 5, 6};
// Indexed by pair, like the item types above. The first two entries are not read, because
// ChestRewards handles money and gems before it needs a quality.
constexpr Quality kPairQuality[] = {Quality::Unknown, Quality::Unknown, Quality::C, Quality::B, Quality::A};

GameProgressData* Progress() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  return data ? data->GetData<GameProgressData>() : nullptr;
}

}  // namespace

// Counts the levels beyond the first: index 1 gives 0 and index 5 gives 4. An index below 1 also
// gives 0, so the per-level part never lowers a reward through a negative factor.
int ChallengePanel::LevelFactor(PersistentDataComponent& data) {
  return std::max(PersistentDataExtension::GetCurrentLevelIndex(data) - 1, 0);
}

// Rounds down after adding, not before: base 10 with 2.5 per level and m = 3 gives 17.5, so 17.
int ChallengePanel::Amount(float base, float perLevel, int m) {
  const float product = perLevel * static_cast<float>(m);
  const float sum = base + product;
  return eng::num::FloorToInt(sum);
}

// Column 0 of a row is the threshold, and pair p takes the base from column 1 + 2p and the
// per-level amount from column 2 + 2p, so pair 4 uses columns 9 and 10. A pair counts if either is
// above 0. DetailCells and ChestRewards index the map only after this returns true, so its range
// checks protect them too.
bool ChallengePanel::PairCounts(int row, int pair) {
  if (row < 0 || row >= static_cast<int>(RewardMap.size()) || pair < 0 || pair > 4) return false;
  return RewardMap[row][1 + 2 * pair] > 0 || RewardMap[row][2 + 2 * pair] > 0;
}

int ChallengePanel::Threshold(int row) {
  if (row < 0 || row >= static_cast<int>(RewardMap.size())) return 0;
  return eng::num::RoundToInt(RewardMap[row][0]);
}

// Returns 0 for not reached, 1 for claimable and 2 for claimed. A score equal to the threshold
// counts as reached: with a threshold of 50, 49 gives 0 and 50 gives 1 or 2. An unknown row gives
// 0.
int ChallengePanel::ChestState(int row, int score, bool claimed) {
  if (row < 0 || row >= static_cast<int>(RewardMap.size())) return 0;
  if (RewardMap[row][0] > static_cast<float>(score)) return 0;
  return claimed ? 2 : 1;
}

std::vector<std::pair<int, int>> ChallengePanel::DetailCells(int row, int m) {
  std::vector<std::pair<int, int>> cells;
  for (int pair = 0; pair < 5; ++pair)
    if (PairCounts(row, pair))
      cells.emplace_back(kPairItemType[pair], Amount(RewardMap[row][1 + 2 * pair], RewardMap[row][2 + 2 * pair], m));
  return cells;
}

// Money and gems become one entry each, while a fragment amount is split at random over the items
// the pool returns for its quality. The result can therefore differ between calls with the same
// arguments.
std::vector<RewardInfo> ChallengePanel::ChestRewards(int row, int m,
                                                     const std::function<std::vector<int>(Quality)>& pool) {
  std::vector<RewardInfo> rewards;
  for (int pair = 0; pair < 5; ++pair) {
    if (!PairCounts(row, pair)) continue;
    const int amount = Amount(RewardMap[row][1 + 2 * pair], RewardMap[row][2 + 2 * pair], m);
    if (pair == 0) {
      rewards.push_back({CurrencyTypes::Money, 0, amount});
    } else if (pair == 1) {
      rewards.push_back({CurrencyTypes::Gem, 0, amount});
    } else {
      const std::vector<int> items = pool ? pool(kPairQuality[pair]) : std::vector<int>{};
      // With no item of this quality to give, the amount is dropped and not moved to another
      // quality.
      if (items.empty()) continue;
      const std::vector<int> shares = MathUtility::RandomAllotValues(amount, static_cast<int>(items.size()));
      // Items without a share get no entry: shares of 4, 0 and 3 make two rewards. The double
      // bound also covers a split that returns fewer shares than items.
      for (size_t k = 0; k < items.size() && k < shares.size(); ++k)
        if (shares[k] > 0) rewards.push_back({CurrencyTypes::Fragment, items[k], shares[k]});
    }
  }
  return rewards;
}

// Collects the ids above 1000 that have the given quality and that the player has unlocked, in the
// table's order. It returns an empty list if the table or the progress is not available.
std::vector<int> ChallengePanel::GetUnlockedEquipmentByQuanlity(Quality quality) {
  std::vector<int> pool;
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const auto* items = tables ? tables->GetDataTable<DRItem>() : nullptr;
  const GameProgressData* progress = Progress();
  if (!items || !progress) return pool;
  const auto& unlocked = progress->UnlockedEquipments;
  for (const DRItem* row : items->GetAllDataRows())
    if (row->Id() > 1000 && row->Quality() == quality &&
        std::find(unlocked.begin(), unlocked.end(), row->Id()) != unlocked.end())
      pool.push_back(row->Id());
  return pool;
}

// Checks tries, equipment and energy in that order and stops at the first that fails, with a
// message or the energy shop. Nothing is charged until all checks have passed.
ChallengePanel::PlayResult ChallengePanel::TryPlay(PersistentDataComponent& data,
                                                   const std::function<void(int)>& start) {
  const GameProgressData* progress = data.GetData<GameProgressData>();
  // The stored count, without the daily renewal.
  if (!progress || progress->ChallengeRemainTimes <= 0) {
    MessageExtension::ShowTitleMessage("Common.RemainTimeNotEnough", true);
    return PlayResult::NoTriesLeft;
  }
  if (!PersistentDataExtension::IsFullEquippedEquipment(data)) {
    MessageExtension::ShowTitleMessage("Message.CarryEquipment", true);
    return PlayResult::NeedEquipment;
  }
  const int cost = ConfigHelper::getCostEnergyByEnterLevel();
  if (!PersistentDataExtension::HasEnoughEnergy(data, cost)) {
    UIExtension::OpenUIForm(EnumUIForm::EnergyShopForm);
    return PlayResult::NeedEnergy;
  }
  // Must stay ahead of the charge, or energy would be spent with no battle to start.
  if (!start) return PlayResult::NotInMenu;
  const int levelId = progress->ChallengeLevelId;
  PersistentDataExtension::MinusCurrency(data, CurrencyTypes::Energy, cost);
  // The try is spent when the battle ends.
  start(levelId);
  return PlayResult::Started;
}

void ChallengePanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "countdownText", countdownText);
  ctx.Bind(props, "hintButton", hintButton);
  ctx.Bind(props, "levelIcon", levelIcon);
  ctx.Bind(props, "monsterIcon", monsterIcon);
  ctx.Require(props, "challengeBuff1", challengeBuff1);
  ctx.Require(props, "challengeBuff2", challengeBuff2);
  ctx.Require(props, "buffDetailPanel", buffDetailPanel);
  ctx.Bind(props, "rewardSlider", rewardSlider);
  ctx.Require(props, "challengeChests", challengeChests);
  ctx.Require(props, "chestDetailPanel", chestDetailPanel);
  ctx.Bind(props, "totalScoreText", totalScoreText);
  ctx.Require(props, "playButton", playButton);
  ctx.Require(props, "backButton", backButton);
}

void ChallengePanel::Awake() {
  if (eng::Button* b = hintButton.Get()) b->onClick.AddListener(this, [this] { OnHintButtonClick(); });
  if (eng::Button* b = playButton.Get()) b->onClick.AddListener(this, [this] { OnPlayButtonClick(); });
  // Each listener keeps its own copy of i, which later serves as the RewardMap row. Chests that
  // are missing or have no button are passed over, and the others keep their index.
  for (size_t i = 0; i < challengeChests.size(); ++i)
    if (ChallengeChest* chest = challengeChests[i].Get(); chest && chest->RewardButton())
      chest->RewardButton()->onClick.AddListener(this, [this, i] { OnRewardItemClick(static_cast<int>(i)); });
  // Both pop-ups start hidden, whatever state the template gives them.
  if (ChallengeBuffDetailPanel* p = buffDetailPanel.Get()) p->Hide();
  if (ChallengeChestDetailPanel* p = chestDetailPanel.Get()) p->Hide();
}

void ChallengePanel::Show() {
  gameObject()->SetActive(true);
  // The remaining time is taken from the clock again at each Show, so time spent with the panel
  // inactive is not lost.
  _countdown.Start(menus::MenuCountdown::SecondsToTodayEnding(), menus::Localized("Adventure.RemainTime"));
  RefreshDisplay();
}

void ChallengePanel::Hide() { gameObject()->SetActive(false); }

void ChallengePanel::Update(const eng::Time& time) {
  if (auto text = _countdown.Tick(time.unscaledDeltaTime))
    if (eng::Label* label = countdownText.Get()) label->set_text(*text);
}

// Gives null for an index outside the list, so callers can loop over the RewardMap rows even if
// the template has fewer chests.
ChallengeChest* ChallengePanel::Chest(int index) const {
  return index >= 0 && static_cast<size_t>(index) < challengeChests.size() ? challengeChests[index].Get() : nullptr;
}

void ChallengePanel::RefreshDisplay() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  if (!data || !tables) return;
  GameProgressData* progress = data->GetData<GameProgressData>();
  if (!progress) return;
  const auto* levels = tables->GetDataTable<DRChallengeLevel>();
  if (const DRChallengeLevel* level = levels ? levels->GetDataRow(progress->ChallengeLevelId) : nullptr)
    menus::LoadSprite(levelIcon.Get(), AssetUtility::GetLevelIconAsset(level->MainIcon()));
  if (eng::SkeletonAnimation* monster = monsterIcon.Get()) {
    const auto* monsters = tables->GetDataTable<DRMonster>();
    if (const DRMonster* m = monsters ? monsters->GetDataRow(progress->ChallengeLevelMonsterId) : nullptr)
      monster->SetAnimation(0, m->Name() + "_idle", true);
  }
  // The daily check comes before the score and the claimed list are read, so both reflect any
  // renewal it makes.
  PersistentDataExtension::CheckDailyTimeCanRefresh(*data);
  const int score = progress->TodayChallengeScore;
  const auto& claimed = progress->AcquiredChallengeRewards;
  int sum = 0;
  for (int i = 0; i < static_cast<int>(RewardMap.size()); ++i) {
    const bool isClaimed = std::find(claimed.begin(), claimed.end(), i) != claimed.end();
    const int state = ChestState(i, score, isClaimed);
    if (ChallengeChest* chest = Chest(i)) chest->RefreshDisplay(state, Threshold(i));
    // Each reached chest, claimed or not, moves the slider by the same step; the raw score appears
    // only in the text.
    if (state != 0) sum += static_cast<int>(RewardMap.size());
  }
  if (eng::Slider* slider = rewardSlider.Get()) slider->set_value(static_cast<float>(sum));
  if (eng::Label* label = totalScoreText.Get())
    label->set_text(eng::Format("{0} :{1}", menus::Localized("Adventure.TotalScore"), score));
  // The badges store this callback, so it holds a Ref to the panel and does nothing once the panel
  // is gone.
  auto onBuff = [self = eng::Ref<ChallengePanel>(this)](eng::Vector2 position, const std::string& text) {
    if (ChallengePanel* panel = self.Get()) panel->OnBuffItemClick(position, text);
  };
  if (ChallengeBuffItem* buff = challengeBuff1.Get()) buff->Init(progress->ChallengeBuffs.x, onBuff);
  if (ChallengeBuffItem* buff = challengeBuff2.Get()) buff->Init(progress->ChallengeBuffs.y, onBuff);
}

void ChallengePanel::OnHintButtonClick() {
  menus::PlayClick(10001);
  UIExtension::OpenUIForm(EnumUIForm::ChallengeInfoForm);
}

void ChallengePanel::OnBuffItemClick(eng::Vector2 position, const std::string& text) {
  // The pop-up is placed 60 units further along y than the badge, not right on it.
  if (ChallengeBuffDetailPanel* panel = buffDetailPanel.Get()) panel->Show(position.x, position.y + 60, text);
}

// Decides from the stored progress, not from the state the chest displays, because the day may
// have changed since the last refresh. A reached, unclaimed chest is paid out, an unreached one
// shows its contents, and a claimed one that is still reached does nothing.
void ChallengePanel::OnRewardItemClick(int chestIndex) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data || chestIndex < 0 || chestIndex >= static_cast<int>(RewardMap.size())) return;
  PersistentDataExtension::CheckDailyTimeCanRefresh(*data);
  const GameProgressData* progress = data->GetData<GameProgressData>();
  if (!progress) return;
  const int score = progress->TodayChallengeScore;
  const int threshold = Threshold(chestIndex);
  const auto& claimed = progress->AcquiredChallengeRewards;
  const bool isClaimed = std::find(claimed.begin(), claimed.end(), chestIndex) != claimed.end();
  if (!isClaimed && score >= threshold) {
    // The claim has to be accepted before anything is paid, so a refused claim gives no reward.
    if (PersistentDataExtension::AcquireChallengeReward(*data, chestIndex)) {
      AcquirePassLevelReward(chestIndex);
      RefreshDisplay();
      // Fired after the claim is stored, so listeners that read the progress see the new state.
      if (fw::EventComponent* events = GameEntry::Event())
        events->Fire(this, MainFormNotifyChangeEventArgs::Create(MenuOptionTypes::Adventure));
    }
    return;
  }
  if (score < threshold) {
    eng::Vector3 at{0, 0, 0};
    if (ChallengeChest* chest = Chest(chestIndex)) at = chest->gameObject()->transform()->position();
    if (ChallengeChestDetailPanel* panel = chestDetailPanel.Get()) panel->Show(at.x, at.y, chestIndex);
  }
}

void ChallengePanel::AcquirePassLevelReward(int rewardRow) {
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  // The rewards are drawn once for both the player's data and the form, since a second draw could
  // split the fragments differently. They are added before the list is moved into the form's
  // parameters, which would leave it without its contents.
  std::vector<RewardInfo> rewards = ChestRewards(rewardRow, LevelFactor(*data), &GetUnlockedEquipmentByQuanlity);
  PersistentDataExtension::AddRewards(*data, rewards);
  auto param = std::make_shared<AcquireItemFormParam>();
  param->Rewards = std::move(rewards);
  UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
}

void ChallengePanel::OnPlayButtonClick() {
  menus::PlayClick(10001);
  PersistentDataComponent* data = GameEntry::PersistentData();
  if (!data) return;
  fw::ProcedureComponent* procedures = GameEntry::Procedure();
  ProcedureMain* procedure = procedures ? dynamic_cast<ProcedureMain*>(procedures->CurrentProcedure()) : nullptr;
  // Stays empty unless the main procedure is current, and TryPlay then returns NotInMenu without
  // charging. The lambda's plain pointer is enough because TryPlay calls it at once and does not
  // keep it.
  std::function<void(int)> start;
  if (procedure) start = [procedure](int levelId) { procedure->StartGame(GameMode::ChallengeMode, levelId); };
  TryPlay(*data, start);
}

}  // namespace ashgrave
