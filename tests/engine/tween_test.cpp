/*
 * Exercises the tween system from single easing curves up to whole sequences and the ready-made
 * property tweens. Most tests build tweens on a local manager, advance it by hand with chosen time
 * steps, and compare the driven value and the recorded callbacks with numbers worked out
 * beforehand. Two tests register the manager with an engine instead, because the game clock and
 * its scale are what they check. A tween reads its start value only when it starts, so the order
 * of creating, configuring and updating matters throughout.
 */
#include "engine/Tween.h"

#include <gtest/gtest.h>

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Ease.h"
#include "engine/Engine.h"
#include "engine/Scene.h"
#include "engine/SpriteRenderer.h"
#include "engine/TweenManager.h"

namespace eng {
namespace {

// Absolute tolerance for interpolated values. Where a tween must land on its end value, many tests
// compare exactly instead, so an end that is merely close would fail them.
constexpr float kTol = 1e-4f;

// ---- Easing ----

const Ease kAllEases[] = {
    Ease::Linear,       Ease::InSine,  Ease::OutSine,  Ease::InOutSine,  Ease::InQuad,    Ease::OutQuad,
    Ease::InOutQuad,    Ease::InCubic, Ease::OutCubic, Ease::InOutCubic, Ease::InQuart,   Ease::OutQuart,
    Ease::InOutQuart,   Ease::InQuint, Ease::OutQuint, Ease::InOutQuint, Ease::InExpo,    Ease::OutExpo,
    Ease::InOutExpo,    Ease::InCirc,  Ease::OutCirc,  Ease::InOutCirc,  Ease::InElastic, Ease::OutElastic,
    Ease::InOutElastic, Ease::InBack,  Ease::OutBack,  Ease::InOutBack,  Ease::InBounce,  Ease::OutBounce,
    Ease::InOutBounce,  Ease::Flash,
};

// Overshooting curves such as elastic and back leave the 0..1 range on the way, but their ends
// must still be fixed, or a finished tween would rest beside its target.
TEST(Easing, EveryCurveStartsAtZeroAndEndsAtOne) {
  for (Ease ease : kAllEases) {
    SCOPED_TRACE(static_cast<int>(ease));
    EXPECT_NEAR(Evaluate(ease, 0), 0, kTol);
    EXPECT_NEAR(Evaluate(ease, 1), 1, kTol);
    // Out of range is clamped.
    EXPECT_NEAR(Evaluate(ease, -0.5f), 0, kTol);
    EXPECT_NEAR(Evaluate(ease, 1.5f), 1, kTol);
  }
}

// One point on a curve: the eased value expected at time t, with the curve's default parameters.
struct EaseSample {
  Ease ease;
  float t;
  float expected;
};

const EaseSample kSamples[] = {
    {Ease::Linear, 0.3f, 0.3f},
    {Ease::InSine, 0.5f, 0.2928932f},
    {Ease::OutSine, 0.5f, 0.7071068f},
    {Ease::InOutSine, 0.25f, 0.1464466f},
    {Ease::InQuad, 0.5f, 0.25f},
    {Ease::OutQuad, 0.5f, 0.75f},
    {Ease::InOutQuad, 0.25f, 0.125f},
    {Ease::InOutQuad, 0.75f, 0.875f},
    {Ease::InCubic, 0.5f, 0.125f},
    {Ease::OutCubic, 0.5f, 0.875f},
    {Ease::InOutCubic, 0.25f, 0.0625f},
    {Ease::InQuart, 0.5f, 0.0625f},
    {Ease::OutQuart, 0.5f, 0.9375f},
    {Ease::InQuint, 0.5f, 0.03125f},
    {Ease::OutQuint, 0.5f, 0.96875f},
    {Ease::InExpo, 0.5f, 0.03125f},
    {Ease::OutExpo, 0.5f, 0.96875f},
    {Ease::InCirc, 0.5f, 0.1339746f},
    {Ease::OutCirc, 0.5f, 0.8660254f},
    {Ease::InElastic, 0.5f, -0.015625f},
    {Ease::OutElastic, 0.5f, 1.015625f},
    {Ease::InBack, 0.5f, -0.0876975f},
    {Ease::OutBack, 0.5f, 1.0876975f},
    {Ease::InBounce, 0.5f, 0.234375f},
    {Ease::OutBounce, 0.5f, 0.765625f},
    // The in-out curves are symmetric about the middle.
    {Ease::InOutQuart, 0.5f, 0.5f},
    {Ease::InOutQuint, 0.5f, 0.5f},
    {Ease::InOutExpo, 0.5f, 0.5f},
    {Ease::InOutCirc, 0.5f, 0.5f},
    {Ease::InOutElastic, 0.5f, 0.5f},
    {Ease::InOutBack, 0.5f, 0.5f},
    {Ease::InOutBounce, 0.5f, 0.5f},
    // Two flashes: start, end, start, end over four quarters.
    {Ease::Flash, 0.1f, 0},
    {Ease::Flash, 0.3f, 1},
    {Ease::Flash, 0.6f, 0},
    {Ease::Flash, 0.9f, 1},
};

// The trace names the curve and the time, since a failing row in a shared loop could not be told
// apart otherwise.
TEST(Easing, KnownValuesInTheMiddle) {
  for (const auto& s : kSamples) {
    SCOPED_TRACE(::testing::Message() << "ease " << static_cast<int>(s.ease) << " at " << s.t);
    EXPECT_NEAR(Evaluate(s.ease, s.t), s.expected, kTol);
  }
}

// The optional third argument means something different for each curve: the overshoot for back,
// the number of flashes for Flash. With overshoot 0, OutBack at 0.5 is 1 - 0.5^3 = 0.875 instead
// of the default 1.0876975.
TEST(Easing, ParametersChangeBackOvershootAndFlashCount) {
  EXPECT_NEAR(Evaluate(Ease::OutBack, 0.5f, 0), 0.875f, kTol);  // no overshoot: a plain cubic
  // Three flashes: six slices.
  EXPECT_EQ(Evaluate(Ease::Flash, 0.2f, 3), 1);
  // Each slice is 1/6 wide. Time 0.2 falls in the second slice, which shows the end, and 0.4 in
  // the third, which shows the start again. Flash jumps between the two, so exact comparison is
  // fine.
  EXPECT_EQ(Evaluate(Ease::Flash, 0.4f, 3), 0);
}

// ---- Tweens ----

// A value and a manager driven by hand.
struct Rig {
  // Owns the tweens; the handles that tests hold only refer to them.
  TweenManager tweens;
  float x = 0;
  // Callback names in the order they fired, so tests can check the order as well as the count.
  std::vector<std::string> journal;

  // Makes a tween of x with a linear ease, so expected values are simple proportions. The getter
  // and setter keep a pointer to this rig, so the rig must not be moved or copied while its tweens
  // run.
  Tween Linear(float end, float duration) {
    return tweens.To([this] { return x; }, [this](float v) { x = v; }, end, duration).SetEase(Ease::Linear);
  }
  // Records the callbacks of a tween as "<label>.<callback>".
  template <class T>
  T& Watch(T& t, const std::string& label) {
    // A template, so the same recording serves both Tween and Sequence. The label is captured by
    // value because callers pass temporary strings that are gone when the callbacks fire.
    t.OnStart([this, label] { journal.push_back(label + ".start"); })
        .OnStepComplete([this, label] { journal.push_back(label + ".step"); })
        .OnComplete([this, label] { journal.push_back(label + ".complete"); })
        .OnKill([this, label] { journal.push_back(label + ".kill"); });
    return t;
  }
};

// From 2 to 10 in 2 s: after 0.5 s a quarter of the distance is done, 2 + 8 * 0.25 = 4. A tween
// without loops still reports one step, before complete, and kill comes last.
TEST(Tweens, MoveFromTheStartValueToTheEndThenKillThemselves) {
  Rig rig;
  rig.x = 2;
  Tween t = rig.Linear(10, 2);
  rig.Watch(t, "t");
  rig.tweens.Update(0.5f);
  EXPECT_NEAR(rig.x, 4, kTol);
  rig.tweens.Update(2);  // past the end: clamped
  EXPECT_EQ(rig.x, 10);
  EXPECT_FALSE(t.IsActive());
  EXPECT_EQ(rig.journal, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
  EXPECT_EQ(rig.tweens.ActiveCount(), 0);
}

// An update of 0 s is enough to finish it, with the full set of callbacks in the usual order.
TEST(Tweens, ZeroDurationSnapsToTheEndOnTheFirstUpdate) {
  Rig rig;
  Tween t = rig.Linear(7, 0);
  rig.Watch(t, "t");
  EXPECT_EQ(rig.x, 0);  // nothing moves before the manager's update
  rig.tweens.Update(0);
  EXPECT_EQ(rig.x, 7);
  EXPECT_EQ(rig.journal, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
}

// The faulty tween is created first, so the healthy one would miss its turn if the exception left
// Update.
TEST(Tweens, AThrowingCallbackIsLoggedAndTheTweensGoOn) {
  Rig rig;
  float y = 0;
  // Throws on every update, yet the tween must still reach its end and die like any other.
  Tween bad = rig.Linear(10, 1).OnUpdate([] { throw std::runtime_error("broken tween"); });
  rig.tweens.To([&] { return y; }, [&](float v) { y = v; }, 10, 1).SetEase(Ease::Linear);
  LogCapture log;
  rig.tweens.Update(0.5f);
  rig.tweens.Update(0.5f);
  EXPECT_EQ(rig.x, 10);
  EXPECT_EQ(y, 10);
  EXPECT_FALSE(bad.IsActive());
  EXPECT_TRUE(log.Has(LogLevel::Error, "broken tween"));
}

// One choice of clock settings for a tween from 0 to 10 in 1 s.
struct ClockCase {
  const char* name;
  bool unscaled;
  float tweenScale;
  bool paused;
  float expected;  // after one frame of 0.25 s at a game time scale of 0.5
};

// The frame is 0.25 s, or 0.125 s of game time. Game time gives 10 * 0.125 = 1.25, unscaled time
// 10 * 0.25 = 2.5, and a tween scale of 2 turns 0.125 s back into 0.25 s, hence 2.5 again.
const ClockCase kClocks[] = {
    {"game time", false, 1, false, 1.25f},
    {"unscaled time", true, 1, false, 2.5f},
    {"its own time scale on top of the game's", false, 2, false, 2.5f},
    {"paused", false, 1, true, 0},
};

TEST(Tweens, RunOnTheClockTheyAskFor) {
  for (const auto& c : kClocks) {
    SCOPED_TRACE(c.name);
    Engine engine;
    TweenManager tweens;
    // As an engine service the manager is updated by Tick, which supplies both the scaled and the
    // unscaled frame time; a hand-made Update would not show the difference.
    engine.AddService(FramePhase::Services, 0, &tweens);
    engine.SetTimeScale(0.5f);
    float x = 0;
    Tween t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 10, 1)
                  .SetEase(Ease::Linear)
                  .SetUpdate(c.unscaled)
                  .SetTimeScale(c.tweenScale);
    if (c.paused) t.Pause();
    engine.Tick(0.25f);
    EXPECT_NEAR(x, c.expected, kTol);
    EXPECT_EQ(t.IsPlaying(), !c.paused);
  }
}

TEST(Tweens, StandStillOnGameTimeWhileTheGameIsPausedButNotOnUnscaledTime) {
  Engine engine;
  TweenManager tweens;
  engine.AddService(FramePhase::Services, 0, &tweens);
  // A scale of 0 makes game time stand still while frames keep coming. After three frames of 0.1 s
  // only the unscaled tween has moved, to 0.3.
  engine.SetTimeScale(0);
  float game = 0, real = 0;
  tweens.To([&] { return game; }, [&](float v) { game = v; }, 1, 1).SetEase(Ease::Linear);
  tweens.To([&] { return real; }, [&](float v) { real = v; }, 1, 1).SetEase(Ease::Linear).SetUpdate(true);
  for (int i = 0; i < 3; ++i) engine.Tick(0.1f);
  EXPECT_EQ(game, 0);
  EXPECT_NEAR(real, 0.3f, kTol);
}

TEST(Tweens, DelayPostponesTheStartAndTheReadingOfTheStartValue) {
  Rig rig;
  Tween t = rig.Linear(20, 1).SetDelay(0.5f);
  rig.Watch(t, "t");
  // Still inside the 0.5 s delay, so not even the start callback may fire.
  rig.tweens.Update(0.3f);
  EXPECT_TRUE(rig.journal.empty());
  rig.x = 10;               // moved while the tween waits: the tween starts from here
  rig.tweens.Update(0.3f);  // 0.1 s into the tween
  EXPECT_EQ(rig.journal, (std::vector<std::string>{"t.start"}));
  // The 0.1 s left after the delay is used in the same update: 10 + (20 - 10) * 0.1 = 11. Had the
  // start been read at creation, it would be 0 and the result 2.
  EXPECT_NEAR(rig.x, 11, kTol);
}

struct LoopCase {
  LoopType type;
  // Expected x after 1.25 s, which is 0.25 s into the second loop, and after the last loop has
  // ended.
  float at1_25, atEnd;
  int steps;
};

TEST(Tweens, RestartLoopsJumpBackWhileYoyoLoopsRunBack) {
  const LoopCase cases[] = {{LoopType::Restart, 2.5f, 10, 2}, {LoopType::Yoyo, 7.5f, 0, 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
    Rig rig;
    int steps = 0;
    Tween t = rig.Linear(10, 1).SetLoops(2, c.type).OnStepComplete([&] { ++steps; });
    rig.tweens.Update(0.25f);
    EXPECT_NEAR(rig.x, 2.5f, kTol);
    // This step crosses the loop border at 1 s. The 0.25 s beyond it must carry into the second
    // loop: restart counts up from 0 to 2.5, yoyo runs down from 10 to 7.5.
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, c.at1_25, kTol);
    EXPECT_EQ(steps, 1);
    // Total time is now 2.25 s, past both loops. Yoyo ends at 0 because its second loop runs
    // backwards.
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, c.atEnd, kTol);
    EXPECT_EQ(steps, c.steps);
    EXPECT_FALSE(t.IsActive());
  }
}

TEST(Tweens, EndlessLoopsRunUntilKilledAndCompleteAtTheEndOfTheCurrentLoop) {
  Rig rig;
  // A loop count of -1 means no end, so such a tween has to be killed or completed by its user.
  Tween t = rig.Linear(10, 1).SetLoops(-1, LoopType::Yoyo);
  for (int i = 0; i < 7; ++i) rig.tweens.Update(0.5f);  // 3.5 s: half way back in the fourth loop
  EXPECT_TRUE(t.IsActive());
  EXPECT_NEAR(rig.x, 5, kTol);
  // There is no last loop to jump to, so completing an endless tween goes to the end of the loop
  // it is in.
  t.Complete();
  EXPECT_NEAR(rig.x, 0, kTol);  // the fourth loop runs backwards and ends at the start
  EXPECT_FALSE(t.IsActive());
}

TEST(Tweens, RelativeAndFromPickTheirEndsFromTheCurrentValue) {
  {
    Rig rig;
    rig.x = 5;
    // The given 3 is a distance here, not a target: 5 + 3 = 8. The returned handle is dropped,
    // which does not stop the tween, as the manager keeps it.
    rig.Linear(3, 1).SetRelative();
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, 8, kTol);
  }
  {
    Rig rig;
    rig.x = 5;
    // From swaps the roles: 20 becomes the start and the current 5 the end.
    rig.Linear(20, 1).From().SetDelay(1);
    EXPECT_EQ(rig.x, 20);  // jumps at once, and waits there through the delay
    rig.tweens.Update(1.5f);
    // After 1.5 s, 1 s of delay is spent and half of the tween is done: 20 + (5 - 20) * 0.5 =
    // 12.5.
    EXPECT_NEAR(rig.x, 12.5f, kTol);
    rig.tweens.Update(1);
    EXPECT_EQ(rig.x, 5);
  }
}

// One way of ending a tween half way, with the value and the callbacks it should leave behind.
struct KillCase {
  const char* name;
  std::function<void(Tween&)> act;
  float value;
  std::vector<std::string> journal;
};

// A plain kill leaves x at 5 and reports neither step nor complete. Complete(false) jumps to the
// end without those two callbacks, but kill still fires, because the tween is gone either way.
TEST(Tweens, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  const KillCase cases[] = {
      {"Kill()", [](Tween& t) { t.Kill(); }, 5, {"t.start", "t.kill"}},
      {"Kill(true)", [](Tween& t) { t.Kill(true); }, 10, {"t.start", "t.step", "t.complete", "t.kill"}},
      {"Complete(false)", [](Tween& t) { t.Complete(false); }, 10, {"t.start", "t.kill"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Rig rig;
    Tween t = rig.Linear(10, 1);
    rig.Watch(t, "t");
    rig.tweens.Update(0.5f);
    c.act(t);
    EXPECT_NEAR(rig.x, c.value, kTol);
    EXPECT_EQ(rig.journal, c.journal);
    EXPECT_FALSE(t.IsActive());
    // Neither a later update nor another kill may move x or add to the journal.
    rig.tweens.Update(1);
    t.Kill(true);  // a dead handle does nothing
    EXPECT_NEAR(rig.x, c.value, kTol);
    EXPECT_EQ(rig.journal, c.journal);
  }
}

// The colour interface first, so the object part does not sit at the start of the class.
class Glow : public IColorTarget, public Behaviour {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  // Public, so the tween reaches it through the interface while a test can read it directly.
  Color color = Color::White();
};

TEST(Tweens, KillAllFindsTweensByTarget) {
  TweenManager tweens;
  Scene scene;
  Glow* glow = scene.CreateObject("glow")->AddComponent<Glow>();
  // Glow's colour interface and its object part lie at different addresses. The tween must be
  // found again through glow whichever of the two pointers it was made from.
  tweens.Fade(glow, 0, 1);
  EXPECT_EQ(tweens.KillAll(glow), 1);
  Transform* a = scene.CreateObject("a")->transform();
  Transform* b = scene.CreateObject("b")->transform();
  tweens.MoveX(a, 10, 1);
  tweens.Scale(a, 2, 1);
  Tween other = tweens.MoveX(b, 10, 1);
  int key = 0;
  float v = 0;
  // A tween built from a getter and a setter has no target object, so it is given an id. The
  // address of any variable will do, since it is only compared.
  tweens.To([&] { return v; }, [&](float x) { v = x; }, 1, 1).SetId(&key);
  // Both tweens of a go at once, and the count returned is the number killed. The tween of b must
  // survive.
  EXPECT_EQ(tweens.KillAll(a), 2);
  EXPECT_EQ(tweens.KillAll(&key), 1);
  EXPECT_TRUE(other.IsActive());
  tweens.Update(1);
  // Killed before its first update, so it never moved; b runs its full second and arrives at 10.
  EXPECT_EQ(a->position().x, 0);
  EXPECT_EQ(b->position().x, 10);
}

TEST(Tweens, ATweenWhoseTargetIsDestroyedStopsSilently) {
  TweenManager tweens;
  Scene scene;
  GameObject* doomed = scene.CreateObject("doomed");
  Transform* survivor = scene.CreateObject("survivor")->transform();
  std::vector<std::string> calls;
  // All three callbacks are recorded because none may fire once the target is gone, not even kill.
  Tween alone = tweens.MoveX(doomed->transform(), 10, 1)
                    .OnUpdate([&] { calls.push_back("update"); })
                    .OnComplete([&] { calls.push_back("complete"); })
                    .OnKill([&] { calls.push_back("kill"); });
  // One in a sequence too: the sequence goes on with the others.
  Sequence seq = tweens.NewSequence();
  seq.Append(tweens.MoveY(doomed->transform(), 10, 1)).Join(tweens.MoveY(survivor, 10, 1).SetEase(Ease::Linear));
  tweens.Update(0.25f);
  // The first update has already logged an "update" call; it is cleared so that only calls made
  // after the destruction count.
  calls.clear();
  scene.DestroyImmediate(doomed);
  tweens.Update(0.25f);
  EXPECT_TRUE(calls.empty());
  EXPECT_FALSE(alone.IsActive());
  // The survivor shares the sequence with the dead tween and has to keep its pace: 10 * 0.5 s = 5.
  EXPECT_NEAR(survivor->position().y, 5, kTol);
  tweens.Update(1);
  EXPECT_EQ(survivor->position().y, 10);
  EXPECT_FALSE(seq.IsActive());
  EXPECT_EQ(tweens.ActiveCount(), 0);
}

TEST(Tweens, CallbacksMayKillAndCreateTweensDuringTheUpdate) {
  Rig rig;
  float y = 0, z = 0;
  // The handles are declared before the callback that captures them by reference, and they stay
  // alive for as long as it can run.
  Tween victim;
  Tween made;
  // Created before the victim, so it updates first and can kill the victim before the victim's
  // turn.
  Tween killer = rig.Linear(10, 1);
  victim = rig.tweens.To([&] { return y; }, [&](float v) { y = v; }, 10, 1);
  killer.OnUpdate([&] {
    victim.Kill();
    killer.Kill();  // itself, mid-update
    made = rig.tweens.To([&] { return z; }, [&](float v) { z = v; }, 10, 1).SetEase(Ease::Linear);
  });
  rig.tweens.Update(0.5f);
  // The value is written before OnUpdate runs, so the killer's own half step to 5 stays although
  // it kills itself there.
  EXPECT_NEAR(rig.x, 5, kTol);
  EXPECT_EQ(y, 0);  // killed before its turn
  EXPECT_EQ(z, 0);  // made during the update: moves from the next one
  EXPECT_FALSE(killer.IsActive());
  EXPECT_TRUE(made.IsActive());
  rig.tweens.Update(0.5f);
  EXPECT_NEAR(z, 5, kTol);
  EXPECT_NEAR(rig.x, 5, kTol);
}

TEST(Tweens, KilledTweensAreRecycledAndTheirOldHandlesStayDead) {
  Rig rig;
  Tween old = rig.Linear(10, 1);
  old.Kill();
  // A killed tween goes to the pool during an update, so even an update of 0 s is needed before it
  // can be reused.
  rig.tweens.Update(0);
  ASSERT_EQ(rig.tweens.PooledCount(), 1);
  Tween fresh = rig.Linear(-10, 1);
  EXPECT_EQ(rig.tweens.PooledCount(), 0);  // reused
  // The old handle now refers to storage that the fresh tween uses. None of these calls may reach
  // it: a delay of 5 s, for one, would keep x from arriving at -10 after 1 s.
  old.Kill();
  old.SetDelay(5).SetEase(Ease::Flash);
  EXPECT_FALSE(old.IsActive());
  EXPECT_TRUE(fresh.IsActive());
  rig.tweens.Update(1);
  EXPECT_EQ(rig.x, -10);
}

TEST(Tweens, HandlesOutliveTheirManager) {
  // Declared outside the inner block so that it lives longer than the manager.
  Tween t;
  float x = 0;
  {
    TweenManager tweens;
    t = tweens.To([&] { return x; }, [&](float v) { x = v; }, 1, 1);
    t.OnKill([t] { (void)t; });  // holds its own handle: the manager must still free it
  }
  EXPECT_FALSE(t.IsActive());
  // Must neither touch the freed manager nor jump to the end, so x stays 0.
  t.Kill(true);
  EXPECT_EQ(x, 0);
}

// ---- Sequences ----

TEST(Sequences, AppendJoinInsertAndIntervalsPlaceTweensOnOneTimeLine) {
  Rig rig;
  float a = 0, b = 0, c = 0, d = 0;
  // Moves one variable from 0 to 1. Capturing v by reference binds to the caller's variable, not
  // to the parameter, so the tween may outlive this call.
  auto to = [&](float& v, float duration) {
    return rig.tweens.To([&v] { return v; }, [&v](float x) { v = x; }, 1, duration).SetEase(Ease::Linear);
  };
  std::vector<std::string> calls;
  Sequence seq = rig.tweens.NewSequence();
  // Append starts at the current end and moves it, Join starts together with the last appended
  // tween, and Insert takes an absolute time. PrependInterval is called last and shifts what is
  // already placed, callbacks included, so "at 1" fires at 2 s and "end" at 3.5 s.
  seq.Append(to(a, 1))             // 0 .. 1
      .Join(to(b, 0.5f))           // 0 .. 0.5, with a
      .Append(to(c, 1))            // 1 .. 2
      .Insert(0.5f, to(d, 0.25f))  // 0.5 .. 0.75
      .AppendInterval(0.5f)        // 2 .. 2.5
      .AppendCallback([&] { calls.push_back("end"); })
      .InsertCallback(1, [&] { calls.push_back("at 1"); })
      .PrependInterval(1);  // everything one second later
  rig.Watch(seq, "seq");
  EXPECT_NEAR(seq.Duration(), 3.5f, kTol);

  rig.tweens.Update(1.25f);
  // One second of lead-in is over, so a is 0.25 s into its 1 s and b 0.25 s into its 0.5 s.
  EXPECT_NEAR(a, 0.25f, kTol);
  EXPECT_NEAR(b, 0.5f, kTol);
  EXPECT_EQ(c, 0);
  EXPECT_EQ(d, 0);
  rig.tweens.Update(0.375f);  // 1.625
  // d now starts at 1.5 s and lasts 0.25 s: 0.125 / 0.25 = 0.5.
  EXPECT_NEAR(d, 0.5f, kTol);
  EXPECT_TRUE(calls.empty());
  rig.tweens.Update(1);  // 2.625
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 1);
  EXPECT_EQ(d, 1);
  EXPECT_NEAR(c, 0.625f, kTol);
  EXPECT_EQ(calls, (std::vector<std::string>{"at 1"}));
  rig.tweens.Update(0.625f);  // 3.25: in the closing interval
  EXPECT_EQ(c, 1);
  EXPECT_TRUE(seq.IsActive());
  // Exactly 3.5 s. The steps are binary fractions that add up without rounding, and a callback
  // placed right at the end must still fire.
  rig.tweens.Update(0.25f);
  EXPECT_EQ(calls, (std::vector<std::string>{"at 1", "end"}));
  // The sequence reports start, step, complete and kill once for the whole, not for each child.
  EXPECT_EQ(rig.journal, (std::vector<std::string>{"seq.start", "seq.step", "seq.complete", "seq.kill"}));
  EXPECT_FALSE(seq.IsActive());
}

TEST(Sequences, LoopAndEaseAsAWhole) {
  // Two tweens of one value: 0 -> 10 -> 20.
  struct Case {
    LoopType type;
    float at2_5, at3_5, atEnd;
  };
  // The sequence lasts 2 s. At 2.5 s a restarted loop is 0.5 s in, at 5, while yoyo has come back
  // to the 1.5 s mark, at 15. At 3.5 s the two values are the other way round.
  const Case cases[] = {{LoopType::Restart, 5, 15, 20}, {LoopType::Yoyo, 15, 5, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type == LoopType::Yoyo ? "yoyo" : "restart");
    Rig rig;
    int callbacks = 0;
    Sequence seq = rig.tweens.NewSequence();
    // The second tween starts from 10, where the first one leaves x. The callback at time 0 shows
    // how often the beginning is played.
    seq.Append(rig.Linear(10, 1)).Append(rig.Linear(20, 1)).InsertCallback(0, [&] { ++callbacks; });
    seq.SetLoops(2, c.type);
    rig.tweens.Update(1.5f);
    EXPECT_NEAR(rig.x, 15, kTol);
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, c.at2_5, kTol);
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, c.at3_5, kTol);
    rig.tweens.Update(1);
    EXPECT_NEAR(rig.x, c.atEnd, kTol);
    // A restarted sequence passes its callback once in each loop; on yoyo's way back it stays
    // silent.
    EXPECT_EQ(callbacks, c.type == LoopType::Restart ? 2 : 1);
  }
  {
    Rig rig;
    Sequence seq = rig.tweens.NewSequence();
    seq.Append(rig.Linear(10, 2)).SetEase(Ease::InQuad);
    rig.tweens.Update(1);
    // The ease bends the sequence's time: 0.5^2 = 0.25 of its 2 s is played, and the linear child
    // stands at a quarter of 10.
    EXPECT_NEAR(rig.x, 2.5f, kTol);  // half way through time, a quarter of the way
  }
}

TEST(Sequences, RefuseTweensThatAlreadyRunAndControlTheirChildren) {
  Rig rig;
  Tween running = rig.Linear(10, 1);
  rig.tweens.Update(0.1f);
  // Created after the update, so it has not started and can still be taken into a sequence.
  Tween child = rig.Linear(10, 1);
  Sequence seq = rig.tweens.NewSequence();
  LogCapture log;
  seq.Append(running).Append(child);
  EXPECT_NEAR(seq.Duration(), 1, kTol);  // the running one was refused
  child.Kill();                          // a child follows its sequence
  EXPECT_TRUE(child.IsActive());
  // Killing the sequence is what ends its children, even one that ignored its own Kill.
  seq.Kill();
  EXPECT_FALSE(child.IsActive());
  EXPECT_FALSE(seq.IsActive());
}

// ---- Shortcuts ----

class Swatch : public IColorTarget {
 public:
  Color GetColor() const override { return color; }
  void SetColor(Color c) override { color = c; }
  // Three unequal colour channels, so a fade that touched any of them would show.
  Color color{1, 0.5f, 0.25f, 1};
};

// A widget the way images and labels look: a component with color() and set_color().
class Tint : public Behaviour {
 public:
  Color color() const { return color_; }
  void set_color(Color c) { color_ = c; }

 private:
  // Private and reached through accessors: the shortcuts must work on such a component although it
  // does not implement the colour interface.
  Color color_ = Color::White();
};

TEST(TweenShortcuts, DriveTheirPropertyHalfWay) {
  TweenManager tweens;
  Scene scene;
  GameObject* parent = scene.CreateObject("parent");
  // Moves the parent away from the origin, so that world and local coordinates differ.
  parent->transform()->set_position({100, 0, 0});
  Transform* t = scene.CreateObject("t", parent)->transform();
  RectTransform* rt = scene.CreateObject("ui", nullptr, true)->rectTransform();
  rt->set_sizeDelta({100, 50});
  Swatch swatch;
  Tint* tint = scene.CreateObject("tint")->AddComponent<Tint>();
  Tint* faded = scene.CreateObject("faded")->AddComponent<Tint>();

  // The loop copies each handle, and setting the ease through a copy still reaches the tween
  // itself.
  for (Tween tw : {tweens.Move(t, {110, 20, 0}, 1), tweens.Scale(t, 3, 1), tweens.LocalRotate(t, 90, 1),
                   tweens.AnchorPosY(rt, 40, 1), tweens.SizeDelta(rt, {200, 50}, 1), tweens.Fade(&swatch, 0, 1),
                   tweens.Fade(faded, 0.5f, 1), tweens.ColorTo(tint, Color::Black(), 1)})
    tw.SetEase(Ease::Linear);
  tweens.Update(0.5f);
  // Move aims at world position: t starts at 100 with its parent and goes to 110, so half way is
  // 105, or 5 locally.
  EXPECT_NEAR(t->position().x, 105, kTol);  // world position, under a moved parent
  EXPECT_NEAR(t->localPosition().x, 5, kTol);
  EXPECT_NEAR(t->position().y, 10, kTol);
  EXPECT_NEAR(t->localScale().y, 2, kTol);
  EXPECT_NEAR(t->localRotation(), 45, kTol);
  EXPECT_NEAR(rt->anchoredPosition().y, 20, kTol);
  EXPECT_EQ(rt->anchoredPosition().x, 0);
  EXPECT_NEAR(rt->sizeDelta().x, 150, kTol);
  EXPECT_NEAR(swatch.color.a, 0.5f, kTol);
  EXPECT_EQ(swatch.color.g, 0.5f);  // a fade leaves the colour alone
  EXPECT_EQ(tint->color(), (Color{0.5f, 0.5f, 0.5f, 1}));
  // From 1 to 0.5, half way is 0.75.
  EXPECT_EQ(faded->color(), (Color{1, 1, 1, 0.75f}));
  EXPECT_EQ(tweens.KillAll(faded), 1);
}

TEST(TweenShortcuts, AWorldSpriteFadesItsAlphaOnly) {
  TweenManager tweens;
  Scene scene;
  SpriteRenderer* sprite = scene.CreateObject("coin")->AddComponent<SpriteRenderer>();
  sprite->color = Color{1, 0.5f, 0.25f, 1};
  tweens.Fade(sprite, 0, 1).SetEase(Ease::Linear);
  tweens.Update(0.5f);
  EXPECT_NEAR(sprite->color.a, 0.5f, kTol);
  EXPECT_EQ(sprite->color.g, 0.5f);
  // The fade belongs to the sprite component, so it is found by that pointer while it still runs.
  EXPECT_EQ(tweens.KillAll(sprite), 1);
}

TEST(TweenShortcuts, AShakeStaysInItsStrengthDiesAwayAndEndsWhereItStarted) {
  TweenManager tweens;
  Scene scene;
  Transform* camera = scene.CreateObject("camera")->transform();
  camera->set_localPosition({3, 4, -10});
  const Vector2 strength{0.5f, 0.25f};
  // Where the shake was at each frame; the same shake twice over.
  auto run = [&] {
    std::vector<Vector3> path;
    // The shake must return the camera to its start position, or the second run would begin
    // elsewhere and the paths could not match.
    tweens.ShakePosition(camera, 1, strength, 10, 90);
    for (int frame = 0; frame < 60; ++frame) {
      tweens.Update(1.0f / 60);
      path.push_back(camera->localPosition());
    }
    return path;
  };
  const std::vector<Vector3> path = run();
  // Exact, so no remainder of the shake may stay behind and shift the camera a little each time.
  EXPECT_EQ(path.back(), (Vector3{3, 4, -10}));
  EXPECT_EQ(tweens.ActiveCount(), 0);
  float farthest = 0, lateFarthest = 0;
  for (size_t i = 0; i < path.size(); ++i) {
    const float dx = path[i].x - 3, dy = path[i].y - 4;
    EXPECT_LE(std::abs(dx), strength.x + kTol);
    EXPECT_LE(std::abs(dy), strength.y + kTol);
    EXPECT_EQ(path[i].z, -10);
    const float d = std::hypot(dx, dy);
    farthest = std::max(farthest, d);
    // Frames from 45 on are the last quarter of the second.
    if (i >= 45) lateFarthest = std::max(lateFarthest, d);
  }
  // Without a lower limit, a camera that never moved would pass the bounds above.
  EXPECT_GT(farthest, 0.2f) << "it shakes";
  EXPECT_LT(lateFarthest, farthest / 2) << "and dies away";
  // The movement has to be repeatable: equal arguments give the same path, frame by frame.
  EXPECT_EQ(run(), path);
  // It is the transform's tween: killing the transform's tweens stops it.
  tweens.ShakePosition(camera, 1, strength);
  EXPECT_EQ(tweens.KillAll(camera), 1);
}

}  // namespace
}  // namespace eng
