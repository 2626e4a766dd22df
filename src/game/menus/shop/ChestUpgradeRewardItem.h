#pragma once
// One line of the chest level forms: a number of fragments of one quality.

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/data/Enums.h"

namespace ashgrave {

class ChestUpgradeRewardItem final : public eng::Behaviour {
 public:
  void Show(Quality quality, int count);
  void Hide();
  Quality ShownQuality() const { return _quality; }
  int ShownCount() const { return _count; }

  // "fragmentIcon", "fragmentQuantity".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> fragmentIcon;
  eng::Ref<eng::Label> fragmentQuantity;
  Quality _quality = Quality::Unknown;
  int _count = 0;
};

}  // namespace ashgrave
