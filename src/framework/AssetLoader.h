#pragma once
// What the table services need from the resource service: load one asset by path and answer on a
// later frame through the callbacks. Kept apart so that those services can be tested with a fake.

#include <string>

namespace fw {

// Declared in ResourceComponent.h; only a declaration is needed here, so that the resource service
// can include this header and implement the interface.
struct LoadAssetCallbacks;

struct AssetLoader {
  virtual ~AssetLoader() = default;
  // Answers the load's serial id.
  virtual int LoadAsset(const std::string& path, int priority, LoadAssetCallbacks callbacks, void* userData) = 0;
};

}  // namespace fw
