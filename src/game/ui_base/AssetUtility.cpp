/*
 * Turns short asset names into full paths by formatting them into a fixed folder and extension,
 * and keeps the loaders behind the header's load templates. The path functions are pure text work:
 * they don't check that a file exists, and an empty or misspelt name still gives a path. The
 * procedure's loader is looked up anew on each call, so it follows procedure changes, while the
 * shared one is a single static made on first use and emptied through ClearCommonAsset.
 */
#include "game/ui_base/AssetUtility.h"

#include <memory>

#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/LocalizationComponent.h"
#include "framework/ProcedureComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave::AssetUtility {

namespace {

// Object templates are JSON node trees.
constexpr std::string_view kTemplateExtension = "prefab";

std::string Template(std::string_view folder, std::string_view name) {
  return eng::Format("Assets/GameMain/{0}/{1}.{2}", folder, name, kTemplateExtension);
}

// Changes only the bytes A to Z, so digits, underscores and the bytes of multi-byte UTF-8
// characters pass through and the result doesn't depend on the locale.
std::string LowerAscii(std::string_view text) {
  std::string lower(text);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return lower;
}

// The enum's member name becomes part of the file name, so renaming a Quality member also changes
// which sprite is looked for. With "ItemCardFrame_" and a member named B the path ends in
// "Frame/ItemCardFrame_B.png".
std::string QualityFrame(std::string_view prefix, Quality quality) {
  return GetFrameSpriteAsset(std::string(prefix) + EnumToString(quality));
}

// Not from the pool: it lives for the run.
std::unique_ptr<ResourcesLoader>& Common() {
  // Returned by reference to the pointer itself, so CommonLoader can fill it and ClearCommonAsset
  // can see that it is still empty.
  static std::unique_ptr<ResourcesLoader> loader;
  return loader;
}

}  // namespace

// The flag only picks the extension: "Item" gives "DataFiles/Item.bytes" when true and
// "DataFiles/Item.txt" when false.
std::string GetDataFileAsset(std::string_view assetName, bool fromBytes) {
  return eng::Format("Assets/GameMain/DataFiles/{0}.{1}", assetName, fromBytes ? "bytes" : "txt");
}
std::string GetUIFormAsset(std::string_view uiFormName) { return Template("UI/UIForms", uiFormName); }
std::string GetTemplateAsset(std::string_view templateName) { return Template("Templates", templateName); }
std::string GetParticleAsset(std::string_view particleName) { return Template("Particles", particleName); }
std::string GetEntityAsset(std::string_view assetName) { return Template("Entities", assetName); }
std::string GetSceneAsset(std::string_view sceneName) {
  return eng::Format("Assets/GameMain/Scenes/{0}.scene", sceneName);
}
std::string GetFontAsset(std::string_view fontName) { return eng::Format("Assets/GameMain/Fonts/{0}.ttf", fontName); }
std::string GetMusicAsset(std::string_view musicName) {
  return eng::Format("Assets/GameMain/Audio/{0}.mp3", musicName);
}
std::string GetSoundAsset(std::string_view soundName) {
  return eng::Format("Assets/GameMain/Audio/{0}.mp3", soundName);
}
std::string GetItemDisplayAsset(std::string_view itemName) {
  return eng::Format("Assets/GameMain/Sprites/Item/item_{0}.png", LowerAscii(itemName));
}
// The level is appended after the lowered name: "Sword" at level 3 gives "item_sword_3.png", while
// the overload without a level gives "item_sword.png".
std::string GetItemDisplayAsset(std::string_view itemName, int level) {
  return eng::Format("Assets/GameMain/Sprites/Item/item_{0}_{1}.png", LowerAscii(itemName), level);
}
std::string GetCurrencyIconAsset(std::string_view iconName) {
  return eng::Format("Assets/GameMain/Sprites/Icon/Currency/{0}.png", iconName);
}
std::string GetAbilityIconAsset(std::string_view iconName) {
  return eng::Format("Assets/GameMain/Sprites/Icon/Ability/{0}.png", iconName);
}
std::string GetLevelIconAsset(std::string_view iconName) {
  return eng::Format("Assets/GameMain/Sprites/Icon/LevelIcon/{0}.png", iconName);
}
std::string GetChallengeBuffIconAsset(std::string_view iconName) {
  return eng::Format("Assets/GameMain/Sprites/Icon/ChallengeBuff/{0}.png", iconName);
}
std::string GetItemParamIconAsset(std::string_view assetName) {
  return eng::Format("Assets/GameMain/Sprites/ItemParamIcon/{0}.png", assetName);
}
std::string GetLevelBackground(std::string_view backgroundName) {
  return eng::Format("Assets/GameMain/Sprites/LevelBackground/{0}.png", backgroundName);
}
std::string GetFrameSpriteAsset(std::string_view frameName) {
  return eng::Format("Assets/GameMain/Sprites/Frame/{0}.png", frameName);
}
std::string GetEquippedItemFrameAsset(Quality quality) { return QualityFrame("EquippedItemFrame_", quality); }
std::string GetUpgradeFrameAsset(Quality quality) { return QualityFrame("UpgradeFrame_", quality); }
std::string GetItemCardFrameAsset(Quality quality) { return QualityFrame("ItemCardFrame_", quality); }
std::string GetItemCardLevelFrameAsset(Quality quality) { return QualityFrame("ItemCardFrameBar_", quality); }
std::string GetUISpriteAsset(std::string_view spriteName) {
  return eng::Format("Assets/GameMain/Sprites/UI/{0}.png", spriteName);
}
std::string GetImageAsset(std::string_view imageName) {
  return eng::Format("Assets/GameMain/Sprites/Image/{0}.png", imageName);
}
std::string GetLanguageFlagAsset(fw::Language language) {
  return eng::Format("Assets/GameMain/Sprites/CountryFlag/Language_Flag_{0}.png", fw::LanguageName(language));
}
// Takes the file name with its extension, unlike the other path functions, because none is added
// here.
std::string GetLevelConfigAsset(std::string_view assetFullName) {
  return eng::Format("Assets/GameMain/Configs/ChapterConfigs/{0}", assetFullName);
}

namespace detail {

ResourcesLoader* ProcedureLoader() {
  fw::ProcedureComponent* procedures = GameEntry::Procedure();
  // The cast also gives null for a framework procedure that isn't one of the game's own, and for
  // no current procedure, so all these cases end in the same logged error.
  auto* current = procedures ? dynamic_cast<ProcedureBase*>(procedures->CurrentProcedure()) : nullptr;
  ResourcesLoader* loader = current ? current->ResLoader() : nullptr;
  if (!loader) eng::log::Error("加载资源失败");
  return loader;
}

// Creates the loader again only if the pointer is empty; ClearCommonAsset keeps the object, so
// references handed out earlier stay valid.
ResourcesLoader& CommonLoader() {
  auto& loader = Common();
  if (!loader) loader = std::make_unique<ResourcesLoader>();
  return *loader;
}

}  // namespace detail

void ClearCommonAsset(fw::ResourceComponent& resourceComponent) {
  // Reads the pointer directly rather than through CommonLoader, so clearing before the first
  // shared load doesn't create a loader just to empty it.
  ResourcesLoader* loader = Common().get();
  if (!loader) return;
  // Loads through another service belong to a run that is over; that service may be gone.
  if (loader->Service() && loader->Service() != &resourceComponent)
    loader->Forget();
  else
    loader->Clear();
}

}  // namespace ashgrave::AssetUtility
