/*
 * Keeps hint nodes in a map that Get fills from the settings store on first use and Save writes
 * back after a change. ActiveHint links the chain of parents first, then SetState switches the
 * element, saves it and fires the event. GetHintCount walks down the children through the same
 * Get.
 */
#include "game/util/HintUtility.h"

#include <algorithm>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ReferencePool.h"
#include "framework/SettingComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave {
namespace {

struct Node {
  bool group = false;
  bool state = false;
  std::vector<std::string> children;
};

// Map references survive later insertions; Count depends on this, holding a node while its
// recursion loads others.
std::map<std::string, Node, std::less<>>& Cache() {
  static std::map<std::string, Node, std::less<>> cache;
  return cache;
}

Node& Get(std::string_view key) {
  auto& cache = Cache();
  if (auto it = cache.find(key); it != cache.end()) return it->second;
  Node node;
  if (fw::SettingComponent* setting = GameEntry::Setting(); setting && setting->HasSetting(key)) {
    // With exceptions off, malformed text gives a discarded value, which is no object and so ends
    // at the warning.
    const auto json = nlohmann::json::parse(setting->GetString(key), nullptr, false);
    if (json.is_object() && json.contains("Children") && json["Children"].is_array()) {
      node.group = true;
      for (const auto& child : json["Children"])
        if (child.is_string()) node.children.push_back(child.get<std::string>());
    } else if (json.is_object() && json.contains("State") && json["State"].is_boolean()) {
      node.state = json["State"].get<bool>();
    } else {
      eng::log::Warning("Hint '{0}' is unreadable and starts empty.", key);
    }
  }
  // An unknown key is cached too, as an element that is off, so the store is asked once per key
  // until ResetCache.
  return cache.emplace(std::string(key), std::move(node)).first->second;
}

void Save(std::string_view key, const Node& node) {
  fw::SettingComponent* setting = GameEntry::Setting();
  if (!setting) return;
  nlohmann::json json;
  if (node.group)
    json["Children"] = node.children;
  else
    json["State"] = node.state;
  setting->SetString(key, json.dump());
  setting->Save();
}

void SetState(std::string_view key, bool state) {
  Node& node = Get(key);
  if (node.group) {
    eng::log::Warning("Hint '{0}' is a group and has no state of its own.", key);
    return;
  }
  if (node.state == state) return;
  node.state = state;
  // Saved before the event fires, so handlers find the new state already stored.
  Save(key, node);
  if (fw::EventComponent* events = GameEntry::Event()) {
    auto args = fw::ReferencePool::Acquire<HintChangeEventArgs>();
    args->ElementKey = std::string(key);
    args->State = state;
    events->Fire(nullptr, std::move(args));
  }
}

int Count(std::string_view key, int depth) {
  // A group that lists itself, directly or not, must not recurse for ever.
  if (depth > 32) return 0;
  const Node& node = Get(key);
  if (!node.group) return node.state ? 1 : 0;
  int count = 0;
  // Children are counted, not lit elements: a group whose two subgroups hold three and one lit
  // elements answers 2.
  for (const std::string& child : node.children)
    if (Count(child, depth + 1) > 0) ++count;
  return count;
}

}  // namespace

void HintUtility::ActiveHint(std::string_view key, const std::vector<std::string>& parents) {
  std::string child(key);
  for (const std::string& parent : parents) {
    Node& group = Get(parent);
    // An element turned into a group loses its stored state, since Save then writes only the
    // children.
    bool changed = !group.group;
    group.group = true;
    if (std::find(group.children.begin(), group.children.end(), child) == group.children.end()) {
      group.children.push_back(child);
      changed = true;
    }
    if (changed) Save(parent, group);
    child = parent;
  }
  // Linking comes first, so a handler that counts a parent group already finds this element in it.
  SetState(key, true);
}

void HintUtility::InactiveHint(std::string_view key) { SetState(key, false); }

int HintUtility::GetHintCount(std::string_view key) { return Count(key, 0); }

void HintUtility::ResetCache() { Cache().clear(); }

}  // namespace ashgrave
