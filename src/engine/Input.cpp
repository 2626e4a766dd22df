/*
 * Collects raw key and pointer events in a queue and turns them into one consistent state per
 * frame. The Push methods only append; Tick ends last frame's edges, then consumes events until
 * one would hide an edge already taken this frame, and leaves the rest, in order, for the next
 * Tick. The touch is derived from the mouse state afterwards. InputScript feeds the same queue,
 * one step per Tick, so it has to tick before the Input it drives.
 */
#include "engine/Input.h"

namespace eng {

Input::Input() {
  if (!current_) current_ = this;
}

Input::~Input() {
  if (current_ == this) current_ = nullptr;
}

bool Input::Flag(KeyCode key, std::uint8_t flag) const {
  auto index = static_cast<size_t>(key);
  return index < keys_.size() && (keys_[index] & flag) != 0;
}

void Input::PushMouseButton(float x, float y, bool down) { queue_.push_back({kButton, {x, y}, KeyCode::None, down}); }
void Input::PushMouseMove(float x, float y) { queue_.push_back({kMove, {x, y}, KeyCode::None, false}); }
void Input::PushKey(KeyCode key, bool down) {
  // Tick indexes keys_ with the queued key unchecked, so values outside the table are stopped
  // here.
  if (key == KeyCode::None || key >= KeyCode::Count) return;
  queue_.push_back({kKey, {}, key, down});
}
void Input::PushCancel() { queue_.push_back({kCancel, {}, KeyCode::None, false}); }

std::optional<Touch> Input::GetTouch(int index) const {
  if (index != 0 || !touch_) return std::nullopt;
  return touch_;
}

Vector2 Input::ToCanvas(Vector2 p) {
  Engine* engine = Engine::Current();
  return engine ? engine->GetScreen().ToReference(p) : p;
}

// A press and release queued together take three ticks: the first shows Began and leaves the
// release queued, the second shows Ended, the third drops the touch.
void Input::Tick(const Time&) {
  // Last frame's edges end now.
  for (auto& k : keys_) k &= kHeld;
  anyDown_ = false;
  if (touch_ && (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled)) touch_.reset();
  const bool hadTouch = touch_.has_value();
  const Vector2 before = mouse_;
  bool began = false;
  bool ended = false;
  std::array<std::uint8_t, static_cast<size_t>(KeyCode::Count)> changed{};  // keys that went down or up now

  while (!queue_.empty()) {
    const Event e = queue_.front();
    if (e.kind == kKey) {
      auto i = static_cast<size_t>(e.key);
      // A second change of one key waits for the next frame, so both edges are seen.
      if (changed[i]) break;
      // A repeated down for a held key changes nothing and is simply consumed, so auto-repeat
      // makes no new edge.
      if (e.down && !(keys_[i] & kHeld)) {
        keys_[i] = kDown | kHeld;
        anyDown_ = true;
        changed[i] = 1;
      } else if (!e.down && (keys_[i] & kHeld)) {
        keys_[i] = kUp;
        changed[i] = 1;
      }
    } else if (e.kind == kMove) {
      if (ended) break;  // a move after the release belongs to the next frame
      mouse_ = e.position;
    } else if (e.kind == kButton) {
      if (e.down) {
        if (ended) break;  // a new press after a release this frame: next frame
        if (!pressed_) {
          pressed_ = true;
          began = true;
        }
        mouse_ = e.position;
      } else {
        if (began) break;  // pressed this frame: the release shows next frame
        mouse_ = e.position;
        if (pressed_) {
          pressed_ = false;
          ended = true;
        }
      }
    } else if (e.kind == kCancel) {
      // The press must be seen as Began first, so the cancel waits a frame.
      if (began) break;
      if (pressed_) {
        pressed_ = false;
        ended = true;
        // The break skips the pop at the foot of the loop, so the cancel is removed here.
        queue_.pop_front();
        if (touch_) touch_->phase = TouchPhase::Canceled;
        break;
      }
    }
    queue_.pop_front();
  }

  if (began) {
    // mouse_ already includes moves queued after the press, so they shift the starting point and
    // the deltas begin at zero.
    touch_ = Touch{0, TouchPhase::Began, mouse_, {}, ToCanvas(mouse_), {}};
    return;
  }
  if (!touch_) return;
  const Vector2 canvasBefore = touch_->canvasPosition;
  touch_->position = mouse_;
  touch_->canvasPosition = ToCanvas(mouse_);
  touch_->deltaPosition = hadTouch ? mouse_ - before : Vector2{};
  touch_->canvasDelta = touch_->canvasPosition - canvasBefore;
  // A cancel also sets `ended`; returning here keeps its phase from being overwritten with Ended.
  if (touch_->phase == TouchPhase::Canceled) return;
  if (ended)
    touch_->phase = TouchPhase::Ended;
  else
    touch_->phase = mouse_ == before ? TouchPhase::Stationary : TouchPhase::Moved;
}

void InputScript::Tick(const Time&) {
  if (frames_.empty()) return;
  // The step leaves the queue before its actions run, so an action may append to the script.
  auto actions = std::move(frames_.front());
  frames_.pop_front();
  for (auto& act : actions) act(input_);
}

InputScript& InputScript::Tap(float x, float y) {
  frames_.push_back({[x, y](Input& in) { in.PushMouseButton(x, y, true); }});
  frames_.push_back({[x, y](Input& in) { in.PushMouseButton(x, y, false); }});
  return *this;
}

// Takes frames + 2 steps, since press and release have their own. From x 0 to 100 in 4 frames the
// moves go to 25, 50, 75 and 100. A count below 1 becomes 1, which also avoids dividing by zero.
InputScript& InputScript::Drag(Vector2 from, Vector2 to, int frames) {
  if (frames < 1) frames = 1;
  frames_.push_back({[from](Input& in) { in.PushMouseButton(from.x, from.y, true); }});
  for (int i = 1; i <= frames; ++i) {
    Vector2 p = from + (to - from) * (static_cast<float>(i) / static_cast<float>(frames));
    frames_.push_back({[p](Input& in) { in.PushMouseMove(p.x, p.y); }});
  }
  frames_.push_back({[to](Input& in) { in.PushMouseButton(to.x, to.y, false); }});
  return *this;
}

InputScript& InputScript::Press(KeyCode key) {
  frames_.push_back({[key](Input& in) { in.PushKey(key, true); }});
  frames_.push_back({[key](Input& in) { in.PushKey(key, false); }});
  return *this;
}

// Empty steps still use up a tick each; zero or a negative count adds none.
InputScript& InputScript::Wait(int frames) {
  for (int i = 0; i < frames; ++i) frames_.push_back({});
  return *this;
}

}  // namespace eng
