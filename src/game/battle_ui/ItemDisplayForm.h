#pragma once
// A browser of an item's pictures: one page per merge level, then, for items that have them, one
// page per advanced form with its ability.

#include <nlohmann/json_fwd.hpp>
#include <optional>

#include "engine/Button.h"
#include "engine/Image.h"
#include "engine/Label.h"
#include "engine/RectTransform.h"
#include "engine/Ref.h"
#include "engine/Tween.h"
#include "game/battle_ui/ItemDetailAbilityFrame.h"
#include "game/data/CellTypes.h"
#include "game/ui_base/UIFormUserData.h"
#include "game/ui_base/VGuiForm.h"

namespace ashgrave {

class DRItem;

// The open record: the item and the page to start on.
class ItemDisplayFormParam final : public UIFormUserData {
 public:
  ItemDisplayFormParam(int itemId, int page) : ItemId(itemId), Page(page) {}
  int ItemId = 0;
  int Page = 0;
};

class ItemDisplayForm final : public VGuiForm {
 public:
  // The panel's height on merge-level pages and on advanced pages (which add the ability line).
  static constexpr float ZoominHeight = 620;
  static constexpr float ZoomoutHeight = 740;
  static constexpr float ResizeSeconds = 0.2f;

  // What page p of an item shows, m being the top merge level.
  struct Page {
    bool advanced = false;
    // The advanced row of an advanced page.
    int advancedId = 0;
    // The level its label names: the merge level, or m + 1 for an advanced form.
    int level = 0;
  };
  static int IndexMax(Int2 advanced, int mergeLevelMax);
  static Page PageAt(int page, Int2 advanced, int mergeLevelMax);

  UIAnimationTypes AnimationType() const override { return UIAnimationTypes::PopupAndFade; }

  void RefreshDisplay();
  void OnPreButtonClick();
  void OnNextButtonClick();
  void OnCloseButtonClick();

  int Index() const { return _index; }
  int IndexMaxValue() const { return _indexMax; }
  // The item shown; 0 when the form shows nothing.
  int ItemId() const;
  eng::Button* PreButton() const { return preButton.Get(); }
  eng::Button* NextButton() const { return nextButton.Get(); }
  eng::Button* CloseButton() const { return closeButton.Get(); }
  eng::Label* NameText() const { return nameText.Get(); }
  eng::Label* LevelText() const { return levelText.Get(); }
  eng::Image* ItemIcon() const { return itemIcon.Get(); }
  ItemDetailAbilityFrame* AbilityFrame() const { return abilityFrame.Get(); }
  eng::RectTransform* Background() const { return background.Get(); }

  // "nameText", "levelText", "itemIcon", "background", "preButton", "nextButton", "closeButton",
  // "abilityFrame"; optional "content" (hidden while the form shows nothing).
  void Load(const nlohmann::json& props, const eng::TemplateContext& ctx) override;

 protected:
  void OnInit(void* userData) override;
  void OnOpen(void* userData) override;

 private:
  void ShowNothing();
  void ResizePanel(float height);

  eng::Ref<eng::Label> nameText;
  eng::Ref<eng::Label> levelText;
  eng::Ref<eng::Image> itemIcon;
  eng::Ref<eng::RectTransform> background;
  eng::Ref<eng::Button> preButton;
  eng::Ref<eng::Button> nextButton;
  eng::Ref<eng::Button> closeButton;
  eng::Ref<ItemDetailAbilityFrame> abilityFrame;
  eng::Ref<eng::GameObject> content;

  // Looked up by id at each redraw: a row is not kept across openings.
  std::optional<int> _drItem;
  int _index = 0;
  int _indexMax = 0;
  eng::Tween _resize;
};

}  // namespace ashgrave
