/*
 * Runs the ability choice as a series of rounds within one opening. OnOpen rolls an offer and
 * pauses play; a pick grants its ability and calls Continue, which after a delay either shows a
 * new offer or finishes. The two ad buttons take the whole offer or replace it once their video
 * succeeds. _continuation and _videoRunning act as locks: while either is set, the click handlers
 * return at once. Delayed callbacks carry the _opening they were made in and check it before
 * acting.
 */
#include "game/battle_ui/UpgradeForm.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "engine/TweenManager.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle/GameBase.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/services/AdHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/shell/TimerComponent.h"
#include "game/ui_base/SoundExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.UpgradeForm", UpgradeForm);

namespace {

constexpr float kShowDuration = 0.4f;
constexpr float kShowStagger = 0.15f;
constexpr float kSelectDuration = 0.3f;
constexpr float kHideDuration = 0.15f;
// The tutorial of the ability choice.
constexpr int SelectAbilityGuide = 1004;

}  // namespace

void UpgradeForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "getAllButton", getAllButton);
  ctx.Bind(props, "getAllButtonImage", getAllButtonImage);
  ctx.Bind(props, "getAllButtonTitle", getAllButtonTitle);
  ctx.Require(props, "refreshButton", refreshButton);
  ctx.Bind(props, "refreshButtonImage", refreshButtonImage);
  ctx.Bind(props, "refreshButtonTitle", refreshButtonTitle);
  ctx.Bind(props, "models", models);
  ctx.Bind(props, "cover", cover);
}

void UpgradeForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  _abilityFrames.clear();
  // Inactive frames are collected too. Their order matters, as RefreshDisplay pairs frames and
  // abilities by index.
  for (AbilityFrame* frame : gameObject()->GetComponentsInChildren<AbilityFrame>(true))
    _abilityFrames.emplace_back(frame);
  if (eng::Button* b = getAllButton.Get()) b->onClick.AddListener(this, [this] { OnGetAllButtonClick(); });
  if (eng::Button* b = refreshButton.Get()) b->onClick.AddListener(this, [this] { OnRefreshButtonClick(); });
  // Greying one button's image must not grey the other's.
  for (eng::Image* image : {getAllButtonImage.Get(), refreshButtonImage.Get()})
    if (image) image->SetGray(0);
}

void UpgradeForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Raised before anything else, so callbacks still held from an earlier opening no longer match.
  ++_opening;
  CancelContinuation();
  _videoRunning = false;
  const auto* param = UserDataAs<UpgradeFormParam>(userData);
  // At least one round is played, even when the parameter is absent or its count is zero or
  // negative.
  _remainUpgrade = param ? std::max(1, param->Count) : 1;
  SoundExtension::PlaySound(10012);
  // Without a game the offer is empty and RefreshDisplay sets up no frame.
  _abilities = PopupSupport::CurrentGame() ? PopupSupport::CurrentGame()->RandomAbilities(3) : std::vector<int>{};
  RefreshDisplay();
  // Finish undoes both pauses, in reverse order.
  PopupSupport::PauseGame();
  PopupSupport::PauseBackpackInput();
  PlayShowAnimation();
  if (eng::GameObject* c = cover.Get()) c->SetActive(false);
  RefreshButton();
  if (GameBase* game = PopupSupport::CurrentGame(); game && game->Seams().tutorial)
    game->Seams().tutorial->StartGuide(SelectAbilityGuide);
}

void UpgradeForm::OnClose(bool isShutdown, void* userData) {
  // A video callback that arrives after closing now fails its guard; the pending timer is
  // cancelled below.
  ++_opening;
  CancelContinuation();
  _videoRunning = false;
  VGuiForm::OnClose(isShutdown, userData);
}

// Continue reads the count when its timer fires, so rounds added during the delay still count:
// after a last pick leaves 0, adding 2 leads to another offer instead of closing.
void UpgradeForm::AddRemainCount(int count) { _remainUpgrade += count; }

bool UpgradeForm::CoverShown() const {
  const eng::GameObject* c = cover.Get();
  return c && c->activeSelf();
}

void UpgradeForm::RefreshDisplay() {
  // Stops at the shorter of the two lists.
  for (size_t i = 0; i < _abilities.size() && i < _abilityFrames.size(); ++i)
    if (AbilityFrame* frame = _abilityFrames[i].Get())
      frame->Init(_abilities[i], [this](AbilityFrame& card, int id) { OnAbilityButtonClick(card, id); });
}

// With remain 2 and max 10 the localized text is followed by a green "2/10"; at 0 or below the
// color is red.
std::string UpgradeForm::RemainTitle(int remain, int max) {
  return eng::Format("{0}<color={1}>{2}/{3}</color>", PopupSupport::Localized("Upgrade.RemainCount"),
                     remain > 0 ? "green" : "red", remain, max);
}

// Only the look changes here: a greyed button still gets clicks, and its handler checks the
// remaining count itself.
void UpgradeForm::RefreshButton() {
  const int getAll = PopupSupport::BlackboardInt(Constant::DataNode::AdGetAllRemain, 0);
  const int refresh = PopupSupport::BlackboardInt(Constant::DataNode::AdRefreshRemain, 0);
  if (eng::Label* title = getAllButtonTitle.Get()) title->set_text(RemainTitle(getAll, GetAllMax));
  if (eng::Label* title = refreshButtonTitle.Get()) title->set_text(RemainTitle(refresh, RefreshMax));
  if (eng::Image* image = getAllButtonImage.Get()) image->SetGray(getAll <= 0 ? 1.0f : 0.0f);
  if (eng::Image* image = refreshButtonImage.Get()) image->SetGray(refresh <= 0 ? 1.0f : 0.0f);
}

void UpgradeForm::PlayShowAnimation() {
  eng::TweenManager* tweens = eng::TweenManager::Current();
  for (size_t i = 0; i < models.size(); ++i) {
    eng::Transform* model = models[i].Get();
    if (!model) continue;
    // Each model starts at zero scale and waits for its turn: three models start at 0, 0.15 and
    // 0.3 s, and the last is full size at 0.7 s. A null entry still uses up its slot.
    model->set_localScale({0, 0, 1});
    if (tweens)
      tweens->Scale(model, 1.0f, kShowDuration)
          .SetEase(eng::Ease::OutBack)
          .SetDelay(kShowStagger * static_cast<float>(i))
          .SetUpdate(true);
    else
      model->set_localScale({1, 1, 1});
  }
}

void UpgradeForm::PlaySelectAnimation(eng::Transform* card) {
  eng::TweenManager* tweens = eng::TweenManager::Current();
  // Two yoyo loops go up to 1.1 and back, 0.6 s in all, which fits within the 800 ms before the
  // next step.
  if (card && tweens) tweens->Scale(card, 1.1f, kSelectDuration).SetLoops(2, eng::LoopType::Yoyo).SetUpdate(true);
}

void UpgradeForm::PlayHideAnimation(eng::Transform* model) {
  eng::TweenManager* tweens = eng::TweenManager::Current();
  if (model && tweens) tweens->Scale(model, 0.0f, kHideDuration).SetUpdate(true);
}

void UpgradeForm::PlayChoiceSound() { SoundExtension::PlaySound(PopupSupport::RandomUnit() > 0.5f ? 10005 : 10013); }

void UpgradeForm::OnAbilityButtonClick(AbilityFrame& frame, int abilityId) {
  // The cover blocks taps in the window; a choice pending its continuation takes no second one.
  if (_continuation || _videoRunning) return;
  GameBase* game = PopupSupport::CurrentGame();
  if (!game) return;
  PlayChoiceSound();
  game->GetAbilityCenter().AddAbility(abilityId, false, true);
  eng::Transform* chosen = frame.transform();
  PlaySelectAnimation(chosen);
  // The chosen card is told apart by its transform, so models must hold the frames' own transforms
  // for it to be spared.
  for (const auto& model : models)
    if (eng::Transform* m = model.Get(); m && m != chosen) PlayHideAnimation(m);
  // The count and the cover must be settled before Continue, which runs the next step at once when
  // there is no timer. Raised afterwards, the cover would stay over the new offer.
  --_remainUpgrade;
  if (eng::GameObject* c = cover.Get()) c->SetActive(true);
  Continue(false);
}

// With dropPending the form closes even if rounds remain; otherwise one remaining round is enough
// for a new offer.
void UpgradeForm::Continue(bool dropPending) {
  TimerComponent* timer = GameEntry::Timer();
  const PopupSupport::OpeningGuard guard(this, _opening, true);
  auto next = [this, guard, dropPending] {
    // Releases the click lock; left set, it would make the next offer refuse every tap.
    _continuation.reset();
    if (!guard.Valid(_opening)) return;
    if (!dropPending && _remainUpgrade >= 1)
      ShowOffer();
    else
      Finish();
  };
  // Nothing is stored on this path, so no lock is left behind.
  if (!timer) {
    next();
    return;
  }
  _continuation = timer->AddOnceTimer(ContinueDelayMs, next);
}

// A new round belongs to the same opening: _opening, the pauses and the ad counts carry over.
void UpgradeForm::ShowOffer() {
  GameBase* game = PopupSupport::CurrentGame();
  _abilities = game ? game->RandomAbilities(3) : std::vector<int>{};
  RefreshDisplay();
  PlayShowAnimation();
  if (eng::GameObject* c = cover.Get()) c->SetActive(false);
}

void UpgradeForm::Finish() {
  PopupSupport::ResumeBackpackInput();
  PopupSupport::ResumeGame();
  ImmediatelyClose();
}

void UpgradeForm::CancelContinuation() {
  if (!_continuation) return;
  if (TimerComponent* timer = GameEntry::Timer(); timer && timer->IsExistTimer(*_continuation))
    timer->CancelTimer(*_continuation);
  // Reset even when the timer no longer exists, since a stale id would keep the buttons locked.
  _continuation.reset();
}

void UpgradeForm::OnGetAllButtonClick() {
  if (_continuation || _videoRunning) return;
  SoundExtension::PlaySound(10001);
  const int remain = PopupSupport::BlackboardInt(Constant::DataNode::AdGetAllRemain, 0);
  if (remain <= 0) return;
  if (!PopupSupport::VideoReady()) {
    AdHelper::ShowVideoAd(Constant::Sdk::SceneNameGetAllAbilities, nullptr, nullptr);  // tells the player
    return;
  }
  // Set before the ad call, so a callback that fires during the call can still clear it.
  _videoRunning = true;
  const PopupSupport::OpeningGuard guard(this, _opening, true);
  // The count from the click is captured and written back less one, for example 3 to 2. Other
  // clicks are locked out while the video runs, so this form does not change it in between.
  auto success = [this, guard, remain] {
    if (!guard.Valid(_opening)) return;
    _videoRunning = false;
    GameBase* game = PopupSupport::CurrentGame();
    PlayChoiceSound();
    for (int id : _abilities) game->GetAbilityCenter().AddAbility(id, false, true);
    // Only frames visible in the hierarchy are animated; of the models, just the last one is
    // hidden.
    for (const auto& frame : _abilityFrames)
      if (AbilityFrame* f = frame.Get(); f && f->gameObject()->activeInHierarchy()) PlaySelectAnimation(f->transform());
    if (!models.empty()) PlayHideAnimation(models.back().Get());
    PopupSupport::SetBlackboard(Constant::DataNode::AdGetAllRemain, remain - 1);
    if (eng::GameObject* c = cover.Get()) c->SetActive(true);
    // Taking the whole offer ends the form, whatever rounds were still pending.
    Continue(true);
    PopupSupport::SetBlackboard(Constant::DataNode::AlreadyWatchAd, true);
  };
  // A video that failed leaves the buttons free again.
  auto fail = [this, guard] {
    if (guard.Valid(_opening)) _videoRunning = false;
  };
  AdHelper::ShowVideoAd(Constant::Sdk::SceneNameGetAllAbilities, success, fail);
}

// A refresh replaces the offer within the current round: it uses up no upgrade and goes through no
// continuation.
void UpgradeForm::OnRefreshButtonClick() {
  if (_continuation || _videoRunning) return;
  SoundExtension::PlaySound(10010);
  const int remain = PopupSupport::BlackboardInt(Constant::DataNode::AdRefreshRemain, 0);
  if (remain <= 0) return;
  if (!PopupSupport::VideoReady()) {
    AdHelper::ShowVideoAd(Constant::Sdk::SceneNameRefreshAbility, nullptr, nullptr);
    return;
  }
  _videoRunning = true;
  const PopupSupport::OpeningGuard guard(this, _opening, true);
  auto success = [this, guard, remain] {
    if (!guard.Valid(_opening)) return;
    _videoRunning = false;
    GameBase* game = PopupSupport::CurrentGame();
    _abilities = game->RandomAbilities(3);
    PopupSupport::SetBlackboard(Constant::DataNode::AdRefreshRemain, remain - 1);
    // Must follow the write above, because the title and the grey state are read back from the
    // blackboard.
    RefreshButton();
    RefreshDisplay();
    PopupSupport::SetBlackboard(Constant::DataNode::AlreadyWatchAd, true);
  };
  auto fail = [this, guard] {
    // Only the lock is released; the remaining count is spent on success alone.
    if (guard.Valid(_opening)) _videoRunning = false;
  };
  AdHelper::ShowVideoAd(Constant::Sdk::SceneNameRefreshAbility, success, fail);
}

}  // namespace ashgrave
