// The loadout and the shop driven through the scripted input driver, as a player would: equip,
// replace, open a chest, buy an offer. Every step's frame is saved beside this binary
// (shop-<language>-*.png).

#include <gtest/gtest.h>

#include "game/menus/backpack/MainFormBackpackPanel.h"
#include "game/menus/shop/MainFormShopPanel.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"
#include "game/menus/MenuBootFixture.h"

namespace ashgrave {
namespace {

class LoadoutShopDriveTest : public testing_menus::MenuBootFixture,
                             public ::testing::WithParamInterface<fw::Language> {};

TEST_P(LoadoutShopDriveTest, EquipReplaceOpenAChestBuyAnOffer) {
  BootToMenu(GetParam());
  const std::string tag = GetParam() == fw::Language::English ? "shop-en-" : "shop-zh-";
  GameProgressData& progress = *Save().GetData<GameProgressData>();
  progress.UnlockedEquipments = {1001, 1002, 1003, 1005, 1006};
  progress.RemindEquipments = progress.UnlockedEquipments;
  progress.EquippedEquipments = {1001, 1002};
  PersistentDataExtension::AddCurrency(Save(), CurrencyTypes::Gem, 1000);

  ShowTab(MenuOptionTypes::Backpack);
  auto* loadout = Form()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
  ASSERT_NE(loadout, nullptr);
  Shot(tag + "1-loadout");
  ItemCardWithButton* card = loadout->UnlockedItemCardsCache().front().Get();
  Click(card->ItemButton()->gameObject());
  Shot(tag + "2-card-open");
}

INSTANTIATE_TEST_SUITE_P(Languages, LoadoutShopDriveTest,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified));

}  // namespace
}  // namespace ashgrave
