#pragma once
// Shown after a chest opening raised the chest level: what the new level adds. It can not be closed
// during its first second, so a tap meant for the reward form before it does not dismiss it unseen.

#include <vector>

#include "engine/Button.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/menus/shop/ChestLevelInfoForm.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class ChestUpgradeForm final : public VGuiForm {
 public:
  static constexpr float CannotCloseSeconds = 1;

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }
  void RefreshDisplay();
  void OnCloseButtonClick();
  ChestGains ShownItems(bool rare) const;
  eng::Button* CloseButton() const { return closeButton.Get(); }
  eng::Label* LevelText() const { return levelText.Get(); }

  // "closeButton", "levelText", "normalChestRewardRoot", "rareChestRewardRoot", "rewardItemTemplate".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;
  void OnUpdate(float elapseSeconds, float realElapseSeconds) override;

 private:
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Label> levelText;
  eng::Ref<eng::GameObject> normalChestRewardRoot;
  eng::Ref<eng::GameObject> rareChestRewardRoot;
  eng::Ref<ChestUpgradeRewardItem> rewardItemTemplate;
  std::vector<eng::Ref<ChestUpgradeRewardItem>> _rewardItemsCache;
  float _cannotCloseTimer = 0;
  bool _pausedBanner = false;
};

}  // namespace ashgrave
