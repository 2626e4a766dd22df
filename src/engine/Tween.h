#pragma once
// Tweens: values animated over time by their TweenManager (see TweenManager.h), and sequences of
// them. A Tween or Sequence is a light handle: copy it, keep it, test it; once its tween is killed
// (or has completed) the handle reads inactive and every call on it does nothing, even after the
// manager has recycled the tween for someone else.
//
// Timing: a tween waits its delay, then starts (reads its start value, calls OnStart), then plays
// `loops` times its duration (-1: for ever). Restart loops jump back to the start; Yoyo loops run
// back and forth. The ease (OutQuad unless set; Linear for sequences) shapes each loop. A tween
// kills itself when it completes.
// Callbacks, in the order they come in one update: OnStart, OnUpdate, OnStepComplete (each loop),
// OnComplete, OnKill (every kill but the silent one of a tween whose target was destroyed).

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/Ease.h"
#include "engine/Math.h"
#include "engine/Object.h"
#include "engine/Ref.h"

namespace eng {

class TweenManager;

// What a fade or colour tween drives: widgets with a tint (images, labels).
class IColorTarget {
 public:
  virtual ~IColorTarget() = default;
  virtual Color GetColor() const = 0;
  virtual void SetColor(Color color) = 0;
};

enum class LoopType { Restart, Yoyo };

namespace detail {

// Up to four floats: a float, a vector or a colour.
struct TweenValue {
  float v[4] = {0, 0, 0, 0};
};

struct TweenNode;

struct SequenceItem {
  float at = 0;                      // where the item starts on the sequence's time line
  std::shared_ptr<TweenNode> tween;  // null for a callback
  std::function<void()> callback;
  bool fired = false;  // the callback, since the play head last passed it going back
};

struct TweenNode {
  std::uint32_t generation = 1;  // bumped when killed, so old handles stop working
  TweenManager* manager = nullptr;
  TweenNode* parent = nullptr;  // the sequence it plays in
  bool isSequence = false;

  // Settings.
  float duration = 0;
  float delay = 0;
  int loops = 1;
  LoopType loopType = LoopType::Restart;
  Ease ease = Ease::OutQuad;
  float easeParameter = 1;
  bool relative = false;
  bool unscaled = false;
  float timeScale = 1;
  const void* target = nullptr;  // the key KillAll finds it by
  bool hasLife = false;          // the target is a scene object: its death stops the tween
  Ref<const Object> life;
  std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;

  // Values.
  std::function<TweenValue()> getter;
  std::function<void(const TweenValue&)> setter;
  int dims = 1;
  TweenValue start, end, change;
  bool valuesSet = false;  // start and change are known (on start, or at once for From)

  // Sequence contents.
  std::vector<SequenceItem> items;
  float lastAppendAt = 0;

  // State.
  bool active = true;
  bool playing = true;
  bool started = false;
  bool delayDone = false;
  float delayElapsed = 0;
  double position = -1;  // elapsed play time after the delay, over all loops; -1 before the first render
  bool completed = false;
  double innerPosition = -1;  // a sequence's last rendered place on its own time line

  bool TargetGone() const { return hasLife && !life; }
};

// Control shared by both handles (Tween.cpp).
void Kill(TweenNode& node, bool complete);
void Complete(TweenNode& node, bool withCallbacks);
void SetPlaying(TweenNode& node, bool playing);

}  // namespace detail

// Settings and control common to tweens and sequences; setters answer the handle for chaining.
template <class Self>
class TweenOps {
 public:
  bool IsActive() const { return Live() != nullptr; }
  // Active and not paused (also while waiting its delay).
  bool IsPlaying() const {
    auto* n = Live();
    return n && n->playing;
  }
  explicit operator bool() const { return IsActive(); }
  // One loop; 0 when inactive.
  float Duration() const {
    auto* n = Live();
    return n ? n->duration : 0;
  }

  Self& SetDelay(float seconds) {
    if (auto* n = Live()) n->delay = seconds > 0 ? seconds : 0;
    return self();
  }
  // -1 loops for ever; 0 counts as 1.
  Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
    if (auto* n = Live()) {
      n->loops = loops < 0 ? -1 : (loops == 0 ? 1 : loops);
      n->loopType = type;
    }
    return self();
  }
  Self& SetEase(Ease ease) { return SetEase(ease, DefaultEaseParameter(ease)); }
  Self& SetEase(Ease ease, float parameter) {
    if (auto* n = Live()) {
      n->ease = ease;
      n->easeParameter = parameter;
    }
    return self();
  }
  // Unscaled tweens run on real time, through pauses and slow motion.
  Self& SetUpdate(bool unscaled) {
    if (auto* n = Live()) n->unscaled = unscaled;
    return self();
  }
  Self& SetTimeScale(float scale) {
    if (auto* n = Live()) n->timeScale = scale > 0 ? scale : 0;
    return self();
  }
  // A scene object: KillAll(object) finds the tween, and the tween dies silently with the object.
  Self& SetTarget(const Object* object) {
    if (auto* n = Live()) {
      n->target = object;
      n->hasLife = object != nullptr;
      n->life = object;
    }
    return self();
  }
  // Any other key for KillAll.
  Self& SetId(const void* id) {
    if (auto* n = Live()) n->target = id;
    return self();
  }
  Self& OnStart(std::function<void()> fn) { return Set(&detail::TweenNode::onStart, std::move(fn)); }
  Self& OnUpdate(std::function<void()> fn) { return Set(&detail::TweenNode::onUpdate, std::move(fn)); }
  Self& OnStepComplete(std::function<void()> fn) { return Set(&detail::TweenNode::onStepComplete, std::move(fn)); }
  Self& OnComplete(std::function<void()> fn) { return Set(&detail::TweenNode::onComplete, std::move(fn)); }
  Self& OnKill(std::function<void()> fn) { return Set(&detail::TweenNode::onKill, std::move(fn)); }

  // Stops the tween where it is; with `complete` it first jumps to the end and calls OnComplete.
  // Tweens inside a sequence are controlled through their sequence.
  void Kill(bool complete = false);
  // Jumps to the end (the end of the current loop when endless) and kills the tween.
  void Complete(bool withCallbacks = true);
  void Pause();
  void Play();

 protected:
  TweenOps() = default;
  TweenOps(std::shared_ptr<detail::TweenNode> node) : node_(std::move(node)), generation_(node_->generation) {}
  detail::TweenNode* Live() const {
    return node_ && node_->active && node_->generation == generation_ ? node_.get() : nullptr;
  }
  Self& self() { return static_cast<Self&>(*this); }
  Self& Set(std::function<void()> detail::TweenNode::*member, std::function<void()> fn) {
    if (auto* n = Live()) n->*member = std::move(fn);
    return self();
  }

  friend class TweenManager;
  template <class>
  friend class TweenOps;
  friend class Sequence;
  std::shared_ptr<detail::TweenNode> node_;
  std::uint32_t generation_ = 0;
};

class Tween : public TweenOps<Tween> {
 public:
  Tween() = default;
  // End values add to the start value read when the tween starts.
  Tween& SetRelative(bool relative = true) {
    if (auto* n = Live()) n->relative = relative;
    return *this;
  }
  // Plays backwards: the target jumps to the end value now and animates to the value it had.
  Tween& From();

 private:
  friend class TweenManager;
  friend class Sequence;
  using TweenOps::TweenOps;
};

// Tweens on one time line, eased and looped as a whole. Add tweens before the sequence starts
// (the frame it was made in); a tween that has started or sits in another sequence is refused.
// Set a tween up (duration, delay, loops) before adding it: its place on the time line is fixed then.
// A tween's delay moves it later on the time line; an endless one plays once.
class Sequence : public TweenOps<Sequence> {
 public:
  Sequence() = default;
  // At the end of everything so far.
  Sequence& Append(const Tween& tween) { return Add(tween.node_, tween.generation_, Place::End, 0); }
  Sequence& Append(const Sequence& seq) { return Add(seq.node_, seq.generation_, Place::End, 0); }
  // Starts with the tween appended or inserted last.
  Sequence& Join(const Tween& tween) { return Add(tween.node_, tween.generation_, Place::Join, 0); }
  Sequence& Join(const Sequence& seq) { return Add(seq.node_, seq.generation_, Place::Join, 0); }
  Sequence& Insert(float at, const Tween& tween) { return Add(tween.node_, tween.generation_, Place::At, at); }
  Sequence& Insert(float at, const Sequence& seq) { return Add(seq.node_, seq.generation_, Place::At, at); }
  Sequence& AppendInterval(float seconds);
  // Shifts everything so far later.
  Sequence& PrependInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> fn);
  // Callbacks run each time the play head passes their place going forward.
  Sequence& InsertCallback(float at, std::function<void()> fn);

 private:
  friend class TweenManager;
  using TweenOps::TweenOps;
  enum class Place { End, Join, At };
  Sequence& Add(const std::shared_ptr<detail::TweenNode>& child, std::uint32_t generation, Place place, float at);
};

template <class Self>
void TweenOps<Self>::Kill(bool complete) {
  if (auto* n = Live()) detail::Kill(*n, complete);
}
template <class Self>
void TweenOps<Self>::Complete(bool withCallbacks) {
  if (auto* n = Live()) detail::Complete(*n, withCallbacks);
}
template <class Self>
void TweenOps<Self>::Pause() {
  if (auto* n = Live()) detail::SetPlaying(*n, false);
}
template <class Self>
void TweenOps<Self>::Play() {
  if (auto* n = Live()) detail::SetPlaying(*n, true);
}

}  // namespace eng
