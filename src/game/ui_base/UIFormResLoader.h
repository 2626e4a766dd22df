#pragma once
// A form's assets, loaded as one batch: the form queues the paths of a stage, arms the batch, and is
// told once every path has answered. A path that fails is logged and counted as answered, so the
// form still opens; asking for it later answers nothing.
//
// One per form, driven by the form's update. The resource service must outlive it (forms go before
// the framework's services).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "framework/Asset.h"
#include "framework/ResourceComponent.h"
#include "game/ui_base/ResourcesLoader.h"

namespace ashgrave {

class UIFormResLoader {
 public:
  using CompleteCallback = std::function<void(int serialId)>;
  using AssetOrders = std::map<std::string, AssetType>;

  explicit UIFormResLoader(fw::ResourceComponent& resource);
  // Releases the assets, and the inner loader to the pool.
  ~UIFormResLoader();
  UIFormResLoader(const UIFormResLoader&) = delete;
  UIFormResLoader& operator=(const UIFormResLoader&) = delete;

  // Queues a path for the batch; ignored while a batch loads, for an empty path, and for a path that
  // is queued or loaded already. An asset that answers as another type counts as failed.
  void AddAssetLoadOrder(const std::string& assetPath, AssetType type = {});
  void AddAssetLoadOrder(const AssetOrders& assets);

  // Arms the batch; it starts on the next OnUpdate. A callback with an `owner` that is listed already
  // is not added again; callbacks without an owner always are.
  void BeginLoad(int serialId, CompleteCallback completeCallback, const void* owner = nullptr);
  // Starts an armed batch, and calls the completion callbacks with the serial id once no path is
  // still loading (on the starting update itself when nothing needed loading).
  void OnUpdate();
  bool Loading() const { return _loading; }

  // The loaded asset of the path as a T; null, with the error "未找到资源：{0}", when the path is not
  // loaded or holds another type.
  template <class T = fw::Asset>
  std::shared_ptr<const T> GetAsset(const std::string& assetPath) const {
    auto it = _assetCache.find(assetPath);
    std::shared_ptr<const T> asset = it == _assetCache.end() ? nullptr : std::dynamic_pointer_cast<const T>(it->second);
    if (!asset) ReportMissing(assetPath);
    return asset;
  }

  // A single load outside the batch, through the inner loader (see ResourcesLoader::LoadAsset).
  template <class T = fw::Asset>
  ResourcesLoader::RequestId LoadAsset(const std::string& assetPath,
                                       std::type_identity_t<ResourcesLoader::Callback<T>> callback,
                                       ResourcesLoader::RequestId cancelLast = 0, int priority = 0) {
    return _resourcesLoader->LoadAsset<T>(*resource_, assetPath, std::move(callback), cancelLast, priority);
  }

  // Stops the batch and forgets the queue, the flags and the completion callbacks; loaded assets stay.
  void Reset();
  // Unloads every loaded asset, clears the inner loader, then resets.
  void ReleaseAssets();

 private:
  struct Order {
    std::string path;
    AssetType type;
  };
  struct Completion {
    const void* owner;
    CompleteCallback callback;
  };

  static void ReportMissing(const std::string& assetPath);
  void Request(const Order& order);
  void OnLoadSuccess(const std::string& assetPath, const AssetType& type, const fw::AssetPtr& asset);
  void OnLoadFailure(const std::string& assetPath, const std::string& errorMessage);

  fw::ResourceComponent* resource_;
  std::unique_ptr<ResourcesLoader> _resourcesLoader;
  std::vector<Order> _loadAssetOrderCache;  // in the order queued
  std::unordered_map<std::string, bool> _flags;
  std::unordered_map<std::string, fw::AssetPtr> _assetCache;
  std::vector<Completion> _loadCompletedCallbacks;
  std::unordered_map<std::string, int> pending_;  // path -> the resource service's request
  int _serialId = 0;
  bool _loading = false;
  bool _beginFlag = false;
  // The resource service holds the batch's callbacks; they reach the loader only while this lives.
  std::shared_ptr<UIFormResLoader*> life_;
};

}  // namespace ashgrave
