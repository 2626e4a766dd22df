#pragma once
// Form ids: the ids of the UIForm table. 1003 and 1006 are not assigned; 1007 and 1008 name forms
// that have no class and are never opened.

namespace ashgrave {

enum class EnumUIForm : int {
  None = 0,
  MainForm = 1001,
  SettingForm = 1002,
  GameForm = 1004,
  GameEndForm = 1005,
  ShopForm = 1007,
  DailyRewardForm = 1008,
  AcquireItemForm = 1009,
  DialogForm = 1010,
  UpgradeForm = 1011,
  PauseForm = 1012,
  ItemInfoForm = 1013,
  ItemDetailForm = 1014,
  GetCurrencyForm = 1015,
  ComebackForm = 1016,
  EnergyShopForm = 1017,
  GuideForm = 1018,
  ChestLevelInfoForm = 1019,
  ChestUpgradeForm = 1020,
  UnlockEquipmentForm = 1021,
  ItemDisplayForm = 1022,
  ItemAdvanceForm = 1023,
  ChallengeInfoForm = 1024,
  AddShortcutForm = 1025,
};

}  // namespace ashgrave
