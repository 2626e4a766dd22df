#pragma once
// Lists the equipment unlocked since the loadout tab was last shown, once.

#include <memory>
#include <vector>

#include "engine/Button.h"
#include "engine/Ref.h"
#include "game/menus/backpack/UnlockEquipmentItem.h"
#include "game/ui_base/UIFormUserData.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

// The open record: the new items' ids in unlock order.
class UnlockEquipmentFormParam final : public UIFormUserData {
 public:
  std::vector<int> ItemIds;
};

class UnlockEquipmentForm final : public VGuiForm {
 public:
  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }
  UnlockEquipmentItem* GetItem();
  std::vector<int> ShownItemIds() const;
  eng::Button* ConfirmButton() const { return confirmButton.Get(); }

  // "confirmButton", "itemRoot", "itemTemplate".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  eng::Ref<eng::Button> confirmButton;
  eng::Ref<eng::GameObject> itemRoot;
  eng::Ref<UnlockEquipmentItem> itemTemplate;
  std::vector<eng::Ref<UnlockEquipmentItem>> _itemCaches;
};

}  // namespace ashgrave
