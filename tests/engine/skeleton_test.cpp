/*
 * Plays short clips on a two-bone rig and checks where the hand lands, which events fire in which
 * order, and what gets drawn. SetAnimation replaces what a track plays, AddAnimation queues behind
 * it, and time moves only through Advance or an engine tick. Poses are read back from the
 * component's bounds, colours from its mesh batches or from a rendered frame. Since start events
 * fire inside SetAnimation, listeners must be added before the call they are meant to hear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SkeletonAnimation.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

// An arm one unit out from the root, holding a red half-unit hand.
const char* kRig = R"({
  "bones": [{"name": "root"}, {"name": "arm", "parent": "root", "x": 1}],
  "parts": [{"name": "hand", "bone": "arm", "width": 0.5, "height": 0.5, "color": "#FF0000"}],
  "animations": {
    "slime_idle": {"duration": 1, "bones": {"root": {"rotate": [{"time": 0, "angle": 0}, {"time": 1, "angle": 90}]}}},
    "slime_attack": {"bones": {"arm": {"translate": [{"time": 0, "x": 0, "curve": "stepped"}, {"time": 0.5, "x": 1}]}}},
    "slime_walk": {"duration": 0.5, "bones": {"root": {"scale": [{"time": 0, "x": 2, "y": 2}]}}},
    "slime_raise": {"duration": 1, "bones": {"arm": {"translate": [{"time": 0, "y": 3}]}}},
    "slime_hurt": {"parts": {"hand": {"color": [{"time": 0, "color": "#FFFFFF"},
        {"time": 0.5, "color": "#00000000", "curve": "stepped"}, {"time": 1, "color": "#FFFFFF"}]}}}
  }})";

// Collects the error lines logged during its lifetime and ignores lower levels. The listener holds
// this object's address, so the destructor must remove it, and the object must not be copied or
// moved.
struct LogCapture {
  LogCapture() {
    token = log::AddListener([this](LogLevel level, std::string_view line) {
      if (level == LogLevel::Error) errors.emplace_back(line);
    });
  }
  ~LogCapture() { log::RemoveListener(token); }
  int token;
  std::vector<std::string> errors;
};

class SkeletonTest : public ::testing::Test {
 protected:
  void SetUp() override {
    skeleton = scene.CreateObject("Slime")->AddComponent<SkeletonAnimation>();
    skeleton->SetSkeletonData(SkeletonData::Parse(nlohmann::json::parse(kRig)));
    ASSERT_NE(skeleton->skeletonData(), nullptr);
  }
  // The hand is the rig's only part, so the centre of the bounds is the centre of the hand: (1, 0)
  // at rest, from the arm's offset.
  Vector2 Hand() const { return skeleton->localBounds().center(); }
  // Advances in small steps, as frames would. The 1e-4 keeps rounding in the summed t from adding
  // a step, so 2.5 seconds make 25 steps. A time that is no multiple of the step runs over: 0.25
  // makes three steps, 0.3 in all.
  void Run(float seconds, float step = 0.1f) {
    for (float t = 0; t < seconds - 1e-4f; t += step) skeleton->Advance(step);
  }

  Scene scene;
  SkeletonAnimation* skeleton = nullptr;
};

TEST_F(SkeletonTest, PosesBonesFromTheirKeys) {
  struct Case {
    const char* clip;
    bool loop;
    float time;
    Vector2 hand;
  };
  // The sine and cosine of 45 degrees, where the arm of length one points halfway through the
  // idle's quarter turn.
  const float h = std::sqrt(0.5f);
  const Case cases[] = {
      {"slime_idle", true, 0, {1, 0}},        {"slime_idle", true, 0.5f, {h, h}},  // linear: 45 degrees
      {"slime_idle", true, 1.5f, {h, h}},                                          // the loop starts over
      {"slime_idle", false, 1.5f, {0, 1}},                                         // a single play holds its last pose
      {"slime_attack", false, 0.45f, {1, 0}},                                      // stepped: holds until the next key
      {"slime_attack", false, 0.5f, {2, 0}},                                       // the clip ends at its last key
      {"slime_walk", true, 0.2f, {2, 0}},                                          // scale reaches the children
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.clip) + " at " + std::to_string(c.time));
    // Each case sets its clip anew, which starts it from time 0 even when the same clip was
    // playing. For time 0 nothing is advanced, so SetAnimation alone must already give the right
    // pose.
    ASSERT_NE(skeleton->SetAnimation(0, c.clip, c.loop), nullptr);
    if (c.time > 0) skeleton->Advance(c.time);
    EXPECT_NEAR(Hand().x, c.hand.x, 1e-4f);
    EXPECT_NEAR(Hand().y, c.hand.y, 1e-4f);
  }
  // Relies on the walk being the last case above: 0.5 wide times scale 2.
  EXPECT_NEAR(skeleton->localBounds().width, 1, 1e-4f) << "the hand doubled by the walk's scale";
}

TEST_F(SkeletonTest, AHigherTrackOverridesTheBonesItKeys) {
  skeleton->SetAnimation(0, "slime_attack", false);
  skeleton->SetAnimation(1, "slime_raise", true);
  skeleton->Advance(0.5f);
  // The raise key gives only y, and its missing x counts as 0, not as unkeyed. The hand is
  // therefore at 1 + 0 rather than at the 2 that track 0 asks for.
  EXPECT_NEAR(Hand().x, 1, 1e-4f) << "track 1 keys the arm's position, so track 0's move is hidden";
  EXPECT_NEAR(Hand().y, 3, 1e-4f);
  skeleton->ClearTrack(1);
  // The pose follows the cleared track without another Advance.
  EXPECT_NEAR(Hand().x, 2, 1e-4f);
  EXPECT_EQ(skeleton->CurrentAnimationName(1), "");
}

TEST_F(SkeletonTest, CompletionFiresEachLoopAndOnceForASinglePlay) {
  std::vector<std::string> heard;
  skeleton->AddCompleteListener([&](TrackEntry& e) { heard.push_back("complete " + e.animationName); });
  auto idle = skeleton->SetAnimation(0, "slime_idle", true);
  int own = 0;
  idle->onComplete = [&](TrackEntry&) { ++own; };
  Run(2.5f);
  // The idle lasts one second, so 2.5 seconds pass its end twice. The entry's own callback and the
  // shared listener each hear both.
  EXPECT_EQ(own, 2);
  EXPECT_EQ(heard.size(), 2u);

  heard.clear();
  skeleton->SetAnimation(0, "slime_attack", false);
  Run(2.0f);
  EXPECT_EQ(heard, std::vector<std::string>{"complete slime_attack"});
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_attack") << "a finished single play stays current";
}

TEST_F(SkeletonTest, ReplacingEndsTheOldEntryAndDropsTheQueue) {
  std::vector<std::string> heard;
  skeleton->AddEndListener([&](TrackEntry& e) { heard.push_back("end " + e.animationName); });
  auto idle = skeleton->SetAnimation(0, "slime_idle", true);
  idle->onEnd = [&](TrackEntry&) { heard.push_back("own end"); };
  skeleton->AddAnimation(0, "slime_walk", true, 0);
  skeleton->SetAnimation(0, "slime_attack", false);
  // The entry's own callback runs before the shared listeners. The queued walk is dropped without
  // an end event, as it had not begun.
  EXPECT_EQ(heard, (std::vector<std::string>{"own end", "end slime_idle"}));
  Run(3.0f);
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_attack") << "the queued walk was dropped";
  EXPECT_EQ(idle->animationName, "slime_idle") << "a kept entry outlives its end";
}

TEST_F(SkeletonTest, AnEntryStartsWhenItBeginsPlaying) {
  std::vector<std::string> heard;
  skeleton->AddStartListener([&](TrackEntry& e) { heard.push_back("start " + e.animationName); });
  skeleton->AddCompleteListener([&](TrackEntry& e) { heard.push_back("complete " + e.animationName); });
  skeleton->AddEndListener([&](TrackEntry& e) { heard.push_back("end " + e.animationName); });
  skeleton->SetAnimation(0, "slime_idle", true);
  EXPECT_EQ(heard, std::vector<std::string>{"start slime_idle"}) << "at once";

  heard.clear();
  auto attack = skeleton->AddAnimation(0, "slime_attack", false, 0);
  // A queued entry has not started yet, so there is still time to set onStart. For an entry
  // returned by SetAnimation the start has already fired.
  attack->onStart = [&](TrackEntry&) { heard.push_back("own start"); };
  Run(0.9f);
  EXPECT_TRUE(heard.empty()) << "a queued entry waits for the loop to end";
  // Takes the time to 1.1, past the loop's end at 1.0, where all four events fire in a row.
  Run(0.2f);
  EXPECT_EQ(heard,
            (std::vector<std::string>{"complete slime_idle", "end slime_idle", "own start", "start slime_attack"}));

  // Replacing: the old entry ends before the new one starts.
  heard.clear();
  skeleton->SetAnimation(0, "slime_walk", true);
  EXPECT_EQ(heard, (std::vector<std::string>{"end slime_attack", "start slime_walk"}));

  // A delayed entry on an empty track starts when its delay is over.
  heard.clear();
  skeleton->AddAnimation(2, "slime_raise", true, 0.5f);
  skeleton->Advance(0.4f);
  // Counts one event instead of comparing the list, because the walk looping on track 0 adds its
  // own completions meanwhile.
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "start slime_raise"), 0);
  skeleton->Advance(0.2f);
  EXPECT_EQ(std::count(heard.begin(), heard.end(), "start slime_raise"), 1);

  // An entry that an end handler replaces at once never starts.
  skeleton->AddEndListener([this](TrackEntry& e) {
    // Runs while SetAnimation is still replacing the walk, and the nested call replaces the attack
    // before its start is announced. The attack thus gets an end but no start. The name check
    // keeps the nested call's own end event from calling SetAnimation again.
    if (e.animationName == "slime_walk") skeleton->SetAnimation(0, "slime_idle", true);
  });
  heard.clear();
  skeleton->SetAnimation(0, "slime_attack", false);
  EXPECT_EQ(heard, (std::vector<std::string>{"end slime_walk", "end slime_attack", "start slime_idle"}));
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_idle");
}

TEST_F(SkeletonTest, ColourKeysTintTheirPart) {
  struct Case {
    bool loop;
    float time;
    Color component;
    Color hand;
  };
  // The hand is red; its keys fade white to clear, then step, then come back to white at 1.
  const Case cases[] = {
      {false, 0, Color::White(), {1, 0, 0, 1}},
      {false, 0.25f, Color::White(), {0.5f, 0, 0, 0.5f}},    // linear halfway
      {false, 0.75f, Color::White(), {0, 0, 0, 0}},          // stepped: holds the clear key
      {false, 1.5f, Color::White(), {1, 0, 0, 1}},           // a single play holds its last key
      {true, 1.25f, Color::White(), {0.5f, 0, 0, 0.5f}},     // the loop starts over
      {false, 0.25f, {1, 1, 1, 0.5f}, {0.5f, 0, 0, 0.25f}},  // times the component's colour
  };
  // Vertex colour is part colour times key colour times component colour. In the last case red
  // times the half-faded key gives (0.5, 0, 0, 0.5), and the component's alpha of 0.5 brings alpha
  // down to 0.25.
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << (c.loop ? "loop" : "once") << " at " << c.time);
    skeleton->set_color(c.component);
    skeleton->SetAnimation(0, "slime_hurt", c.loop);
    if (c.time > 0) skeleton->Advance(c.time);
    std::vector<MeshBatch> batches;
    skeleton->PopulateBatches(batches);
    ASSERT_EQ(batches.size(), 1u);
    ASSERT_EQ(batches[0].mesh.vertices.size(), 4u);
    for (const auto& v : batches[0].mesh.vertices) {
      EXPECT_NEAR(v.color.r, c.hand.r, 1e-3f);
      EXPECT_NEAR(v.color.g, c.hand.g, 1e-3f);
      EXPECT_NEAR(v.color.a, c.hand.a, 1e-3f);
    }
  }
  // A clip without colour keys leaves the part's own colour.
  skeleton->set_color(Color::White());
  // The last case left the hand half faded, so this also shows that a clip's tint goes when the
  // clip does.
  skeleton->SetAnimation(0, "slime_idle", true);
  std::vector<MeshBatch> batches;
  skeleton->PopulateBatches(batches);
  ASSERT_EQ(batches.size(), 1u);
  EXPECT_EQ(batches[0].mesh.vertices[0].color, (Color{1, 0, 0, 1}));
}

TEST_F(SkeletonTest, AMissingClipIsLoggedAndChangesNothing) {
  skeleton->SetAnimation(0, "slime_idle", true);
  skeleton->Advance(0.5f);
  // Created only now, so it counts just the three calls below: two for an unknown clip and one for
  // a negative track.
  LogCapture log;
  EXPECT_EQ(skeleton->SetAnimation(0, "slime_death", false), nullptr);
  EXPECT_EQ(skeleton->AddAnimation(0, "slime_death", false, 0), nullptr);
  EXPECT_EQ(skeleton->SetAnimation(-1, "slime_idle", false), nullptr);
  EXPECT_EQ(log.errors.size(), 3u);
  EXPECT_NE(log.errors[0].find("slime_death"), std::string::npos);
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_idle");
  // The failed calls neither restarted nor moved the playing entry.
  EXPECT_FLOAT_EQ(skeleton->GetCurrent(0)->trackTime, 0.5f);
}

TEST_F(SkeletonTest, QueuedClipsStartAfterTheCurrentLoopAndTheirDelay) {
  std::vector<std::string> heard;
  skeleton->AddEndListener([&](TrackEntry& e) { heard.push_back("end " + e.animationName); });
  skeleton->SetAnimation(0, "slime_idle", true);
  skeleton->Advance(1.3f);  // inside the second loop
  skeleton->AddAnimation(0, "slime_attack", false, 0.2f);
  skeleton->Advance(0.8f);  // 2.1: the loop ended at 2.0, the delay runs to 2.2
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_idle");
  // Time is now 1.3 + 0.8 + 0.15 = 2.25. The attack was due at 2.2, so it is already 0.05 in.
  skeleton->Advance(0.15f);
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_attack");
  EXPECT_NEAR(skeleton->GetCurrent(0)->trackTime, 0.05f, 1e-4f) << "the overshoot carries into the new clip";
  EXPECT_EQ(heard, std::vector<std::string>{"end slime_idle"});

  // On an empty track the delay counts from now, and the rest pose shows meanwhile.
  auto raise = skeleton->AddAnimation(2, "slime_raise", true, 0.5f);
  ASSERT_NE(raise, nullptr);
  skeleton->Advance(0.4f);
  // The attack on track 0 moves the hand only along x, so y alone tells whether the raise has
  // begun.
  EXPECT_LT(Hand().y, 1);
  skeleton->Advance(0.2f);
  EXPECT_NEAR(Hand().y, 3, 1e-4f);
}

TEST_F(SkeletonTest, ACompletionHandlerMayStartTheNextClip) {
  // What a monster does: back to idle when an attack ends.
  skeleton->AddCompleteListener([this](TrackEntry& e) {
    // Runs inside Advance, with the finished entry still current. Matching on "attack" keeps the
    // idle's own loop completions from restarting it.
    if (e.animationName.find("attack") != std::string::npos) skeleton->SetAnimation(0, "slime_idle", true);
  });
  std::vector<std::string> ends;
  skeleton->AddEndListener([&](TrackEntry& e) { ends.push_back(e.animationName); });
  skeleton->SetAnimation(0, "slime_attack", false);
  Run(0.6f);
  EXPECT_EQ(skeleton->CurrentAnimationName(), "slime_idle");
  // Finishing does not end an entry; being replaced does, and just once.
  EXPECT_EQ(ends, std::vector<std::string>{"slime_attack"});
  EXPECT_LT(skeleton->GetCurrent(0)->trackTime, 0.11f) << "idle starts from its beginning";
}

TEST_F(SkeletonTest, TimeScalesSlowAndFreeze) {
  auto idle = skeleton->SetAnimation(0, "slime_idle", true);
  skeleton->timeScale = 0;  // frozen
  Run(5);
  EXPECT_EQ(idle->trackTime, 0);
  skeleton->timeScale = 1;
  idle->timeScale = 0.5f;
  // The component's scale and the entry's multiply: 1 second * 1 * 0.5.
  skeleton->Advance(1);
  EXPECT_FLOAT_EQ(idle->trackTime, 0.5f);
}

TEST_F(SkeletonTest, ItAdvancesOnGameTimeThroughTheScene) {
  Engine engine;
  auto* s = engine.GetScene().CreateObject("Hero")->AddComponent<SkeletonAnimation>();
  // The same parsed data serves two components, while each keeps its own tracks and time.
  s->SetSkeletonData(skeleton->skeletonData());
  auto e = s->SetAnimation(0, "slime_idle", true);
  engine.SetTimeScale(0.5f);
  // Sixty ticks of 1/60 at half speed make 0.5 seconds of game time.
  for (int i = 0; i < 60; ++i) engine.Tick(1.0f / 60);
  EXPECT_NEAR(e->trackTime, 0.5f, 1e-3f);
}

TEST(SkeletonData, RejectsRigsThatDoNotHoldTogether) {
  // Each rig breaks one rule: the root must be an object, bones must exist, be named and be
  // unique, a parent must be listed before its child, parts and clips may only refer to known
  // bones and parts, and animations must be an object.
  const char* rigs[] = {
      R"([1, 2])",
      R"({"bones": []})",
      R"({"bones": [{"name": "a"}, {"name": "a"}]})",
      R"({"bones": [{"name": "a", "parent": "b"}, {"name": "b"}]})",
      R"({"bones": [{"x": 1}]})",
      R"({"bones": [{"name": "a"}], "parts": [{"name": "p", "bone": "nope"}]})",
      R"({"bones": [{"name": "a"}], "animations": {"c": {"bones": {"nope": {}}}}})",
      R"({"bones": [{"name": "a"}], "animations": [1]})",
      R"({"bones": [{"name": "a"}], "parts": [{"name": "p"}], "animations": {"c": {"parts": {"q": {}}}}})",
  };
  for (const char* rig : rigs) {
    SCOPED_TRACE(rig);
    // Fresh for each rig, so the count shows that one fault gives one error and no usable data.
    LogCapture log;
    EXPECT_EQ(SkeletonData::Parse(nlohmann::json::parse(rig)), nullptr);
    EXPECT_EQ(log.errors.size(), 1u);
  }
  auto ok = SkeletonData::Parse(nlohmann::json::parse(kRig));
  ASSERT_NE(ok, nullptr);
  EXPECT_FLOAT_EQ(ok->FindClip("slime_attack")->duration, 0.5f) << "up to the last key without a duration";
  EXPECT_FLOAT_EQ(ok->FindClip("slime_hurt")->duration, 1) << "colour keys count too";
}

TEST(SkeletonRender, ATemplateRigPlaysOnWakeAndDrawsMirroredThroughTheCamera) {
  Scene scene;
  GameObject* eye = scene.CreateObject("Camera");
  // The view is 2 * 9.6 = 19.2 units high, drawn on 1920 pixels.
  eye->AddComponent<Camera>()->set_orthographicSize(9.6f);  // 100 pixels a unit
  eye->transform()->set_position({0, 0, -10});
  nlohmann::json node = {
      {"name", "Slime"},
      {"transform", {{"scale", {-1, 1, 1}}}},
      {"components",
       {{{"type", "SkeletonAnimation"}, {"skeleton", nlohmann::json::parse(kRig)}, {"animationName", "slime_walk"}}}}};
  // No animation is set by hand here: the node's animationName must have the walk playing, looped,
  // once the object exists.
  GameObject* slime = Instantiate(scene, node);
  ASSERT_NE(slime, nullptr);
  auto* s = slime->GetComponent<SkeletonAnimation>();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->CurrentAnimationName(), "slime_walk");
  EXPECT_TRUE(s->GetCurrent(0)->loop);

  auto window = Window::OpenOffscreen(1080, 1920);
  ASSERT_NE(window, nullptr);
  Renderer renderer(scene, window.get());
  renderer.Draw();
  std::vector<unsigned char> rgba;
  ASSERT_TRUE(window->ReadPixels(rgba).has_value());
  // Reads only the red byte, with 1080 as the row length, which must match the window's width. The
  // camera looks at the origin, so that is pixel (540, 960).
  auto red = [&](int x, int y) { return rgba[(static_cast<size_t>(y) * 1080 + static_cast<size_t>(x)) * 4]; };
  // The walk doubles the rig: the hand, one unit wide, two units out; mirrored to the left.
  EXPECT_EQ(red(540 - 200, 960), 255);
  // The doubled hand reaches 50 pixels from its centre each way, so 40 off is still inside and 60
  // off, checked below, is outside.
  EXPECT_EQ(red(540 - 200 + 40, 960 + 40), 255);
  EXPECT_EQ(red(540 + 200, 960), 0) << "nothing on the unmirrored side";
  EXPECT_EQ(red(540 - 200 + 60, 960), 0) << "the hand ends half a unit from its centre";
}

}  // namespace
}  // namespace eng
