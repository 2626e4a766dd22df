// The loadout and the shop driven through the scripted input driver, as a player would: equip,
// replace, open a chest, buy an offer. Every step's frame is saved beside this binary
// (shop-<language>-*.png).

#include <gtest/gtest.h>

#include "engine/ScrollRect.h"
#include "game/menus/MenuBootFixture.h"
#include "game/menus/backpack/MainFormBackpackPanel.h"
#include "game/menus/backpack/UnlockEquipmentForm.h"
#include "game/menus/shop/MainFormShopPanel.h"
#include "game/menus/shortcut/AddShortcutForm.h"
#include "game/progress/GameProgressData.h"
#include "game/progress/PersistentDataExtension.h"

namespace ashgrave {
namespace {

class LoadoutShopDriveTest : public testing_menus::MenuBootFixture,
                             public ::testing::WithParamInterface<fw::Language> {};

TEST_P(LoadoutShopDriveTest, EquipReplaceOpenAChestBuyAnOffer) {
  BootToMenu(GetParam());
  const std::string tag = GetParam() == fw::Language::English ? "shop-en-" : "shop-zh-";
  GameProgressData& progress = *Save().GetData<GameProgressData>();
  progress.UnlockedEquipments = {1001, 1002, 1003, 1005, 1006};
  progress.RemindEquipments = {1001, 1002, 1003};
  progress.EquippedEquipments = {1001, 1002};
  progress.UnlockedEquippedSlotNumber = 3;
  PersistentDataExtension::AddCurrency(Save(), CurrencyTypes::Gem, 1000);

  // The loadout announces the two new items first.
  ShowTab(MenuOptionTypes::Backpack);
  ASSERT_TRUE(RunUntil([] { return UIExtension::HasUIForm(EnumUIForm::UnlockEquipmentForm); }, 120));
  Tick(30);
  Shot(tag + "1-new-equipment");
  auto* announce = UIExtension::GetUIForm<UnlockEquipmentForm>(EnumUIForm::UnlockEquipmentForm);
  Click(announce->ConfirmButton());
  auto* loadout = Form()->GetPanel<MainFormBackpackPanel>(MenuOptionTypes::Backpack);
  ASSERT_NE(loadout, nullptr);
  Shot(tag + "2-loadout");

  // Equip the first unlocked card into the free slot.
  ItemCardWithButton* card = loadout->UnlockedItemCardsCache().front().Get();
  const int equipped = card->ItemId();
  Click(card->ItemButton());
  Shot(tag + "3-card-open");
  Click(card->OperationButton());
  ASSERT_EQ(progress.EquippedEquipments.size(), 3u);
  EXPECT_EQ(progress.EquippedEquipments.back(), equipped);
  Shot(tag + "4-equipped");

  // The loadout is full: the next "use" asks which loadout item to swap out.
  card = loadout->UnlockedItemCardsCache().front().Get();
  const int incoming = card->ItemId();
  Click(card->ItemButton());
  Click(card->OperationButton());
  ASSERT_TRUE(loadout->IsInReplaceMode());
  Tick(15);  // half a pulse
  Shot(tag + "5-replace-mode");
  Click(loadout->EquippedItemCardsCache().at(0)->ItemButton());
  EXPECT_FALSE(loadout->IsInReplaceMode());
  EXPECT_EQ(progress.EquippedEquipments.front(), incoming);
  Shot(tag + "6-replaced");

  // The shop: the free normal chest, its rewards, then a daily offer bought.
  ShowTab(MenuOptionTypes::Shop);
  auto* shop = Form()->GetPanel<MainFormShopPanel>(MenuOptionTypes::Shop);
  ASSERT_NE(shop, nullptr);
  FinishAd();
  Shot(tag + "7-shop");
  Click(shop->ChestBar()->NormalChestButton(), 60);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::AcquireItemForm));
  Shot(tag + "8-chest-rewards");
  CloseForm(EnumUIForm::AcquireItemForm);
  EXPECT_FALSE(PersistentDataExtension::HasFreeNormalChest(Save()));
  Tick(70);
  Shot(tag + "9-chest-countdown");

  std::vector<ShopProductInfo>& offers = PersistentDataExtension::GetProducts(Save());
  offers[0] = ShopProductInfo{{CurrencyTypes::Fragment, 1003, 5}, PriceTypes::Gem, 35, 7, false};
  shop->DailyBar()->RefreshProductsDisplay();
  const int gem = PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Gem);
  Click(shop->DailyBar()->Products().at(1)->ProductButton(), 60);
  EXPECT_EQ(PersistentDataExtension::GetCurrency(Save(), CurrencyTypes::Gem), gem - 25);
  EXPECT_TRUE(offers[0].SoldOut);
  Shot(tag + "10-offer-bought");
  CloseForm(EnumUIForm::AcquireItemForm);
  Shot(tag + "11-offer-sold-out");

  // The level browser and, further down, the coin offers.
  Click(Find(Form()->gameObject(), "Panels/ShopPanel/Scroll/Viewport/Content/Chests/Level/Info"), 60);
  ASSERT_TRUE(UIExtension::HasUIForm(EnumUIForm::ChestLevelInfoForm));
  Shot(tag + "12-chest-levels");
  CloseForm(EnumUIForm::ChestLevelInfoForm);
  auto* scroll = Find(Form()->gameObject(), "Panels/ShopPanel/Scroll")->GetComponent<eng::ScrollRect>();
  scroll->set_normalizedPosition({0, 0});
  Tick(10);
  Shot(tag + "13-coin-offers");

  // The shortcut reward, opened from the menu.
  auto param = std::make_shared<AddShortcutFormParam>();
  UIExtension::OpenUIForm(EnumUIForm::AddShortcutForm, param);
  Tick(60);
  Shot(tag + "14-shortcut");
}

INSTANTIATE_TEST_SUITE_P(Languages, LoadoutShopDriveTest,
                         ::testing::Values(fw::Language::English, fw::Language::ChineseSimplified));

}  // namespace
}  // namespace ashgrave
