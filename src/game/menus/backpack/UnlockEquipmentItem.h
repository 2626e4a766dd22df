#pragma once
// One line of the new-equipment form: the item's frame, picture and name.

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class UnlockEquipmentItem final : public eng::Behaviour {
 public:
  void Show(int itemId);
  void Hide();
  int ShownItemId() const { return _itemId; }
  eng::Label* ItemName() const { return itemName.Get(); }

  // "background", "icon", "itemName".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> icon;
  eng::Ref<eng::Label> itemName;
  int _itemId = 0;
};

}  // namespace ashgrave
