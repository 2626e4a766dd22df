#pragma once
// Scenes: named sets of root objects built from one asset, a JSON document {"objects": [node, ...]}
// of object templates (see engine/Template.h). Loading answers on a later frame with a
// LoadSceneSuccess or LoadSceneFailure event; unloading destroys the scene's objects (but those kept
// across scene loads) and fires
// UnloadSceneSuccess. A scene asset is loaded at most once at a time. Loads answer through the
// resource manager's frame work, so the service needs none of its own.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "framework/EventComponent.h"
#include "framework/GameEventArgs.h"
#include "framework/ResourceComponent.h"

namespace fw {

class LoadSceneSuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadSceneSuccessEventArgs)
  std::string SceneAssetName;
  float Duration = 0;
  void* UserData = nullptr;
  void Clear() override {
    SceneAssetName.clear();
    Duration = 0;
    UserData = nullptr;
  }
};

class LoadSceneFailureEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(LoadSceneFailureEventArgs)
  std::string SceneAssetName;
  std::string ErrorMessage;
  void* UserData = nullptr;
  void Clear() override {
    SceneAssetName.clear();
    ErrorMessage.clear();
    UserData = nullptr;
  }
};

class UnloadSceneSuccessEventArgs final : public GameEventArgs {
 public:
  FW_EVENT_ID(UnloadSceneSuccessEventArgs)
  std::string SceneAssetName;
  void* UserData = nullptr;
  void Clear() override {
    SceneAssetName.clear();
    UserData = nullptr;
  }
};

class SceneComponent final {
 public:
  SceneComponent(eng::Scene& scene, EventComponent& events, ResourceComponent& resources)
      : scene_(scene), events_(events), resources_(resources) {}
  SceneComponent(const SceneComponent&) = delete;
  SceneComponent& operator=(const SceneComponent&) = delete;

  // Refused (false, logged) for an empty name or a scene that is loaded or loading.
  bool LoadScene(const std::string& sceneAssetName, int priority = 0, void* userData = nullptr);
  // Destroys a loaded scene's objects, or cancels its load; false (logged) for any other name.
  bool UnloadScene(const std::string& sceneAssetName, void* userData = nullptr);

  bool SceneIsLoaded(std::string_view sceneAssetName) const { return loaded_.find(sceneAssetName) != loaded_.end(); }
  bool SceneIsLoading(std::string_view sceneAssetName) const { return loading_.find(sceneAssetName) != loading_.end(); }
  std::vector<std::string> GetLoadedSceneAssetNames() const;
  std::vector<std::string> GetLoadingSceneAssetNames() const;

 private:
  void OnLoaded(const std::string& name, const AssetPtr& asset, float seconds, void* userData);
  void Fail(const std::string& name, const std::string& message, void* userData);

  eng::Scene& scene_;
  EventComponent& events_;
  ResourceComponent& resources_;
  std::map<std::string, std::vector<eng::Ref<eng::GameObject>>, std::less<>> loaded_;
  std::map<std::string, int, std::less<>> loading_;  // name -> resource request serial
};

}  // namespace fw
