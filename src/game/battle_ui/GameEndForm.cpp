/*
 * Shows how a battle ended and leads back to the menu, either by a plain confirm or through a
 * rewarded video that adds the same rewards a second time. OnOpen copies the result out of the
 * open parameter and resets the per-opening flags, and the button handlers work from those copies.
 * A counter raised on open and on close lets late video callbacks tell whether they still belong
 * to the opening that started them. After a successful video the way to the menu runs through the
 * reward popup and its close callback.
 */
#include "game/battle_ui/GameEndForm.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/Format.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/battle/DataNodeKeys.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/reward/AcquireItemFormParam.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/services/AdHelper.h"
#include "game/services/TrackHelper.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/SoundExtension.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.GameEndForm", GameEndForm);

void GameEndForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Bind(props, "winTitleRoot", winTitleRoot);
  ctx.Bind(props, "failTitleRoot", failTitleRoot);
  ctx.Bind(props, "hightestRoundText", hightestRoundText);
  ctx.Require(props, "rewardPanel", rewardPanel);
  ctx.Require(props, "confirmButton", confirmButton);
  ctx.Require(props, "doubleGainButton", doubleGainButton);
}

void GameEndForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* b = confirmButton.Get()) b->onClick.AddListener(this, [this] { OnConfirmButtonClick(); });
  if (eng::Button* b = doubleGainButton.Get()) b->onClick.AddListener(this, [this] { OnDoubleGainButtonClick(); });
}

void GameEndForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  ++_opening;
  _doubleTaken = false;
  _videoRunning = false;
  // Cleared before the parameter check, so an opening with a wrong parameter has no rewards to
  // double and the double button's handler returns at once.
  _rewards.clear();
  _chapter = false;
  const auto* param = UserDataAs<GameEndFormParam>(userData);
  if (!param) {
    eng::log::Error("游戏结束页面打开失败,参数错误");
    return;
  }
  _win = param->Win;
  menus::SetActive(winTitleRoot, _win);
  menus::SetActive(failTitleRoot, !_win);
  SoundExtension::PlaySound(_win ? 10025 : 10026);
  if (param->Type == static_cast<int>(GameMode::ChallengeMode)) {
    menus::SetActive(hightestRoundText, false);
    menus::SetActive(doubleGainButton, false);
    if (RewardPanel* panel = rewardPanel.Get()) panel->ShowScore(param->ChallengeScore);
  } else {
    _chapter = true;
    _rewards = param->Rewards;
    menus::SetActive(hightestRoundText, true);
    if (eng::Label* label = hightestRoundText.Get())
      label->set_text(eng::Format(PopupSupport::Localized("Common.History"), param->HightestRound));
    menus::SetActive(doubleGainButton, true);
    if (RewardPanel* panel = rewardPanel.Get()) panel->Show(_rewards);
  }
  // The interstitial is skipped once the blackboard says an ad was watched; the battle form sets
  // that flag after its own rewarded videos.
  if (!PopupSupport::BlackboardBool(Constant::DataNode::AlreadyWatchAd, false))
    TrackHelper::trackFirstInters(AdHelper::ShowIntersAd(Constant::Sdk::SceneNameGameEnd));
}

void GameEndForm::OnClose(bool isShutdown, void* userData) {
  ++_opening;
  _videoRunning = false;
  VGuiForm::OnClose(isShutdown, userData);
}

void GameEndForm::OnConfirmButtonClick() {
  PopupSupport::GotoMenu();
  if (_win)
    TrackHelper::levelActionWin(false);
  else
    TrackHelper::levelActionFail(false);
}

void GameEndForm::OnDoubleGainButtonClick() {
  // The rewards are doubled once, by one video at a time.
  if (!_chapter || _doubleTaken || _videoRunning) return;
  if (_win)
    TrackHelper::levelActionWin(true);
  else
    TrackHelper::levelActionFail(true);
  // Without a ready video the request goes out with null callbacks, so nothing is granted,
  // _videoRunning stays false and the button can be pressed again.
  if (!PopupSupport::VideoReady()) {
    AdHelper::ShowVideoAd(Constant::Sdk::SceneNameDoubleGain, nullptr, nullptr);
    return;
  }
  _videoRunning = true;
  // Copied by value into both callbacks. If this opening is number 3, closing makes the counter 4,
  // and a success that arrives then grants nothing.
  const std::uint64_t opening = _opening;
  const eng::Ref<VGuiForm> self(this);
  auto success = [self, opening] {
    auto* form = static_cast<GameEndForm*>(self.Get());
    if (!form || form->_opening != opening || form->_doubleTaken) return;
    form->_videoRunning = false;
    // Set before the rewards are saved, so a second success call for the same video returns at the
    // check above.
    form->_doubleTaken = true;
    if (PersistentDataComponent* save = GameEntry::PersistentData())
      PersistentDataExtension::AddRewards(*save, form->_rewards);
    auto param = std::make_shared<AcquireItemFormParam>();
    param->Rewards = form->_rewards;
    // The menu waits until the reward popup closes, and the Ref covers a form that is gone by
    // then.
    param->OnClose = [self] {
      if (auto* end = static_cast<GameEndForm*>(self.Get())) end->DoubleGainCallback();
    };
    UIExtension::OpenUIForm(EnumUIForm::AcquireItemForm, param);
  };
  auto fail = [self, opening] {
    auto* form = static_cast<GameEndForm*>(self.Get());
    if (form && form->_opening == opening) form->_videoRunning = false;
  };
  AdHelper::ShowVideoAd(Constant::Sdk::SceneNameDoubleGain, success, fail);
}

void GameEndForm::DoubleGainCallback() { PopupSupport::GotoMenu(); }

}  // namespace ashgrave
