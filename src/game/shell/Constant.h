/*
 * Fixes the texts and numbers that separate parts of the game must agree on, so they are written
 * once and used by name. There is no logic here, only compile-time constants; being inline, they
 * can be included by many source files without duplicate definitions. The texts are looked up or
 * passed on outside the program's type system, so the compiler notices a renamed identifier but
 * not a changed text.
 */
#pragma once
// Names the game shares between its files. Each group is a nested namespace of its own, so a new group
// is added next to the others without touching them.

#include <string_view>

namespace ashgrave::Constant {

// The keys of the configuration file; ConfigHelper is their only reader.
namespace Config {
// In this group each text equals its identifier. The text is what has to match the configuration
// file: changing it here alone makes the reader ask for a key the file does not have.
inline constexpr std::string_view EnergyMax = "EnergyMax";
inline constexpr std::string_view RecoverTimePerEnergy = "RecoverTimePerEnergy";
inline constexpr std::string_view CostEnergyByEnterLevel = "CostEnergyByEnterLevel";
inline constexpr std::string_view ItemBaseLevelMax = "ItemBaseLevelMax";
inline constexpr std::string_view ItemBaseUpgradeFactor = "ItemBaseUpgradeFactor";
inline constexpr std::string_view EquippedSlotNumberMax = "EquippedSlotNumberMax";
inline constexpr std::string_view EquippedSlotUnlockDic = "EquippedSlotUnlockDic";
inline constexpr std::string_view CoinBagMap = "CoinBagMap";
inline constexpr std::string_view EquipWeaponProbability = "EquipWeaponProbability";
inline constexpr std::string_view GenerateAbilitiesProbability = "GenerateAbilitiesProbability";
inline constexpr std::string_view DefaultScatteringAngle = "DefaultScatteringAngle";
inline constexpr std::string_view MergeLevelMax = "MergeLevelMax";
inline constexpr std::string_view GetCoinNumber = "GetCoinNumber";
inline constexpr std::string_view DefaultRotateSpeed = "DefaultRotateSpeed";
inline constexpr std::string_view SlotForNumberProbability = "SlotForNumberProbability";
inline constexpr std::string_view ComebackCoinNumber = "ComebackCoinNumber";
inline constexpr std::string_view StrikeCount = "StrikeCount";
inline constexpr std::string_view PurchaseEnergyCount = "PurchaseEnergyCount";
inline constexpr std::string_view AdRefreshShopCount = "AdRefreshShopCount";
inline constexpr std::string_view WatchAdGemCount = "WatchAdGemCount";
inline constexpr std::string_view WatchAdMoneyCount = "WatchAdMoneyCount";
inline constexpr std::string_view AdGemRewardQuantity = "AdGemRewardQuantity";
inline constexpr std::string_view AdMoneyRewardQuantity = "AdMoneyRewardQuantity";
inline constexpr std::string_view MenuUnlockMap = "MenuUnlockMap";
inline constexpr std::string_view HpSlotProbabilityUp = "HpSlotProbabilityUp";
inline constexpr std::string_view ComebackAdProbabilityUp = "ComebackAdProbabilityUp";
inline constexpr std::string_view FreeNormalChestIntervalTime = "FreeNormalChestIntervalTime";
}  // namespace Config

// Load priorities handed to the resource manager; higher loads first.
namespace AssetPriority {
// Configuration, data tables and dictionaries share the highest value, so they go ahead of the
// other kinds and have no order among themselves.
inline constexpr int ConfigAsset = 100;
inline constexpr int DataTableAsset = 100;
inline constexpr int DictionaryAsset = 100;
inline constexpr int FontAsset = 50;
inline constexpr int MusicAsset = 20;
// The lowest value of the group: when requests compete, a scene waits behind every other kind
// listed here.
inline constexpr int SceneAsset = 0;
inline constexpr int SoundAsset = 30;
inline constexpr int UIFormAsset = 50;
inline constexpr int UISoundAsset = 30;
// The kinds from here on fill the gap between the data at 100 and the fonts and forms at 50, in
// the order chess display 90, effect 80, item 70, entity 60.
inline constexpr int ItemAsset = 70;
inline constexpr int EntityAsset = 60;
inline constexpr int ChessDisplayAsset = 90;
inline constexpr int EffectAsset = 80;
}  // namespace AssetPriority

// Keys of the settings store. "{0}" takes a sound group name.
namespace Setting {
// Values already stored on a device stay under the old text if one of these is changed, so the
// setting would fall back as if it had never been saved.
inline constexpr std::string_view Language = "Setting.Language";
inline constexpr std::string_view QualityLevel = "Setting.QualityLevel";
// Filling in "Music" gives "Setting.MusicMuted", the same text as MusicMuted below, and "Sound"
// gives SoundMuted. The pattern and the fixed keys reach the same entry, so they have to change
// together.
inline constexpr std::string_view SoundGroupMuted = "Setting.{0}Muted";
// Pairs with the fixed volume keys in the same way: "Sound" gives "Setting.SoundVolume".
inline constexpr std::string_view SoundGroupVolume = "Setting.{0}Volume";
inline constexpr std::string_view MusicMuted = "Setting.MusicMuted";
inline constexpr std::string_view MusicVolume = "Setting.MusicVolume";
inline constexpr std::string_view SoundMuted = "Setting.SoundMuted";
inline constexpr std::string_view SoundVolume = "Setting.SoundVolume";
// Has the form the pattern yields for "UISound", a name that the Sound group below does not list.
inline constexpr std::string_view UISoundMuted = "Setting.UISoundMuted";
inline constexpr std::string_view UISoundVolume = "Setting.UISoundVolume";
// The placeholder sits inside the key: filling in 3 gives "Setting.Level3LevelStarRecord".
inline constexpr std::string_view LevelStarRecord = "Setting.Level{0}LevelStarRecord";
}  // namespace Setting

// Sound group names.
namespace Sound {
// These names are also what completes the "{0}" setting keys, so a changed name moves that group's
// mute and volume to different keys.
inline constexpr std::string_view SoundGroupMusic = "Music";
inline constexpr std::string_view SoundGroupSound = "Sound";
}  // namespace Sound

// Advertising placement names, handed unchanged to the SDK as the ad's scene.
namespace Sdk {
// Rewarded videos.
inline constexpr std::string_view SceneNameRefreshWeapon = "RefreshWeapon";
// The name identifies the placement to the SDK, so a changed text counts as a different placement
// there, even though the game compiles and runs as before.
inline constexpr std::string_view SceneNameDoubleGain = "DoubleGain";
inline constexpr std::string_view SceneNameComeback = "Comeback";
inline constexpr std::string_view SceneNameGetEnergy = "GetEnergy";
inline constexpr std::string_view SceneNameGetGoldenCoin = "GetGoldenCoin";
// Money and gems each have a title and a shop placement with separate names, which keeps the two
// entry points apart.
inline constexpr std::string_view SceneNameGetTitleMoney = "GetTitleMoney";
inline constexpr std::string_view SceneNameGetTitleGem = "GetTitleGem";
inline constexpr std::string_view SceneAdSlot = "AdSlot";
inline constexpr std::string_view SceneAdEquipment = "AdEquipment";
inline constexpr std::string_view SceneNameRefreshShop = "RefreshShop";
inline constexpr std::string_view SceneNameGetShopMoney = "GetShopMoney";
inline constexpr std::string_view SceneNameGetShopGem = "GetShopGem";
inline constexpr std::string_view SceneNameGetShopFragment = "GetShopFragment";
inline constexpr std::string_view SceneNameGetNormalChest = "GetNormalChest";
inline constexpr std::string_view SceneNameGetRareChest = "GetRareChest";
inline constexpr std::string_view SceneNameGetAllAbilities = "GetAllAbilities";
inline constexpr std::string_view SceneNameRefreshAbility = "RefreshAbility";
// Interstitials.
inline constexpr std::string_view SceneNameGameEnd = "GameEnd";
// Interstitials share one namespace with the rewarded videos, and the type is the same
// string_view. Nothing but the grouping tells them apart, so the caller must pick the name that
// fits the AdHelper method.
inline constexpr std::string_view SceneNameGameBackpack = "GameBackpack";
inline constexpr std::string_view MenuInters = "MenuInters";
}  // namespace Sdk

}  // namespace ashgrave::Constant
