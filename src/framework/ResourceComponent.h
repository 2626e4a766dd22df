#pragma once
// Assets by virtual path ("Assets/GameMain/..."), loaded asynchronously: a request is answered on a
// later frame, higher priority first, through its success or failure callback. Paths resolve inside
// the content root only.

#include <cstdint>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>

#include "engine/Engine.h"
#include "framework/Asset.h"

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

class ResourceComponent;  // implemented in ResourceComponent.cpp
}  // namespace fw
