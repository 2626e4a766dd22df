/*
 * Binds the three currency counters from the template and lets a style switch only the energy one
 * on or off; money and gem stay as they are under both styles.
 */
#include "game/menus/main/MainFormTitle.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormTitle", MainFormTitle);

void MainFormTitle::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  ctx.Bind(props, "energy", energy);
  ctx.Bind(props, "money", money);
  ctx.Bind(props, "gem", gem);
}

void MainFormTitle::SetDisplay(MainFormTitleStyles style) {
  // Any other style stops here and leaves the energy counter's visibility untouched.
  if (style != MainFormTitleStyles::Full && style != MainFormTitleStyles::NoEnergy) return;
  menus::SetActive(energy, style != MainFormTitleStyles::NoEnergy);
}

}  // namespace ashgrave
