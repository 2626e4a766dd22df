#pragma once
// One reward of a reward list: frame, icon, "x{n}" and the fragment marker.

#include <nlohmann/json_fwd.hpp>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/progress/RewardInfo.h"

namespace ashgrave {

class RewardItem final : public eng::Behaviour {
 public:
  bool Activity = false;

  void ShowReward(const RewardInfo& reward);
  void ShowScore(int score);
  void Hide();

  eng::Label* QuantityText() const { return quantityText.Get(); }

  // "backgroundIcon", "itemIcon", "quantityText", "fragmentFlag".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> backgroundIcon;
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Label> quantityText;
  eng::Ref<eng::GameObject> fragmentFlag;
};

}  // namespace ashgrave
