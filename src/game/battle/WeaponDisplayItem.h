#pragma once
// One weapon sprite on the hero's back.

#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/battle/DisplayWeapon.h"

namespace eng {
class SpriteRenderer;
}

namespace ashgrave {

class WeaponDisplayItem : public eng::Behaviour {
 public:
  eng::Ref<eng::SpriteRenderer> model;

  // Sorting order values[0] (half to even) + 2, rotation values[1] degrees, local position
  // (values[2], values[3]), local scale (values[4], values[5]); missing values keep their defaults.
  void Show(const std::string& spriteAsset, const std::vector<float>& values);
  void Hide();
  // "model": the path of the sprite child.
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  int _request = 0;
};

}  // namespace ashgrave
