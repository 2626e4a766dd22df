#pragma once
// Pointer events for the UI. The EventSystem reads the first touch each frame, hit-tests the
// canvases (top-most first) and hands down / up / click and drag to the handler interfaces below,
// on the hit object or the nearest parent that handles that kind. Targets are kept as Refs, so a
// target destroyed mid-press simply stops receiving.
//
// Also here: UIEvent, the listener list of widget callbacks (Button::onClick, Slider::onValueChanged).

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/Ref.h"

namespace eng {

class Scene;
class Input;
class GameObject;
class Graphic;
class Transform;

struct PointerEventData {
  Vector2 position;              // canvas reference units
  Vector2 delta;                 // since the last frame
  Vector2 pressPosition;         // where the press began
  Ref<GameObject> pointerPress;  // the object that took the press (down or click handler)
  Ref<GameObject> pointerDrag;   // the object that takes the drag
  Ref<GameObject> hit;           // the object under the pointer this frame
  bool dragging = false;
  bool eligibleForClick = false;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& data) = 0;

 protected:
  ~IPointerDownHandler() = default;
};
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& data) = 0;

 protected:
  ~IPointerUpHandler() = default;
};
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& data) = 0;

 protected:
  ~IPointerClickHandler() = default;
};
class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& data) = 0;

 protected:
  ~IBeginDragHandler() = default;
};
class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& data) = 0;

 protected:
  ~IDragHandler() = default;
};
class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& data) = 0;

 protected:
  ~IEndDragHandler() = default;
};

// A pointer's reference position in the local space of a UI object, through the canvas above it;
// absent when the object is under no canvas.
std::optional<Vector2> ReferenceToLocal(const Transform& transform, Vector2 referencePoint);

// Register in FramePhase::Update at order -10, after Input has run, before the scene's Update.
//   down   goes to the nearest down handler from the hit; the pressed object is that one, or
//          else the nearest click handler;
//   up     goes to the pressed object's up handlers, wherever the pointer is;
//   click  follows when the pointer is released over the same click handler it pressed;
//   drag   starts once the pointer moved dragThreshold away from the press, on the nearest drag
//          handler from the press hit. A drag taken by another object than the pressed one (a
//          button inside a scroll view) ends the press without a click.
// Handlers on disabled components, inactive objects or under a non-interactable CanvasGroup are
// passed over.
class EventSystem final : public FrameService {
 public:
  EventSystem(Scene& scene, Input& input) : scene_(scene), input_(input) {}

  float dragThreshold = 10;  // reference units

  void Tick(const Time& time) override;
  std::string_view ServiceName() const override { return "EventSystem"; }

  // The object of the top-most raycast graphic at a reference point; null over nothing.
  GameObject* RaycastTop(Vector2 referencePoint) const;
  const PointerEventData& pointer() const { return data_; }
  bool pressed() const { return pressed_; }

 private:
  void Press(Vector2 position);
  void Move(Vector2 position, Vector2 delta);
  void Release(bool canceled);

  Scene& scene_;
  Input& input_;
  PointerEventData data_;
  Ref<GameObject> clickTarget_;
  bool pressed_ = false;
};

// One listener of a UIEvent, to take back on its own; 0 is none.
struct ListenerHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const ListenerHandle&) const = default;
};

namespace detail {
// Handles are unique across every event, so one event never takes back another's listener.
inline std::uint64_t lastListenerId = 0;
}  // namespace detail

// A list of listeners, each tagged with the object that added it so that the object can take back
// its own (an owner that is destroyed loses its listeners), and each with a handle that takes back
// just that one. Listeners may add and remove listeners while the list runs: removed ones are not
// called, added ones wait for the next Invoke. Each call is guarded, so one failing listener does
// not stop the others.
template <class... Args>
class UIEvent {
 public:
  using Fn = std::function<void(Args...)>;

  // A null owner makes a listener only its handle or RemoveAllListeners takes away. An empty
  // function adds nothing and answers no handle.
  ListenerHandle AddListener(const Object* owner, Fn fn) {
    if (!fn) return {};
    auto entry = std::make_shared<Entry>();
    entry->owned = owner != nullptr;
    if (owner) entry->owner = Ref<const Object>(owner);
    entry->fn = std::move(fn);
    entry->handle = {++detail::lastListenerId};
    entries_.push_back(entry);
    return entry->handle;
  }
  // Takes back the one listener of the handle; a handle already taken back, or of another event,
  // does nothing. Answers whether a listener went.
  bool RemoveListener(ListenerHandle handle) {
    if (!handle) return false;
    const std::size_t before = entries_.size();
    Erase([&](const Entry& e) { return e.handle == handle; });
    return entries_.size() != before;
  }
  void RemoveListeners(const Object* owner) {
    if (!owner) return;
    Erase([&](const Entry& e) { return e.owned && e.owner == owner; });
  }
  void RemoveAllListeners() {
    Erase([](const Entry&) { return true; });
  }
  int listenerCount() const {
    int n = 0;
    for (const auto& e : entries_) n += e->Live() ? 1 : 0;
    return n;
  }

  void Invoke(Args... args) {
    Erase([](const Entry& e) { return !e.Live(); });
    const auto snapshot = entries_;  // a listener may change the list
    for (const auto& e : snapshot) {
      if (e->removed || !e->Live()) continue;
      const Fn fn = e->fn;  // a copy: the listener may remove itself
      Engine::Guard("UI listener", [&] { fn(args...); });
    }
  }

 private:
  struct Entry {
    Ref<const Object> owner;
    bool owned = false;
    bool removed = false;
    ListenerHandle handle;
    Fn fn;
    bool Live() const { return !removed && (!owned || owner); }
  };
  template <class P>
  void Erase(P&& pred) {
    std::erase_if(entries_, [&](const std::shared_ptr<Entry>& e) {
      if (!pred(*e)) return false;
      e->removed = true;
      return true;
    });
  }
  std::vector<std::shared_ptr<Entry>> entries_;
};

}  // namespace eng
