#pragma once
// Today's challenge: level and boss, the two buffs, the score with its four chests, the rules and play.

#include <array>
#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <utility>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Slider.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/adventure/ChallengeBuffDetailPanel.h"
#include "game/menus/adventure/ChallengeBuffItem.h"
#include "game/menus/adventure/ChallengeChest.h"
#include "game/menus/adventure/ChallengeChestDetailPanel.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

class PersistentDataComponent;

class ChallengePanel final : public eng::Behaviour {
 public:
  // Per score chest: threshold, then base and per-level amounts of Money, Gem and C, B, A fragments.
  static constexpr std::array<std::array<float, 11>, 4> RewardMap{{
      {2500, 30, 50, 0, 0, 4, 1, 0, 0, 0, 0},
      {5000, 0, 0, 80, 2, 0, 0, 0, 0.2f, 0, 0},
      {7500, 500, 100, 0, 0, 28, 0.5f, 2, 0.33f, 0, 0},
      {10000, 0, 0, 390, 2, 0, 0, 5, 0.5f, 1, 0.1f},
  }};

  // m: the current level index less one, at least 0.
  static int LevelFactor(PersistentDataComponent& data);
  // floor(base + per x m) in single precision.
  static int Amount(float base, float perLevel, int m);
  // Whether pair p (0 Money, 1 Gem, 2 C, 3 B, 4 A) of chest row i counts.
  static bool PairCounts(int row, int pair);
  static int Threshold(int row);
  // 0 below the threshold, 1 claimable, 2 claimed.
  static int ChestState(int row, int score, bool claimed);
  // The pop-up's cells (item type, quantity) of chest row i.
  static std::vector<std::pair<int, int>> DetailCells(int row, int m);
  // Chest row i's rewards; fragments split at random over each quality's unlocked equipment.
  static std::vector<RewardInfo> ChestRewards(int row, int m, const std::function<std::vector<int>(Quality)>& pool);
  static std::vector<int> GetUnlockedEquipmentByQuanlity(Quality quality);

  enum class PlayResult { NoTriesLeft, NeedEquipment, NeedEnergy, NotInMenu, Started };
  // `start` is empty when the menu procedure is not the current one.
  static PlayResult TryPlay(PersistentDataComponent& data, const std::function<void(int levelId)>& start);

  void Show();
  void Hide();
  void RefreshDisplay();
  void OnHintButtonClick();
  void OnBuffItemClick(eng::Vector2 position, const std::string& text);
  void OnRewardItemClick(int chestIndex);
  void AcquirePassLevelReward(int rewardRow);
  void OnPlayButtonClick();

  eng::Button* BackButton() const { return backButton.Get(); }
  eng::Button* PlayButton() const { return playButton.Get(); }
  ChallengeChest* Chest(int index) const;
  ChallengeChestDetailPanel* ChestDetailPanel() const { return chestDetailPanel.Get(); }
  ChallengeBuffDetailPanel* BuffDetailPanel() const { return buffDetailPanel.Get(); }
  ChallengeBuffItem* Buff(int index) const { return index == 0 ? challengeBuff1.Get() : challengeBuff2.Get(); }
  eng::Slider* RewardSlider() const { return rewardSlider.Get(); }

  // Every field by its name; "challengeChests" is a list of four.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;
  void Update(const eng::Time& time) override;

 private:
  eng::Ref<eng::Label> countdownText;
  eng::Ref<eng::Button> hintButton;
  eng::Ref<eng::Image> levelIcon;
  eng::Ref<eng::SkeletonAnimation> monsterIcon;
  eng::Ref<ChallengeBuffItem> challengeBuff1;
  eng::Ref<ChallengeBuffItem> challengeBuff2;
  eng::Ref<ChallengeBuffDetailPanel> buffDetailPanel;
  eng::Ref<eng::Slider> rewardSlider;
  std::vector<eng::Ref<ChallengeChest>> challengeChests;
  eng::Ref<ChallengeChestDetailPanel> chestDetailPanel;
  eng::Ref<eng::Label> totalScoreText;
  eng::Ref<eng::Button> playButton;
  eng::Ref<eng::Button> backButton;
  menus::MenuCountdown _countdown;
};

}  // namespace ashgrave
