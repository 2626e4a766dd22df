#pragma once
// Object templates: JSON node trees that build objects (the ".prefab" files under Assets/).
// A node, every key optional:
//   {"name": "MainForm", "active": true, "tag": "", "layer": 0,
//    "rect": {"anchorMin": [0,0], "anchorMax": [1,1], "pivot": [0.5,0.5],
//             "anchoredPosition": [0,0], "sizeDelta": [0,0], "rotation": 0, "scale": [1,1,1]},
//    "transform": {"position": [0,0,0], "rotation": 0, "scale": [1,1,1]},
//    "components": [{"type": "Ashgrave.MainForm", "enabled": true, ...its own properties...}],
//    "children": [...nodes...]}
// "rect" makes a UI object (RectTransform), otherwise "transform" (or nothing) a world object;
// "anchoredPosition" may carry a z as a third number. A component type is a ClassRegistry<Component>
// name; the component's Load gets its whole entry. Vectors are arrays of numbers; a short one keeps
// the default for the rest ("scale": [2,2] keeps z = 1). Colours are "#RRGGBB", "#RRGGBBAA" or
// [r,g,b] / [r,g,b,a] in 0..1. A value of the wrong type is logged and its default kept; an unknown
// component type is logged and left out.
//
// Building runs in three steps: the whole tree, with the root held inactive; every component's
// Load, in tree order; then the root takes its "active" flag, which runs the Awakes and OnEnables.

#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/GameObject.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Scene;

// What a component's Load sees of the instance being built.
class TemplateContext {
 public:
  GameObject* root() const { return root_; }
  // An object of the instance by its path from the template's root ("" is the root itself), inactive
  // ones included; null, with a warning, when there is none. For a copy of a part of a template
  // (Instantiate(original, ...)) paths inside that part find the copy's objects, others the original's instance.
  GameObject* Find(std::string_view path) const;

  // References from a component's properties to parts of the instance: the property holds a path (as
  // for Find) or, for a list, an array of paths. A reference binds the object itself (Ref<GameObject>)
  // or its component of type T. A path that names no object, an object without a T, or a value that
  // is not a path is one error naming the template, the property and the path, and that reference
  // stays null (a list leaves it out). An absent property binds nothing. Answers whether every
  // reference of the property was bound. Require is Bind for a part the component can not do
  // without: an absent property is an error too.
  template <class T>
  bool Bind(const nlohmann::json& props, std::string_view key, Ref<T>& out) const {
    out = nullptr;
    const nlohmann::json* value = Property(props, key);
    if (!value) return false;
    if (!value->is_string()) return BadReference(key, value->dump(), "is not a path");
    T* part = Resolve<T>(key, value->get_ref<const std::string&>());
    out = part;
    return part != nullptr;
  }
  template <class T>
  bool Bind(const nlohmann::json& props, std::string_view key, std::vector<Ref<T>>& out) const {
    out.clear();
    const nlohmann::json* value = Property(props, key);
    if (!value) return false;
    if (!value->is_array()) return BadReference(key, value->dump(), "is not a list of paths");
    bool all = true;
    for (const nlohmann::json& path : *value) {
      T* part = path.is_string() ? Resolve<T>(key, path.get_ref<const std::string&>())
                                 : (BadReference(key, path.dump(), "is not a path"), nullptr);
      if (part)
        out.emplace_back(part);
      else
        all = false;
    }
    return all;
  }
  template <class Field>
  bool Require(const nlohmann::json& props, std::string_view key, Field& out) const {
    if (!Property(props, key)) return Missing(key);
    return Bind(props, key, out);
  }

 private:
  friend class TemplateBuilder;
  static const nlohmann::json* Property(const nlohmann::json& props, std::string_view key);
  // The object at `path` with no warning; null when there is none.
  GameObject* Lookup(std::string_view path) const;
  // Logs the one error of a reference that can not be bound; answers false.
  bool BadReference(std::string_view key, std::string_view path, std::string_view problem) const;
  bool Missing(std::string_view key) const;
  template <class T>
  T* Resolve(std::string_view key, const std::string& path) const {
    GameObject* object = Lookup(path);
    if (!object) return BadReference(key, path, "names no object"), nullptr;
    if constexpr (std::is_same_v<T, GameObject>) {
      return object;
    } else {
      T* part = object->GetComponent<T>();
      if (!part) BadReference(key, path, "has no " + TypeNameOf(typeid(T)));
      return part;
    }
  }
  static std::string TypeNameOf(const std::type_info& type);

  GameObject* root_ = nullptr;
  std::string rootPath_;         // where root_'s node sits in its template; empty for a whole one
  GameObject* outer_ = nullptr;  // the live instance a copied part came from, if any
};

// Builds `node` under `parent` (a root of `scene` when null). Null, logged, when the node is not an
// object or the parent belongs to another scene. The built objects keep their nodes (shared, not copied).
GameObject* Instantiate(Scene& scene, std::shared_ptr<const nlohmann::json> node, GameObject* parent = nullptr);
GameObject* Instantiate(Scene& scene, const nlohmann::json& node, GameObject* parent = nullptr);
// A new copy of a templated object (a list item from its prototype): its node built again under
// `parent` (a root when null), then given the original's name, tag, layer, local transform values and
// active flag. Null, logged, for objects made in code.
GameObject* Instantiate(const GameObject& original, GameObject* parent);

// Template value readers, for the builder and for components' Load. An absent key answers false and
// leaves `out` as it is; so does a value of the wrong type, with a warning.
bool ReadProperty(const nlohmann::json& object, std::string_view key, bool& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, int& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, float& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, std::string& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, Vector2& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, Vector3& out);
bool ReadProperty(const nlohmann::json& object, std::string_view key, Color& out);

}  // namespace eng
