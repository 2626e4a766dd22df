#include "game/menus/widgets/ItemIdUserData.h"

#include <memory>

#include "framework/ResourceComponent.h"
#include "game/shell/GameEntry.h"
#include "game/ui_base/AssetUtility.h"
#include "game/ui_base/UIExtension.h"

namespace ashgrave {

bool OpenItemDetailForm(int itemId) {
  // Opening a form without a template would leave its screen dim up for good.
  fw::ResourceComponent* resources = GameEntry::Resource();
  if (!resources || !resources->HasAsset(AssetUtility::GetUIFormAsset("ItemDetailForm"))) return false;
  return UIExtension::OpenUIForm(EnumUIForm::ItemDetailForm, std::make_shared<ItemIdUserData>(itemId)).has_value();
}

}  // namespace ashgrave
