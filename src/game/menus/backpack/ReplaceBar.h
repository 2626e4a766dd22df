#pragma once
// Shown in place of the idle cards while a "use" waits for the loadout item it replaces.

#include "engine/Button.h"
#include "engine/Component.h"
#include "engine/Ref.h"
#include "game/menus/widgets/ItemCard.h"

namespace ashgrave {

class ReplaceBar final : public eng::Behaviour {
 public:
  void Init(int itemId);
  eng::Button* CloseButton() const { return closeButton.Get(); }
  ItemCard* Card() const { return itemCard.Get(); }

  // "closeButton", "itemCard".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Button> closeButton;
  eng::Ref<ItemCard> itemCard;
};

}  // namespace ashgrave
