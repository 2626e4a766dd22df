/*
 * Builds trees of game objects from JSON nodes and sets up their components from the same
 * document. A TemplateBuilder first creates the objects and components and queues the Loads;
 * Finish then runs the Loads and only after them sets the root's active state, so a Load can refer
 * to any object of the tree. A copy is built anew from the original's node and then takes over the
 * state of the original's root. Objects and queued Loads hold shared pointers into the document,
 * which keep it alive. The ReadProperty overloads leave the caller's value alone when a key is
 * absent or unusable.
 */
#include "engine/Template.h"

#include <cxxabi.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <vector>

#include "engine/ClassRegistry.h"
#include "engine/Layers.h"
#include "engine/Log.h"
#include "engine/RectTransform.h"
#include "engine/Scene.h"

namespace eng {
namespace {

using nlohmann::json;

// Null for a node that is not an object as well as for an absent key. The pointer refers into the
// document and lives only as long as it does.
const json* Lookup(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// Answers false so that a reader can log and report failure in one return.
bool WrongType(std::string_view key) {
  log::Warning("Template value '{0}' has the wrong type; its default is kept.", key);
  return false;
}

// An array of 1..`count` numbers into the first floats of `out`; the rest are left alone.
bool ReadFloats(const json* value, std::string_view key, float* out, size_t minCount, size_t count) {
  if (!value) return false;
  if (!value->is_array() || value->size() < minCount || value->size() > count) return WrongType(key);
  // All items are checked before the first write, so an array such as [1, "a"] changes nothing.
  for (const auto& item : *value)
    if (!item.is_number()) return WrongType(key);
  for (size_t i = 0; i < value->size(); ++i) out[i] = (*value)[i].get<float>();
  return true;
}

// Both refer into the same template document.
bool SameDocument(const std::shared_ptr<const json>& a, const std::shared_ptr<const json>& b) {
  // owner_before compares what the pointers own, not where they point. Nodes of one document share
  // its ownership, so neither comes before the other although their addresses differ.
  return a && b && !a.owner_before(b) && !b.owner_before(a);
}

}  // namespace

bool ReadProperty(const json& object, std::string_view key, bool& out) {
  const json* v = Lookup(object, key);
  if (!v) return false;
  if (!v->is_boolean()) return WrongType(key);
  out = v->get<bool>();
  return true;
}

bool ReadProperty(const json& object, std::string_view key, int& out) {
  const json* v = Lookup(object, key);
  if (!v) return false;
  // The JSON library stores non-negative numbers from parsed text as unsigned. They are compared
  // at 64 bits, so 3000000000 is refused instead of wrapping to a negative int.
  if (v->is_number_unsigned()) {
    const auto u = v->get<std::uint64_t>();
    if (u > static_cast<std::uint64_t>(INT_MAX)) return WrongType(key);
    out = static_cast<int>(u);
    return true;
  }
  // Signed integers go on to the range check; a number with a fraction part, even 2.0, is refused.
  if (!v->is_number_integer()) return WrongType(key);
  const auto i = v->get<std::int64_t>();
  if (i < INT_MIN || i > INT_MAX) return WrongType(key);
  out = static_cast<int>(i);
  return true;
}

bool ReadProperty(const json& object, std::string_view key, float& out) {
  const json* v = Lookup(object, key);
  if (!v) return false;
  if (!v->is_number()) return WrongType(key);
  out = v->get<float>();
  return true;
}

bool ReadProperty(const json& object, std::string_view key, std::string& out) {
  const json* v = Lookup(object, key);
  if (!v) return false;
  if (!v->is_string()) return WrongType(key);
  out = v->get<std::string>();
  return true;
}

bool ReadProperty(const json& object, std::string_view key, Vector2& out) {
  // Starting from the current value lets a short array set only its first axes: [3] changes x and
  // keeps y.
  float f[2] = {out.x, out.y};
  if (!ReadFloats(Lookup(object, key), key, f, 1, 2)) return false;
  out = {f[0], f[1]};
  return true;
}

bool ReadProperty(const json& object, std::string_view key, Vector3& out) {
  float f[3] = {out.x, out.y, out.z};
  if (!ReadFloats(Lookup(object, key), key, f, 1, 3)) return false;
  out = {f[0], f[1], f[2]};
  return true;
}

bool ReadProperty(const json& object, std::string_view key, Color& out) {
  const json* v = Lookup(object, key);
  if (!v) return false;
  if (v->is_string()) {
    auto color = Color::FromHex(v->get<std::string>());
    if (!color) return WrongType(key);
    out = *color;
    return true;
  }
  // Three numbers keep the current alpha, four replace it; fewer than three are refused.
  float f[4] = {out.r, out.g, out.b, out.a};
  if (!ReadFloats(v, key, f, 3, 4)) return false;
  out = {f[0], f[1], f[2], f[3]};
  return true;
}

// Within this class the name Lookup means the search by object path and hides the free function
// that looks up JSON keys.
const json* TemplateContext::Property(const json& props, std::string_view key) {
  if (!props.is_object()) return nullptr;
  const auto it = props.find(key);
  return it == props.end() ? nullptr : &*it;
}

bool TemplateContext::BadReference(std::string_view key, std::string_view path, std::string_view problem) const {
  log::Error("Template '{0}': reference '{1}' ('{2}') {3}.", root_ ? root_->name() : "", key, path, problem);
  return false;
}

bool TemplateContext::Missing(std::string_view key) const {
  log::Error("Template '{0}': reference '{1}' is missing.", root_ ? root_->name() : "", key);
  return false;
}

std::string TemplateContext::TypeNameOf(const std::type_info& type) {
  int status = 0;
  // The demangled name is allocated with malloc, hence std::free as the deleter. If demangling
  // fails, the raw type name is used.
  std::unique_ptr<char, void (*)(void*)> name(abi::__cxa_demangle(type.name(), nullptr, nullptr, &status), std::free);
  std::string text = status == 0 && name ? name.get() : type.name();
  // The class name without its namespaces: "Label", "LoadingForm".
  if (const std::size_t last = text.rfind("::"); last != std::string::npos) text.erase(0, last + 2);
  return text;
}

// Same search as Lookup, with a warning when nothing is there; use Lookup where absence is normal.
GameObject* TemplateContext::Find(std::string_view path) const {
  GameObject* found = Lookup(path);
  if (!found) log::Warning("Template '{0}' has no object at '{1}'.", root_ ? root_->name() : "", path);
  return found;
}

// Paths are written from the top of the template, while root_ may be a copy of only a part of it.
// With rootPath_ "Panel/Row", the path "Panel/Row/Icon" is searched as "Icon" below the copy,
// "Panel/Row" is the copy itself, and "Panel/Title" is searched in outer_, the instance the
// original came from.
GameObject* TemplateContext::Lookup(std::string_view path) const {
  auto inside = [](GameObject* from, std::string_view rest) -> GameObject* {
    if (!from) return nullptr;
    if (rest.empty()) return from;
    Transform* t = from->transform()->Find(rest);
    return t ? t->gameObject() : nullptr;
  };
  GameObject* found = nullptr;
  if (rootPath_.empty())
    found = inside(root_, path);
  else if (path == rootPath_)
    found = root_;
  else if (path.size() > rootPath_.size() && path.starts_with(rootPath_) && path[rootPath_.size()] == '/')
    found = inside(root_, path.substr(rootPath_.size() + 1));
  else
    found = inside(outer_, path);
  return found;
}

// "layer": a number from 0 to 31 or a name of the project's layer table.
static void ReadLayer(const json& node, GameObject& object) {
  // contains has to come first: operator[] on a const JSON object must not be given an absent key.
  const json* value = node.is_object() && node.contains("layer") ? &node["layer"] : nullptr;
  if (!value) return;
  if (value->is_string()) {
    const int layer = LayerTable::Current().NameToLayer(value->get<std::string>());
    if (layer < 0)
      log::Warning("Template object '{0}': layer '{1}' is not in the layer table.", object.name(),
                   value->get<std::string>());
    else
      object.set_layer(layer);
    return;
  }
  int layer = 0;
  // An unusable layer, by name or by number, leaves the object on the layer it has.
  if (!ReadProperty(node, "layer", layer)) return;
  if (layer < 0 || layer >= LayerTable::kLayerCount)
    log::Warning("Template object '{0}': layer {1} is not from 0 to 31.", object.name(), layer);
  else
    object.set_layer(layer);
}

// Builds one instance: the tree first, then the Loads, then the activation.
class TemplateBuilder {
 public:
  explicit TemplateBuilder(Scene& scene) : scene_(scene) {}

  // The root stays inactive until Finish. `path` is where the node sits in its template.
  GameObject* Build(const std::shared_ptr<const json>& node, GameObject* parent, const std::string& path) {
    GameObject* root = Node(node, parent, path, 0);
    // Set after the tree is built, which is early enough because paths are resolved by the Loads
    // in Finish.
    context_.root_ = root;
    context_.rootPath_ = path;
    return root;
  }

  // For a copy of `original`: paths outside the copied part find the instance it came from.
  void LinkToInstanceOf(const GameObject& original) {
    // Climbs from the original's parent to the nearest ancestor with an empty path, the top of its
    // instance. An ancestor from another document ends the climb, and outer_ then stays unset.
    for (GameObject* g = original.parent_; g && SameDocument(g->templateNode_, original.templateNode_); g = g->parent_)
      if (g->templatePath_.empty()) {
        context_.outer_ = g;
        break;
      }
  }

  void Finish(bool active) {
    // Loads run in the order the components were added, a parent's before its children's. A
    // component that is gone by its turn is skipped.
    for (const auto& load : loads_)
      if (Component* c = load.component.Get()) c->Call([&] { c->Load(*load.props, context_); });
    // Activation waits for the last Load, so components wake with their properties and references
    // in place.
    if (GameObject* root = context_.root_) root->SetActive(active);
  }

  bool rootActive() const { return rootActive_; }

  // Only the root takes over the original's present state. Its children and all component
  // properties come from the template again, so changes made to those at run time are not carried
  // over.
  static GameObject* Copy(const GameObject& original, GameObject* parent) {
    if (!original.templateNode_) {
      log::Error("'{0}' was not built from a template and can not be copied.", original.name());
      return nullptr;
    }
    TemplateBuilder builder(original.scene());
    // Passing the original's path keeps the template's paths meaningful inside the copy.
    GameObject* copy = builder.Build(original.templateNode_, parent, original.templatePath_);
    if (!copy) return nullptr;
    builder.LinkToInstanceOf(original);
    copy->name_ = original.name_;
    copy->tag_ = original.tag_;
    copy->layer_ = original.layer_;
    const Transform& from = *original.transform();
    Transform& to = *copy->transform();
    // Both sides have a RectTransform or neither has, barring later changes, since the same node
    // decides it.
    if (const RectTransform* rect = original.rectTransform()) {
      RectTransform& rt = *copy->rectTransform();
      rt.set_anchorMin(rect->anchorMin());
      rt.set_anchorMax(rect->anchorMax());
      rt.set_pivot(rect->pivot());
      rt.set_sizeDelta(rect->sizeDelta());
      // z goes first, for the reason given in ReadRect.
      rt.set_localPosition({0, 0, rect->localPosition().z});
      rt.set_anchoredPosition(rect->anchoredPosition());
    } else {
      to.set_localPosition(from.localPosition());
    }
    to.set_localRotation(from.localRotation());
    to.set_localScale(from.localScale());
    // The copy follows the original's own active flag, not the one in the template.
    builder.Finish(original.activeSelf_);
    return copy;
  }

 private:
  // Far deeper than any real layout; it keeps a hostile file from exhausting the stack.
  static constexpr int kMaxDepth = 64;

  // Creates the node's object, then its components, then its children by recursion. Null leaves
  // out this node with everything below it; the parent goes on with the next child.
  GameObject* Node(const std::shared_ptr<const json>& node, GameObject* parent, const std::string& path, int depth) {
    const json& j = *node;
    if (!j.is_object()) {
      log::Error("A template node is not an object; it is left out.");
      return nullptr;
    }
    // The root has depth 0, so 65 levels are built and a node on the next one is refused.
    if (depth > kMaxDepth) {
      log::Error("Template node '{0}' is nested too deeply; it is left out.", path);
      return nullptr;
    }
    const bool isRoot = depth == 0;
    std::string name = "GameObject";
    ReadProperty(j, "name", name);
    const json* rect = Lookup(j, "rect");
    if (rect && !rect->is_object()) {
      WrongType("rect");
      rect = nullptr;
    }
    // The kind of transform is fixed here: a usable "rect" gives a RectTransform, and a
    // "transform" beside it is then ignored.
    GameObject* object = scene_.CreateObject(name, parent, rect != nullptr);
    if (!object) return nullptr;
    // Kept so that the object can be copied later and its place in the template found again.
    object->templateNode_ = node;
    object->templatePath_ = path;

    bool active = true;
    ReadProperty(j, "active", active);
    // Nothing awakes while the tree is built: the root is held inactive, its descendants follow their nodes.
    if (isRoot) {
      // The root's wish is remembered for Finish, which applies it after the Loads.
      rootActive_ = active;
      active = false;
    }
    object->activeSelf_ = active;
    ReadProperty(j, "tag", object->tag_);
    ReadLayer(j, *object);
    if (rect)
      ReadRect(*rect, *object->rectTransform());
    else if (const json* t = Lookup(j, "transform"))
      ReadTransform(*t, *object->transform());

    for (const json& entry : List(j, "components")) AddComponent(node, entry, *object);
    // The child's pointer shares ownership of the whole document while pointing at the child
    // within it, so no JSON is copied.
    for (const json& child : List(j, "children"))
      Node(std::shared_ptr<const json>(node, &child), object, ChildPath(path, child), depth + 1);
    return object;
  }

  void AddComponent(const std::shared_ptr<const json>& node, const json& entry, GameObject& object) {
    std::string type;
    if (!entry.is_object() || !ReadProperty(entry, "type", type)) {
      log::Warning("A component of template object '{0}' has no type; it is left out.", object.name());
      return;
    }
    std::unique_ptr<Component> component = ClassRegistry<Component>::Create(type);
    // A type the registry can not create is left out, and the object keeps its other components.
    if (!component) return;
    bool enabled = true;
    ReadProperty(entry, "enabled", enabled);
    // Set before the component joins its object. Components that are not Behaviours have no such
    // switch, so "enabled" does nothing for them.
    if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) behaviour->set_enabled(enabled);
    // Only queued here: a Load run now could not find objects that are still to be built.
    if (Component* added = object.AddComponent(std::move(component)))
      loads_.push_back({added, std::shared_ptr<const json>(node, &entry)});
  }

  // The array under `key`; an empty one when absent or not an array (logged). Always a reference into
  // the document, since loaded components keep pointers to their entries.
  static const json& List(const json& node, std::string_view key) {
    // Static, because the reference handed out must outlive the call.
    static const json empty = json::array();
    const json* list = Lookup(node, key);
    if (!list) return empty;
    if (!list->is_array()) {
      WrongType(key);
      return empty;
    }
    return *list;
  }

  // Child paths use the names the nodes give, whatever the objects are renamed to later.
  static std::string ChildPath(const std::string& path, const json& child) {
    // The same fallback name as in Node, so a nameless child's path agrees with its object's name.
    // The root's name is not part of a path: its child "Row" is just "Row", and a child "Icon" of
    // that is "Row/Icon".
    std::string name = "GameObject";
    if (const json* n = Lookup(child, "name"); n && n->is_string()) name = n->get<std::string>();
    return path.empty() ? name : path + "/" + name;
  }

  static void ReadTransform(const json& t, Transform& transform) {
    // Reading over the current position lets [1, 2] set x and y and keep z.
    Vector3 position = transform.localPosition();
    ReadProperty(t, "position", position);
    transform.set_localPosition(position);
    ReadRotationScale(t, transform);
  }

  static void ReadRect(const json& r, RectTransform& rt) {
    Vector2 v = rt.anchorMin();
    if (ReadProperty(r, "anchorMin", v)) rt.set_anchorMin(v);
    // v is loaded afresh before each read; otherwise a one-number array would take its second axis
    // from the property read before.
    v = rt.anchorMax();
    if (ReadProperty(r, "anchorMax", v)) rt.set_anchorMax(v);
    v = rt.pivot();
    if (ReadProperty(r, "pivot", v)) rt.set_pivot(v);
    v = rt.sizeDelta();
    if (ReadProperty(r, "sizeDelta", v)) rt.set_sizeDelta(v);
    Vector3 anchored(rt.anchoredPosition(), 0);
    if (ReadProperty(r, "anchoredPosition", anchored)) {
      rt.set_localPosition({0, 0, anchored.z});  // z first: setting it goes through the anchored position
      rt.set_anchoredPosition(anchored.xy());
    }
    ReadRotationScale(r, rt);
  }

  static void ReadRotationScale(const json& t, Transform& transform) {
    float rotation = transform.localRotation();
    if (ReadProperty(t, "rotation", rotation)) transform.set_localRotation(rotation);
    Vector3 scale = transform.localScale();
    if (ReadProperty(t, "scale", scale)) transform.set_localScale(scale);
  }

  // props shares ownership of the document, so the entry stays valid until Finish even when the
  // node pointers used on the way are gone.
  struct PendingLoad {
    Ref<Component> component;
    std::shared_ptr<const json> props;
  };
  Scene& scene_;
  TemplateContext context_;
  std::vector<PendingLoad> loads_;
  bool rootActive_ = true;
};

GameObject* Instantiate(Scene& scene, std::shared_ptr<const json> node, GameObject* parent) {
  if (!node) {
    log::Error("A template node is missing.");
    return nullptr;
  }
  TemplateBuilder builder(scene);
  // The empty path marks this root as the top of an instance, which LinkToInstanceOf looks for.
  GameObject* root = builder.Build(node, parent, "");
  if (root) builder.Finish(builder.rootActive());
  return root;
}

GameObject* Instantiate(Scene& scene, const json& node, GameObject* parent) {
  // The JSON is copied into a document of its own, so the caller's may change or go away
  // afterwards.
  return Instantiate(scene, std::make_shared<const json>(node), parent);
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return TemplateBuilder::Copy(original, parent);
}

}  // namespace eng
