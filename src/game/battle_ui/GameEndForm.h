#pragma once
// The battle's result: the win or fail title, the rewards already granted (chapter) or the score
// (challenge), back to the menu, and in chapter mode one doubling of the rewards by rewarded video.

#include <cstdint>
#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle/GameEndFormParam.h"
#include "game/menus/reward/RewardPanel.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class GameEndForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void OnConfirmButtonClick();
  void OnDoubleGainButtonClick();
  void DoubleGainCallback();

  bool Win() const { return _win; }
  bool DoubleTaken() const { return _doubleTaken; }
  RewardPanel* Panel() const { return rewardPanel.Get(); }
  eng::Button* DoubleGainButton() const { return doubleGainButton.Get(); }

  // "winTitleRoot", "failTitleRoot", "hightestRoundText", "rewardPanel", "confirmButton",
  // "doubleGainButton".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  eng::Ref<eng::GameObject> winTitleRoot;
  eng::Ref<eng::GameObject> failTitleRoot;
  eng::Ref<eng::Label> hightestRoundText;
  eng::Ref<RewardPanel> rewardPanel;
  eng::Ref<eng::Button> confirmButton;
  eng::Ref<eng::Button> doubleGainButton;
  std::vector<RewardInfo> _rewards;
  bool _win = false;
  bool _chapter = false;
  bool _doubleTaken = false;
  bool _videoRunning = false;
  std::uint64_t _opening = 0;
};

}  // namespace ashgrave
