/*
 * Scenes move between two maps: LoadScene puts a name in loading_ with its resource request
 * serial, and OnLoaded takes it out and enters it in loaded_ with references to the objects it
 * built. A name is never in both, because a load is refused while either map has it. A request
 * that fails, or whose asset is not a scene, leaves both maps and ends in Fail. The callbacks hold
 * this component by pointer, so it must outlive its unanswered requests.
 */
#include "framework/SceneComponent.h"

#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "engine/Template.h"
#include "framework/ReferencePool.h"

namespace fw {

bool SceneComponent::LoadScene(const std::string& sceneAssetName, int priority, void* userData) {
  if (sceneAssetName.empty()) {
    eng::log::Warning("A scene needs an asset name.");
    return false;
  }
  if (SceneIsLoaded(sceneAssetName) || SceneIsLoading(sceneAssetName)) {
    eng::log::Warning("Scene '{0}' is loaded or loading already.", sceneAssetName);
    return false;
  }
  LoadAssetCallbacks callbacks;
  callbacks.success = [this](const std::string& path, const AssetPtr& asset, float seconds, void* user) {
    OnLoaded(path, asset, seconds, user);
  };
  callbacks.failure = [this](const std::string& path, LoadResourceStatus, const std::string& message, void* user) {
    // The name is freed before the failure event is fired, so the same scene can be asked for
    // again.
    loading_.erase(path);
    Fail(path, message, user);
  };
  // The serial is stored in time only because LoadAsset never answers inside the call; an earlier
  // answer would find no entry in loading_ and be dropped by OnLoaded.
  loading_[sceneAssetName] = resources_.LoadAsset(sceneAssetName, priority, std::move(callbacks), userData);
  return true;
}

void SceneComponent::OnLoaded(const std::string& name, const AssetPtr& asset, float seconds, void* userData) {
  if (loading_.erase(name) == 0) return;  // unloaded while it loaded
  // Scene files are plain JSON, whichever decoder their extension has.
  const nlohmann::json parsed =
      asset && asset->Json() ? *asset->Json() : nlohmann::json::parse(asset ? asset->Text() : "", nullptr, false);
  // Malformed text parses to a discarded value instead of throwing. It is not an object, so the
  // next test stops before the iterator is used.
  const auto objects = parsed.is_object() ? parsed.find("objects") : parsed.end();
  if (!parsed.is_object() || objects == parsed.end() || !objects->is_array()) {
    Fail(name, "the asset is not a scene (an object with an \"objects\" list)", userData);
    return;
  }
  // The entry is made before any object, so a scene with an empty list still counts as loaded and
  // can be unloaded.
  std::vector<eng::Ref<eng::GameObject>>& built = loaded_[name];
  for (const auto& node : *objects)
    if (eng::GameObject* object = eng::Instantiate(scene_, node)) built.emplace_back(object);
  auto args = ReferencePool::Acquire<LoadSceneSuccessEventArgs>();
  args->SceneAssetName = name;
  args->Duration = seconds;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

void SceneComponent::Fail(const std::string& name, const std::string& message, void* userData) {
  eng::log::Warning("Scene '{0}' can not be loaded: {1}", name, message);
  auto args = ReferencePool::Acquire<LoadSceneFailureEventArgs>();
  args->SceneAssetName = name;
  args->ErrorMessage = message;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
}

bool SceneComponent::UnloadScene(const std::string& sceneAssetName, void* userData) {
  // Cancelling drops the request's callbacks, so this branch fires no event at all and userData
  // goes unused.
  if (auto it = loading_.find(sceneAssetName); it != loading_.end()) {
    resources_.CancelLoad(it->second);
    loading_.erase(it);
    return true;
  }
  auto it = loaded_.find(sceneAssetName);
  if (it == loaded_.end()) {
    eng::log::Warning("Scene '{0}' is not loaded.", sceneAssetName);
    return false;
  }
  // An object may have been destroyed since the scene was built; its reference then gives null and
  // is passed over. Objects that are kept lose their link to the scene here, so loading it again
  // builds new ones beside them.
  for (const auto& ref : it->second)
    if (eng::GameObject* object = ref.Get(); object && !object->keepAcrossSceneLoads()) scene_.Destroy(object);
  loaded_.erase(it);
  auto args = ReferencePool::Acquire<UnloadSceneSuccessEventArgs>();
  args->SceneAssetName = sceneAssetName;
  args->UserData = userData;
  events_.Fire(this, std::move(args));
  return true;
}

std::vector<std::string> SceneComponent::GetLoadedSceneAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : loaded_) names.push_back(entry.first);
  return names;
}

std::vector<std::string> SceneComponent::GetLoadingSceneAssetNames() const {
  std::vector<std::string> names;
  for (const auto& entry : loading_) names.push_back(entry.first);
  return names;
}

}  // namespace fw
