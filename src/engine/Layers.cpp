/*
 * Reads layer tables from JSON and holds the one in use. FromJson gives either a complete table or
 * an error, and fills the names first because the ignored pairs are looked up through them.
 * Parsing changes nothing else: a table reaches templates through SetCurrent and physics through
 * ApplyTo, two separate steps.
 */
#include "engine/Layers.h"

#include <nlohmann/json.hpp>

#include "engine/Physics2D.h"

namespace eng {

namespace {
// Built on first use, so it can be called during static initialisation. SetCurrent assigns into
// this same object, so a reference from Current() stays valid but shows the new table.
LayerTable& CurrentTable() {
  static LayerTable table;
  return table;
}
}  // namespace

std::optional<LayerTable> LayerTable::FromJson(std::string_view text, std::string& error) {
  if (text.size() > kMaxTextBytes) {
    error = "the layer table is larger than " + std::to_string(kMaxTextBytes) + " bytes";
    return std::nullopt;
  }
  // The last argument turns exceptions off; broken text yields a discarded value, which fails the
  // object test below.
  const nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
  if (!doc.is_object() || !doc.contains("layers") || !doc["layers"].is_object()) {
    error = "the layer table is not an object with \"layers\"";
    return std::nullopt;
  }
  LayerTable table;
  for (const auto& [name, value] : doc["layers"].items()) {
    // The range is checked at 64 bits before narrowing to int, so 4294967296 is refused instead of
    // being cut down to 0.
    if (name.empty() || !value.is_number_integer() || value.get<std::int64_t>() < 0 ||
        value.get<std::int64_t>() >= kLayerCount) {
      error = "layer '" + name + "' is not a named layer from 0 to 31";
      return std::nullopt;
    }
    std::string& slot = table.names_[static_cast<std::size_t>(value.get<int>())];
    // An empty slot means a free layer, which holds because empty names were refused above.
    if (!slot.empty()) {
      error = "layer " + std::to_string(value.get<int>()) + " is named twice";
      return std::nullopt;
    }
    slot = name;
  }
  if (const auto it = doc.find("ignoreCollisions"); it != doc.end()) {
    if (!it->is_array()) {
      error = "\"ignoreCollisions\" is not a list of pairs";
      return std::nullopt;
    }
    for (const nlohmann::json& pair : *it) {
      if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string()) {
        error = "\"ignoreCollisions\" holds " + pair.dump() + ", not a pair of layer names";
        return std::nullopt;
      }
      const int a = table.NameToLayer(pair[0].get<std::string>());
      const int b = table.NameToLayer(pair[1].get<std::string>());
      if (a < 0 || b < 0) {
        error = "\"ignoreCollisions\" names an unknown layer in " + pair.dump();
        return std::nullopt;
      }
      table.ignored_.emplace_back(a, b);
    }
  }
  return table;
}

int LayerTable::NameToLayer(std::string_view name) const {
  // Without this, an empty name would match the first unnamed slot.
  if (name.empty()) return -1;
  for (int i = 0; i < kLayerCount; ++i)
    if (names_[static_cast<std::size_t>(i)] == name) return i;
  return -1;
}

const std::string& LayerTable::LayerToName(int layer) const {
  // A static string, so that the returned reference outlives the call for unnamed and out-of-range
  // layers.
  static const std::string none;
  return layer >= 0 && layer < kLayerCount ? names_[static_cast<std::size_t>(layer)] : none;
}

void LayerTable::ApplyTo(PhysicsWorld2D& world) const {
  for (auto [a, b] : ignored_) world.IgnoreLayerCollision(a, b, true);
}

const LayerTable& LayerTable::Current() { return CurrentTable(); }
void LayerTable::SetCurrent(LayerTable table) { CurrentTable() = std::move(table); }

}  // namespace eng
