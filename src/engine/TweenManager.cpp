/*
 * Keeps the list of tweens, plays them on each update and makes ready-made ones for scene objects.
 * The makers of value tweens pack a property into up to four floats behind a getter and a setter
 * for MakeValue, which takes a node from Make. Update has Advance count the delay, start the node
 * and move it on through Goto. Killed nodes stay in the list, inactive, until Compact runs outside
 * the update loop and Recycle empties them for reuse. Tweens in a sequence leave the list and are
 * driven and recycled through that sequence.
 */
#include "engine/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/Canvas.h"
#include "engine/Log.h"
#include "engine/SpriteRenderer.h"

namespace eng {
namespace detail {
void Call(const std::function<void()>& fn);
void Startup(TweenNode& n);
void Goto(TweenNode& n, double p, bool callbacks);
void MarkDead(TweenNode& n);
}  // namespace detail

namespace {

using detail::TweenNode;
using detail::TweenValue;

constexpr size_t kPoolLimit = 512;

// One top-level tween's share of an update.
void Advance(TweenNode& n, float dt) {
  // Comes before the pause check, so a paused tween dies with its target too.
  if (n.TargetGone()) {
    detail::MarkDead(n);  // silently: its callbacks would only reach for the dead target
    return;
  }
  if (!n.playing) return;
  dt *= n.timeScale;
  // The delay runs on scaled time. What exceeds it is played in the same update: with a delay of
  // 0.5, 0.45 waited and a step of 0.1, the tween starts with 0.05.
  if (!n.delayDone) {
    n.delayElapsed += dt;
    if (n.delayElapsed < n.delay) return;
    dt = n.delayElapsed - n.delay;
    n.delayDone = true;
  }
  if (!n.started) {
    n.started = true;
    detail::Startup(n);
    detail::Call(n.onStart);
    if (!n.active) return;
  }
  // The position is -1 until the first render, but play time counts from 0.
  detail::Goto(n, std::max(n.position, 0.0) + dt, true);
  if (n.active && n.completed) {
    detail::MarkDead(n);
    detail::Call(n.onKill);
  }
}

TweenValue Pack(float x, float y = 0, float z = 0, float w = 0) {
  TweenValue v;
  v.v[0] = x;
  v.v[1] = y;
  v.v[2] = z;
  v.v[3] = w;
  return v;
}
TweenValue Pack(Vector2 a) { return Pack(a.x, a.y); }
TweenValue Pack(Vector3 a) { return Pack(a.x, a.y, a.z); }
TweenValue Pack(Color c) { return Pack(c.r, c.g, c.b, c.a); }
Vector2 AsVector2(const TweenValue& v) { return {v.v[0], v.v[1]}; }
Vector3 AsVector3(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2]}; }
Color AsColor(const TweenValue& v) { return {v.v[0], v.v[1], v.v[2], v.v[3]}; }

}  // namespace

TweenManager::TweenManager() {
  // A later manager does not replace one that is already current.
  if (!current_) current_ = this;
}

TweenManager::~TweenManager() {
  if (current_ == this) current_ = nullptr;
  // Handles may outlive the manager. Emptying the tweens also breaks cycles of callbacks that hold
  // their own tween's handle.
  for (auto& n : tweens_) {
    // The generation has to change before the node is emptied, because Recycle carries it over and
    // old handles are compared with it. No onKill is called here.
    if (n->active) detail::MarkDead(*n);
    Recycle(n);
  }
  for (auto& n : pool_) n->manager = nullptr;
}

void TweenManager::Update(float deltaTime, float unscaledDeltaTime) {
  // An Update called from a callback must not compact: the outer loop still walks tweens_ by index
  // up to its own count, and entries would shift or vanish under it.
  if (updating_ == 0) Compact();
  ++updating_;
  const size_t count = tweens_.size();  // tweens made meanwhile wait for the next update
  for (size_t i = 0; i < count; ++i) {
    std::shared_ptr<TweenNode> n = tweens_[i];
    // Children are moved by their sequence, so their own pause, time scale and unscaled setting
    // have no effect there.
    if (!n->active || n->parent) continue;
    Engine::Guard("Tweens", [&] { Advance(*n, n->unscaled ? unscaledDeltaTime : deltaTime); });
  }
  --updating_;
  if (updating_ == 0) Compact();
}

std::shared_ptr<TweenNode> TweenManager::Make() {
  std::shared_ptr<TweenNode> n;
  if (!pool_.empty()) {
    n = std::move(pool_.back());
    pool_.pop_back();
  } else {
    n = std::make_shared<TweenNode>();
  }
  // Recycle has reset a pooled node to its defaults, all but the generation, so little is left to
  // set.
  n->manager = this;
  n->active = true;
  tweens_.push_back(n);
  return n;
}

void TweenManager::Recycle(const std::shared_ptr<TweenNode>& node) {
  // Children go first, while the items holding them still exist; the assignment below drops the
  // items together with the callbacks and whatever they captured.
  for (auto& item : node->items)
    if (item.tween) Recycle(item.tween);
  // The generation survives the reset, so a handle from an earlier use can not match the tween
  // that takes this node next.
  const std::uint32_t generation = node->generation;
  *node = TweenNode{};
  node->generation = generation;
  node->active = false;
  if (pool_.size() < kPoolLimit) {
    node->manager = this;
    pool_.push_back(node);
  }
}

void TweenManager::Compact() {
  // Recycling waits until the scan is over. It clears parent, so recycling a dead sequence during
  // the scan could leave its children looking like dead top-level tweens, and they would enter the
  // pool twice.
  std::vector<std::shared_ptr<TweenNode>> dead;
  std::erase_if(tweens_, [&](const std::shared_ptr<TweenNode>& n) {
    if (!n->active && !n->parent) {
      dead.push_back(n);
      return true;
    }
    return n->parent != nullptr;  // lives in its sequence from now on
  });
  for (auto& n : dead) Recycle(n);
}

// Counts a sequence as one and leaves out killed tweens that still wait for Compact.
int TweenManager::ActiveCount() const {
  return static_cast<int>(
      std::count_if(tweens_.begin(), tweens_.end(), [](const auto& n) { return n->active && !n->parent; }));
}

// Handles are gathered first because a callback run by Kill may make tweens, which can reallocate
// tweens_, or kill others that were found. Only top-level keys are compared: a sequence goes by
// its own target, not by those of its tweens.
int TweenManager::KillAll(const void* target, bool complete) {
  std::vector<Tween> found;
  for (const auto& n : tweens_)
    if (n->active && !n->parent && n->target == target) found.push_back(Tween(n));
  int killed = 0;
  for (auto& t : found) {
    if (!t.IsActive()) continue;  // an earlier kill's callback took it
    t.Kill(complete);
    ++killed;
  }
  return killed;
}

int TweenManager::KillAll(bool complete) {
  std::vector<Tween> found;
  for (const auto& n : tweens_)
    if (n->active && !n->parent) found.push_back(Tween(n));
  int killed = 0;
  for (auto& t : found) {
    if (!t.IsActive()) continue;
    t.Kill(complete);
    ++killed;
  }
  return killed;
}

// Apply leaves components beyond dims at 0, so dims must cover all that the setter reads. A
// duration that is negative or not a number becomes 0, and such a tween completes on its first
// step.
Tween TweenManager::MakeValue(int dims, std::function<TweenValue()> getter,
                              std::function<void(const TweenValue&)> setter, const TweenValue& end, float duration,
                              const Object* target) {
  auto n = Make();
  n->dims = dims;
  n->getter = std::move(getter);
  n->setter = std::move(setter);
  n->end = end;
  n->duration = duration > 0 ? duration : 0;
  Tween t(n);
  if (target) t.SetTarget(target);
  return t;
}

// No target is set, so whatever the functions refer to has to outlive the tween, unless the caller
// ties it to an object with SetTarget.
Tween TweenManager::To(std::function<float()> getter, std::function<void(float)> setter, float end, float duration) {
  if (!getter || !setter) {
    log::Warning("A tween needs a getter and a setter.");
    return {};
  }
  return MakeValue(
      1, [g = std::move(getter)] { return Pack(g()); }, [s = std::move(setter)](const TweenValue& v) { s(v.v[0]); },
      Pack(end), duration, nullptr);
}

Tween TweenManager::To(std::function<Vector2()> getter, std::function<void(Vector2)> setter, Vector2 end,
                       float duration) {
  if (!getter || !setter) {
    log::Warning("A tween needs a getter and a setter.");
    return {};
  }
  return MakeValue(
      2, [g = std::move(getter)] { return Pack(g()); },
      [s = std::move(setter)](const TweenValue& v) { s(AsVector2(v)); }, Pack(end), duration, nullptr);
}

Tween TweenManager::To(std::function<Vector3()> getter, std::function<void(Vector3)> setter, Vector3 end,
                       float duration) {
  if (!getter || !setter) {
    log::Warning("A tween needs a getter and a setter.");
    return {};
  }
  return MakeValue(
      3, [g = std::move(getter)] { return Pack(g()); },
      [s = std::move(setter)](const TweenValue& v) { s(AsVector3(v)); }, Pack(end), duration, nullptr);
}

Tween TweenManager::To(std::function<Color()> getter, std::function<void(Color)> setter, Color end, float duration) {
  if (!getter || !setter) {
    log::Warning("A tween needs a getter and a setter.");
    return {};
  }
  return MakeValue(
      4, [g = std::move(getter)] { return Pack(g()); }, [s = std::move(setter)](const TweenValue& v) { s(AsColor(v)); },
      Pack(end), duration, nullptr);
}

Sequence TweenManager::NewSequence() {
  auto n = Make();
  n->isSequence = true;
  n->ease = Ease::Linear;  // a sequence keeps its tweens' own curves unless told otherwise
  return Sequence(n);
}

namespace {

// Getter and setter on a scene object through a Ref, so a dead object is never touched.
template <class T, class Get, class Set>
std::pair<std::function<TweenValue()>, std::function<void(const TweenValue&)>> Accessors(T* object, Get get, Set set) {
  // Needed beside the tween's own life check, because SetTarget can later tie the tween to a
  // different object.
  Ref<T> ref(object);
  return {[ref, get] {
            T* o = ref.Get();
            return o ? get(*o) : TweenValue{};
          },
          [ref, set](const TweenValue& v) {
            if (T* o = ref.Get()) set(*o, v);
          }};
}

// One axis of a vector property: read alone, written back with the other axes as they are.
template <class T, class V>
auto AxisGetter(V (T::*get)() const, float V::*axis) {
  return [get, axis](T& o) { return Pack((o.*get)().*axis); };
}

template <class T, class V>
auto AxisSetter(V (T::*get)() const, void (T::*set)(V), float V::*axis) {
  // Reading the vector anew for each write lets a MoveX and a MoveY run on the same object at
  // once.
  return [get, set, axis](T& o, const TweenValue& v) {
    V value = (o.*get)();
    value.*axis = v.v[0];
    (o.*set)(value);
  };
}

}  // namespace

// Uses the duration parameter of the function around it and returns from that function either way.
// Braces do not shield commas from the preprocessor, so a lambda passed in may have commas only
// inside parentheses.
#define ENG_TWEEN_SHORTCUT(object, dims, get, set, end)                        \
  do {                                                                         \
    if (!(object)) {                                                           \
      log::Warning("A tween shortcut was given no object.");                   \
      return {};                                                               \
    }                                                                          \
    auto [g, s] = Accessors(object, get, set);                                 \
    return MakeValue(dims, std::move(g), std::move(s), end, duration, object); \
  } while (false)

// Each update writes a world position, so the path does not follow a parent that moves meanwhile.
Tween TweenManager::Move(Transform* t, Vector3 end, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 3, [](Transform& o) { return Pack(o.position()); },
      [](Transform& o, const TweenValue& v) { o.set_position(AsVector3(v)); }, Pack(end));
}

Tween TweenManager::MoveX(Transform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&Transform::position, &Vector3::x),
                     AxisSetter(&Transform::position, &Transform::set_position, &Vector3::x), Pack(end));
}

Tween TweenManager::MoveY(Transform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&Transform::position, &Vector3::y),
                     AxisSetter(&Transform::position, &Transform::set_position, &Vector3::y), Pack(end));
}

Tween TweenManager::LocalMove(Transform* t, Vector3 end, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 3, [](Transform& o) { return Pack(o.localPosition()); },
      [](Transform& o, const TweenValue& v) { o.set_localPosition(AsVector3(v)); }, Pack(end));
}

// A pointer to the virtual localPosition still calls the override of the object's actual type.
Tween TweenManager::LocalMoveX(Transform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&Transform::localPosition, &Vector3::x),
                     AxisSetter(&Transform::localPosition, &Transform::set_localPosition, &Vector3::x), Pack(end));
}

Tween TweenManager::LocalMoveY(Transform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&Transform::localPosition, &Vector3::y),
                     AxisSetter(&Transform::localPosition, &Transform::set_localPosition, &Vector3::y), Pack(end));
}

Tween TweenManager::AnchorPos(RectTransform* t, Vector2 end, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 2, [](RectTransform& o) { return Pack(o.anchoredPosition()); },
      [](RectTransform& o, const TweenValue& v) { o.set_anchoredPosition(AsVector2(v)); }, Pack(end));
}

Tween TweenManager::AnchorPosX(RectTransform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&RectTransform::anchoredPosition, &Vector2::x),
                     AxisSetter(&RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition, &Vector2::x),
                     Pack(end));
}

Tween TweenManager::AnchorPosY(RectTransform* t, float end, float duration) {
  ENG_TWEEN_SHORTCUT(t, 1, AxisGetter(&RectTransform::anchoredPosition, &Vector2::y),
                     AxisSetter(&RectTransform::anchoredPosition, &RectTransform::set_anchoredPosition, &Vector2::y),
                     Pack(end));
}

Tween TweenManager::Scale(Transform* t, Vector3 end, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 3, [](Transform& o) { return Pack(o.localScale()); },
      [](Transform& o, const TweenValue& v) { o.set_localScale(AsVector3(v)); }, Pack(end));
}

Tween TweenManager::Scale(Transform* t, float end, float duration) {
  return Scale(t, Vector3{end, end, end}, duration);
}

// Degrees are interpolated as plain numbers, without looking for the shorter way: a reading of 350
// and an end of 10 turn back through 340 degrees.
Tween TweenManager::Rotate(Transform* t, float endDegrees, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 1, [](Transform& o) { return Pack(o.rotation()); },
      [](Transform& o, const TweenValue& v) { o.set_rotation(v.v[0]); }, Pack(endDegrees));
}

// localRotation is stored unwrapped, so going from 0 to 720 makes two full turns.
Tween TweenManager::LocalRotate(Transform* t, float endDegrees, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 1, [](Transform& o) { return Pack(o.localRotation()); },
      [](Transform& o, const TweenValue& v) { o.set_localRotation(v.v[0]); }, Pack(endDegrees));
}

Tween TweenManager::SizeDelta(RectTransform* t, Vector2 end, float duration) {
  ENG_TWEEN_SHORTCUT(
      t, 2, [](RectTransform& o) { return Pack(o.sizeDelta()); },
      [](RectTransform& o, const TweenValue& v) { o.set_sizeDelta(AsVector2(v)); }, Pack(end));
}

Tween TweenManager::Fade(CanvasGroup* group, float endAlpha, float duration) {
  ENG_TWEEN_SHORTCUT(
      group, 1, [](CanvasGroup& o) { return Pack(o.alpha); },
      [](CanvasGroup& o, const TweenValue& v) { o.alpha = v.v[0]; }, Pack(endAlpha));
}

#undef ENG_TWEEN_SHORTCUT

Tween TweenManager::Fade(SpriteRenderer* sprite, float endAlpha, float duration) {
  // The empty functions select the getter and setter overload, which warns and returns an empty
  // handle.
  if (!sprite) return Fade({}, {}, endAlpha, duration);  // logs
  const Ref<SpriteRenderer> ref(sprite);
  return Fade([ref] { return ref ? ref->color : Color{}; },
              [ref](Color c) {
                if (SpriteRenderer* s = ref.Get()) s->color = c;
              },
              endAlpha, duration, sprite);
}

Tween TweenManager::ShakePosition(Transform* t, float duration, Vector2 strength, int vibrato, float randomness) {
  if (!t) {
    log::Warning("A tween shortcut was given no object.");
    return {};
  }
  // The jolts, worked out once: offsets from the origin, the first and the last at it.
  const int steps = std::max(2, static_cast<int>(std::lround(std::max(duration, 0.0f) * std::max(vibrato, 1))));
  // Ends up with steps + 1 points: 0.5 seconds at a vibrato of 10 give 5 steps, so four jolts
  // between two zero offsets. The minimum of two steps leaves at least one jolt.
  auto points = std::make_shared<std::vector<Vector2>>();
  points->push_back({0, 0});
  std::uint32_t seed = 0x9E3779B9u;
  float angle = 0;
  for (int k = 1; k < steps; ++k) {
    seed = seed * 1664525u + 1013904223u;  // a fixed sequence: the same shake every time
    // The upper 24 bits divided by 2 to the 24th lie from 0 to just under 1, so wander stays
    // within randomness degrees either way.
    const float wander = (static_cast<float>(seed >> 8) / 16777216.0f * 2 - 1) * randomness;
    // Half a turn more each time throws the next jolt to the opposite side, give or take the
    // wander.
    angle += k == 1 ? wander : 180 + wander;
    // The strength fades evenly: with 5 steps the jolts get 0.8, 0.6, 0.4 and 0.2 of it.
    const float left = 1 - static_cast<float>(k) / steps;
    const float radians = angle * 3.14159265f / 180;
    points->push_back({strength.x * left * std::cos(radians), strength.y * left * std::sin(radians)});
  }
  points->push_back({0, 0});
  // Shared by both functions below: the getter stores the position when the tween starts, after
  // any delay, and the setter adds the offsets to it.
  auto origin = std::make_shared<Vector3>();
  const Ref<Transform> ref(t);
  Tween tween = To(
      [ref, origin] {
        if (ref) *origin = ref->localPosition();
        return 0.0f;
      },
      [ref, origin, points, steps](float p) {
        Transform* o = ref.Get();
        if (!o) return;
        // With 5 steps, p = 0.5 gives 2.5, halfway from point 2 to point 3. At p = 1 the limit on
        // k keeps k + 1 inside the list, and f = 1 lands on the closing zero offset.
        const float at = std::clamp(p, 0.0f, 1.0f) * steps;
        const int k = std::min(static_cast<int>(at), steps - 1);
        const float f = at - k;
        const Vector2 a = (*points)[k], b = (*points)[k + 1];
        o->set_localPosition({origin->x + a.x + (b.x - a.x) * f, origin->y + a.y + (b.y - a.y) * f, origin->z});
      },
      1, duration);
  // To was given no target, so it is set here. Linear gives each step the same time.
  tween.SetEase(Ease::Linear).SetTarget(t);
  return tween;
}

Tween TweenManager::Fade(std::function<Color()> getter, std::function<void(Color)> setter, float endAlpha,
                         float duration, const Object* target) {
  if (!getter || !setter) {
    log::Warning("A fade needs a target, or a colour getter and setter.");
    return {};
  }
  auto read = getter;  // both sides need it
  return MakeValue(
      1, [g = std::move(getter)] { return Pack(g().a); },
      [g = std::move(read), s = std::move(setter)](const TweenValue& v) {
        // Read again for each write, so changes others make to red, green and blue during the fade
        // are kept.
        Color color = g();
        color.a = v.v[0];
        s(color);
      },
      Pack(endAlpha), duration, target);
}

namespace {

// A widget in the scene is reached only while its Ref lives; anything else is trusted to outlive the tween.
struct ColorAccess {
  IColorTarget* target;
  const Object* object;
  Ref<const Object> life;
  IColorTarget* Get() const { return !object || life ? target : nullptr; }
};

}  // namespace

Tween TweenManager::Fade(IColorTarget* target, float endAlpha, float duration) {
  if (!target) {
    log::Warning("A fade was given no target.");
    return {};
  }
  // A cast across from the interface, null when the target is not a scene object; ColorAccess then
  // has no life to check.
  const Object* object = dynamic_cast<const Object*>(target);
  ColorAccess access{target, object, object};
  Tween t = MakeValue(
      1,
      [access] {
        IColorTarget* c = access.Get();
        return c ? Pack(c->GetColor().a) : TweenValue{};
      },
      [access](const TweenValue& v) {
        if (IColorTarget* c = access.Get()) {
          Color color = c->GetColor();
          color.a = v.v[0];
          c->SetColor(color);
        }
      },
      Pack(endAlpha), duration, object);
  // MakeValue has set no key in this case, so the interface pointer becomes the one for KillAll.
  // For a scene object the key is its Object pointer, whose address can differ from the interface
  // pointer's.
  if (!object) t.SetId(target);
  return t;
}

// Drives alpha along with the colour, so when a Fade runs on the same target, the one updated
// later decides the alpha.
Tween TweenManager::ColorTo(IColorTarget* target, Color end, float duration) {
  if (!target) {
    log::Warning("A colour tween was given no target.");
    return {};
  }
  const Object* object = dynamic_cast<const Object*>(target);
  ColorAccess access{target, object, object};
  Tween t = MakeValue(
      4,
      [access] {
        IColorTarget* c = access.Get();
        return c ? Pack(c->GetColor()) : TweenValue{};
      },
      [access](const TweenValue& v) {
        if (IColorTarget* c = access.Get()) c->SetColor(AsColor(v));
      },
      Pack(end), duration, object);
  if (!object) t.SetId(target);
  return t;
}

}  // namespace eng
