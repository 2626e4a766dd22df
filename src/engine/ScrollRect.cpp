/*
 * Turns pointer drags, normalized positions and changes of size into moves of the content's
 * anchored position. MoveTo is the common path: it measures the content in the viewport's space,
 * applies the requested shift, corrects it at the edges and reports the change. A drag remembers
 * where pointer and content started, and later moves are computed from those two. While no drag
 * runs, LateUpdate clamps again.
 */
#include "engine/ScrollRect.h"

#include <algorithm>
#include <string>

#include "engine/Template.h"

namespace eng {
namespace {

// How far the content must move along one axis to stay in bounds; `pinToMax` picks the edge small
// content keeps to (the top for vertical lists).
float ClampShift(float contentMin, float contentMax, float viewMin, float viewMax, bool pinToMax) {
  // Content 0..50 in a view 0..100 moves by 50 when pinned to the max edge and by 0 otherwise.
  if (contentMax - contentMin <= viewMax - viewMin) return pinToMax ? viewMax - contentMax : viewMin - contentMin;
  // A gap before the content is closed: content 10..210 in a view 0..100 gives -10.
  if (contentMin > viewMin) return viewMin - contentMin;
  if (contentMax < viewMax) return viewMax - contentMax;
  return 0;
}

}  // namespace

RectTransform* ScrollRect::View() const {
  if (RectTransform* v = viewport.Get()) return v;
  return gameObject()->rectTransform();
}

bool ScrollRect::Bounds(Rect& contentBounds, Rect& view) const {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  if (!c || !v) return false;
  view = v->rect();
  const Rect r = c->rect();
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vector2 corner : {r.min(), r.max(), Vector2{r.x, r.yMax()}, Vector2{r.xMax(), r.y}}) {
    // Going through world space takes both rects' scale and rotation into account; the box around
    // the four corners is what gets clamped.
    const Vector2 p = v->InverseTransformPoint(c->TransformPoint(Vector3(corner))).xy();
    lo = {std::min(lo.x, p.x), std::min(lo.y, p.y)};
    hi = {std::max(hi.x, p.x), std::max(hi.y, p.y)};
  }
  contentBounds = {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  return true;
}

void ScrollRect::MoveTo(Vector2 anchored) {
  RectTransform* c = content.Get();
  Rect b, view;
  if (!c || !Bounds(b, view)) return;
  const Vector2 before = c->anchoredPosition();
  // Anchored position moves the content one to one in its parent, the viewport.
  Vector2 shift = anchored - before;
  if (!horizontal) shift.x = 0;
  if (!vertical) shift.y = 0;
  // The box is moved first, so ClampShift sees the requested place and returns just the correction
  // to add.
  b.x += shift.x;
  b.y += shift.y;
  // An axis that does not scroll is left where the layout put it.
  if (horizontal) shift.x += ClampShift(b.xMin(), b.xMax(), view.xMin(), view.xMax(), false);
  if (vertical) shift.y += ClampShift(b.yMin(), b.yMax(), view.yMin(), view.yMax(), true);
  // Without this, the clamp in LateUpdate would raise onValueChanged in frames where nothing
  // moved.
  if (shift == Vector2::Zero()) return;
  c->set_anchoredPosition(before + shift);
  onValueChanged.Invoke(normalizedPosition());
}

void ScrollRect::Clamp() {
  if (RectTransform* c = content.Get()) MoveTo(c->anchoredPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
  Rect b, view;
  if (!Bounds(b, view)) return {};
  auto axis = [](float cMin, float cSize, float vMin, float vSize) {
    const float room = cSize - vSize;
    // Content from -30 with size 300 in a view from 0 with size 100 has room 200, so the answer is
    // 30 / 200 = 0.15.
    return room > 0 ? std::clamp((vMin - cMin) / room, 0.0f, 1.0f) : 0.0f;
  };
  return {axis(b.x, b.width, view.x, view.width), axis(b.y, b.height, view.y, view.height)};
}

void ScrollRect::set_normalizedPosition(Vector2 position) {
  RectTransform* c = content.Get();
  Rect b, view;
  if (!c || !Bounds(b, view)) return;
  auto shift = [](float t, float cMin, float cSize, float vMin, float vSize) {
    const float room = cSize - vSize;
    // The inverse of normalizedPosition, as a distance from the present place; zero room gives no
    // shift.
    return room > 0 ? (vMin - std::clamp(t, 0.0f, 1.0f) * room) - cMin : 0.0f;
  };
  MoveTo(c->anchoredPosition() + Vector2{shift(position.x, b.x, b.width, view.x, view.width),
                                         shift(position.y, b.y, b.height, view.y, view.height)});
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
  RectTransform* c = content.Get();
  RectTransform* v = View();
  // From the press, so the move that started the drag counts too.
  const auto local = v ? ReferenceToLocal(*v, data.pressPosition) : std::nullopt;
  dragging_ = c && local;
  if (!dragging_) return;
  dragStartPointer_ = *local;
  dragStartContent_ = c->anchoredPosition();
}

void ScrollRect::OnDrag(PointerEventData& data) {
  if (!dragging_) return;
  RectTransform* v = View();
  const auto local = v ? ReferenceToLocal(*v, data.position) : std::nullopt;
  // Measured from the drag's start rather than the last event, so clamped moves do not build up an
  // offset between pointer and content.
  if (local) MoveTo(dragStartContent_ + (*local - dragStartPointer_));
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::LateUpdate(const Time&) {
  if (!dragging_) Clamp();
}

void ScrollRect::Load(const nlohmann::json& props, const TemplateContext& ctx) {
  ReadProperty(props, "horizontal", horizontal);
  ReadProperty(props, "vertical", vertical);
  ctx.Bind(props, "content", content);
  ctx.Bind(props, "viewport", viewport);
}

}  // namespace eng
