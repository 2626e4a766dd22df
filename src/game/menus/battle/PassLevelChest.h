#pragma once
// One pass-level chest button: closed or open, its round and its red dot.

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class PassLevelChest final : public eng::Behaviour {
 public:
  enum State : int { Locked = 0, Claimable = 1, Claimed = 2 };

  void RefreshDisplay(int state, int round);

  int DisplayedState() const { return _state; }
  eng::Button* RewardButton() const { return rewardButton.Get(); }
  bool RedDotShown() const;

  // "chestIcon", "roundText", "rewardButton", "redDot", "closeChest", "openChest" (sprite paths).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> chestIcon;
  eng::Ref<eng::Label> roundText;
  eng::Ref<eng::Button> rewardButton;
  eng::Ref<eng::GameObject> redDot;
  std::string closeChest;
  std::string openChest;
  int _state = Locked;
};

}  // namespace ashgrave
