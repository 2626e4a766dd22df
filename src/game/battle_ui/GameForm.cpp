/*
 * Runs the battle screen, which alternates between a backpack phase, where items are refreshed and
 * placed, and a battle phase, where a bar shows what was placed. OnInit works out the panels' rest
 * positions, OnOpen resets the per-battle state and hosts the backpack, and StartBackpack and
 * StartBattle then slide the panels between the two layouts. The battle pushes its numbers in
 * through the Refresh methods, while buttons and video callbacks act on the current game and
 * redraw from it. Step drives game speed, hint fingers and frame rate sampling. OnClose has to end
 * the subscriptions, timers and tweens that an opening started, since the form can be opened
 * again.
 */
#include "game/battle_ui/GameForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Numbers.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Slider.h"
#include "engine/Template.h"
#include "engine/Transform.h"
#include "engine/TweenManager.h"
#include "framework/BaseComponent.h"
#include "framework/ResourceComponent.h"
#include "game/backpack/BackpackHooks.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/GameKnapsack.h"
#include "game/battle/BattleHooks.h"
#include "game/battle/DamageStatisticsEventArgs.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/GameBase.h"
#include "game/battle/GameFormParam.h"
#include "game/battle/LevelSceneManager.h"
#include "game/battle/abilities/ParamChangeEventArgs.h"
#include "game/battle_ui/EquippedItemBar.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/battle_ui/StatisticsPanel.h"
#include "game/data/ConfigHelper.h"
#include "game/menus/adventure/ChallengeBuffDetailPanel.h"
#include "game/menus/adventure/ChallengeBuffItem.h"
#include "game/menus/currency/GetCurrencyFormParam.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/MessageExtension.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"
#include "game/ui_base/UIFormUserData.h"
#include "game/util/MMColors.h"
#include "game/util/SystemUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameForm", GameForm);

namespace {

constexpr int kClickSound = 10001;
constexpr int kStartSound = 10006;
constexpr std::string_view kRefreshPlacement = "RefreshWeapon";

// Null while there is no persistent data component, so callers test the result before use.
GameProgressData* Progress() {
  PersistentDataComponent* data = GameEntry::PersistentData();
  return data ? data->GetData<GameProgressData>() : nullptr;
}

// The screen's height in reference units. The window letterboxes the canvas at 9:16, so the form
// always lays out on the 1920-unit reference height, whatever the window's shape.
float ReferenceScreenHeight() { return eng::kReferenceSize.y; }

float AnchoredY(const eng::RectTransform* rect) { return rect ? rect->anchoredPosition().y : 0; }

// Moves only vertically and keeps x, so horizontal placement from the template survives the phase
// slides.
void SetAnchoredY(eng::RectTransform* rect, float y) {
  if (rect) rect->set_anchoredPosition({rect->anchoredPosition().x, y});
}

// A bar animated from `from` to `to` over game time, replacing its running animation.
void AnimateSlider(eng::Tween& tween, const eng::Ref<eng::Slider>& slider, float from, float to, float seconds) {
  // Stopped before the slider is looked up, so an old animation ends even if the slider is gone.
  // Two running tweens would both write the same value.
  tween.Kill();
  eng::Slider* s = slider.Get();
  if (!s) return;
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!tweens) {
    // Without a tween manager the bar jumps straight to its final value.
    s->SetValueWithoutNotify(to);
    return;
  }
  s->SetValueWithoutNotify(from);
  // The tween's closures hold this Ref and not the raw pointer, because the slider may be
  // destroyed while the animation runs.
  eng::Ref<eng::Slider> ref = slider;
  tween = tweens->To([ref] { return ref ? ref->value() : 0.0f; },
                     [ref](float v) {
                       if (eng::Slider* live = ref.Get()) live->SetValueWithoutNotify(v);
                     },
                     to, seconds);
  tween.SetTarget(s);
}

}  // namespace

// ---- small rules ----

GameFormHealth GameFormHealth::Of(int health, int healthMax, int armor) {
  // Example: health 120, maximum 100 and armor 30 give a health share of 1, an armor share of 0.3,
  // a shown health of 100 and the green fill.
  GameFormHealth out;
  // A maximum of 0 (no hero yet) shows empty bars rather than dividing by zero.
  if (healthMax > 0) {
    out.healthShare = std::clamp(static_cast<float>(health) / static_cast<float>(healthMax), 0.0f, 1.0f);
    // Armor is measured against the health maximum. With a maximum of 200, 30 armor fills 0.15 of
    // its bar, and 200 or more fills it completely.
    out.armorShare = std::clamp(static_cast<float>(armor) / static_cast<float>(healthMax), 0.0f, 1.0f);
  }
  out.shownHealth = std::min(health, healthMax);
  // The colour follows the clamped share: 85 of 100 is green, 60 yellow and 49 red. A maximum of 0
  // leaves the share at 0 and so gives red as well.
  out.fill = out.healthShare >= 0.8f   ? MMColors::LimeGreen
             : out.healthShare >= 0.5f ? MMColors::TarvoYellow
                                       : MMColors::BestRed;
  return out;
}

// The wait before a chest's coins shrinks as the game runs faster: speed 1 gives 1000 ms, speed 2
// gives 500, and 1.5 gives 666 after truncation. A speed of 0 or less counts as 1, which avoids
// the division by zero.
std::int64_t GameForm::ChestCoinDelayMs(float gameSpeed) {
  return eng::num::TruncToInt64(1000.0 / static_cast<double>(gameSpeed > 0 ? gameSpeed : 1.0f));
}

std::optional<int> GameForm::FramesPerSecond(std::int64_t frames, double seconds) {
  // Written as a negated comparison so that a NaN duration is refused along with zero and negative
  // ones. 300 frames in 5 seconds give 60.
  if (!(seconds > 0) || frames < 0) return std::nullopt;
  return eng::num::RoundToInt(static_cast<double>(frames) / seconds);
}

// ---- set-up ----

void GameForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  // The methods below test these references before use, so an unset one costs only its own part of
  // the screen.
  ctx.Bind(props, "topPanel", topPanel);
  ctx.Bind(props, "downPanel", downPanel);
  ctx.Bind(props, "titleStrip", titleStrip);
  ctx.Bind(props, "equippedItemBar", equippedItemBar);
  ctx.Bind(props, "chestAnimation", chestAnimation);
  ctx.Bind(props, "knapsackRoot", knapsackRoot);
  ctx.Bind(props, "knapsackButtons", knapsackButtons);
  ctx.Bind(props, "adRefreshButtonBg", adRefreshButtonBg);
  ctx.Bind(props, "adRefreshButtonText", adRefreshButtonText);
  ctx.Bind(props, "adRefreshButton", adRefreshButton);
  ctx.Bind(props, "refreshButton", refreshButton);
  ctx.Bind(props, "finger", finger);
  ctx.Bind(props, "startButton", startButton);
  ctx.Bind(props, "refreshCoinText", refreshCoinText);
  ctx.Bind(props, "refreshPriceRoot", refreshPriceRoot);
  ctx.Bind(props, "refreshRemainSlotCountText", refreshRemainSlotCountText);
  ctx.Bind(props, "freeRefreshRoot", freeRefreshRoot);
  ctx.Bind(props, "roundText", roundText);
  ctx.Bind(props, "timeScaleButton", timeScaleButton);
  ctx.Bind(props, "timeScaleText", timeScaleText);
  ctx.Bind(props, "pauseButton", pauseButton);
  ctx.Bind(props, "sliverCoinImage", sliverCoinImage);
  ctx.Bind(props, "sliverCoinText", sliverCoinText);
  ctx.Bind(props, "statisticsButton", statisticsButton);
  ctx.Bind(props, "statisticsPanel", statisticsPanel);
  ctx.Bind(props, "bossTitle", bossTitle);
  ctx.Bind(props, "expSlider", expSlider);
  ctx.Bind(props, "levelText", levelText);
  ctx.Bind(props, "healthSlider", healthSlider);
  ctx.Bind(props, "healthFill", healthFill);
  ctx.Bind(props, "armorSlider", armorSlider);
  ctx.Bind(props, "healthText", healthText);
  ctx.Bind(props, "armorText", armorText);
  ctx.Bind(props, "armorRoot", armorRoot);
  ctx.Bind(props, "battleSpeedUp", battleSpeedUp);
  ctx.Bind(props, "challengeBuff1", challengeBuff1);
  ctx.Bind(props, "challengeBuff2", challengeBuff2);
  ctx.Bind(props, "buffDetailPanel", buffDetailPanel);
}

void GameForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  // The backpack saves and adds abilities through the battle it is part of.
  if (!BackpackHooks::SaveLevelRecord)
    BackpackHooks::SaveLevelRecord = [] {
      // The game is looked up when the hook runs, not when it is installed, so one installed hook
      // serves later battles too and does nothing between them.
      if (GameBase* game = BattleHooks::CurrentGame()) game->SaveLevelRecord();
    };
  if (!BackpackHooks::AddAbility)
    BackpackHooks::AddAbility = [](int abilityId) {
      if (GameBase* game = BattleHooks::CurrentGame()) game->GetAbilityCenter().AddAbility(abilityId, false, false);
    };

  const bool needBanner = AdHelper::NeedShowBanner();
  // Made before anything is laid out: the bar, the panels and later the backpack all take their
  // measures from this one record.
  _rectInfo = GameFormRectInfo::Create(needBanner, ReferenceScreenHeight());
  if (needBanner) AdHelper::ShowBanner();

  _originTopPanelY = 0;
  // The down panel's rest position in battle. With a bar height of 400 and the reference height of
  // 1920 it is 400 - 1920 + 5 = -1515. StartBackpack uses the same value to work out how far to
  // slide.
  _originDownPanelY = _rectInfo.EquippedItemBarHeight - ReferenceScreenHeight() + 5;
  if (EquippedItemBar* bar = equippedItemBar.Get()) {
    bar->InitDisplay(_rectInfo);
    // Read after InitDisplay, so it holds whatever position that call leaves. MoveTo adds its
    // offsets to this value.
    _originEquippedItemBarY = AnchoredY(bar->gameObject()->rectTransform());
  }
  SetAnchoredY(downPanel.Get(), _originDownPanelY);
  SetAnchoredY(titleStrip.Get(), _rectInfo.EquippedItemBarHeight + 10);

  eng::Ref<GameForm> self(this);
  // Ties a button to a member function. The handler goes through a Ref, so a click that arrives
  // after the form is gone does nothing.
  auto bind = [this, self](const eng::Ref<eng::Button>& button, void (GameForm::*handler)()) {
    if (eng::Button* b = button.Get())
      b->onClick.AddListener(this, [self, handler] {
        if (GameForm* form = self.Get()) (form->*handler)();
      });
  };
  bind(pauseButton, &GameForm::OnPauseButtonClick);
  bind(timeScaleButton, &GameForm::OnTimeScaleButtonClick);
  bind(adRefreshButton, &GameForm::OnAdRefreshButtonClick);
  bind(refreshButton, &GameForm::OnRefreshButtonClick);
  bind(startButton, &GameForm::OnStartButtonClick);
  bind(statisticsButton, &GameForm::OnStatisticsButtonClick);
  if (eng::SkeletonAnimation* chest = chestAnimation.Get())
    _chestCompleteToken = chest->AddCompleteListener([self](eng::TrackEntry& entry) {
      GameForm* form = self.Get();
      // The chest hides itself once its opening animation completes; other animations on the same
      // skeleton leave it visible.
      if (form && entry.animationName == "box_open")
        if (eng::SkeletonAnimation* c = form->chestAnimation.Get()) c->gameObject()->SetActive(false);
    });
  // Greying the video button must grey nothing else.
  if (eng::Image* bg = adRefreshButtonBg.Get()) bg->SetGray(0);
  if (battleSpeedUp) battleSpeedUp->gameObject()->SetActive(false);
  if (ChallengeBuffDetailPanel* detail = buffDetailPanel.Get()) detail->gameObject()->SetActive(false);
}

void GameForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  if (fw::EventComponent* events = GameEntry::Event()) {
    eng::Ref<GameForm> self(this);
    // A non-zero token means the subscription is live, so opening again without a close does not
    // subscribe twice. OnClose sets both tokens back to 0.
    if (!_paramToken)
      _paramToken = events->Subscribe<ParamChangeEventArgs>([self](const void*, const ParamChangeEventArgs&) {
        if (GameForm* form = self.Get()) form->OnParamChange();
      });
    if (!_damageToken)
      _damageToken =
          events->Subscribe<DamageStatisticsEventArgs>([self](const void*, const DamageStatisticsEventArgs& e) {
            GameForm* form = self.Get();
            if (StatisticsPanel* panel = form ? form->statisticsPanel.Get() : nullptr) panel->RefreshDisplay(e.Infos);
          });
  }
  // Installed anew by each opening and cleared in OnClose, so the battle's request for the boss
  // title reaches the form that is open.
  BattleHooks::ShowBossTitle = [self = eng::Ref<GameForm>(this)](float seconds) {
    if (GameForm* form = self.Get()) form->ShowBossTitle(seconds);
  };

  if (const GameFormParam* param = UserDataAs<GameFormParam>(userData)) {
    // Set before the backpack is hosted and before the frame rate and challenge badge code below,
    // which both choose by mode.
    _gameMode = param->GameMode;
    HostKnapsack(param->KnapsackInitialSize);
  } else {
    eng::log::Warning("The battle form opened without its open record; the backpack stays as it was.");
  }

  SetActive(freeRefreshRoot, true);
  SetActive(refreshPriceRoot, false);
  if (chestAnimation) chestAnimation->gameObject()->SetActive(false);
  if (bossTitle) bossTitle->gameObject()->SetActive(false);
  _bossTitleShowing = false;
  if (StatisticsPanel* panel = statisticsPanel.Get()) panel->Hide();
  SetText(timeScaleText, eng::Format("X{0}", 1));
  // The experience bar of a new battle animates from empty, not from where the last battle left
  // it.
  _lastExpPercent = 0;
  // Video refreshes are counted per opening, so the full number is back for each battle.
  _remainAdRefreshChance = AdRefreshChanceMax;
  _speed = GameFormSpeed{};
  _phaseStarted = false;
  _paused = false;

  // Early chapter levels report how smoothly they run.
  _fpsSampleStart.reset();
  GameBase* game = Game();
  if (_gameMode == GameMode::CommonMode && game && game->LevelIndex() < 3)
    if (eng::Engine* engine = eng::Engine::Current())
      _fpsSampleStart = std::pair{engine->GetTime().frameCount, engine->GetTime().unscaledTime};

  _hints = GameFormHints{};
  if (GameProgressData* progress = Progress()) {
    if (!progress->RefreshGuideFlag) {
      _hints.needCheckRefreshGuide = true;
      // The flag is saved when the hint is armed, not when the finger appears, so the hint belongs
      // to this opening only, even if the player leaves before seeing it. The time scale hint
      // below works the same way.
      progress->RefreshGuideFlag = true;
      progress->Save();
      // Gives the hint an up-to-date answer on whether a refresh is affordable, before
      // StartBackpack works it out again.
      RefreshCanRefreshNext();
    }
    if (!progress->TimeScaleGuideFlag) {
      _hints.needCheckTimeScaleGuide = true;
      progress->TimeScaleGuideFlag = true;
      progress->Save();
    }
  }
  HideFinger();
  ShowChallengeBuffs();
  if (EquippedItemBar* bar = equippedItemBar.Get()) bar->InitDisplay(_rectInfo);
}

void GameForm::ShowChallengeBuffs() {
  const bool challenge = _gameMode == GameMode::ChallengeMode;
  // This pointer doubles as the switch: it is null outside challenge mode or without saved
  // progress, and both badges are then hidden.
  const GameProgressData* progress = challenge ? Progress() : nullptr;
  eng::Ref<GameForm> self(this);
  // Called by a badge with its position and text. The detail panel opens 60 units to the left of
  // that position.
  auto onBuff = [self](eng::Vector2 position, const std::string& text) {
    GameForm* form = self.Get();
    if (ChallengeBuffDetailPanel* panel = form ? form->buffDetailPanel.Get() : nullptr)
      panel->Show(position.x - 60, position.y, text);
  };
  ChallengeBuffItem* badges[] = {challengeBuff1.Get(), challengeBuff2.Get()};
  for (int i = 0; i < 2; ++i) {
    ChallengeBuffItem* badge = badges[i];
    if (!badge) continue;
    badge->gameObject()->SetActive(progress != nullptr);
    // The two saved buffs sit in one pair: x goes to the first badge, y to the second.
    if (progress) badge->Init(i == 0 ? progress->ChallengeBuffs.x : progress->ChallengeBuffs.y, onBuff);
  }
}

void GameForm::HostKnapsack(Int2 initialSize) {
  // The backpack is made on the first opening and kept. Later openings find it through the seam
  // and only initialise it again at the end.
  GameKnapsack* knapsack = _seam.Get();
  if (!knapsack) {
    fw::ResourceComponent* resources = GameEntry::Resource();
    const fw::AssetPtr asset =
        resources ? resources->LoadAssetNow(AssetUtility::GetTemplateAsset("GameKnapsack")) : nullptr;
    // Without a root of its own in the template, the backpack hangs directly under the form.
    eng::GameObject* parent = knapsackRoot ? knapsackRoot.Get() : gameObject();
    eng::GameObject* object =
        asset && asset->JsonShared() ? eng::Instantiate(gameObject()->scene(), asset->JsonShared(), parent) : nullptr;
    knapsack = object ? object->GetComponent<GameKnapsack>() : nullptr;
    if (!knapsack) {
      eng::log::Warning("The backpack can not be made; the battle form goes on without it.");
      // An object that came out without a GameKnapsack component is destroyed, so no half-made
      // backpack stays in the scene.
      if (object) gameObject()->scene().Destroy(object);
      return;
    }
    // The seam is bound before _knapsack points at it, so whoever goes through that pointer finds
    // a backpack behind it.
    _seam.Bind(knapsack);
    _knapsack = &_seam;
    eng::Ref<GameForm> self(this);
    _seam.onItemsUpgraded = [self](const std::vector<int>& indices) {
      GameForm* form = self.Get();
      if (form) form->OnItemsUpgraded(indices);
    };
    // The refresh and start buttons join the backpack's own row, so they give way to its confirm
    // button while an expansion piece is being placed.
    if (eng::GameObject* row = knapsack->buttonsGroup.Get(); row && knapsackButtons)
      knapsackButtons->transform()->SetParent(row->transform(), false);
    ReplaceTextToLocalization();  // the backpack's own labels came after the form's
  }
  // Runs for a new and a reused backpack alike, then leaves it hidden until StartBackpack shows
  // it.
  knapsack->InitKnapsack(initialSize, _rectInfo);
  knapsack->Hide();
}

void GameForm::OnClose(bool isShutdown, void* userData) {
  // Done first, so a battle that closes before the sample period is over still reports the frame
  // rate it had.
  SampleFps(true);
  if (fw::EventComponent* events = GameEntry::Event()) {
    if (_paramToken) events->Unsubscribe(ParamChangeEventArgs::EventId, _paramToken);
    if (_damageToken) events->Unsubscribe(DamageStatisticsEventArgs::EventId, _damageToken);
  }
  _paramToken = _damageToken = 0;
  // Cleared so that the battle does not call into a closed form.
  BattleHooks::ShowBossTitle = nullptr;
  if (TimerComponent* timer = GameEntry::Timer()) {
    // Each timer is cancelled while its id is still held; the resets below only forget the ids.
    if (_chestCoinTimer) timer->CancelTimer(*_chestCoinTimer);
    if (_bossTitleTimer) timer->CancelTimer(*_bossTitleTimer);
  }
  _chestCoinTimer.reset();
  _bossTitleTimer.reset();
  _moveToSequence.Kill();
  _bossTitletTweener.Kill();
  _speedUpSequence.Kill();
  _expTweener.Kill();
  _hpTweener.Kill();
  _armorTweener.Kill();
  // Also kills the finger's endless sequence, which is not among the tweens above.
  HideFinger();
  if (GameKnapsack* knapsack = _seam.Get()) {
    knapsack->Hide();
    knapsack->Clear();
  }
  if (EquippedItemBar* bar = equippedItemBar.Get()) bar->Hide();
  if (StatisticsPanel* panel = statisticsPanel.Get()) panel->Clear();
  AdHelper::HideBanner();
  VGuiForm::OnClose(isShutdown, userData);
}

GameBase* GameForm::Game() const { return BattleHooks::CurrentGame(); }

void GameForm::SetText(const eng::Ref<eng::Label>& label, const std::string& text) {
  if (eng::Label* l = label.Get()) l->set_text(text);
}

void GameForm::SetActive(const eng::Ref<eng::GameObject>& object, bool active) {
  if (eng::GameObject* o = object.Get()) o->SetActive(active);
}

void GameForm::SetGameSpeed(float speed) {
  if (fw::BaseComponent* base = GameEntry::Base()) base->SetGameSpeed(speed);
}

// ---- what the battle tells ----

void GameForm::RefreshExpLevel(int currentExp, int nextLevelExpNeed, int currentLevel) {
  // A need of 0 or less shows a full bar. Otherwise 30 of 120 gives 0.25, and experience beyond
  // the need is held at 1.
  const float percent =
      nextLevelExpNeed > 0
          ? std::clamp(static_cast<float>(currentExp) / static_cast<float>(nextLevelExpNeed), 0.0f, 1.0f)
          : 1.0f;
  // Starts from the last target, not from the slider's present value. If a new value comes in
  // mid-animation, the bar first jumps to where the earlier one was heading.
  AnimateSlider(_expTweener, expSlider, _lastExpPercent, percent, BarTweenSeconds);
  _lastExpPercent = percent;
  SetText(levelText, eng::Format("{0}", currentLevel));
}

void GameForm::RefreshSliverCoin(int coins, int refreshPrice) {
  _sliverCoin = coins;
  _refreshPrice = refreshPrice;
  SetText(sliverCoinText, eng::Format("{0}", coins));
  SetText(refreshCoinText, eng::Format("{0}", refreshPrice));
  if (eng::Label* price = refreshCoinText.Get())
    price->set_color(coins < refreshPrice ? eng::Color{1, 0, 0, 1} : eng::Color{1, 1, 1, 1});
}

void GameForm::RefreshPlayerHealth(int health, int healthMax, int armor) {
  // Both bars come from one calculation on the same maximum, so their lengths can be compared. The
  // armor text below shows the full number even where its bar is capped.
  const GameFormHealth shown = GameFormHealth::Of(health, healthMax, armor);
  AnimateSlider(_hpTweener, healthSlider, _lastHpPercent, shown.healthShare, BarTweenSeconds);
  AnimateSlider(_armorTweener, armorSlider, _lastArmorPercent, shown.armorShare, BarTweenSeconds);
  _lastHpPercent = shown.healthShare;
  _lastArmorPercent = shown.armorShare;
  SetText(healthText, eng::Format("{0}", shown.shownHealth));
  SetText(armorText, eng::Format("{0}", armor));
  // With no armor the whole armor group is hidden, not just emptied.
  SetActive(armorRoot, armor > 0);
  if (eng::Image* fill = healthFill.Get()) fill->set_color(shown.fill);
}

eng::Color GameForm::HealthFillColor() const {
  const eng::Image* fill = healthFill.Get();
  return fill ? eng::Color(fill->color()) : eng::Color{};
}

// The arguments go unused because RefreshDisplay reads the round and its maximum from the game
// itself.
void GameForm::RefreshRound(int /*round*/, int /*roundMax*/) { RefreshDisplay(); }

// Redraws what depends on the game, the blackboard and the remaining video refreshes. Handlers
// call it after changing any of these. Without a current game the round and slot texts keep their
// last content.
void GameForm::RefreshDisplay() {
  GameBase* game = Game();
  if (game)
    SetText(roundText, eng::Format(PopupSupport::Localized("Game.Title"),
                                   eng::Format("{0}/{1}", game->Round(), game->RoundMax())));
  const bool free = PopupSupport::BlackboardBool(Constant::DataNode::CanFreeRefresh, false);
  // The free mark and the price exclude each other, so exactly one of the two is switched on here.
  SetActive(freeRefreshRoot, free);
  SetActive(refreshPriceRoot, !free);
  if (game)
    SetText(refreshRemainSlotCountText, eng::Format(PopupSupport::Localized("Game.RefreshRemainSlotCount"),
                                                    game->DifficultyAdjuster().RefreshMechanismRemainCount() + 1));
  // Grey 0 leaves the button's background coloured and 1 greys it out, which happens when the last
  // video refresh is used.
  if (eng::Image* bg = adRefreshButtonBg.Get()) bg->SetGray(_remainAdRefreshChance > 0 ? 0.0f : 1.0f);
  SetText(adRefreshButtonText, eng::Format("{0}({1}/{2})", PopupSupport::Localized("Common.Refresh"),
                                           _remainAdRefreshChance, AdRefreshChanceMax));
}

void GameForm::RefreshCanRefreshNext() {
  GameBase* game = Game();
  // The comparison is strict: at a price of 10 it takes 11 coins to be true. Step reads the result
  // when it decides whether to hint at the refresh button.
  _canRefreshNext = game && game->GetRefreshCoinPrice() < game->SliverCoin();
}

void GameForm::OnItemsUpgraded(const std::vector<int>& indices) {
  GameKnapsack* knapsack = _seam.Get();
  EquippedItemBar* bar = equippedItemBar.Get();
  if (!knapsack || !bar) return;
  // The indices refer to positions in this list, so it is fetched here and each index is checked
  // against its size. Placed items that are not CommonItem are dropped by the cast, and the bar
  // gets only what remains.
  const std::vector<Item*> placed = knapsack->EquippedItems();
  std::vector<CommonItem*> targets;
  for (int index : indices)
    if (index >= 0 && index < static_cast<int>(placed.size()))
      if (auto* item = dynamic_cast<CommonItem*>(placed[static_cast<size_t>(index)])) targets.push_back(item);
  bar->OnUpgrade(targets);
}

void GameForm::OnParamChange() {
  // A changed ability parameter can alter the refresh price, so coins and price are read again
  // together with the items' own parameters.
  if (GameBase* game = Game()) RefreshSliverCoin(game->SliverCoin(), game->GetRefreshCoinPrice());
  if (GameKnapsack* knapsack = _seam.Get())
    for (Item* item : knapsack->EquippedItems())
      if (auto* common = dynamic_cast<CommonItem*>(item)) common->RefreshParameters();
}

// ---- phases ----

void GameForm::MoveTo(float offset, bool immediately) {
  // Stops a slide that is still running, which would otherwise go on writing the positions set
  // below.
  _moveToSequence.Kill();
  eng::RectTransform* top = topPanel.Get();
  eng::RectTransform* down = downPanel.Get();
  EquippedItemBar* bar = equippedItemBar.Get();
  eng::RectTransform* barRect = bar ? bar->gameObject()->rectTransform() : nullptr;
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (immediately || !tweens) {
    // Offsets count from the stored rest positions, not from where the panels are now, so repeated
    // calls do not add up and an offset of 0 brings the battle layout back.
    SetAnchoredY(top, _originTopPanelY + offset);
    SetAnchoredY(down, _originDownPanelY + offset);
    SetAnchoredY(barRect, _originEquippedItemBarY + offset);
  } else {
    // The panels join one sequence, so they move in step and a single Kill stops them all.
    _moveToSequence = tweens->NewSequence();
    if (top) _moveToSequence.Join(tweens->AnchorPosY(top, _originTopPanelY + offset, MoveToTime));
    if (down) _moveToSequence.Join(tweens->AnchorPosY(down, _originDownPanelY + offset, MoveToTime));
    if (barRect) _moveToSequence.Join(tweens->AnchorPosY(barRect, _originEquippedItemBarY + offset, MoveToTime));
    _moveToSequence.SetTarget(this);
  }
  // The battlefield gets the same offset and the same choice of jump or slide, which keeps it in
  // line with the panels.
  if (LevelSceneManager* scene = LevelSceneManager::I()) scene->MoveTo(offset, immediately);
}

void GameForm::StartBackpack(bool immediately, bool comeback) {
  _phaseStarted = true;
  _paused = false;
  // Chosen so that the down panel ends at minus the title height. With a rest position of -1515
  // and a title height of 100 the offset is 1415, and -1515 + 1415 = -100.
  MoveTo(-TitleAreaHeight - _originDownPanelY, immediately);
  if (EquippedItemBar* bar = equippedItemBar.Get()) bar->Hide();
  if (GameKnapsack* knapsack = _seam.Get()) knapsack->Show(comeback);
  RefreshCanRefreshNext();
  // A finger still showing when the backpack returns is removed and the time scale hint is given
  // up, so it does not come back in the next wave.
  if (_fingerPlaying) {
    HideFinger();
    _hints.needCheckTimeScaleGuide = false;
  }
  // The engine's speed is touched only when the speed state returns true, and then goes to the
  // stored time scale.
  if (_speed.StartBackpack()) SetGameSpeed(static_cast<float>(_speed.currentTimeScale));
  RefreshDisplay();
}

void GameForm::StartBattle() {
  _phaseStarted = true;
  MoveTo(0, false);
  GameKnapsack* knapsack = _seam.Get();
  // The bar is filled from the backpack's equipped items before the backpack is hidden. Without a
  // backpack it gets an empty list.
  if (EquippedItemBar* bar = equippedItemBar.Get())
    bar->Show(knapsack ? knapsack->EquippedItems() : std::vector<Item*>{});
  if (knapsack) knapsack->Hide();
  _speed.StartBattle();
  HideFinger();
  // From round 5 on the refresh hint is no longer offered.
  if (GameBase* game = Game(); game && game->Round() > 4) _hints.needCheckRefreshGuide = false;
}

void GameForm::Pause() {
  // Marks the form as paused and stops the bar's action; the game speed is not changed here.
  _paused = true;
  if (EquippedItemBar* bar = equippedItemBar.Get()) bar->PauseAction();
}

// ---- every frame ----

void GameForm::OnUpdate(float elapseSeconds, float realElapseSeconds) {
  VGuiForm::OnUpdate(elapseSeconds, realElapseSeconds);
  Step(elapseSeconds, realElapseSeconds);
}

void GameForm::Step(float elapseSeconds, float realElapseSeconds) {
  SampleFps(false);
  // Fed with game time. When it returns true, the new speed is applied and the banner announces it
  // in the same frame.
  if (_speed.Tick(elapseSeconds)) {
    SetGameSpeed(_speed.GameSpeed());
    PlaySpeedUpBanner();
  }
  // A running guide holds back both hints, so two pointers do not compete for the player's
  // attention.
  const bool guide = BackpackHooks::IsGuideRunning();
  if (!_speed.inBattle && _hints.needCheckRefreshGuide && !guide) {
    const GameKnapsack* knapsack = _seam.Get();
    // The refresh hint waits until a refresh is affordable, no finger is showing, no idle items
    // are left and none is selected.
    const bool ready = _canRefreshNext && !_fingerPlaying && knapsack && knapsack->IdleItems().empty() &&
                       !knapsack->CurrentSelectItem();
    // Hints count real time, so a faster game does not make them appear sooner. The tick is called
    // even when not ready, which lets the hint state react to that.
    if (_hints.TickRefresh(ready, realElapseSeconds))
      ShowFinger(refreshButton ? refreshButton->gameObject() : nullptr, {20, 0}, 1);
  }
  if (_speed.inBattle && _hints.needCheckTimeScaleGuide && !guide && !_fingerPlaying) {
    if (_hints.TickTimeScale(realElapseSeconds))
      ShowFinger(timeScaleButton ? timeScaleButton->gameObject() : nullptr, {-17, -12}, 0.7f);
  }
}

void GameForm::SampleFps(bool closing) {
  if (!_fpsSampleStart) return;
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) return;
  const std::int64_t frames = engine->GetTime().frameCount - _fpsSampleStart->first;
  const double seconds = engine->GetTime().unscaledTime - _fpsSampleStart->second;
  // While the form is open the sample runs its full period; closing ends it early.
  if (!closing && seconds < FpsSampleSeconds) return;
  // Reset before reporting, so one opening yields at most one report. Closing with no time elapsed
  // gives no rate and reports nothing.
  _fpsSampleStart.reset();
  if (const std::optional<int> fps = FramesPerSecond(frames, seconds)) TrackHelper::trackFPS(*fps);
}

void GameForm::PlaySpeedUpBanner() {
  eng::RectTransform* banner = battleSpeedUp.Get();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!banner || !tweens) return;
  const float width = static_cast<float>(SystemUtility::getScreenWidth());
  // The earlier run is stopped first, or its final callback could hide the banner in the middle of
  // the new one.
  _speedUpSequence.Kill();
  banner->gameObject()->SetActive(true);
  // The banner starts one screen width to the left, stops at the centre for 1.5 seconds and leaves
  // to the right. At a width of 1080 its x goes from -1080 to 0 to 1080.
  banner->set_anchoredPosition({-width, banner->anchoredPosition().y});
  eng::Ref<eng::RectTransform> ref = battleSpeedUp;
  _speedUpSequence = tweens->NewSequence();
  _speedUpSequence.Append(tweens->AnchorPosX(banner, 0, MoveToTime))
      .AppendInterval(1.5f)
      .Append(tweens->AnchorPosX(banner, width, MoveToTime))
      .AppendCallback([ref] {
        if (eng::RectTransform* b = ref.Get()) b->gameObject()->SetActive(false);
      });
  _speedUpSequence.SetUpdate(true).SetTarget(banner);
}

// ---- hint fingers ----

eng::GameObject* GameForm::SpeedUpBanner() const { return battleSpeedUp ? battleSpeedUp->gameObject() : nullptr; }

// Tells which button the finger points at, and is null when no finger is playing. The refresh
// handler uses it to leave a finger on another button alone.
const eng::GameObject* GameForm::FingerHost() const { return _fingerPlaying ? _fingerHost.Get() : nullptr; }

void GameForm::ShowFinger(eng::GameObject* host, eng::Vector2 offset, float scale) {
  eng::GameObject* hand = finger.Get();
  // Returns before _fingerPlaying is set, so a missing hand or button does not block the other
  // hint.
  if (!hand || !host) return;
  _fingerPlaying = true;
  _fingerHost = host;
  // The hand becomes a child of the button, so the offset below is relative to it and the hand
  // follows when the panels slide.
  hand->transform()->SetParent(host->transform(), false);
  hand->SetActive(true);
  if (eng::RectTransform* rect = hand->rectTransform()) rect->set_anchoredPosition(offset);
  hand->transform()->set_localScale({scale, scale, 1});
  _refreshWeekGuideSequence.Kill();
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (!tweens) return;
  _refreshWeekGuideSequence = tweens->NewSequence();
  // Four pulses of 0.6 seconds and a pause of 1 second make a loop of 3.4 seconds. At scale 0.7
  // the hand shrinks to 0.63 and grows back.
  for (int i = 0; i < 4; ++i)
    _refreshWeekGuideSequence.Append(tweens->Scale(hand->transform(), scale * 0.9f, 0.3f))
        .Append(tweens->Scale(hand->transform(), scale, 0.3f));
  _refreshWeekGuideSequence.AppendInterval(1).SetLoops(-1).SetUpdate(true).SetTarget(hand);
}

void GameForm::HideFinger() {
  // Stopped before the scale is reset, because the endless pulse would overwrite it again.
  _refreshWeekGuideSequence.Kill();
  _fingerPlaying = false;
  _fingerHost = nullptr;
  if (eng::GameObject* hand = finger.Get()) {
    hand->SetActive(false);
    hand->transform()->set_localScale({1, 1, 1});
    // Back under the form, so it never rides along with a button that goes away.
    hand->transform()->SetParent(transform(), false);
  }
}

// ---- boss banner and chest ----

void GameForm::ShowBossTitle(float seconds) {
  eng::CanvasGroup* banner = bossTitle.Get();
  // A call while the title is showing is ignored, so it neither restarts the fade nor extends the
  // time.
  if (_bossTitleShowing || !banner) return;
  _bossTitleShowing = true;
  banner->gameObject()->SetActive(true);
  banner->alpha = 0;
  _bossTitletTweener.Kill();
  if (eng::TweenManager* tweens = eng::TweenManager::Current()) {
    // The pulse loops without end inside the outer sequence. The timer below ends it by killing
    // that outer sequence.
    eng::Sequence pulse = tweens->NewSequence();
    pulse.Append(tweens->Fade(banner, 0.5f, 0.5f)).Append(tweens->Fade(banner, 1, 0.5f)).SetLoops(-1);
    _bossTitletTweener = tweens->NewSequence();
    _bossTitletTweener.Append(tweens->Fade(banner, 1, 0.3f)).Append(pulse).SetTarget(banner);
  }
  if (TimerComponent* timer = GameEntry::Timer()) {
    eng::Ref<GameForm> self(this);
    // Seconds become whole milliseconds, so 2.5 gives 2500.
    _bossTitleTimer = timer->AddOnceTimer(eng::num::RoundToInt64(static_cast<double>(seconds) * 1000), [self] {
      GameForm* form = self.Get();
      if (!form) return;
      // The id is dropped first, since this timer has fired and OnClose should not try to cancel
      // it.
      form->_bossTitleTimer.reset();
      form->_bossTitletTweener.Kill();
      form->_bossTitleShowing = false;
      if (eng::CanvasGroup* b = form->bossTitle.Get()) b->gameObject()->SetActive(false);
    });
  }
}

void GameForm::PlayChestAnimation(eng::Vector2 worldPosition) {
  if (eng::SkeletonAnimation* chest = chestAnimation.Get()) {
    // The point is a field position; the chest lives on this form's canvas.
    const eng::Canvas* canvas = gameObject()->GetComponentInParent<eng::Canvas>(true);
    LevelSceneManager* scene = LevelSceneManager::I();
    // Used as it stands when the canvas, the scene or its camera is missing.
    eng::Vector2 at = worldPosition;
    if (canvas && scene && scene->gameCamera) {
      // Goes from the field through the game camera to a screen pixel, then from that pixel back
      // into the form's canvas, because the two have different world spaces.
      const eng::Vector3 pixel = scene->gameCamera->WorldToScreenPoint({worldPosition.x, worldPosition.y, 0});
      at = canvas->ScreenToWorld({pixel.x, pixel.y});
    }
    // The completion listener switched the object off after the last chest, so it has to be active
    // again before the animation starts.
    chest->gameObject()->SetActive(true);
    chest->transform()->set_position({at.x, at.y, 0});
    chest->SetAnimation(0, "box_open", false);
  }
  TimerComponent* timer = GameEntry::Timer();
  if (!timer) return;
  if (_chestCoinTimer) timer->CancelTimer(*_chestCoinTimer);
  const fw::BaseComponent* base = GameEntry::Base();
  eng::Ref<GameForm> self(this);
  // The coins take the original field position, not the converted canvas one. The game is looked
  // up when the timer fires, since the battle may have ended by then.
  _chestCoinTimer = timer->AddOnceTimer(ChestCoinDelayMs(base ? base->GameSpeed() : 1.0f), [self, worldPosition] {
    if (GameForm* form = self.Get()) form->_chestCoinTimer.reset();
    if (GameBase* game = BattleHooks::CurrentGame())
      if (IEffects* effects = game->Seams().effects) effects->PlayGoldenCoin(worldPosition, 7, 0.5f);
  });
}

// ---- buttons ----

// The offers refreshed as a paid refresh does it (the price was already taken or waived).
void GameForm::PaidRefresh() {
  // The first flag is false here and true for a refresh by video, which is how the backpack tells
  // the two apart.
  if (GameKnapsack* knapsack = _seam.Get()) knapsack->RefreshItems(false, false, false);
  TrackHelper::levelActionRefresh();
}

void GameForm::OnRefreshButtonClick() {
  GameBase* game = Game();
  // Offers can be refreshed only in the backpack phase and only when there is a backpack to
  // receive them.
  if (!game || !_seam.Get() || _speed.inBattle) return;
  // Taking the price is passed as a function, not as a result, so no coins are spent before the
  // decision asks for it.
  const RefreshChoice choice = DecideRefresh(
      PopupSupport::BlackboardBool(Constant::DataNode::CanFreeRefresh, false),
      [game] { return game->ConsumeSliverCoinByRefresh(); },
      PopupSupport::BlackboardBool(Constant::DataNode::CanGetCoin, false));
  switch (choice) {
    case RefreshChoice::Free:
    case RefreshChoice::Paid:
      // Free and paid refreshes share this path, and either one ends the free offer.
      PopupSupport::SetBlackboard(Constant::DataNode::CanFreeRefresh, false);
      PaidRefresh();
      RefreshCanRefreshNext();
      // Only a finger on the refresh button has done its work here; one on another button stays.
      if (_fingerPlaying && FingerHost() == (refreshButton ? refreshButton->gameObject() : nullptr)) HideFinger();
      if (game->Round() > 4) _hints.needCheckRefreshGuide = false;
      RefreshDisplay();
      break;
    case RefreshChoice::CoinByVideo: {
      auto param = std::make_shared<GetCurrencyFormParam>();
      param->CurrencyType = 0;
      param->Quantity = ConfigHelper::getGetCoinNumber();
      // Copied out so that the callback need not capture param, which would make the parameter own
      // itself through its own OnSuccess.
      const int quantity = param->Quantity;
      eng::Ref<GameForm> self(this);
      param->OnSuccess = [self, quantity] {
        GameForm* form = self.Get();
        GameBase* g = BattleHooks::CurrentGame();
        // Coins are added only while both the form and a battle still exist.
        if (!form || !g) return;
        PopupSupport::SetBlackboard(Constant::DataNode::AlreadyWatchAd, true);
        // The coins go in before the price is taken. If they still do not cover it, they stay with
        // the player and the offers are left unchanged.
        g->AddSliverCoin(quantity);
        if (g->ConsumeSliverCoinByRefresh()) form->PaidRefresh();
        // Cleared after the grant, so the next shortage is decided without this video offer.
        PopupSupport::SetBlackboard(Constant::DataNode::CanGetCoin, false);
        form->_canRefreshNext = true;
        form->RefreshDisplay();
      };
      UIExtension::OpenUIForm(EnumUIForm::GetCurrencyForm, param);
      break;
    }
    case RefreshChoice::NotEnough:
      MessageExtension::ShowTitleMessage("Common.CurrencyNotEnough", true);
      break;
  }
}

void GameForm::OnAdRefreshButtonClick() {
  if (_remainAdRefreshChance <= 0 || _speed.inBattle || !_seam.Get()) return;
  eng::Ref<GameForm> self(this);
  AdHelper::ShowVideoAd(
      kRefreshPlacement,
      [self] {
        GameForm* form = self.Get();
        // Checked again because the video ends long after the click, and the chances may have been
        // used up in between.
        if (!form || form->_remainAdRefreshChance <= 0) return;
        PopupSupport::SetBlackboard(Constant::DataNode::AlreadyWatchAd, true);
        if (GameKnapsack* knapsack = form->_seam.Get()) knapsack->RefreshItems(true, false, false);
        // A chance is spent only in the success callback, so a video that fails costs nothing.
        --form->_remainAdRefreshChance;
        form->RefreshDisplay();
      },
      [] {});
}

void GameForm::OnStartButtonClick() {
  GameBase* game = Game();
  if (!game || _speed.inBattle) return;
  // Pending expansion pieces count as placed.
  if (Knapsack()->PlacedItems().empty()) {
    // With nothing placed the wave does not start, and the player is asked to carry equipment
    // first.
    MessageExtension::ShowTitleMessage("Message.CarryEquipment", true);
    return;
  }
  SoundExtension::PlaySound(kStartSound);
  // The handler only tells the game to start; sliding the panels and filling the bar is left to
  // this form's own StartBattle.
  game->StartBattle();
  TrackHelper::levelActionWave(false);
}

void GameForm::OnPauseButtonClick() {
  SoundExtension::PlaySound(kClickSound);
  const GameProgressData* progress = Progress();
  // Missing progress data counts as an unfinished tutorial, so pausing is refused with a message
  // in both cases.
  if (!progress || !progress->CompletedPauseFormTutorial) {
    MessageExtension::ShowTitleMessage("Guide.CompleteFirst", true);
    return;
  }
  UIExtension::OpenUIForm(EnumUIForm::PauseForm);
  TrackHelper::levelActionPopForm("pause");
}

void GameForm::OnTimeScaleButtonClick() {
  SoundExtension::PlaySound(kClickSound);
  const int speed = _speed.Toggle();
  // During a speed-up the player's choice is stored and shown on the button, but the engine's
  // speed is left as it is.
  if (!_speed.inSpeedUp) SetGameSpeed(static_cast<float>(speed));
  SetText(timeScaleText, eng::Format("X{0}", speed));
  TrackHelper::levelActionButton("speed", speed);
  HideFinger();
  // Pressing the button is what the hint was asking for, so it is not needed again in this battle.
  _hints.needCheckTimeScaleGuide = false;
}

void GameForm::OnStatisticsButtonClick() {
  // The panel keeps track of whether it is open, so the same button opens and closes it.
  if (StatisticsPanel* panel = statisticsPanel.Get()) panel->Switch();
  TrackHelper::levelActionButton("dps", 0);
}

}  // namespace ashgrave
