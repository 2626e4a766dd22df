/*
 * Turns the first touch into calls on the handlers of scene objects. Tick feeds Press, Move and
 * Release, which share data_, pressed_ and clickTarget_: Press picks the targets, Move follows the
 * pointer and may start a drag, Release sends the closing calls and drops the targets. Finding a
 * target and calling it both go through HandlersOn, so the same filter decides who is found and
 * who is called.
 */
#include "engine/UIEvents.h"

#include "engine/Canvas.h"
#include "engine/Graphic.h"
#include "engine/Input.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"

namespace eng {
namespace {

// A component that is no Behaviour has no enabled flag to read, so an active object is enough for
// it.
bool Receives(const Component* c) {
  if (!c->gameObject()->activeInHierarchy()) return false;
  if (const auto* b = dynamic_cast<const Behaviour*>(c)) return b->enabled();
  return true;
}

// The running components of `object` that implement H, as Refs: a handler may destroy or add
// components while the others wait.
template <class H>
std::vector<Ref<Component>> HandlersOn(const GameObject* object) {
  std::vector<Ref<Component>> out;
  if (!object || !object->activeInHierarchy() || !CanvasGroup::InteractableOf(object)) return out;
  for (Component* c : object->GetComponents<Component>())
    if (dynamic_cast<H*>(c) && Receives(c)) out.emplace_back(c);
  return out;
}

// The hit object or its nearest parent with a handler of that kind.
template <class H>
GameObject* NearestHandler(GameObject* from) {
  // An object whose handlers are all disabled counts as having none, so the walk goes on to its
  // parent.
  for (Transform* t = from ? from->transform() : nullptr; t; t = t->parent())
    if (!HandlersOn<H>(t->gameObject()).empty()) return t->gameObject();
  return nullptr;
}

template <class H, class F>
void Send(const Ref<GameObject>& target, F&& call) {
  if (!target) return;
  for (const Ref<Component>& c : HandlersOn<H>(target.Get())) {
    // Asked again for each one, since a handler called earlier in this loop may have destroyed or
    // disabled it.
    if (!c || !Receives(c.Get())) continue;
    Engine::Guard(c->name(), [&] { call(*dynamic_cast<H*>(c.Get())); });
  }
}

}  // namespace

std::optional<Vector2> ReferenceToLocal(const Transform& transform, Vector2 referencePoint) {
  const Canvas* canvas = transform.GetComponentInParent<Canvas>(true);
  if (!canvas) return std::nullopt;
  return transform.InverseTransformPoint(Vector3(canvas->ReferenceToWorld(referencePoint))).xy();
}

GameObject* EventSystem::RaycastTop(Vector2 referencePoint) const {
  const auto hits = Renderer::RaycastAll(scene_, referencePoint);
  return hits.empty() ? nullptr : hits.front()->gameObject();
}

void EventSystem::Tick(const Time&) {
  const auto touch = input_.GetTouch(0);
  if (!touch) {
    if (pressed_) Release(true);  // the touch vanished without an end
    return;
  }
  switch (touch->phase) {
    case TouchPhase::Began:
      if (pressed_) Release(true);
      Press(touch->canvasPosition);
      break;
    case TouchPhase::Moved:
    case TouchPhase::Stationary:
      if (pressed_) Move(touch->canvasPosition, touch->canvasDelta);
      break;
    case TouchPhase::Ended:
    case TouchPhase::Canceled:
      if (!pressed_) break;
      // Refreshes data_.hit first, because Release compares it with the click target; this last
      // step can also still start a drag.
      Move(touch->canvasPosition, touch->canvasDelta);
      Release(touch->phase == TouchPhase::Canceled);
      break;
  }
}

void EventSystem::Press(Vector2 position) {
  data_ = PointerEventData{};
  data_.position = data_.pressPosition = position;
  GameObject* hit = RaycastTop(position);
  data_.hit = hit;
  pressed_ = true;
  clickTarget_ = NearestHandler<IPointerClickHandler>(hit);
  GameObject* down = NearestHandler<IPointerDownHandler>(hit);
  // Without a down handler the click target counts as pressed, so its up handlers still get their
  // call.
  data_.pointerPress = down ? Ref<GameObject>(down) : clickTarget_;
  data_.eligibleForClick = static_cast<bool>(clickTarget_);
  data_.pointerDrag = NearestHandler<IDragHandler>(hit);
  Send<IPointerDownHandler>(down, [&](IPointerDownHandler& h) { h.OnPointerDown(data_); });
}

void EventSystem::Move(Vector2 position, Vector2 delta) {
  data_.position = position;
  data_.delta = delta;
  data_.hit = RaycastTop(position);
  if (!data_.pointerDrag) return;
  if (!data_.dragging) {
    // With a threshold of 10, a press at (100, 100) moved to (106, 108) is exactly 10 away and
    // starts the drag.
    if (Vector2::Distance(position, data_.pressPosition) < dragThreshold) return;
    data_.dragging = true;
    if (data_.pointerPress && data_.pointerPress != data_.pointerDrag) {
      // The drag owns the gesture now: the press ends here, without a click.
      Send<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
      // Emptied so that Release does not send a second up.
      data_.pointerPress = nullptr;
      data_.eligibleForClick = false;
    }
    Send<IBeginDragHandler>(data_.pointerDrag, [&](IBeginDragHandler& h) { h.OnBeginDrag(data_); });
  }
  if (delta == Vector2::Zero()) return;
  Send<IDragHandler>(data_.pointerDrag, [&](IDragHandler& h) { h.OnDrag(data_); });
}

void EventSystem::Release(bool canceled) {
  pressed_ = false;
  Send<IPointerUpHandler>(data_.pointerPress, [&](IPointerUpHandler& h) { h.OnPointerUp(data_); });
  // The click handler is looked up again from the last hit, so letting go over another child of
  // the same object still clicks.
  if (!canceled && data_.eligibleForClick && clickTarget_ &&
      NearestHandler<IPointerClickHandler>(data_.hit.Get()) == clickTarget_.Get())
    Send<IPointerClickHandler>(clickTarget_, [&](IPointerClickHandler& h) { h.OnPointerClick(data_); });
  if (data_.dragging) Send<IEndDragHandler>(data_.pointerDrag, [&](IEndDragHandler& h) { h.OnEndDrag(data_); });
  data_.dragging = false;
  data_.pointerPress = nullptr;
  data_.pointerDrag = nullptr;
  clickTarget_ = nullptr;
}

}  // namespace eng
