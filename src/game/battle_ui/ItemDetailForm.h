#pragma once
// An equipment item from the loadout: its card, its stats at the player's base level, its abilities
// with the base levels that unlock them, and the base-level upgrade paid in its fragments and Money.

#include <memory>
#include <nlohmann/json_fwd.hpp>
#include <vector>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "game/battle_ui/ItemDetailAbilityFrame.h"
#include "game/data/CellTypes.h"
#include "game/menus/widgets/ItemCard.h"
#include "game/menus/widgets/ItemParamBar.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class ItemDetailForm final : public VGuiForm {
 public:
  // The upgrade button at base level b with cost c (x fragments, y Money; (0, 0) at the cap).
  struct UpgradeState {
    Int2 cost;
    bool atCap = false;
    bool moneyEnough = false;
    bool affordable = false;
    // The button's grey: at the cap, or short of either currency.
    bool gray = false;
  };
  static UpgradeState ComputeUpgrade(int level, int levelMax, Int2 cost, int money, int fragments);

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void RefreshDisplay();
  void RefershUpgradeButton();
  void OnUpgradeButtonClick();
  void OnCloseButtonClick();
  ItemDetailAbilityFrame* GetAbilityFrame();

  int TargetItemId() const { return _targetItemId; }
  // The frames in use, in display order.
  std::vector<ItemDetailAbilityFrame*> ActiveFrames() const;
  ItemCard* Card() const { return itemCard.Get(); }
  ItemParamBar* ParamBar() const { return itemParamBar.Get(); }
  eng::Button* UpgradeButton() const { return upgradeButton.Get(); }
  eng::Button* CloseButton() const { return closeButton.Get(); }
  eng::Image* UpgradeButtonBackground() const { return upgradeButtonBackground.Get(); }
  eng::Label* UpgradeCoinText() const { return upgradeCoinText.Get(); }
  eng::Label* LockInfo() const { return LockInfoDescription.Get(); }
  float BackgroundGray() const { return _backgroundMaterial ? _backgroundMaterial->gray : 0; }

  // "background", "background1", "itemCard", "itemParamBar", "abilityFrameTemplate",
  // "abilityFrameRoot", "closeButton", "upgradeButton", "upgradeButtonBackground", "upgradeCoinText",
  // "LockInfoDescription"; optional "content" (hidden while the form shows nothing).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  void ShowNothing();

  eng::Ref<eng::Image> background;
  eng::Ref<eng::Image> background1;
  eng::Ref<ItemCard> itemCard;
  eng::Ref<ItemParamBar> itemParamBar;
  eng::Ref<ItemDetailAbilityFrame> abilityFrameTemplate;
  eng::Ref<eng::GameObject> abilityFrameRoot;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<eng::Button> upgradeButton;
  eng::Ref<eng::Image> upgradeButtonBackground;
  eng::Ref<eng::Label> upgradeCoinText;
  eng::Ref<eng::Label> LockInfoDescription;
  eng::Ref<eng::GameObject> content;

  std::shared_ptr<eng::ImageMaterial> _backgroundMaterial;
  int _targetItemId = 0;
  std::vector<eng::Ref<ItemDetailAbilityFrame>> _abilityFramesCache;
};

}  // namespace ashgrave
