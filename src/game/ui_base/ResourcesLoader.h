#pragma once
// A small asset cache over the resource service: loaded assets are kept by path, and requests for a
// path that is still loading wait in that path's queue. Procedures and forms take one from the
// reference pool; releasing it to the pool clears it.
//
// Requests are named by the RequestId that LoadAsset answers (callbacks have no identity of their
// own). A caller that keeps the id of its previous request passes it as `cancelLast`, so that
// asking again drops the earlier wish:
//     request_ = loader.LoadAsset<Sprite>(resource, path, onSprite, request_);
//
// A loader keeps the resource service of its loads until Clear, which cancels and unloads through
// it; the service must outlive that. The framework leaves the procedures before its services go, and
// the shared loader of AssetUtility is cleared with ClearCommonAsset. Answers that arrive after the
// loader was cleared or destroyed are ignored.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "framework/Asset.h"
#include "framework/ReferencePool.h"
#include "framework/ResourceComponent.h"

namespace ashgrave {

// The kind of asset a load expects: the base fw::Asset for text, bytes and templates, or a later
// kind derived from it (sprites, sounds).
struct AssetType {
  std::type_index type = typeid(fw::Asset);
  bool (*matches)(const fw::Asset&) = [](const fw::Asset&) { return true; };

  template <class T>
  static AssetType Of() {
    static_assert(std::is_base_of_v<fw::Asset, T>);
    return {typeid(T), [](const fw::Asset& asset) { return dynamic_cast<const T*>(&asset) != nullptr; }};
  }
  bool operator==(const AssetType& other) const { return type == other.type; }
  // Readable name for log lines.
  std::string Name() const;
};

class ResourcesLoader final : public fw::IReference {
 public:
  // 0 is no request. Ids are unique across every loader, so a stale id never names someone else's wish.
  using RequestId = std::uint64_t;
  template <class T>
  using Callback = std::function<void(const std::shared_ptr<const T>&)>;

  ResourcesLoader();
  ~ResourcesLoader() override;
  ResourcesLoader(const ResourcesLoader&) = delete;
  ResourcesLoader& operator=(const ResourcesLoader&) = delete;

  // Drops `cancelLast` first. A cached path is answered at once (the answer is 0: nothing waits);
  // otherwise the callback waits for the path's load, which starts unless one is in flight already,
  // and the request's id is answered. An asset that is not a T is logged and that callback is skipped.
  // A failed load is logged and drops the path's waiting callbacks uncalled; a later request loads again.
  // Once a load has answered, every callback that waited for it runs, even when one of them cancels
  // another or clears the loader.
  template <class T = fw::Asset>
  RequestId LoadAsset(fw::ResourceComponent& resource, const std::string& assetName,
                      std::type_identity_t<Callback<T>> callback, RequestId cancelLast = 0, int priority = 0) {
    return Load(resource, assetName, Typed<T>(assetName, std::move(callback)), cancelLast, priority);
  }

  // Removes a waiting request; false when it is not waiting (answered, cancelled, unknown).
  bool CancelLoadAsset(RequestId request);
  // Unloads a cached asset and forgets it; false for a path that is not cached.
  bool ReleaseAsset(const std::string& assetName);
  // Unloads every cached asset and drops every waiting callback uncalled; also the pool's reset.
  void Clear() override;
  // Drops everything without touching the resource service, for when that service is gone.
  void Forget();

  bool HasAsset(const std::string& assetName) const { return _assetsCache.contains(assetName); }
  bool IsLoading(const std::string& assetName) const { return _callbackCache.contains(assetName); }
  // The service its loads went through since it was last cleared; null when none.
  const fw::ResourceComponent* Service() const { return resource_; }

 private:
  using Deliver = std::function<void(const fw::AssetPtr&)>;
  struct Waiting {
    RequestId id;
    Deliver deliver;
  };
  struct Pending {
    int serial = 0;  // the resource service's request
    std::vector<Waiting> callbacks;
  };

  template <class T>
  static Deliver Typed(const std::string& assetName, Callback<T> callback) {
    if (!callback) return nullptr;
    if constexpr (std::is_same_v<T, fw::Asset>) {
      return callback;
    } else {
      return [assetName, callback = std::move(callback)](const fw::AssetPtr& asset) {
        if (auto typed = std::dynamic_pointer_cast<const T>(asset)) {
          callback(typed);
        } else {
          ReportWrongType(assetName, AssetType::Of<T>());
        }
      };
    }
  }
  static void ReportWrongType(const std::string& assetName, const AssetType& type);

  RequestId Load(fw::ResourceComponent& resource, const std::string& assetName, Deliver deliver, RequestId cancelLast,
                 int priority);
  void OnLoadSuccess(const std::string& assetName, const fw::AssetPtr& asset);
  void OnLoadFailure(const std::string& assetName, const std::string& errorMessage);
  // A fresh liveness token, and resource callbacks bound to it.
  void Renew();

  std::unordered_map<std::string, fw::AssetPtr> _assetsCache;
  std::unordered_map<std::string, Pending> _callbackCache;
  fw::LoadAssetCallbacks _loadAssetCallbacks;
  fw::ResourceComponent* resource_ = nullptr;
  // The resource service holds copies of the callbacks; they reach the loader only while this lives.
  std::shared_ptr<ResourcesLoader*> life_;
};

}  // namespace ashgrave
