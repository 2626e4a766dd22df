#pragma once
// A loaded asset: the file's bytes and, for kinds that need it, a decoded form.
// Text and bytes assets hold the file as it is; a template (".prefab", ".json") also holds its parsed JSON.

#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace fw {

class Asset {
 public:
  Asset(std::string path, std::vector<std::uint8_t> bytes) : path_(std::move(path)), bytes_(std::move(bytes)) {}
  virtual ~Asset() = default;

  const std::string& Path() const { return path_; }
  const std::vector<std::uint8_t>& Bytes() const { return bytes_; }
  std::string_view Text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
  // The parsed document of a template asset; null for other kinds.
  const nlohmann::json* Json() const { return json_.get(); }
  // The same document, shared: instances made from a template keep it without copying.
  const std::shared_ptr<const nlohmann::json>& JsonShared() const { return json_; }
  void SetJson(std::shared_ptr<const nlohmann::json> json) { json_ = std::move(json); }

 private:
  std::string path_;
  std::vector<std::uint8_t> bytes_;
  std::shared_ptr<const nlohmann::json> json_;
};

using AssetPtr = std::shared_ptr<const Asset>;

}  // namespace fw
