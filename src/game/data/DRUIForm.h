/*
 * Holds one decoded form row behind read-only getters. The codec fills the private fields through
 * the member pointers in Columns(), which alone tie a field to its place in the file.
 */
#pragma once
// Row of the `UIForm` table. A form: its template and how it opens. `Id` is the form id.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "game/data/DataRow.h"

namespace ashgrave {

class DRUIForm final : public DataRow {
 public:
  static constexpr std::string_view kTableName = "UIForm";
  // Cell 2 is skipped, so AssetName is read from cell 3 and ShowScreenDim, the fifth column, from
  // cell 7.
  static constexpr int kFirstTextCell = 3;

  bool ParseDataRow(std::string_view text) override;
  bool ParseDataRow(std::span<const std::uint8_t> bytes) override;

  const std::string& AssetName() const { return asset_name_; }
  const std::string& UIGroupName() const { return ui_group_name_; }
  bool AllowMultiInstance() const { return allow_multi_instance_; }
  bool PauseCoveredUIForm() const { return pause_covered_ui_form_; }
  bool ShowScreenDim() const { return show_screen_dim_; }

  // Swapping two entries of the same type still compiles, but then fills the wrong fields in both
  // forms.
  static constexpr auto Columns() {
    return std::tuple{
        Column{"AssetName", &DRUIForm::asset_name_},
        Column{"UIGroupName", &DRUIForm::ui_group_name_},
        Column{"AllowMultiInstance", &DRUIForm::allow_multi_instance_},
        Column{"PauseCoveredUIForm", &DRUIForm::pause_covered_ui_form_},
        Column{"ShowScreenDim", &DRUIForm::show_screen_dim_},
    };
  }

 private:
  std::string asset_name_;
  std::string ui_group_name_;
  bool allow_multi_instance_{};
  bool pause_covered_ui_form_{};
  bool show_screen_dim_{};
};

}  // namespace ashgrave
