#pragma once
// The level-select tab: browses the chapter levels one at a time with their pass chests, and plays or
// sweeps the shown level.

#include <functional>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/SkeletonAnimation.h"
#include "game/data/DRLevel.h"
#include "game/menus/battle/PassLevelChest.h"
#include "game/menus/battle/PassLevelChestDetailPanel.h"
#include "game/menus/main/MainFormPanel.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

class PersistentDataComponent;

class MainFormBattlePanel final : public MainFormPanel {
 public:
  // What the page shows of level S when L is the current level.
  struct PageState {
    int shownLevel = 0;  // S, after falling back to the last row
    bool playActive = false;
    float playX = 0;
    bool strikeActive = false;
    bool unlockConditionActive = false;
    bool prevActive = false;
    bool nextActive = false;
    bool passStateActive = false;
    bool lockActive = false;
  };
  static PageState ComputePageState(int shownLevel, int currentLevel, int levelRowCount);

  // Chest state: 0 locked, 1 claimable, 2 claimed.
  static int ChestState(int shownLevel, int currentLevel, int hightestRound, int roundToReach, bool claimed);
  // How many chest numbers (1..c) can be claimed now: those of the levels before L and those of L
  // whose round has been reached.
  static int ClaimableChestCount(PersistentDataComponent& data);
  // Whether a claimable, unclaimed chest lies before / after level S (up to L).
  static bool PrevPageNotify(PersistentDataComponent& data, int shownLevel);
  static bool NextPageNotify(PersistentDataComponent& data, int shownLevel);

  enum class StartResult { NoSweepsLeft, NeedEquipment, NeedEnergy, NotInMenu, Started };
  // Spends the energy and starts the level when every guard passes; `start` is empty when the menu
  // procedure is not the current one. The energy shop opens when energy is short.
  static StartResult TryPlay(PersistentDataComponent& data, int shownLevel,
                             const std::function<void(int levelIndex)>& start);
  // A sweep of level S: energy and one of today's sweeps spent, half rewards granted and shown.
  static StartResult TryStrike(PersistentDataComponent& data, const DRLevel& row, int shownLevel,
                               std::vector<RewardInfo>* granted = nullptr);
  // Chest k's contents of the row, granted and shown.
  static std::vector<RewardInfo> AcquirePassLevelReward(PersistentDataComponent& data, const DRLevel& row,
                                                        int chestIndex);

  void Show(bool newOpen) override;
  void RefreshDisplay();
  void RefreshStrikeButton();
  void RefreshButtonNotify();
  void RefreshAddShortcut();
  void OnPrevButtonClick();
  void OnNextButtonClick();
  void OnSettingButtonClick();
  void OnAddShortcutButtonClick();
  void OnRewardItemClick(int chestIndex);
  void OnStrikeButtonClick();
  void OnPlayButtonClick();
  void ChangeBackgroundColor(const std::string& color1, const std::string& color2);

  int ShownLevel() const { return _currentLevelIndex; }
  PassLevelChest* Chest(int chestIndex) const;
  PassLevelChestDetailPanel* DetailPanel() const { return passLevelChestDetailPanel.Get(); }
  eng::Button* PlayButton() const { return playButton.Get(); }
  eng::Button* StrikeButton() const { return strikeButton.Get(); }
  eng::Button* NextButton() const { return nextButton.Get(); }
  eng::Button* PrevButton() const { return prevButton.Get(); }

  // Every field of the panel by its name, sprite fields excepted.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  const DRLevel* ShownRow();

  eng::Ref<eng::Button> settingButton;
  eng::Ref<eng::Button> prevButton;
  eng::Ref<eng::GameObject> prevButtonNotify;
  eng::Ref<eng::Button> nextButton;
  eng::Ref<eng::GameObject> nextButtonNotify;
  eng::Ref<eng::Button> addShortcutButton;
  eng::Ref<eng::GameObject> addShortcutButtonNotify;
  eng::Ref<eng::Button> playButton;
  eng::Ref<eng::Button> strikeButton;
  eng::Ref<eng::Image> strikeButtonImage;
  eng::Ref<eng::Label> strikeButtonUnderText;
  eng::Ref<eng::Label> unlockConditionText;
  eng::Ref<eng::Label> levelNameText;
  eng::Ref<eng::Label> passStateText;
  eng::Ref<eng::GameObject> lockFlag;
  eng::Ref<eng::GameObject> lockFlag1;
  eng::Ref<eng::Image> levelIcon;
  eng::Ref<eng::SkeletonAnimation> monsterIcon;
  eng::Ref<eng::Image> mask;
  eng::Ref<PassLevelChest> rewardItem1;
  eng::Ref<PassLevelChest> rewardItem2;
  eng::Ref<PassLevelChest> rewardItem3;
  eng::Ref<PassLevelChestDetailPanel> passLevelChestDetailPanel;
  int _currentLevelIndex = 0;
};

}  // namespace ashgrave
