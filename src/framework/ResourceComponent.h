#pragma once
// Assets by virtual path ("Assets/GameMain/..."), loaded asynchronously: a request is answered on a
// later frame, higher priority first, through its success or failure callback. Paths resolve inside
// the content root only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/Engine.h"
#include "framework/Asset.h"
#include "framework/AssetLoader.h"

namespace fw {

// How resources are packaged. The editor (unpacked) mode is a switch of the base service.
enum class ResourceMode { Unspecified = 0, Package = 1, Updatable = 2, UpdatableWhilePlaying = 3 };

enum class LoadResourceStatus { Success = 0, NotExist, NotReady, DependencyError, TypeError, AssetError };

struct LoadAssetCallbacks {
  // (asset path, asset, seconds taken, user data)
  std::function<void(const std::string&, const AssetPtr&, float, void*)> success;
  // (asset path, status, error message, user data)
  std::function<void(const std::string&, LoadResourceStatus, const std::string&, void*)> failure;
};

// Whether the asset holds a file as it is (tables, configuration, dictionaries), and not a decoded kind:
// a sprite, a sound or a parsed template.
bool IsTextAsset(const Asset& asset);

// Its owner registers it in FramePhase::Services with ServiceOrder::Resource.
class ResourceComponent final : public eng::FrameService, public AssetLoader {
 public:
  // Turns a file's bytes into an asset of a later kind (sprite, sound, font). Answers null with `error` set
  // when the bytes can not be decoded; the load then fails with AssetError.
  using Decoder =
      std::function<AssetPtr(const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error)>;

  ResourceComponent();

  // The folder that holds "Assets/GameMain/...". Changing it forgets the cache and the package index.
  void SetContentRoot(const std::filesystem::path& root);
  const std::filesystem::path& ContentRoot() const { return root_; }
  // The real file of a virtual path, or nothing when the path is refused: empty, absolute, with a backslash,
  // a NUL, an empty, "." or ".." segment, or leading out of the content root (through symlinks too).
  // The file need not exist.
  std::optional<std::filesystem::path> Resolve(const std::string& path) const;

  // Editor (unpacked) mode reads files as they are; otherwise the resource mode applies, and loads need
  // InitResources first. Updatable modes load as Package until their version check exists.
  bool EditorMode() const { return editorMode_; }
  void SetEditorMode(bool on) { editorMode_ = on; }
  ResourceMode GetResourceMode() const { return mode_; }
  void SetResourceMode(ResourceMode mode);
  // Indexes the files under the content root; completes, and calls `onComplete`, on a later frame.
  void InitResources(std::function<void()> onComplete);
  bool ResourcesReady() const { return ready_; }

  // "zh-cn", "en-us" or "" for none: "<stem>.<variant><ext>" beside an asked file is loaded in its place.
  // Changing it forgets the cache, whose assets may be of the other variant.
  void SetCurrentVariant(std::string variant);
  const std::string& CurrentVariant() const { return variant_; }

  int LoadsPerFrame() const { return loadsPerFrame_; }
  void SetLoadsPerFrame(int count);

  // Asks for an asset; the answer comes from a later Tick, never inside this call. Success reports the
  // seconds from asking to answering. Answers the request's serial for CancelLoad.
  int LoadAsset(const std::string& path, int priority, LoadAssetCallbacks callbacks, void* userData = nullptr) override;
  // The asset at once, from the cache or its file, for the little that must show before any load can
  // answer (the loading screen). Null, logged, when it can not be had; the same refusals as LoadAsset.
  AssetPtr LoadAssetNow(const std::string& path);
  // Drops a request that has not been answered; its callbacks are never called.
  bool CancelLoad(int serial);
  int PendingCount() const { return static_cast<int>(pending_.size()); }
  // Whether a load of the path would find an asset now (cached, or a file the current mode can read).
  bool HasAsset(const std::string& path) const;
  // Forgets the cached asset of the path; holders of the asset keep it.
  bool UnloadAsset(const std::string& path);

  // Assets whose path ends with `extension` (".png" or "png", any letter case) are made by `decoder`;
  // ".prefab" and ".json" are decoded as JSON templates unless replaced.
  void RegisterDecoder(std::string extension, Decoder decoder);

  // Completes InitResources, then answers up to LoadsPerFrame requests asked before this call,
  // highest priority first, in asking order within a priority.
  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Resource"; }

 private:
  struct Key {
    int priority;
    int serial;
    bool operator<(const Key& o) const { return priority != o.priority ? priority > o.priority : serial < o.serial; }
  };
  struct Request {
    std::string path;
    LoadAssetCallbacks callbacks;
    void* userData;
    double askedAt;
    // Set when the request was refused on asking; it is answered with this failure.
    LoadResourceStatus refusal = LoadResourceStatus::Success;
    std::string refusalMessage;
  };
  struct Failure {
    LoadResourceStatus status;
    std::string message;
  };

  std::optional<std::filesystem::path> ResolveOrExplain(const std::string& path, std::string* reason) const;
  // The virtual path of the file to read for `path` (its variant when there is one), if any is readable.
  std::optional<std::string> FindFile(const std::string& path) const;
  bool Readable(const std::string& virtualPath) const;
  AssetPtr LoadFile(const std::string& path, Failure& failure);
  void Answer(Request& request);

  std::filesystem::path root_;
  bool editorMode_ = true;
  ResourceMode mode_ = ResourceMode::Package;
  bool ready_ = false;
  bool initPending_ = false;
  std::function<void()> initComplete_;
  std::unordered_set<std::string> index_;
  std::string variant_;
  int loadsPerFrame_ = 32;
  int nextSerial_ = 1;
  double now_ = 0;  // real time of the latest Tick: when requests asked since then were asked
  std::map<Key, Request> pending_;
  std::unordered_map<int, int> pendingPriority_;  // serial -> priority, to find a request by serial
  std::unordered_map<std::string, AssetPtr> cache_;
  std::unordered_map<std::string, Decoder> decoders_;
};

}  // namespace fw
