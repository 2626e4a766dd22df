#include "game/ui_base/ResourcesLoader.h"

#include <algorithm>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Fsm.h"

namespace ashgrave {

namespace {
ResourcesLoader::RequestId g_nextRequest = 1;
}  // namespace

std::string AssetType::Name() const { return fw::TypeName(type); }

ResourcesLoader::ResourcesLoader() { Renew(); }

// The service is not touched here: it may be gone already. Its pending answers find the token dead.
ResourcesLoader::~ResourcesLoader() = default;

void ResourcesLoader::Renew() {
  life_ = std::make_shared<ResourcesLoader*>(this);
  std::weak_ptr<ResourcesLoader*> life = life_;
  _loadAssetCallbacks.success = [life](const std::string& path, const fw::AssetPtr& asset, float, void*) {
    if (auto self = life.lock()) (*self)->OnLoadSuccess(path, asset);
  };
  _loadAssetCallbacks.failure = [life](const std::string& path, fw::LoadResourceStatus, const std::string& message,
                                       void*) {
    if (auto self = life.lock()) (*self)->OnLoadFailure(path, message);
  };
}

void ResourcesLoader::ReportWrongType(const std::string& assetName, const AssetType& type) {
  eng::log::Error("Asset '{0}' is not a {1}.", assetName, type.Name());
}

ResourcesLoader::RequestId ResourcesLoader::Load(fw::ResourceComponent& resource, const std::string& assetName,
                                                 Deliver deliver, RequestId cancelLast, int priority) {
  if (cancelLast != 0) CancelLoadAsset(cancelLast);
  if (resource_ && resource_ != &resource) {
    // The earlier service may be gone, so it is not asked to cancel or unload anything.
    eng::log::Warning("Asset loader is used with another resource service; it forgets what it loaded before.");
    Forget();
  }
  if (auto hit = _assetsCache.find(assetName); hit != _assetsCache.end()) {
    // A copy: the callback may release the cached one.
    const fw::AssetPtr asset = hit->second;
    if (deliver) deliver(asset);
    return 0;
  }
  resource_ = &resource;
  const RequestId id = g_nextRequest++;
  auto [it, added] = _callbackCache.try_emplace(assetName);
  // One load per path: later requests only wait for the one in flight.
  if (added) it->second.serial = resource.LoadAsset(assetName, priority, _loadAssetCallbacks, nullptr);
  it->second.callbacks.push_back({id, std::move(deliver)});
  return id;
}

bool ResourcesLoader::CancelLoadAsset(RequestId request) {
  if (request == 0) return false;
  for (auto& [path, pending] : _callbackCache) {
    auto& list = pending.callbacks;
    auto it = std::find_if(list.begin(), list.end(), [&](const Waiting& w) { return w.id == request; });
    if (it != list.end()) {
      // The load goes on: the asset is cached for whoever asks next.
      list.erase(it);
      return true;
    }
  }
  return false;
}

bool ResourcesLoader::ReleaseAsset(const std::string& assetName) {
  auto it = _assetsCache.find(assetName);
  if (it == _assetsCache.end()) return false;
  _assetsCache.erase(it);
  if (resource_) resource_->UnloadAsset(assetName);
  return true;
}

void ResourcesLoader::Clear() {
  if (resource_) {
    for (const auto& [path, pending] : _callbackCache) resource_->CancelLoad(pending.serial);
    for (const auto& [path, asset] : _assetsCache) resource_->UnloadAsset(path);
  }
  Forget();
}

void ResourcesLoader::Forget() {
  _assetsCache.clear();
  _callbackCache.clear();
  resource_ = nullptr;
  // Answers to requests of before must not reach the cleared loader, even if one slipped past the cancel.
  Renew();
}

void ResourcesLoader::OnLoadSuccess(const std::string& assetName, const fw::AssetPtr& asset) {
  auto it = _callbackCache.find(assetName);
  if (it == _callbackCache.end()) return;
  // Detached and cached first: a callback that asks again is answered from the cache, and one that
  // clears or destroys the loader leaves this delivery intact. Only locals are used from here on.
  std::vector<Waiting> waiting = std::move(it->second.callbacks);
  _callbackCache.erase(it);
  _assetsCache[assetName] = asset;
  const std::string who = "Asset callback of " + assetName;
  for (Waiting& w : waiting)
    if (w.deliver) eng::Engine::Guard(who, [&] { w.deliver(asset); });
}

void ResourcesLoader::OnLoadFailure(const std::string& assetName, const std::string& errorMessage) {
  eng::log::Error(errorMessage);
  // Nobody is told; the next request for the path starts a new load.
  _callbackCache.erase(assetName);
}

}  // namespace ashgrave
