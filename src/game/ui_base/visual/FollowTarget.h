#pragma once
// Keeps its object on its target's world position, after every frame's updates.

#include "engine/Component.h"
#include "engine/Ref.h"

namespace eng {
class Transform;
}

namespace ashgrave {

class FollowTarget : public eng::Behaviour {
 public:
  eng::Ref<eng::Transform> target;

  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void LateUpdate(const eng::Time& time) override;
};

// An adventure-tab panel with nothing of its own to do.
class AdventureBattlePanel : public eng::Behaviour {};

}  // namespace ashgrave
