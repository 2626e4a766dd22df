#include "game/menus/main/MainFormPanel.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"

namespace ashgrave {

// The loadout and shop tabs come later; until then they are panels of this class.
ENG_REGISTER_CLASS(eng::Component, "Ashgrave.MainFormPanel", MainFormPanel);

void MainFormPanel::Show(bool) { gameObject()->SetActive(true); }

void MainFormPanel::Hide() { gameObject()->SetActive(false); }

void MainFormPanel::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  int type = 0;
  if (eng::ReadProperty(props, "menuOptionType", type)) menuOptionType = static_cast<MenuOptionTypes>(type);
  int style = 0;
  if (eng::ReadProperty(props, "titleStyle", style)) titleStyle = static_cast<MainFormTitleStyles>(style);
}

}  // namespace ashgrave
