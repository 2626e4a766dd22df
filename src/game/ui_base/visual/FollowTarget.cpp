/*
 * Copies the target's world position onto its own transform in LateUpdate, with the target bound
 * from the template in Load.
 */
#include "game/ui_base/visual/FollowTarget.h"

#include "engine/ClassRegistry.h"
#include "engine/Template.h"
#include "engine/Transform.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.FollowTarget", FollowTarget);
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.AdventureBattlePanel", AdventureBattlePanel);

void FollowTarget::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "target", target);
}

void FollowTarget::LateUpdate(const eng::Time&) {
  // With no target the object stays where it is.
  if (eng::Transform* t = target.Get()) transform()->set_position(t->position());
}

}  // namespace ashgrave
