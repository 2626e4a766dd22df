#pragma once
// Keys and the pointer, frame by frame. The window pushes raw events as they arrive; the Input
// service (FramePhase::Input) turns the queue into this frame's state, so everything that runs
// later in the frame sees the same answers, and "down this frame" lasts exactly one frame.
// The mouse is the first touch. A press and release that arrive in the same frame are spread over
// two frames (Began, then Ended), so no tap is lost. Headless: no platform types here.

#include <array>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "engine/Math.h"

namespace eng {

enum class KeyCode : std::uint8_t {
  None,
  Escape,  // also the back key
  Space,
  Return,
  Backspace,
  Tab,
  Left,
  Right,
  Up,
  Down,
  F1,
  F2,
  F3,
  F4,
  F5,
  F6,
  F7,
  F8,
  F9,
  F10,
  F11,
  F12,
  Alpha0,
  Alpha1,
  Alpha2,
  Alpha3,
  Alpha4,
  Alpha5,
  Alpha6,
  Alpha7,
  Alpha8,
  Alpha9,
  A,
  B,
  C,
  D,
  E,
  F,
  G,
  H,
  I,
  J,
  K,
  L,
  M,
  N,
  O,
  P,
  Q,
  R,
  S,
  T,
  U,
  V,
  W,
  X,
  Y,
  Z,
  Count,
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  TouchPhase phase = TouchPhase::Began;
  Vector2 position;        // window pixels, y down from the top-left
  Vector2 deltaPosition;   // pixels since the last frame
  Vector2 canvasPosition;  // canvas reference units
  Vector2 canvasDelta;
};

class Input final : public FrameService {
 public:
  // The first input alive is the current one: the key and touch state game code reads.
  Input();
  ~Input() override;
  Input(const Input&) = delete;
  Input& operator=(const Input&) = delete;
  static Input* Current() { return current_; }

  void Tick(const Time& time) override;
  std::string_view ServiceName() const override { return "Input"; }

  // Raw events, in window pixels; they take effect on the next Tick.
  void PushMouseButton(float x, float y, bool down);
  void PushMouseMove(float x, float y);
  void PushKey(KeyCode key, bool down);
  // The pointer was taken away (the window lost focus): a touch in progress ends as Canceled.
  void PushCancel();

  bool GetKeyDown(KeyCode key) const { return Flag(key, kDown); }
  bool GetKey(KeyCode key) const { return Flag(key, kHeld); }
  bool GetKeyUp(KeyCode key) const { return Flag(key, kUp); }
  // A key went down or a touch began this frame.
  bool AnyKeyDownOrTouch() const { return anyDown_ || (touch_ && touch_->phase == TouchPhase::Began); }

  int touchCount() const { return touch_ ? 1 : 0; }
  // Absent out of range.
  std::optional<Touch> GetTouch(int index) const;
  // The last known pointer position, pressed or not.
  Vector2 mousePosition() const { return mouse_; }
  Vector2 mouseCanvasPosition() const { return ToCanvas(mouse_); }
  bool GetMouseButtonDown() const { return touch_ && touch_->phase == TouchPhase::Began; }
  bool GetMouseButton() const { return pressed_; }
  bool GetMouseButtonUp() const {
    return touch_ && (touch_->phase == TouchPhase::Ended || touch_->phase == TouchPhase::Canceled);
  }

 private:
  enum Kind : std::uint8_t { kButton, kMove, kKey, kCancel };
  struct Event {
    Kind kind;
    Vector2 position;
    KeyCode key;
    bool down;
  };
  static constexpr std::uint8_t kDown = 1, kHeld = 2, kUp = 4;
  bool Flag(KeyCode key, std::uint8_t flag) const;
  // Through the running engine's screen (identity without one).
  static Vector2 ToCanvas(Vector2 p);

  std::deque<Event> queue_;
  std::array<std::uint8_t, static_cast<size_t>(KeyCode::Count)> keys_{};
  bool anyDown_ = false;
  static inline Input* current_ = nullptr;
  std::optional<Touch> touch_;
  bool pressed_ = false;
  Vector2 mouse_;
};

// Plays scripted pointer and key actions into an Input through its event queue, one step per
// frame; actions run one after another. Register it in FramePhase::Input before the Input service,
// or call Tick yourself before each Input::Tick.
class InputScript final : public FrameService {
 public:
  explicit InputScript(Input& input) : input_(input) {}
  void Tick(const Time& time) override;
  std::string_view ServiceName() const override { return "InputScript"; }

  // Press on one frame, release on the next.
  InputScript& Tap(float x, float y);
  // Press at `from`, move in `frames` even steps to `to` (one per frame), release there on the next frame.
  InputScript& Drag(Vector2 from, Vector2 to, int frames);
  // Key down on one frame, up on the next.
  InputScript& Press(KeyCode key);
  // Frames with nothing pushed.
  InputScript& Wait(int frames);
  bool Done() const { return frames_.empty(); }

 private:
  std::deque<std::vector<std::function<void(Input&)>>> frames_;
  Input& input_;
};

}  // namespace eng
