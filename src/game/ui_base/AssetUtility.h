#pragma once
// Paths of every asset the game loads, under "Assets/GameMain/", and the two ways to load one:
// through the current procedure's loader (assets of one phase of the game) or through one shared
// loader (assets that outlive procedures: effect and pop-up templates, flying icons, toasts).

#include <string>
#include <string_view>
#include <type_traits>

#include "framework/ResourceComponent.h"
#include "game/data/Enums.h"
#include "game/ui_base/ResourcesLoader.h"

namespace fw {
enum class Language;
}

namespace ashgrave::AssetUtility {

std::string GetDataFileAsset(std::string_view assetName, bool fromBytes);
// Object templates.
std::string GetUIFormAsset(std::string_view uiFormName);
std::string GetTemplateAsset(std::string_view templateName);
std::string GetParticleAsset(std::string_view particleName);
std::string GetEntityAsset(std::string_view assetName);
std::string GetSceneAsset(std::string_view sceneName);
std::string GetFontAsset(std::string_view fontName);
std::string GetMusicAsset(std::string_view musicName);
std::string GetSoundAsset(std::string_view soundName);
// Item sprites are named in lower case.
std::string GetItemDisplayAsset(std::string_view itemName);
std::string GetItemDisplayAsset(std::string_view itemName, int level);
std::string GetCurrencyIconAsset(std::string_view iconName);
std::string GetAbilityIconAsset(std::string_view iconName);
std::string GetLevelIconAsset(std::string_view iconName);
std::string GetChallengeBuffIconAsset(std::string_view iconName);
std::string GetItemParamIconAsset(std::string_view assetName);
std::string GetLevelBackground(std::string_view backgroundName);
std::string GetFrameSpriteAsset(std::string_view frameName);
// Frames by the quality's member name ("ItemCardFrame_B").
std::string GetEquippedItemFrameAsset(Quality quality);
std::string GetUpgradeFrameAsset(Quality quality);
std::string GetItemCardFrameAsset(Quality quality);
std::string GetItemCardLevelFrameAsset(Quality quality);
std::string GetUISpriteAsset(std::string_view spriteName);
std::string GetImageAsset(std::string_view imageName);
std::string GetLanguageFlagAsset(fw::Language language);
std::string GetLevelConfigAsset(std::string_view assetFullName);

namespace detail {
// The current procedure's loader; null (logged) when there is no current game procedure.
ResourcesLoader* ProcedureLoader();
// The shared loader, made on first use.
ResourcesLoader& CommonLoader();
}  // namespace detail

// Loads through the current procedure's loader (see ResourcesLoader::LoadAsset for `cancelLast` and
// the answer). Without a current procedure nothing loads: the error "加载资源失败" and 0.
template <class T = fw::Asset>
ResourcesLoader::RequestId LoadAssetForProcedure(fw::ResourceComponent& resourceComponent, const std::string& assetName,
                                                 std::type_identity_t<ResourcesLoader::Callback<T>> callback,
                                                 ResourcesLoader::RequestId cancelLast = 0, int priority = 0) {
  ResourcesLoader* loader = detail::ProcedureLoader();
  if (!loader) return 0;
  return loader->LoadAsset<T>(resourceComponent, assetName, std::move(callback), cancelLast, priority);
}

// Loads through the shared loader, which lives for the run.
template <class T = fw::Asset>
ResourcesLoader::RequestId LoadCommonAsset(fw::ResourceComponent& resourceComponent, const std::string& assetName,
                                           std::type_identity_t<ResourcesLoader::Callback<T>> callback,
                                           ResourcesLoader::RequestId cancelLast = 0, int priority = 0) {
  return detail::CommonLoader().LoadAsset<T>(resourceComponent, assetName, std::move(callback), cancelLast, priority);
}

// Unloads what the shared loader holds from `resourceComponent`; call it before that service goes.
void ClearCommonAsset(fw::ResourceComponent& resourceComponent);

}  // namespace ashgrave::AssetUtility
