#include "engine/Input.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Scene.h"

namespace eng {
namespace {

const char* PhaseName(TouchPhase phase) {
  switch (phase) {
    case TouchPhase::Began:
      return "Began";
    case TouchPhase::Moved:
      return "Moved";
    case TouchPhase::Stationary:
      return "Stationary";
    case TouchPhase::Ended:
      return "Ended";
    case TouchPhase::Canceled:
      return "Canceled";
  }
  return "?";
}

// One frame's pointer as text: "Moved 15,20 d5,0 c30,40", or "-" without a touch, and "!" when
// AnyKeyDownOrTouch holds.
std::string Pointer(const Input& in) {
  std::ostringstream out;
  if (auto t = in.GetTouch(0))
    out << PhaseName(t->phase) << ' ' << t->position.x << ',' << t->position.y << " d" << t->deltaPosition.x << ','
        << t->deltaPosition.y << " c" << t->canvasPosition.x << ',' << t->canvasPosition.y;
  else
    out << '-';
  if (in.AnyKeyDownOrTouch()) out << " !";
  return out.str();
}

// Down / held / up of one key: "dh-", "-h-", "--u", "---", plus "!" for AnyKeyDownOrTouch.
std::string Key(const Input& in, KeyCode key) {
  std::string s;
  s += in.GetKeyDown(key) ? 'd' : '-';
  s += in.GetKey(key) ? 'h' : '-';
  s += in.GetKeyUp(key) ? 'u' : '-';
  if (in.AnyKeyDownOrTouch()) s += '!';
  return s;
}

struct Frames {
  Input input;
  // Runs one input phase per entry after pushing its events; answers what `read` saw each frame.
  std::vector<std::string> Run(const std::vector<std::function<void(Input&)>>& frames,
                               const std::function<std::string(const Input&)>& read) {
    std::vector<std::string> seen;
    for (const auto& push : frames) {
      if (push) push(input);
      input.Tick(Time{});
      seen.push_back(read(input));
    }
    return seen;
  }
};

TEST(Input, KeysAreDownForOneFrameHeldUntilReleasedAndUpForOneFrame) {
  Frames f;
  auto seen = f.Run({[](Input& in) { in.PushKey(KeyCode::Space, true); }, nullptr,
                     [](Input& in) {
                       in.PushKey(KeyCode::Space, true);  // a repeat while held is no new press
                       in.PushKey(KeyCode::Space, false);
                     },
                     nullptr,
                     // Pressed and released within one frame: both edges are seen, one frame apart.
                     [](Input& in) {
                       in.PushKey(KeyCode::Space, true);
                       in.PushKey(KeyCode::Space, false);
                     },
                     nullptr, nullptr},
                    [](const Input& in) { return Key(in, KeyCode::Space); });
  EXPECT_EQ(seen, (std::vector<std::string>{"dh-!", "-h-", "--u", "---", "dh-!", "--u", "---"}));
  EXPECT_FALSE(f.input.GetKey(KeyCode::Escape));
}

TEST(Input, TheMouseIsTheFirstTouchThroughItsPhases) {
  Frames f;
  // A screen of half the reference size: canvas units are twice the pixels, y up.
  Engine engine;
  engine.GetScreen().SetSize(540, 960);
  auto seen = f.Run({[](Input& in) { in.PushMouseMove(1, 1); },  // hovering is no touch
                     [](Input& in) { in.PushMouseButton(10, 20, true); }, nullptr,
                     [](Input& in) {
                       in.PushMouseMove(12, 20);
                       in.PushMouseMove(15, 20);
                     },
                     [](Input& in) { in.PushMouseButton(15, 20, false); }, nullptr,
                     // A tap inside one frame still begins on one frame and ends on the next.
                     [](Input& in) {
                       in.PushMouseButton(30, 40, true);
                       in.PushMouseButton(30, 40, false);
                     },
                     nullptr, nullptr},
                    Pointer);
  EXPECT_EQ(seen, (std::vector<std::string>{"-", "Began 10,20 d0,0 c20,1880 !", "Stationary 10,20 d0,0 c20,1880",
                                            "Moved 15,20 d5,0 c30,1880", "Ended 15,20 d0,0 c30,1880", "-",
                                            "Began 30,40 d0,0 c60,1840 !", "Ended 30,40 d0,0 c60,1840", "-"}));
  EXPECT_EQ(f.input.mousePosition(), (Vector2{30, 40}));
}

TEST(Input, ATouchTakenAwayEndsCanceled) {
  Frames f;
  auto seen =
      f.Run({[](Input& in) { in.PushMouseButton(5, 5, true); }, [](Input& in) { in.PushCancel(); }, nullptr}, Pointer);
  EXPECT_EQ(seen, (std::vector<std::string>{"Began 5,5 d0,0 c5,5 !", "Canceled 5,5 d0,0 c5,5", "-"}));
  EXPECT_EQ(f.input.touchCount(), 0);
}

// Records in its Update what the frame's input looked like, the way game code reads it.
class Reader : public Behaviour {
 public:
  Reader(Input* input, std::vector<std::string>* seen) : input_(input), seen_(seen) {}

 protected:
  void Update(const Time&) override { seen_->push_back(Pointer(*input_) + " " + Key(*input_, KeyCode::Escape)); }

 private:
  Input* input_;
  std::vector<std::string>* seen_;
};

TEST(InputScript, PlaysTapsDragsAndKeysThroughTheQueueOneFrameAtATime) {
  std::vector<std::string> seen;
  Engine engine;
  Input input;
  InputScript script(input);
  engine.AddService(FramePhase::Input, 0, &input);
  engine.AddService(FramePhase::Input, -1, &script);
  engine.GetScene().CreateObject("reader")->AddComponent<Reader>(&input, &seen);

  // Pixels of the headless screen, the reference area: canvas y runs up from its lower edge.
  script.Tap(100, 200).Drag({0, 0}, {30, 0}, 3).Press(KeyCode::Escape);
  while (!script.Done()) engine.Tick(1.0f / 60);
  engine.Tick(1.0f / 60);  // the key's up edge lasts one frame
  EXPECT_EQ(seen, (std::vector<std::string>{
                      "Began 100,200 d0,0 c100,1720 ! ---!",
                      "Ended 100,200 d0,0 c100,1720 ---",
                      "Began 0,0 d0,0 c0,1920 ! ---!",
                      "Moved 10,0 d10,0 c10,1920 ---",
                      "Moved 20,0 d10,0 c20,1920 ---",
                      "Moved 30,0 d10,0 c30,1920 ---",
                      "Ended 30,0 d0,0 c30,1920 ---",
                      "- ! dh-!",
                      "- --u",
                      "- ---",
                  }));
}

}  // namespace
}  // namespace eng
