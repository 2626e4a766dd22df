/*
 * Shows one placed item's name, level, icon and stats, and pauses the backpack's input while it is
 * open. OnOpen fills the display and takes the pause; the back button and OnClose can both give it
 * back, and _inputPaused lets only the first of them do so.
 */
#include "game/battle_ui/ItemInfoForm.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Log.h"
#include "engine/Template.h"
#include "game/backpack/CommonItem.h"
#include "game/backpack/ItemInfoFormParam.h"
#include "game/battle_ui/PopupSupport.h"
#include "game/data/ConfigHelper.h"
#include "game/data/DRAdvancedItem.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/ui_base/SoundExtension.h"
#include "game/util/LocalizationUtility.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemInfoForm", ItemInfoForm);

// With a top merge level of 4, an item at 4 that can't advance is full, and one at 4 that can is
// not. An advanced item is full whatever its merge level, and shows kAdvancedMergeLevel.
ItemInfoForm::LevelLine ItemInfoForm::ComputeLevel(bool advanced, bool canAdvance, int mergeLevel, int mergeLevelMax) {
  LevelLine line;
  line.level = advanced ? CommonItem::kAdvancedMergeLevel : mergeLevel;
  line.full = advanced || (!canAdvance && mergeLevel >= mergeLevelMax);
  return line;
}

std::string ItemInfoForm::LevelText(const LevelLine& line) {
  std::string text = menus::LocalizedFormat("Common.Level", line.level);
  if (line.full) text += "(" + menus::Localized("Common.FullLevel") + ")";
  return text;
}

void ItemInfoForm::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  VGuiForm::Load(props, ctx);
  ctx.Require(props, "itemParamBar", itemParamBar);
  ctx.Require(props, "backButton", backButton);
  ctx.Bind(props, "itemIcon", itemIcon);
  ctx.Bind(props, "itemName", itemName);
  ctx.Bind(props, "itemLevel", itemLevel);
}

void ItemInfoForm::OnInit(void* userData) {
  VGuiForm::OnInit(userData);
  if (eng::Button* button = backButton.Get()) button->onClick.AddListener(this, [this] { OnCloseButtonClick(); });
}

void ItemInfoForm::OnOpen(void* userData) {
  VGuiForm::OnOpen(userData);
  const auto* param = UserDataAs<ItemInfoFormParam>(userData);
  CommonItem* item = param ? param->Item.Get() : nullptr;
  if (item && item->Config())
    RefreshDisplaye(*item);
  else
    eng::log::Error("Open ItemInfoForm Fail");
  // The pause is taken even if the item was missing, as the form is open either way and its
  // closing resumes the input.
  PopupSupport::PauseBackpackInput();
  _inputPaused = true;
}

void ItemInfoForm::OnClose(bool isShutdown, void* userData) {
  // Closed by anything but the back button (all forms closed as the battle ends): the picking
  // operation must not stay paused behind it.
  if (_inputPaused) {
    // Cleared before the call, so nothing reached from it can resume a second time.
    _inputPaused = false;
    PopupSupport::ResumeBackpackInput();
  }
  VGuiForm::OnClose(isShutdown, userData);
}

void ItemInfoForm::RefreshDisplaye(const CommonItem& item) {
  const DRItem* row = item.Config();
  const DRAdvancedItem* advanced = item.AdvancedConfig();
  if (!row) return;
  if (eng::Label* label = itemName.Get())
    label->set_text(menus::Localized(LocalizationUtility::GetItemNameKey(advanced ? advanced->Name() : row->Name())));
  const LevelLine line =
      ComputeLevel(item.IsAdvanced(), item.CanAdvance(), item.MergeLevel(), ConfigHelper::getMergeLevelMax());
  if (eng::Label* label = itemLevel.Get()) label->set_text(LevelText(line));
  if (eng::Image* image = itemIcon.Get()) {
    // Set before the sizing, which is handed only the image and so has to find the sprite on it.
    image->set_sprite(item.GetIconSprite());
    menus::SetSizeWithSprite(*image, IconLongSide);
  }
  if (ItemParamBar* bar = itemParamBar.Get()) bar->RefreshDisplay(item);
}

void ItemInfoForm::OnCloseButtonClick() {
  Close();
  // If Close has already run OnClose, the flag is down and nothing happens here; if not, the input
  // comes back at the click and OnClose finds the flag down.
  if (_inputPaused) {
    _inputPaused = false;
    PopupSupport::ResumeBackpackInput();
  }
  SoundExtension::PlaySound(10002);
}

}  // namespace ashgrave
