#pragma once
// Scenes by asset name through the scene service.

#include <string>

namespace ashgrave::SceneExtension {

// Unloads every loaded (or loading) scene, then loads the named one. False, logged, without a scene
// service or when the load is refused.
bool LoadSingleScene(const std::string& sceneAssetName, void* userData = nullptr);

}  // namespace ashgrave::SceneExtension
