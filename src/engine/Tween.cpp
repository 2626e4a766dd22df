/*
 * Turns a play position into values, child renders and callbacks, and builds a sequence's time
 * line. Goto is the centre: it maps a position over all loops to an eased place in one loop, then
 * writes the value through the setter or, for a sequence, renders the items, which leads to Goto
 * again for the children that moved. Startup has to fill in the start and change values first, or
 * nothing is written. A callback may kill the tween that runs it, so active is checked again
 * before work goes on.
 */
#include "engine/Tween.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/TweenManager.h"

namespace eng {
namespace detail {

// Shared with TweenManager.cpp.
void Call(const std::function<void()>& fn);
void Startup(TweenNode& n);
void Goto(TweenNode& n, double p, bool callbacks);
void MarkDead(TweenNode& n);

void Call(const std::function<void()>& fn) {
  if (!fn) return;
  auto copy = fn;  // the callback may replace itself
  Engine::Guard("Tween", copy);
}

// Change is what the eased fraction multiplies: from 3 to an end of 10 it is 7, while a relative
// end of 10 makes it 10 and the tween stops at 13. Values set by From are kept.
void Startup(TweenNode& n) {
  if (n.valuesSet || n.isSequence || !n.getter || n.TargetGone()) return;
  n.start = n.getter();
  for (int i = 0; i < n.dims; ++i) n.change.v[i] = n.relative ? n.end.v[i] : n.end.v[i] - n.start.v[i];
  n.valuesSet = true;
}

// The new generation makes handles stale at once, but the node keeps its callbacks until it is
// recycled, so onKill can still be called.
void MarkDead(TweenNode& n) {
  n.active = false;
  ++n.generation;
  for (auto& item : n.items)
    if (item.tween) MarkDead(*item.tween);
}

namespace {

void Apply(TweenNode& n, float eased) {
  if (n.TargetGone() || !n.setter || !n.valuesSet) return;
  TweenValue v;
  for (int i = 0; i < n.dims; ++i) v.v[i] = n.start.v[i] + n.change.v[i] * eased;
  n.setter(v);
}

// Brings a sequence's children and callbacks to `inner` on its time line. Going forward they are
// visited in time order, going back in reverse, so that the earliest tween of a property wins at the start.
void RenderSequence(TweenNode& s, double inner, bool callbacks) {
  // innerPosition begins at -1, so the first render counts as forward even at 0 and reaches the
  // items placed there.
  double prev = s.innerPosition;
  s.innerPosition = inner;
  bool forward = inner >= prev;
  const size_t count = s.items.size();
  for (size_t k = 0; k < count && s.active; ++k) {
    SequenceItem& item = s.items[forward ? k : count - 1 - k];
    if (!item.tween) {
      if (forward && !item.fired && inner >= item.at) {
        item.fired = true;
        if (callbacks) Call(item.callback);
      } else if (!forward && inner <= item.at) {
        item.fired = false;
      }
      continue;
    }
    // A shared_ptr copy: a callback may kill the sequence, and the items with it.
    std::shared_ptr<TweenNode> child = item.tween;
    if (!child->active || child->TargetGone()) continue;
    bool reached = inner >= item.at;
    if (!reached && child->position <= 0) continue;  // not reached yet, or already back at its start
    double total = static_cast<double>(child->duration) * (child->loops < 1 ? 1 : child->loops);
    double local = std::clamp(inner - item.at, 0.0, total);
    if (local == child->position) continue;
    if (!child->started) {
      child->started = true;
      Startup(*child);
      if (callbacks) Call(child->onStart);
      if (!child->active) continue;
    }
    Goto(*child, local, callbacks);
  }
}

}  // namespace

void Goto(TweenNode& n, double p, bool callbacks) {
  if (n.loops < 0 && n.duration <= 0) n.loops = 1;  // an endless loop of nothing would never end
  const double d = n.duration;
  const bool endless = n.loops < 0;
  const double total = endless ? std::numeric_limits<double>::infinity() : d * n.loops;
  p = std::clamp(p, 0.0, total);
  const double prev = n.position;
  const bool prevComplete = n.completed;
  n.position = p;
  const bool complete = !endless && p >= total;
  n.completed = complete;

  auto stepsAt = [&](double q, bool done) -> std::int64_t {
    if (q < 0) return 0;
    if (done) return n.loops;
    return d > 0 ? static_cast<std::int64_t>(std::floor(q / d)) : 0;
  };
  auto loopAt = [&](double q, bool done) -> std::int64_t { return done ? n.loops - 1 : stepsAt(q, false); };
  auto flipped = [&](std::int64_t loop) { return n.loopType == LoopType::Yoyo && loop % 2 == 1; };

  const std::int64_t loop = loopAt(p, complete);
  double local = complete ? d : p - static_cast<double>(loop) * d;
  if (flipped(loop)) local = d - local;
  const float fraction = d > 0 ? static_cast<float>(local / d) : (flipped(loop) ? 0.0f : 1.0f);
  const float eased = Evaluate(n.ease, fraction, n.easeParameter);

  if (n.isSequence) {
    if (prev >= 0) {
      const std::int64_t prevLoop = loopAt(prev, prevComplete);
      if (loop > prevLoop) {
        // Finish the loop that ended, and for a restart rewind everything to its start.
        RenderSequence(n, flipped(prevLoop) ? 0.0 : d, callbacks);
        if (n.loopType == LoopType::Restart && n.active) RenderSequence(n, 0.0, callbacks);
      }
    }
    if (n.active) RenderSequence(n, std::clamp(static_cast<double>(eased), 0.0, 1.0) * d, callbacks);
  } else {
    Apply(n, eased);
  }
  if (!callbacks || !n.active) return;
  Call(n.onUpdate);
  // One call for each loop end crossed: with duration 2, going from 1.5 to 4.5 makes two calls.
  for (std::int64_t s = stepsAt(prev, prevComplete); s < stepsAt(p, complete) && n.active; ++s) Call(n.onStepComplete);
  if (complete && !prevComplete && n.active) Call(n.onComplete);
}

namespace {

// Jumps to the end: of the last loop, or of the current one when endless.
void ForceEnd(TweenNode& n, bool callbacks) {
  if (n.TargetGone()) return;
  if (!n.started) {
    n.started = true;
    n.delayDone = true;
    Startup(n);
    if (callbacks) Call(n.onStart);
    if (!n.active) return;
  }
  // An endless tween is made finite: at position 5 with duration 2, two loops are done, so loops
  // becomes 3 and the jump goes to 6. The cap leaves room for the + 1.
  if (n.loops < 0) {
    double done = n.duration > 0 ? std::floor(std::max(n.position, 0.0) / n.duration) : 0;
    n.loops = static_cast<int>(std::min(done, static_cast<double>(std::numeric_limits<int>::max() - 1))) + 1;
  }
  Goto(n, static_cast<double>(n.duration) * n.loops, callbacks);
}

bool Nested(const TweenNode& n, const char* what) {
  if (!n.parent) return false;
  log::Warning("A tween inside a sequence can not be {0} on its own; control its sequence.", what);
  return true;
}

// MarkDead comes first, so a handle used inside onKill is already inactive. The check covers an
// onComplete that has killed the tween itself.
void Finish(TweenNode& n) {
  if (!n.active) return;
  MarkDead(n);
  Call(n.onKill);
}

}  // namespace

void Kill(TweenNode& n, bool complete) {
  if (!n.active || Nested(n, "killed")) return;
  if (complete) ForceEnd(n, true);
  Finish(n);
}

void Complete(TweenNode& n, bool withCallbacks) {
  if (!n.active || Nested(n, "completed")) return;
  ForceEnd(n, withCallbacks);
  Finish(n);
}

void SetPlaying(TweenNode& n, bool playing) {
  if (!n.active || Nested(n, playing ? "played" : "paused")) return;
  n.playing = playing;
}

}  // namespace detail

// With a current value of 10 and an end of 4 the tween starts at 4 with a change of 6; relative,
// it starts at 14 with a change of -4. valuesSet stops Startup from reading back the value written
// here.
Tween& Tween::From() {
  auto* n = Live();
  if (!n || n->isSequence || n->started || !n->getter || n->TargetGone()) return *this;
  detail::TweenValue current = n->getter();
  detail::TweenValue from = n->end;
  for (int i = 0; i < n->dims; ++i) {
    if (n->relative) from.v[i] += current.v[i];
    n->change.v[i] = current.v[i] - from.v[i];
  }
  n->start = from;
  n->valuesSet = true;
  if (n->setter) n->setter(from);
  return *this;
}

Sequence& Sequence::Add(const std::shared_ptr<detail::TweenNode>& child, std::uint32_t generation, Place place,
                        float at) {
  auto* s = Live();
  if (!s) return *this;
  if (!child || !child->active || child->generation != generation) {
    log::Warning("An inactive tween can not join a sequence.");
    return *this;
  }
  // The walk begins at this sequence, so adding it to itself is caught as well as adding an
  // ancestor; either would make rendering recurse without end.
  bool cycle = false;
  for (auto* p = s; p; p = p->parent) cycle = cycle || p == child.get();
  if (cycle || child->parent || child->started || child->manager != s->manager) {
    log::Warning("A tween that has started, sits in a sequence or belongs to another manager can not be added.");
    return *this;
  }
  if (s->started) {
    log::Warning("A sequence can not take more tweens once it has started.");
    return *this;
  }
  if (child->loops < 0) {
    log::Warning("An endless tween plays once inside a sequence.");
    child->loops = 1;
  }
  // With 2 seconds so far, appending a tween of 1 second with a delay of 0.5 puts it at 2.5 and
  // the end at 3.5. One joined next counts from 2, since lastAppendAt leaves the delay out.
  float insertAt = place == Place::End ? s->duration : place == Place::Join ? s->lastAppendAt : std::max(at, 0.0f);
  if (place != Place::Join) s->lastAppendAt = insertAt;
  float start = insertAt + child->delay;
  child->parent = s;
  child->delayDone = true;
  child->playing = true;
  // Keeps the items sorted by time, equal times in the order they were added, which RenderSequence
  // relies on as it walks them by index.
  auto pos = std::upper_bound(s->items.begin(), s->items.end(), start,
                              [](float t, const detail::SequenceItem& item) { return t < item.at; });
  s->items.insert(pos, detail::SequenceItem{start, child, {}, false});
  s->duration = std::max(s->duration, start + child->duration * static_cast<float>(child->loops));
  return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
  if (auto* s = Live(); s && !s->started && seconds > 0) {
    // A tween joined next starts with the gap: at a duration of 2, an interval of 1 leaves Join at
    // 2 and moves Append to 3.
    s->lastAppendAt = s->duration;
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
  if (auto* s = Live(); s && !s->started && seconds > 0) {
    for (auto& item : s->items) item.at += seconds;
    s->lastAppendAt += seconds;
    s->duration += seconds;
  }
  return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
  if (auto* s = Live()) return InsertCallback(s->duration, std::move(fn));
  return *this;
}

Sequence& Sequence::InsertCallback(float at, std::function<void()> fn) {
  auto* s = Live();
  if (!s || s->started || !fn) return *this;
  at = std::max(at, 0.0f);
  auto pos = std::upper_bound(s->items.begin(), s->items.end(), at,
                              [](float t, const detail::SequenceItem& item) { return t < item.at; });
  s->items.insert(pos, detail::SequenceItem{at, nullptr, std::move(fn), false});
  // lastAppendAt stays as it is, so a later Join does not line up with the callback.
  s->duration = std::max(s->duration, at);
  return *this;
}

}  // namespace eng
