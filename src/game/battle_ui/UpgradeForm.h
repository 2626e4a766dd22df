#pragma once
// The level-up form: three offered abilities, one taken per level gained, with a get-all and a
// refresh paid by rewarded videos (counted per battle on the blackboard). Pauses the battle and
// the backpack's input while it shows.

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Transform.h"
#include "game/battle/BattleSeams.h"
#include "game/battle_ui/AbilityFrame.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class UpgradeForm final : public VGuiForm, public IUpgradeForm {
 public:
  static constexpr int GetAllMax = 3;
  static constexpr int RefreshMax = 10;
  // Wall-clock delay between a choice and what follows it.
  static constexpr std::int64_t ContinueDelayMs = 800;

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void AddRemainCount(int count);
  void AddPendingCount(int count) override { AddRemainCount(count); }

  void OnAbilityButtonClick(AbilityFrame& frame, int abilityId);
  void OnGetAllButtonClick();
  void OnRefreshButtonClick();

  int RemainUpgrade() const { return _remainUpgrade; }
  const std::vector<int>& Abilities() const { return _abilities; }
  const std::vector<eng::Ref<AbilityFrame>>& Frames() const { return _abilityFrames; }
  bool CoverShown() const;
  eng::Label* GetAllTitle() const { return getAllButtonTitle.Get(); }
  eng::Label* RefreshTitle() const { return refreshButtonTitle.Get(); }
  eng::Image* GetAllImage() const { return getAllButtonImage.Get(); }
  eng::Image* RefreshImage() const { return refreshButtonImage.Get(); }

  // "{0}<color={1}>{2}/{3}</color>" of a button's title.
  static std::string RemainTitle(int remain, int max);

  // "getAllButton", "getAllButtonImage", "getAllButtonTitle", "refreshButton", "refreshButtonImage",
  // "refreshButtonTitle", "models" (transforms shown one after another), "cover".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;
  void OnClose(bool isShutdown, void* userData) override;

 private:
  void RefreshDisplay();
  void RefreshButton();
  void ShowOffer();
  void PlayShowAnimation();
  void PlaySelectAnimation(eng::Transform* card);
  void PlayHideAnimation(eng::Transform* model);
  void PlayChoiceSound();
  void Continue(bool dropPending);
  void Finish();
  void CancelContinuation();

  eng::Ref<eng::Button> getAllButton;
  eng::Ref<eng::Image> getAllButtonImage;
  eng::Ref<eng::Label> getAllButtonTitle;
  eng::Ref<eng::Button> refreshButton;
  eng::Ref<eng::Image> refreshButtonImage;
  eng::Ref<eng::Label> refreshButtonTitle;
  std::vector<eng::Ref<eng::Transform>> models;
  eng::Ref<eng::GameObject> cover;

  std::vector<eng::Ref<AbilityFrame>> _abilityFrames;
  int _remainUpgrade = 0;
  std::vector<int> _abilities;
  // Counts openings and closings: a late callback of an earlier opening does nothing.
  std::uint64_t _opening = 0;
  std::optional<int> _continuation;
  bool _videoRunning = false;
};

}  // namespace ashgrave
