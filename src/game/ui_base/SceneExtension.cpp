/*
 * Replaces the scenes held by the scene service with a single one: unloads for loaded and loading
 * scenes are requested first, then the load, whose answer alone is returned, so a failed unload
 * does not show in the result.
 */
#include "game/ui_base/SceneExtension.h"

#include "engine/Log.h"
#include "framework/SceneComponent.h"
#include "game/shell/Constant.h"
#include "game/shell/GameEntry.h"

namespace ashgrave::SceneExtension {

bool LoadSingleScene(const std::string& sceneAssetName, void* userData) {
  fw::SceneComponent* scenes = GameEntry::Scene();
  if (!scenes) {
    eng::log::Warning("Scene '{0}' can not be loaded: there is no scene service.", sceneAssetName);
    return false;
  }
  for (const std::string& name : scenes->GetLoadedSceneAssetNames()) scenes->UnloadScene(name);
  for (const std::string& name : scenes->GetLoadingSceneAssetNames()) scenes->UnloadScene(name);
  return scenes->LoadScene(sceneAssetName, Constant::AssetPriority::SceneAsset, userData);
}

}  // namespace ashgrave::SceneExtension
