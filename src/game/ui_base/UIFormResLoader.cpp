/*
 * Moves each path from the queue to a pending request and then to an answered flag, and polls
 * those flags in OnUpdate until none is false. Arming and starting are separate steps: BeginLoad
 * only sets a flag, and the next OnUpdate sends the requests. Answers arrive through callbacks
 * that fill the asset cache and the flags but do not complete the batch themselves; the completion
 * callbacks run from OnUpdate. Reset drops the batch and its queue, while ReleaseAssets gives up
 * the loaded assets too.
 */
#include "game/ui_base/UIFormResLoader.h"

#include <algorithm>
#include <utility>

#include "engine/Engine.h"
#include "engine/Format.h"
#include "engine/Log.h"
#include "framework/ReferencePool.h"

namespace ashgrave {

UIFormResLoader::UIFormResLoader(fw::ResourceComponent& resource)
    : resource_(&resource),
      _resourcesLoader(fw::ReferencePool::Acquire<ResourcesLoader>()),
      life_(std::make_shared<UIFormResLoader*>(this)) {}

UIFormResLoader::~UIFormResLoader() {
  // Comes first because it clears the inner loader, which the next line hands to the pool.
  ReleaseAssets();
  fw::ReferencePool::Release(std::move(_resourcesLoader));
}

void UIFormResLoader::ReportMissing(const std::string& assetPath) { eng::log::Error("未找到资源：{0}", assetPath); }

void UIFormResLoader::AddAssetLoadOrder(const std::string& assetPath, AssetType type) {
  if (assetPath.empty()) {
    eng::log::Warning("Form asset with an empty path is ignored.");
    return;
  }
  // The set of paths is fixed once the batch runs. Between BeginLoad and the next OnUpdate it is
  // still open, so a path added then is part of the batch.
  if (_loading || _assetCache.contains(assetPath)) return;
  const bool queued = std::any_of(_loadAssetOrderCache.begin(), _loadAssetOrderCache.end(),
                                  [&](const Order& order) { return order.path == assetPath; });
  if (!queued) _loadAssetOrderCache.push_back({assetPath, type});
}

void UIFormResLoader::AddAssetLoadOrder(const AssetOrders& assets) {
  for (const auto& [path, type] : assets) AddAssetLoadOrder(path, type);
}

void UIFormResLoader::BeginLoad(int serialId, CompleteCallback completeCallback, const void* owner) {
  // The latest id wins: after BeginLoad with 3 and then with 4 before the next update, each listed
  // callback is called with 4.
  _serialId = serialId;
  const bool listed = owner && std::any_of(_loadCompletedCallbacks.begin(), _loadCompletedCallbacks.end(),
                                           [&](const Completion& c) { return c.owner == owner; });
  if (!listed) _loadCompletedCallbacks.push_back({owner, std::move(completeCallback)});
  _beginFlag = true;
}

void UIFormResLoader::OnUpdate() {
  if (_beginFlag) {
    _beginFlag = false;
    _loading = true;
    // The queue is kept: arming again only asks for what is neither loaded nor on its way.
    for (const Order& order : _loadAssetOrderCache) {
      if (_assetCache.contains(order.path) || pending_.contains(order.path)) continue;
      // False means asked but not answered. A path that failed earlier has neither an asset nor a
      // request, so arming again asks for it once more and its flag goes back to false.
      _flags[order.path] = false;
      Request(order);
    }
  }
  if (!_loading) return;
  if (std::any_of(_flags.begin(), _flags.end(), [](const auto& flag) { return !flag.second; })) return;
  // Cleared before the callbacks run, since AddAssetLoadOrder ignores paths while this is set and
  // a callback may queue the next stage.
  _loading = false;
  // A callback may reset the loader or destroy the form: only copies are used from here on.
  const std::vector<Completion> callbacks = _loadCompletedCallbacks;
  const int serialId = _serialId;
  // The callbacks stay listed afterwards, so a batch armed again calls them again until Reset.
  for (const Completion& c : callbacks)
    if (c.callback) eng::Engine::Guard("Form assets loaded", [&] { c.callback(serialId); });
}

void UIFormResLoader::Request(const Order& order) {
  std::weak_ptr<UIFormResLoader*> life = life_;
  fw::LoadAssetCallbacks callbacks;
  // The type is copied into the callback because the order belongs to the queue, which Reset may
  // empty before the answer comes.
  callbacks.success = [life, type = order.type](const std::string& path, const fw::AssetPtr& asset, float, void*) {
    if (auto self = life.lock()) (*self)->OnLoadSuccess(path, type, asset);
  };
  callbacks.failure = [life](const std::string& path, fw::LoadResourceStatus, const std::string& message, void*) {
    if (auto self = life.lock()) (*self)->OnLoadFailure(path, message);
  };
  // The request number is kept for Reset to cancel by, and marks the path as on its way.
  pending_[order.path] = resource_->LoadAsset(order.path, 0, std::move(callbacks), nullptr);
}

void UIFormResLoader::OnLoadSuccess(const std::string& assetPath, const AssetType& type, const fw::AssetPtr& asset) {
  // A missing asset or one of the wrong type takes the failure path: it is not cached, yet its
  // flag is set and the batch can finish.
  if (!asset || !type.matches(*asset)) {
    OnLoadFailure(assetPath, eng::Format("Asset '{0}' is not a {1}.", assetPath, type.Name()));
    return;
  }
  pending_.erase(assetPath);
  _assetCache[assetPath] = asset;
  _flags[assetPath] = true;
}

void UIFormResLoader::OnLoadFailure(const std::string& assetPath, const std::string& errorMessage) {
  pending_.erase(assetPath);
  // Counted as answered, so the batch still completes.
  _flags[assetPath] = true;
  eng::log::Error("无法加载资源：{0},错误信息：{1}", assetPath, errorMessage);
}

void UIFormResLoader::Reset() {
  // Cancelling needs the numbers in pending_, so it comes before the clear.
  for (const auto& [path, serial] : pending_) resource_->CancelLoad(serial);
  pending_.clear();
  _loading = false;
  _beginFlag = false;
  _flags.clear();
  _loadCompletedCallbacks.clear();
  _loadAssetOrderCache.clear();
}

void UIFormResLoader::ReleaseAssets() {
  // Unloading goes by path, so the cache is walked before it is emptied.
  for (const auto& [path, asset] : _assetCache) resource_->UnloadAsset(path);
  _assetCache.clear();
  if (_resourcesLoader) _resourcesLoader->Clear();
  Reset();
}

}  // namespace ashgrave
