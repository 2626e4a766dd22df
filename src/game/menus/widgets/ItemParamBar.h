#pragma once
// An equipment's stats as a list of cells: live from a placed backpack item, or from the item table
// at the player's base level with the next level's increase.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "game/menus/MenuWidgets.h"
#include "game/menus/widgets/ItemParamCell.h"

namespace ashgrave {

class CommonItem;
class DRItem;

class ItemParamBar final : public eng::Behaviour {
 public:
  // (title, value) rows of a table item at base level L.
  using Rows = std::vector<std::pair<std::string, std::string>>;
  static Rows ConfigRows(const DRItem& item, int level, int levelMax, float factor, bool showNext);
  // (title, value) rows of a placed item's current stats.
  static Rows LiveRows(const CommonItem& item);

  // Values rounded half to even; the increase to the next level in green while below the cap.
  static std::string GetAttackValueStrByBaseLevel(int itemId, float value, int level, int levelMax, float factor,
                                                  bool showNext);
  static std::string GetParamValueStrByBaseLevel(float value, int level, int levelMax, float factor, bool showNext,
                                                 const std::string& suffix);

  void GenerateCell(const std::string& title, const std::string& value,
                    const std::shared_ptr<eng::ImageMaterial>& grayMaterial);
  void RefreshDisplay(const DRItem& item, bool showNext, const std::shared_ptr<eng::ImageMaterial>& grayMaterial);
  void RefreshDisplay(const CommonItem& item);
  void HideAll();

  // "itemParamCellTemplate".
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 private:
  menus::PooledList<ItemParamCell> _paramCellsCache;
};

}  // namespace ashgrave
