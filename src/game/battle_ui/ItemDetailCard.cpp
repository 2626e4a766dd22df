/*
 * Extends the shared item card with a display button and an advanced-form badge. Both Load and
 * Awake run the base card's part first, and RefreshDisplay lets the base update itself before it
 * reads IsUnlocked and Item to set the two additions. A tap on the button opens the display form
 * for the current item.
 */
#include "game/battle_ui/ItemDetailCard.h"

#include <nlohmann/json.hpp>

#include "engine/ClassRegistry.h"
#include "engine/GameObject.h"
#include "engine/Template.h"
#include "game/battle_ui/ItemDisplayForm.h"
#include "game/data/DRItem.h"
#include "game/menus/MenuWidgets.h"
#include "game/progress/PersistentDataComponent.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

ENG_REGISTER_CLASS(eng::Component, "Ashgrave.ItemDetailCard", ItemDetailCard);

void ItemDetailCard::Load(const nlohmann::json& props, const eng::TemplateContext& ctx) {
  ItemCard::Load(props, ctx);
  ctx.Bind(props, "displayButton", displayButton);
  ctx.Bind(props, "advancedFlag", advancedFlag);
}

void ItemDetailCard::Awake() {
  ItemCard::Awake();
  if (eng::Button* button = displayButton.Get()) button->onClick.AddListener(this, [this] { OnDisplayButtonClick(); });
  // The badge greys on its own material (SetGray copies it), apart from the card's shared grey.
  if (eng::Image* flag = advancedFlag.Get()) flag->SetGray(0);
}

void ItemDetailCard::RefreshDisplay() {
  ItemCard::RefreshDisplay();
  menus::SetActive(displayButton, IsUnlocked());
  const DRItem* item = Item();
  eng::Image* flag = advancedFlag.Get();
  if (!item || !flag) return;
  flag->gameObject()->SetActive(item->UnlockAdvanced() > 0);
  PersistentDataComponent* data = GameEntry::PersistentData();
  const int level = data ? PersistentDataExtension::GetItemBaseLevel(*data, item->Id()) : 1;
  // With UnlockAdvanced at 5, base level 4 leaves the badge grey and level 5 colours it; at 0 the
  // badge is already hidden above.
  flag->SetGray(level < item->UnlockAdvanced() ? 1.0f : 0.0f);
}

void ItemDetailCard::OnDisplayButtonClick() {
  // A card that holds no item has nothing to display.
  if (ItemId() <= 0) return;
  UIExtension::OpenUIForm(EnumUIForm::ItemDisplayForm, std::make_shared<ItemDisplayFormParam>(ItemId(), 0));
}

}  // namespace ashgrave
