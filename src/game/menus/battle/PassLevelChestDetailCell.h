#pragma once
// One line of a chest's contents: a currency or quality-fragment icon and "x{n}".

#include <nlohmann/json_fwd.hpp>
#include <string>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"

namespace ashgrave {

class PassLevelChestDetailCell final : public eng::Behaviour {
 public:
  // Types below 4 are currencies; 4..7 are the C, B, A and S fragments.
  void Show(int itemType, int quantity);
  void Hide();

  // The icon name of an item type ("Money", "Fragment_B", ...).
  static std::string IconName(int itemType);

  int ItemType() const { return _itemType; }
  eng::Label* QuantityText() const { return quantityText.Get(); }

  // "itemIcon", "quantityText".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::Label> quantityText;
  int _itemType = 0;
};

}  // namespace ashgrave
