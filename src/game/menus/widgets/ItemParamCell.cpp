/*
 * Fills and hides one stat line, and swaps its background material. Activity follows the visible
 * state set by Init and Hide, and ItemParamBar reads it to find cells it can reuse.
 */
#include "game/menus/widgets/ItemParamCell.h"

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/AssetUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemParamCell", ItemParamCell);

void ItemParamCell::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  eng::Behaviour::Load(props, ctx);
  // Init and SetMaterial cope with missing title text and background; only the value label is
  // required.
  ctx.Bind(props, "background", background);
  ctx.Bind(props, "icon", icon);
  ctx.Bind(props, "titleText", titleText);
  ctx.Require(props, "infoText", infoText);
}

void ItemParamCell::Init(const std::string& iconName, const std::string& title, const std::string& value) {
  Activity = true;
  gameObject()->SetActive(true);
  menus::LoadSprite(icon.Get(), AssetUtility::GetItemParamIconAsset(iconName));
  if (eng::Label* l = titleText.Get()) l->set_text(title);
  if (eng::Label* l = infoText.Get()) l->set_text(value);
}

void ItemParamCell::Hide() {
  Activity = false;
  gameObject()->SetActive(false);
}

void ItemParamCell::SetMaterial(std::shared_ptr<eng::ImageMaterial> material) {
  eng::Image* image = background.Get();
  if (!image) return;
  // The background's own material is remembered before the first replacement, so that a later null
  // can restore it after a grey one.
  if (!_defaultMaterial) _defaultMaterial = image->material();
  image->set_material(material ? std::move(material) : _defaultMaterial);
}

}  // namespace ashgrave
