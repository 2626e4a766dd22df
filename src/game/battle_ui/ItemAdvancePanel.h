#pragma once
// One side of the advance choice: an advanced form's picture, name, its own ability and the item
// abilities linked to it, each locked until the player's base level of the item reaches it.

#include <nlohmann/json_fwd.hpp>
#include <optional>
#include <span>
#include <vector>

#include "engine/Component.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle_ui/ItemAdvanceAbilityItem.h"
#include "game/data/CellTypes.h"

namespace ashgrave {

class DRItem;
class ItemAdvanceForm;

class ItemAdvancePanel final : public eng::Behaviour {
 public:
  // The base level at which the item's pairs (x unlock level, y ability) unlock the ability: the x of
  // the first pair naming it.
  static std::optional<int> UnlockLevelOf(std::span<const Int2> abilities, int abilityId);
  // One linked ability as the panel shows it.
  struct LinkedLine {
    int abilityId = 0;
    std::optional<int> unlockLevel;
    bool unlocked = false;
  };
  // At most `slots` lines: the layout's ability items, the surplus of either side left out.
  static std::vector<LinkedLine> LinkedLines(std::span<const Int2> abilities, std::span<const int> linked,
                                             int baseLevel, size_t slots);

  void RefreshDisplay(ItemAdvanceForm& form, const DRItem& item, int advancedId);
  void OnAbilityButtonClick(ItemAdvanceAbilityItem& abilityItem, int abilityId);

  int AdvancedId() const { return _advancedId; }
  const std::vector<eng::Ref<ItemAdvanceAbilityItem>>& AbilityItems() const { return abilityItems; }
  eng::Label* EquipmentName() const { return equipmentName.Get(); }
  eng::Label* AbilityDescription() const { return abilityDescription.Get(); }
  eng::Image* EquipmentIcon() const { return equipmentIcon.Get(); }

  // "equipmentIcon", "equipmentName", "abilityBackgroundIcon", "abilityIcon", "abilityDescription",
  // "abilityItems".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  eng::Ref<eng::Image> equipmentIcon;
  eng::Ref<eng::Label> equipmentName;
  eng::Ref<eng::Image> abilityBackgroundIcon;
  eng::Ref<eng::Image> abilityIcon;
  eng::Ref<eng::Label> abilityDescription;
  std::vector<eng::Ref<ItemAdvanceAbilityItem>> abilityItems;
  eng::Ref<ItemAdvanceForm> _itemAdvanceForm;
  int _advancedId = 0;
};

}  // namespace ashgrave
