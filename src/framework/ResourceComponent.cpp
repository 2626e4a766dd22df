/*
 * Turns virtual paths into decoded assets kept in a cache. LoadAsset only queues a request; Tick
 * answers a limited number per frame, from the cache or through FindFile, LoadFile and the decoder
 * for the extension, while LoadAssetNow goes the same way at once. A path has to pass
 * ResolveOrExplain before a file is opened. Outside editor mode loads also need the index that
 * Tick builds after InitResources, and a new content root makes that step necessary again.
 */
#include "framework/ResourceComponent.h"

#include <algorithm>
#include <fstream>
#include <system_error>
#include <typeinfo>
#include <utility>

#include "engine/Format.h"
#include "engine/Log.h"

namespace fw {
namespace fs = std::filesystem;

namespace {

// Why the form of a virtual path is refused, or nothing when it is fine.
std::optional<std::string_view> CheckForm(const std::string& path) {
  if (path.empty()) return "it is empty";
  if (path.find('\0') != std::string::npos) return "it contains a NUL character";
  if (path.find('\\') != std::string::npos) return "it contains a backslash";
  if (path.front() == '/') return "it is absolute";
  std::size_t start = 0;
  // Checks the segments between slashes one by one. "a//b" fails at its empty second segment, and
  // "ui/" fails too, because the slash at its end leaves an empty last one.
  while (true) {
    const std::size_t end = std::min(path.find('/', start), path.size());
    const std::string_view segment(path.data() + start, end - start);
    if (segment.empty() || segment == "." || segment == "..") return "it has an empty, '.' or '..' segment";
    if (end == path.size()) return std::nullopt;
    start = end + 1;
  }
}

// Where the extension of the file name starts ("Main.ttf" -> 4); the end for none. A leading dot
// (".keep") names the file rather than starting an extension.
std::size_t ExtensionStart(const std::string& path) {
  // A dot counts only after the last slash: in "a.b/Main" the name starts at 4 and the dot is at
  // 1, so there is no extension.
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  const std::size_t dot = path.rfind('.');
  return dot == std::string::npos || dot <= nameStart ? path.size() : dot;
}

// Changes ASCII letters only, so the result does not depend on the locale and the bytes of UTF-8
// text stay whole.
std::string Lower(std::string text) {
  for (char& c : text)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return text;
}

// Compares whole path elements, not characters, so "/data/content2" is not inside "/data/content".
// The root itself does not count as inside.
bool IsInside(const fs::path& path, const fs::path& root) {
  auto [r, p] = std::mismatch(root.begin(), root.end(), path.begin(), path.end());
  return r == root.end() && p != path.end();
}

// The real location of the root, without a trailing separator, so that paths below it compare by elements.
std::optional<fs::path> RealRoot(const fs::path& root) {
  std::error_code ec;
  fs::path real = fs::weakly_canonical(root, ec);
  if (ec) return std::nullopt;
  // A trailing separator adds an empty last element, which would make IsInside fail for the paths
  // below. The second test leaves a bare "/" alone.
  if (!real.has_filename() && real.has_relative_path()) real = real.parent_path();
  return real;
}

AssetPtr DecodeTemplate(const std::string& path, std::vector<std::uint8_t>&& bytes, std::string& error) {
  std::shared_ptr<nlohmann::json> json;
  try {
    // Parsing has to come before the bytes are moved into the asset, which carries both the raw
    // text and the JSON.
    json = std::make_shared<nlohmann::json>(nlohmann::json::parse(bytes.begin(), bytes.end()));
  } catch (const nlohmann::json::exception& e) {
    // The library's message names the position, which is what a content author needs.
    error = e.what();
    return nullptr;
  }
  auto asset = std::make_shared<Asset>(path, std::move(bytes));
  asset->SetJson(std::move(json));
  return asset;
}

}  // namespace

// True for what LoadFile makes when no decoder fits: exactly the class Asset, without JSON. A
// derived asset or a decoded template is not text.
bool IsTextAsset(const Asset& asset) { return typeid(asset) == typeid(Asset) && asset.Json() == nullptr; }

ResourceComponent::ResourceComponent() {
  RegisterDecoder(".prefab", DecodeTemplate);
  RegisterDecoder(".json", DecodeTemplate);
}

void ResourceComponent::SetContentRoot(const fs::path& root) {
  std::error_code ec;
  // Made absolute so that a later change of the working directory does not move the root. If that
  // fails the path comes back empty, and later loads are refused as having no root.
  root_ = root.empty() ? fs::path() : fs::absolute(root, ec).lexically_normal();
  // The same virtual path may mean another file under the new root, so neither cache nor index can
  // be kept.
  cache_.clear();
  index_.clear();
  ready_ = false;
}

std::optional<fs::path> ResourceComponent::Resolve(const std::string& path) const {
  return ResolveOrExplain(path, nullptr);
}

// Goes from the text of the path to the disk: root set, form, real location, containment. A
// missing file still resolves, since weakly_canonical accepts parts that do not exist; Readable is
// what checks for the file. `reason` may be null.
std::optional<fs::path> ResourceComponent::ResolveOrExplain(const std::string& path, std::string* reason) const {
  const auto refuse = [&](std::string_view why) -> std::optional<fs::path> {
    if (reason) *reason = why;
    return std::nullopt;
  };
  if (root_.empty()) return refuse("no content root is set");
  if (auto why = CheckForm(path)) return refuse(*why);
  const auto root = RealRoot(root_);
  if (!root) return refuse("the content root can not be read");
  std::error_code ec;
  // Symlinks are followed here, so one that points elsewhere is caught by the check below.
  fs::path real = fs::weakly_canonical(*root / path, ec);
  if (ec) return refuse("it can not be resolved");
  if (!IsInside(real, *root)) return refuse("it leads out of the content root");
  return real;
}

void ResourceComponent::SetResourceMode(ResourceMode mode) {
  if (mode == ResourceMode::Unspecified) {
    eng::log::Warning("Resource mode '{0}' is invalid.", mode);
    return;
  }
  mode_ = mode;
}

void ResourceComponent::InitResources(std::function<void()> onComplete) {
  if (initPending_) {
    eng::log::Warning("Init resources is already in progress.");
    return;
  }
  // Only notes the wish. The next Tick builds the index and calls `onComplete`, and a second call
  // before then is refused with its callback dropped.
  initPending_ = true;
  initComplete_ = std::move(onComplete);
}

void ResourceComponent::SetCurrentVariant(std::string variant) {
  // The length 3 is needed to include the NUL, at which the literal would otherwise end. FindFile
  // puts the variant into a file name, so a separator in it would lead to another folder.
  if (variant.find_first_of(std::string_view("/\\\0", 3)) != std::string::npos) {
    eng::log::Warning("Resource variant '{0}' is invalid.", variant);
    return;
  }
  if (variant == variant_) return;
  variant_ = std::move(variant);
  // Cached assets were chosen for the old variant but are stored under the plain path, so they
  // would hide the new one.
  cache_.clear();
}

void ResourceComponent::SetLoadsPerFrame(int count) {
  if (count < 1) {
    eng::log::Warning("Loads per frame '{0}' is invalid.", count);
    return;
  }
  loadsPerFrame_ = count;
}

// Does not call back from here, even for a refused path: the refusal is stored and delivered by
// Tick, so the caller has the serial before an answer comes.
int ResourceComponent::LoadAsset(const std::string& path, int priority, LoadAssetCallbacks callbacks, void* userData) {
  const int serial = nextSerial_++;
  Request request{path, std::move(callbacks), userData, now_, LoadResourceStatus::Success, {}};
  std::string reason;
  if (!ResolveOrExplain(path, &reason)) {
    request.refusal = LoadResourceStatus::NotExist;
    request.refusalMessage = eng::Format("Asset path '{0}' is refused: {1}.", path, reason);
  } else if (!editorMode_ && !ready_) {
    request.refusal = LoadResourceStatus::NotReady;
    request.refusalMessage = eng::Format("Asset '{0}' is asked for before the resources are initialised.", path);
  }
  if (request.refusal != LoadResourceStatus::Success) eng::log::Warning(request.refusalMessage);
  pending_.emplace(Key{priority, serial}, std::move(request));
  // The queue is keyed by priority and serial together; this map lets CancelLoad rebuild that key
  // from the serial alone. Both maps must change together.
  pendingPriority_.emplace(serial, priority);
  return serial;
}

AssetPtr ResourceComponent::LoadAssetNow(const std::string& path) {
  std::string reason;
  if (!ResolveOrExplain(path, &reason)) {
    eng::log::Warning("Asset path '{0}' is refused: {1}.", path, reason);
    return nullptr;
  }
  if (!editorMode_ && !ready_) {
    eng::log::Warning("Asset '{0}' is asked for before the resources are initialised.", path);
    return nullptr;
  }
  // The key is the path as asked for, even when a variant file was read for it.
  if (auto hit = cache_.find(path); hit != cache_.end()) return hit->second;
  Failure failure{};
  AssetPtr asset = LoadFile(path, failure);
  if (!asset) {
    eng::log::Warning(failure.message);
    return nullptr;
  }
  cache_[path] = asset;
  return asset;
}

// False once Tick has taken the request out, so a callback can not cancel its own load.
bool ResourceComponent::CancelLoad(int serial) {
  auto it = pendingPriority_.find(serial);
  if (it == pendingPriority_.end()) return false;
  pending_.erase(Key{it->second, serial});
  pendingPriority_.erase(it);
  return true;
}

bool ResourceComponent::HasAsset(const std::string& path) const {
  // A cached asset counts even if its file has gone since.
  return cache_.contains(path) || FindFile(path).has_value();
}

// Drops only the cache's hold; others who share the asset keep it.
bool ResourceComponent::UnloadAsset(const std::string& path) { return cache_.erase(path) > 0; }

void ResourceComponent::RegisterDecoder(std::string extension, Decoder decoder) {
  if (extension.empty() || !decoder) {
    eng::log::Warning("Decoder for extension '{0}' is invalid.", extension);
    return;
  }
  // Stored in the form LoadFile looks up, dot first and in lower case: "PNG" becomes ".png".
  // Registering an extension again replaces its decoder, the built-in ones too.
  if (extension.front() != '.') extension.insert(extension.begin(), '.');
  decoders_[Lower(std::move(extension))] = std::move(decoder);
}

bool ResourceComponent::Readable(const std::string& virtualPath) const {
  // Outside editor mode a file added after indexing stays unseen until InitResources runs again.
  if (!editorMode_ && !index_.contains(virtualPath)) return false;
  const auto real = Resolve(virtualPath);
  std::error_code ec;
  return real && fs::is_regular_file(*real, ec);
}

std::optional<std::string> ResourceComponent::FindFile(const std::string& path) const {
  if (!Resolve(path)) return std::nullopt;
  if (!variant_.empty()) {
    const std::size_t ext = ExtensionStart(path);
    // The variant goes before the extension: with "hd", "ui/Main.ttf" is tried as
    // "ui/Main.hd.ttf". When that is not readable, the plain path is used.
    std::string variantPath = path.substr(0, ext) + "." + variant_ + path.substr(ext);
    if (Readable(variantPath)) return variantPath;
  }
  if (Readable(path)) return path;
  return std::nullopt;
}

AssetPtr ResourceComponent::LoadFile(const std::string& path, Failure& failure) {
  const auto file = FindFile(path);
  const auto real = file ? Resolve(*file) : std::nullopt;
  if (!real) {
    failure = {LoadResourceStatus::NotExist, eng::Format("Asset '{0}' does not exist.", path)};
    return nullptr;
  }
  std::error_code ec;
  const auto size = fs::file_size(*real, ec);
  // On an error file_size answers the largest possible value, which must not become the size of
  // the buffer.
  std::vector<std::uint8_t> bytes(ec ? 0 : size);
  std::ifstream in(*real, std::ios::binary);
  if (!ec && in) in.read(reinterpret_cast<char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // A file that shrank after its size was taken gives a short read and counts as a failure. An
  // empty file passes and gives an empty asset.
  if (ec || !in || static_cast<std::uintmax_t>(in.gcount()) != size) {
    failure = {LoadResourceStatus::AssetError,
               eng::Format("Asset '{0}' can not be read from '{1}'.", path, real->string())};
    return nullptr;
  }
  // The extension comes from the path asked for, not from the variant file: "notes" read from
  // "notes.hd" has none and stays plain.
  auto decoder = decoders_.find(Lower(path.substr(ExtensionStart(path))));
  if (decoder == decoders_.end()) return std::make_shared<Asset>(path, std::move(bytes));
  AssetPtr asset;
  std::string error;
  const Decoder& decode = decoder->second;
  // A decoder can fail in two ways: when Guard reports failure the message is the fixed one, and
  // when it answers null its own `error` text is used.
  if (!eng::Engine::Guard("Resource decoder of " + path, [&] { asset = decode(path, std::move(bytes), error); }))
    error = "the decoder failed";
  if (!asset)
    failure = {LoadResourceStatus::AssetError, eng::Format("Asset '{0}' can not be decoded: {1}", path, error)};
  return asset;
}

// Gives at most one callback, in the order refusal, cache, disk. A refusal was already logged by
// LoadAsset, so only a failed read is logged here.
void ResourceComponent::Answer(Request& request) {
  const std::string who = "Resource load " + request.path;
  const auto fail = [&](LoadResourceStatus status, const std::string& message) {
    if (!request.callbacks.failure) return;
    eng::Engine::Guard(who, [&] { request.callbacks.failure(request.path, status, message, request.userData); });
  };
  if (request.refusal != LoadResourceStatus::Success) {
    fail(request.refusal, request.refusalMessage);
    return;
  }
  AssetPtr asset;
  if (auto hit = cache_.find(request.path); hit != cache_.end()) {
    asset = hit->second;
  } else {
    Failure failure{};
    asset = LoadFile(request.path, failure);
    if (!asset) {
      eng::log::Warning(failure.message);
      fail(failure.status, failure.message);
      return;
    }
    // Cached before the callback runs, so a load made inside it finds the asset. A request without
    // a success callback still fills the cache.
    cache_[request.path] = asset;
  }
  if (!request.callbacks.success) return;
  // `askedAt` is the time of the last Tick before the request: asked after the Tick at 10.0 and
  // answered at 10.5 gives 0.5.
  const float seconds = static_cast<float>(std::max(0.0, now_ - request.askedAt));
  eng::Engine::Guard(who, [&] { request.callbacks.success(request.path, asset, seconds, request.userData); });
}

void ResourceComponent::Tick(const eng::Time& time) {
  now_ = time.realtimeSinceStartup;
  if (initPending_) {
    // Cleared before the completion callback, which may then ask for another init.
    initPending_ = false;
    index_.clear();
    const auto root = root_.empty() ? std::nullopt : RealRoot(root_);
    std::error_code ec;
    if (root) {
      for (fs::recursive_directory_iterator it(*root, fs::directory_options::skip_permission_denied, ec), end;
           !ec && it != end; it.increment(ec)) {
        // A separate code per entry, so that one unreadable file is skipped without ending the
        // walk, which stops on `ec`.
        std::error_code fileEc;
        if (!it->is_regular_file(fileEc)) continue;
        std::string relative = it->path().lexically_relative(*root).generic_string();
        // Names that LoadAsset would refuse anyway, such as one with a backslash, are left out.
        if (!CheckForm(relative)) index_.insert(std::move(relative));
      }
    }
    if (!root || ec) eng::log::Warning("Resources under '{0}' could not be indexed completely.", root_.string());
    eng::log::Info("Indexed {0} resource files under '{1}'.", index_.size(), root_.string());
    // Set even when the walk was cut short; a file missing from the index then fails as not
    // existing. It comes before the callback so that loads asked for there are accepted.
    ready_ = true;
    if (auto done = std::exchange(initComplete_, nullptr)) eng::Engine::Guard("Resource init", done);
  }

  // Requests asked during this frame's callbacks wait for the next Tick.
  const int cutoff = nextSerial_;
  // Refused and cached requests use up the frame's allowance as well.
  for (int answered = 0; answered < loadsPerFrame_; ++answered) {
    auto it = std::find_if(pending_.begin(), pending_.end(), [&](const auto& e) { return e.first.serial < cutoff; });
    if (it == pending_.end()) break;
    // The request is moved out and both maps are updated before Answer, because its callbacks may
    // add or cancel loads and so change the maps.
    Request request = std::move(it->second);
    pendingPriority_.erase(it->first.serial);
    pending_.erase(it);
    Answer(request);
  }
}

}  // namespace fw
