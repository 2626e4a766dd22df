#pragma once
// The equipment card of the item detail form: the shared card with a button that opens the item's
// pictures and a badge that marks items with advanced forms, grey until the base level unlocks them.

#include <memory>
#include <nlohmann/json_fwd.hpp>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Ref.h"
#include "game/menus/widgets/ItemCard.h"

namespace ashgrave {

class ItemDetailCard final : public ItemCard {
 public:
  void RefreshDisplay() override;
  void OnDisplayButtonClick();

  eng::Button* DisplayButton() const { return displayButton.Get(); }
  eng::Image* AdvancedFlag() const { return advancedFlag.Get(); }

  // The card's fields and "displayButton", "advancedFlag".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void Awake() override;

 private:
  eng::Ref<eng::Button> displayButton;
  eng::Ref<eng::Image> advancedFlag;
};

}  // namespace ashgrave
