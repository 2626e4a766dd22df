#pragma once
// The one form of a battle. It hosts the backpack between waves and the bar of placed items during
// a wave, and shows the battle's state: round, experience and level, health and armour, battle
// coins and the refresh price, the boss banner, the round-end chest, the challenge badges and the
// damage shares. Its buttons refresh the offers (paid, free or by video), start the wave, pause,
// switch the battle speed and open the damage shares. Between the phases its panels slide: in the
// backpack phase the title strip is the top of the screen and the backpack fills the rest.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "framework/EventComponent.h"
#include "game/backpack/GameFormRectInfo.h"
#include "game/backpack/GameKnapsackSeam.h"
#include "game/battle/BattleSeams.h"
#include "game/battle/BattleStandIns.h"
#include "game/data/Enums.h"
#include "game/ui_base/VGuiForm.h"

namespace eng {
class CanvasGroup;
class GameObject;
class RectTransform;
class SkeletonAnimation;
class Slider;
}  // namespace eng

namespace ashgrave {

class ChallengeBuffDetailPanel;
class ChallengeBuffItem;
class EquippedItemBar;
class GameBase;
class StatisticsPanel;

// The battle speed the form chooses: 1 or 2 as the player picks, and 4 forced once a wave has run
// for a minute of game time. The forcing happens once per wave, so a pause or a later choice is
// not overridden frame after frame.
struct GameFormSpeed {
  static constexpr float SpeedUpAfterSeconds = 60;

  int currentTimeScale = 1;
  bool inSpeedUp = false;
  bool inBattle = false;
  float battleTime = 0;

  void StartBattle() {
    inBattle = true;
    inSpeedUp = false;
    battleTime = 0;
  }
  // True when the x4 speed is forced by this frame.
  bool Tick(float gameSeconds) {
    if (!inBattle) return false;
    battleTime += gameSeconds;
    if (inSpeedUp || battleTime <= SpeedUpAfterSeconds) return false;
    inSpeedUp = true;
    return true;
  }
  // The speed the game should run at now.
  float GameSpeed() const { return inSpeedUp ? 4.0f : static_cast<float>(currentTimeScale); }
  // True when the forced x4 ends here, so the chosen speed must come back.
  bool StartBackpack() {
    inBattle = false;
    const bool wasForced = inSpeedUp;
    inSpeedUp = false;
    return wasForced;
  }
  int Toggle() { return currentTimeScale = currentTimeScale == 1 ? 2 : 1; }
};

// The two one-time hint fingers share one timer of unscaled seconds.
struct GameFormHints {
  static constexpr float RefreshDelay = 2;
  static constexpr float TimeScaleDelay = 3;

  bool needCheckRefreshGuide = false;
  bool needCheckTimeScaleGuide = false;
  float timer = 0;

  // Outside waves: true when the refresh finger is to show now. `ready`: the coins exceed the price,
  // no finger shows, the idle row is empty and nothing is dragged.
  bool TickRefresh(bool ready, float unscaledSeconds) {
    if (!ready) {
      timer = 0;
      return false;
    }
    timer += unscaledSeconds;
    return timer > RefreshDelay;
  }
  // During waves, while no finger shows: true when the speed finger is to show now.
  bool TickTimeScale(float unscaledSeconds) {
    timer += unscaledSeconds;
    return timer > TimeScaleDelay;
  }
};

// What the health row shows for the hero's health, maximum and armour.
struct GameFormHealth {
  float healthShare = 0;
  float armorShare = 0;
  int shownHealth = 0;
  eng::Color fill;

  static GameFormHealth Of(int health, int healthMax, int armor);
};

// What a press of the refresh button does.
enum class RefreshChoice { Free, Paid, CoinByVideo, NotEnough };

class GameForm final : public VGuiForm, public IGameForm {
 public:
  static constexpr float TitleAreaHeight = 220;
  static constexpr float MoveToTime = 0.35f;
  static constexpr int AdRefreshChanceMax = 3;
  static constexpr float BarTweenSeconds = 0.25f;
  static constexpr float FpsSampleSeconds = 30;

  // ---- what the battle calls ----
  void RefreshExpLevel(int currentExp, int nextLevelExpNeed, int currentLevel) override;
  void RefreshSliverCoin(int coins, int refreshPrice) override;
  void RefreshPlayerHealth(int health, int healthMax, int armor) override;
  void RefreshRound(int round, int roundMax) override;
  void StartBackpack(bool immediately, bool comeback) override;
  void StartBattle() override;
  // The battle's end: the placed items stop firing.
  void Pause() override;
  void PlayChestAnimation(eng::Vector2 worldPosition) override;
  void ShowBossTitle() override { ShowBossTitle(3.5f); }
  void ShowBossTitle(float seconds);
  // Until a backpack is given, one with nothing placed.
  IKnapsack* Knapsack() override { return _knapsack ? _knapsack : &_standInKnapsack; }
  void SetKnapsack(IKnapsack* knapsack) { _knapsack = knapsack; }

  GameKnapsack* HostedKnapsack() const { return _seam.Get(); }
  EquippedItemBar* ItemBar() const { return equippedItemBar.Get(); }
  eng::SkeletonAnimation* Chest() const { return chestAnimation.Get(); }
  eng::GameObject* SpeedUpBanner() const;
  StatisticsPanel* Statistics() const { return statisticsPanel.Get(); }
  // The controls, for scripted touches.
  eng::Button* StartButton() const { return startButton.Get(); }
  eng::Button* RefreshButton() const { return refreshButton.Get(); }
  eng::Button* AdRefreshButton() const { return adRefreshButton.Get(); }
  eng::Button* PauseButton() const { return pauseButton.Get(); }
  eng::Button* TimeScaleButton() const { return timeScaleButton.Get(); }
  eng::Button* StatisticsButton() const { return statisticsButton.Get(); }

  // ---- buttons ----
  void OnRefreshButtonClick();
  void OnAdRefreshButtonClick();
  void OnStartButtonClick();
  void OnPauseButtonClick();
  void OnTimeScaleButtonClick();
  void OnStatisticsButtonClick();

  // The refresh button's choice: a free refresh first, then a paid one (`pay` takes the price when
  // it can), then the once-per-battle coins by video.
  template <class Pay>
  static RefreshChoice DecideRefresh(bool canFreeRefresh, Pay&& pay, bool canGetCoin) {
    if (canFreeRefresh) return RefreshChoice::Free;
    if (pay()) return RefreshChoice::Paid;
    return canGetCoin ? RefreshChoice::CoinByVideo : RefreshChoice::NotEnough;
  }

  // Wall-clock milliseconds from the chest's opening to its coins' flight: shorter at a higher battle
  // speed; a stopped game (speed 0) waits as at speed 1.
  static std::int64_t ChestCoinDelayMs(float gameSpeed);
  // Frames per second over a sample, rounded half to even; none for an empty sample.
  static std::optional<int> FramesPerSecond(std::int64_t frames, double seconds);

  bool InBackpackPhase() const { return !_speed.inBattle && _phaseStarted; }
  bool Paused() const { return _paused; }
  const GameFormSpeed& Speed() const { return _speed; }
  const GameFormHints& Hints() const { return _hints; }
  const GameFormRectInfo& RectInfo() const { return _rectInfo; }
  bool FingerPlaying() const { return _fingerPlaying; }
  // The button the finger is on; null while hidden.
  const eng::GameObject* FingerHost() const;
  bool BossTitleShowing() const { return _bossTitleShowing; }
  int RemainAdRefreshChance() const { return _remainAdRefreshChance; }
  bool CanRefreshNext() const { return _canRefreshNext; }
  eng::Color HealthFillColor() const;
  // The frame's work (OnUpdate calls it; tests step it).
  void Step(float elapseSeconds, float realElapseSeconds);

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  void HostKnapsack(Int2 initialSize);
  void MoveTo(float offset, bool immediately);
  void RefreshDisplay();
  void RefreshCanRefreshNext();
  void PaidRefresh();
  void ShowFinger(eng::GameObject* host, eng::Vector2 offset, float scale);
  void HideFinger();
  void PlaySpeedUpBanner();
  void SampleFps(bool closing);
  void ShowChallengeBuffs();
  void OnParamChange();
  void OnItemsUpgraded(const std::vector<int>& indices);
  void SetGameSpeed(float speed);
  GameBase* Game() const;

  static void SetText(const eng::Ref<eng::Label>& label, const std::string& text);
  static void SetActive(const eng::Ref<eng::GameObject>& object, bool active);

  // ---- scene references ----
  eng::Ref<eng::RectTransform> topPanel;
  eng::Ref<eng::RectTransform> downPanel;
  // The strip of level, health and coins: just above the bar during a wave, the top of the screen
  // in the backpack phase.
  eng::Ref<eng::RectTransform> titleStrip;
  eng::Ref<EquippedItemBar> equippedItemBar;
  eng::Ref<eng::SkeletonAnimation> chestAnimation;
  eng::Ref<eng::GameObject> knapsackRoot;
  eng::Ref<eng::GameObject> knapsackButtons;
  eng::Ref<eng::Image> adRefreshButtonBg;
  eng::Ref<eng::Label> adRefreshButtonText;
  eng::Ref<eng::Button> adRefreshButton;
  eng::Ref<eng::Button> refreshButton;
  eng::Ref<eng::GameObject> finger;
  eng::Ref<eng::Button> startButton;
  eng::Ref<eng::Label> refreshCoinText;
  eng::Ref<eng::GameObject> refreshPriceRoot;
  eng::Ref<eng::Label> refreshRemainSlotCountText;
  eng::Ref<eng::GameObject> freeRefreshRoot;
  eng::Ref<eng::Label> roundText;
  eng::Ref<eng::Button> timeScaleButton;
  eng::Ref<eng::Label> timeScaleText;
  eng::Ref<eng::Button> pauseButton;
  eng::Ref<eng::Image> sliverCoinImage;
  eng::Ref<eng::Label> sliverCoinText;
  eng::Ref<eng::Button> statisticsButton;
  eng::Ref<StatisticsPanel> statisticsPanel;
  eng::Ref<eng::CanvasGroup> bossTitle;
  eng::Ref<eng::Slider> expSlider;
  eng::Ref<eng::Label> levelText;
  eng::Ref<eng::Slider> healthSlider;
  eng::Ref<eng::Image> healthFill;
  eng::Ref<eng::Slider> armorSlider;
  eng::Ref<eng::Label> healthText;
  eng::Ref<eng::Label> armorText;
  eng::Ref<eng::GameObject> armorRoot;
  eng::Ref<eng::RectTransform> battleSpeedUp;
  eng::Ref<ChallengeBuffItem> challengeBuff1;
  eng::Ref<ChallengeBuffItem> challengeBuff2;
  eng::Ref<ChallengeBuffDetailPanel> buffDetailPanel;

  // ---- state ----
  float _originTopPanelY = 0;
  float _originDownPanelY = 0;
  float _originEquippedItemBarY = 0;
  eng::Sequence _moveToSequence;
  float _lastExpPercent = 0;
  float _lastHpPercent = 0;
  float _lastArmorPercent = 0;
  eng::Tween _expTweener;
  eng::Tween _hpTweener;
  eng::Tween _armorTweener;
  GameFormHints _hints;
  GameFormSpeed _speed;
  bool _canRefreshNext = false;
  int _remainAdRefreshChance = AdRefreshChanceMax;
  GameMode _gameMode = GameMode::CommonMode;
  GameFormRectInfo _rectInfo;
  eng::Sequence _refreshWeekGuideSequence;
  bool _fingerPlaying = false;
  eng::Ref<eng::GameObject> _fingerHost;
  bool _bossTitleShowing = false;
  eng::Sequence _bossTitletTweener;
  std::optional<int> _bossTitleTimer;
  eng::Sequence _speedUpSequence;
  std::optional<int> _chestCoinTimer;
  int _chestCompleteToken = 0;
  // The frame-rate sample: frames and unscaled seconds at its start; none once reported.
  std::optional<std::pair<std::int64_t, double>> _fpsSampleStart;
  fw::EventComponent::Token _paramToken = 0;
  fw::EventComponent::Token _damageToken = 0;
  // The last values shown, so a price change alone can redraw them.
  int _sliverCoin = 0;
  int _refreshPrice = 0;
  bool _phaseStarted = false;
  bool _paused = false;

  GameKnapsackSeam _seam;
  IKnapsack* _knapsack = nullptr;
  StandInKnapsack _standInKnapsack;
};

}  // namespace ashgrave
