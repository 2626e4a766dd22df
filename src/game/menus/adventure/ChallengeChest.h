#pragma once
// One of the four score chests of the daily challenge.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class ChallengeChest final : public eng::Behaviour {
 public:
  void RefreshDisplay(int state, int score);

  int DisplayedState() const { return _state; }
  eng::Button* RewardButton() const { return rewardButton.Get(); }

  // "chestIcon", "scoreText", "rewardButton", "redDot", "closeChest", "openChest" (sprite paths).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> chestIcon;
  eng::Ref<eng::Label> scoreText;
  eng::Ref<eng::Button> rewardButton;
  eng::Ref<eng::GameObject> redDot;
  std::string closeChest;
  std::string openChest;
  int _state = 0;
};

}  // namespace ashgrave
