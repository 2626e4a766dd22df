/*
 * Fills a popup with one line per item id from the open record. The lines are copies of a hidden
 * template and are pooled: each opening hides them all, then takes free ones or makes more. A
 * line's active flag is the only mark of its being in use.
 */
#include "game/menus/backpack/UnlockEquipmentForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.UnlockEquipmentForm", UnlockEquipmentForm);

void UnlockEquipmentForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "confirmButton", confirmButton);
  ctx.Require(props, "itemRoot", itemRoot);
  ctx.Require(props, "itemTemplate", itemTemplate);
}

void UnlockEquipmentForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (UnlockEquipmentItem* prototype = itemTemplate.Get()) prototype->gameObject()->SetActive(false);
  if (eng::Button* button = confirmButton.Get()) button->onClick.AddListener(this, [this] { ImmediatelyClose(); });
}

void UnlockEquipmentForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  // Comes before the check of the record, so a bad record leaves an empty list and not the lines
  // of the last opening.
  for (auto& ref : _itemCaches)
    if (UnlockEquipmentItem* item = ref.Get()) item->Hide();
  const auto* param = UserDataAs<UnlockEquipmentFormParam>(userData);
  if (!param) {
    eng::log::Error("userData is invalid");
    return;
  }
  for (int id : param->ItemIds)
    if (UnlockEquipmentItem* item = GetItem()) item->Show(id);
}

// The caller must Show a line before asking for the next, since an inactive line counts as free
// and could be handed out twice.
UnlockEquipmentItem* UnlockEquipmentForm::GetItem() {
  for (auto& ref : _itemCaches)
    if (UnlockEquipmentItem* item = ref.Get(); item && !item->gameObject()->activeSelf()) return item;
  UnlockEquipmentItem* prototype = itemTemplate.Get();
  eng::GameObject* root = itemRoot.Get();
  if (!prototype || !root) return nullptr;
  eng::GameObject* copy = eng::Instantiate(*prototype->gameObject(), root);
  auto* item = copy ? copy->GetComponent<UnlockEquipmentItem>() : nullptr;
  if (item) _itemCaches.emplace_back(item);
  return item;
}

std::vector<int> UnlockEquipmentForm::ShownItemIds() const {
  std::vector<int> ids;
  // Lines are taken from the front of the cache, so this order matches ItemIds.
  for (const auto& ref : _itemCaches)
    if (const UnlockEquipmentItem* item = ref.Get(); item && item->gameObject()->activeSelf())
      ids.push_back(item->ShownItemId());
  return ids;
}

}  // namespace ashgrave
