/*
 * Checks the particle component from emission through motion and completion to the drawn dots.
 * Most tests take a stopped, emptied system and advance it by hand with Simulate, so time passes
 * only in the steps a test chooses. Random values come from a scripted source that hands out
 * pushed numbers in order. Where the engine's clock or its random source is the point, an Engine
 * is built and the system lives in its scene instead.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/Camera.h"
#include "engine/Canvas.h"
#include "engine/ClassRegistry.h"
#include "engine/Engine.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Template.h"
#include "engine/Window.h"

namespace eng {
namespace {

// A stopped system with nothing drawn at random (ranges of one value answer their value).
class ParticlesTest : public ::testing::Test {
 protected:
  // A new system starts playing as soon as it is added, so it is stopped and emptied before a test
  // sets it up. The lifetime of 10 seconds outlasts the emission runs, so their counts aren't
  // lowered by dying particles; a test about death sets a shorter one.
  ParticleSystem& MakeSystem(const char* name = "Fx") {
    GameObject* o = scene.CreateObject(name);
    auto* ps = o->AddComponent<ParticleSystem>();
    ps->Stop();
    ps->Clear();
    ps->SetRandom(&random);
    ps->startLifetime = {10, 10};
    ps->startSpeed = {0, 0};
    return *ps;
  }
  static void Run(ParticleSystem& ps, float seconds, float step) {
    // The small margin absorbs rounding: a sum of steps that lands just under the target would
    // otherwise run one step too many.
    for (float t = 0; t < seconds - 1e-4f; t += step) ps.Simulate(step);
  }

  Scene scene;
  ScriptedRandom random;
};

TEST_F(ParticlesTest, EmitsOverTimeAndAtBurstsOncePerCycle) {
  struct Case {
    const char* what;
    bool looping;
    float rate;
    std::vector<ParticleSystem::Burst> bursts;
    float seconds, step;
    int expected;
    bool playingAfter;
  };
  // A cycle lasts one second in each case. At 3 a second and 60 steps a second, one step is worth
  // 0.05 of a particle, so the remainders must add up to reach 3. The single step of 2.95 seconds
  // covers the starts at 0, 1 and 2 (3 * 4 = 12) and the bursts at 0.9, 1.9 and 2.9 (3 * 1), which
  // makes 15.
  const Case cases[] = {
      {"one cycle: rate and bursts, then nothing", false, 10, {{0, 5}, {0.5f, 3}}, 3, 0.1f, 10 + 5 + 3, false},
      {"rate carries fractions across frames", false, 3, {}, 1.2f, 1.0f / 60, 3, false},
      {"a loop fires its bursts every cycle", true, 0, {{0, 4}}, 2.5f, 0.25f, 12, true},
      {"one long frame still fires every cycle it covers", true, 0, {{0, 4}, {0.9f, 1}}, 2.95f, 2.95f, 15, true},
      {"a burst past the end of a single cycle never fires", false, 0, {{1.5f, 7}}, 3, 0.1f, 0, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case gets a system of its own, so particles and playing time from the case before don't
    // count.
    ParticleSystem& ps = MakeSystem();
    ps.duration = 1;
    ps.looping = c.looping;
    ps.rateOverTime = c.rate;
    ps.bursts = c.bursts;
    ps.Play();
    Run(ps, c.seconds, c.step);
    EXPECT_EQ(ps.particleCount(), c.expected);
    EXPECT_EQ(ps.isPlaying(), c.playingAfter);
  }
}

TEST_F(ParticlesTest, MaxParticlesCapsEmission) {
  ParticleSystem& ps = MakeSystem();
  ps.maxParticles = 7;
  ps.bursts = {{0, 50}};
  ps.Play();
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), 7);
}

TEST_F(ParticlesTest, StartValuesComeFromTheRandomSourceInOrder) {
  ParticleSystem& ps = MakeSystem();
  ps.startLifetime = {1, 3};
  ps.startSpeed = {0, 10};
  ps.startSize = {0.5f, 1};
  ps.startColorMin = {1, 0, 0, 1};
  ps.startColorMax = {0, 0, 1, 1};
  ps.emitAngle = {0, 360};
  ps.emitRadius = 2;
  // In the order they are drawn: lifetime, speed, size, colour blend, angle, and share of the
  // radius. The blend of 0.25 takes red from 1 to 0.75 and blue from 0 to 0.25; the share of 0.5
  // of radius 2 puts the particle 1 unit out.
  for (float v : {2.5f, 4.0f, 0.7f, 0.25f, 90.0f, 0.5f}) random.PushFloat(v);
  ps.Emit(1);
  ASSERT_EQ(ps.particleCount(), 1);
  // Nothing is left over, so one particle uses up all six numbers.
  EXPECT_EQ(random.PendingFloats(), 0u);
  const auto& p = ps.particles()[0];
  EXPECT_FLOAT_EQ(p.lifetime, 2.5f);
  EXPECT_FLOAT_EQ(p.size, 0.7f);
  EXPECT_NEAR(p.color.r, 0.75f, 1e-6f);
  EXPECT_NEAR(p.color.b, 0.25f, 1e-6f);
  EXPECT_NEAR(p.position.x, 0, 1e-5f);
  EXPECT_NEAR(p.position.y, 1, 1e-5f) << "half the radius, straight up";
  EXPECT_NEAR(p.velocity.y, 4, 1e-5f);
}

TEST_F(ParticlesTest, UsesTheEngineRandomSourceWhenNoneIsGiven) {
  ScriptedRandom scripted;
  // No source is set on the system itself, so it has to fall back on the one handed to the engine.
  Engine engine(nullptr, &scripted);
  auto* ps = engine.GetScene().CreateObject("Fx")->AddComponent<ParticleSystem>();
  ps->startLifetime = {1, 3};
  // Lifetime is drawn first, so the single pushed number goes to it.
  scripted.PushFloat(2);
  ps->Emit(1);
  EXPECT_EQ(scripted.PendingFloats(), 0u);
  EXPECT_FLOAT_EQ(ps->particles()[0].lifetime, 2);
}

TEST_F(ParticlesTest, ParticlesFallUnderGravityAndDieAtTheEndOfTheirLife) {
  ParticleSystem& ps = MakeSystem();
  ps.startLifetime = {1, 1};
  ps.startSpeed = {2, 2};
  ps.emitAngle = {90, 90};
  ps.gravity = {0, -4};
  ps.Emit(1);
  Run(ps, 0.5f, 0.01f);
  ASSERT_EQ(ps.particleCount(), 1);
  // y = 2t - 2t^2 = 0.5 at t = 0.5 (small steps stay close to it).
  EXPECT_NEAR(ps.particles()[0].position.y, 0.5f, 0.03f);
  // The upward speed of 2 loses 4 a second, so it is used up after half a second.
  EXPECT_NEAR(ps.particles()[0].velocity.y, 0, 1e-3f);
  // Brings the age to 0.99, just short of the lifetime of 1; the single step after it passes the
  // end.
  Run(ps, 0.49f, 0.01f);
  EXPECT_EQ(ps.particleCount(), 1);
  ps.Simulate(0.02f);
  EXPECT_EQ(ps.particleCount(), 0);
}

TEST_F(ParticlesTest, StoppingLetsParticlesFinishThenSignalsCompletionOnce) {
  ParticleSystem& ps = MakeSystem();
  ps.startLifetime = {1, 1};
  ps.rateOverTime = 10;
  int completions = 0;
  ps.onComplete = [&](ParticleSystem&) { ++completions; };
  ps.Play();
  Run(ps, 0.5f, 0.1f);
  const int living = ps.particleCount();
  ASSERT_GT(living, 0);
  ps.Stop();
  EXPECT_TRUE(ps.IsAlive()) << "stopped, but particles are still flying";
  ps.Simulate(0.1f);
  EXPECT_EQ(ps.particleCount(), living) << "no new ones after Stop";
  EXPECT_EQ(completions, 0);
  // With the step before, 1.1 seconds have passed since Stop, so even the youngest particle has
  // outlived its one second.
  Run(ps, 1.0f, 0.1f);
  EXPECT_FALSE(ps.IsAlive());
  EXPECT_EQ(completions, 1);
  Run(ps, 1.0f, 0.1f);
  EXPECT_EQ(completions, 1) << "signalled once, not every idle frame";

  // A single cycle ends by itself and signals once its particles are gone.
  ps.looping = false;
  // Emission ends at 0.2 and the last particle dies about a second later, well within the 1.5
  // seconds run below. Playing again makes the system ready to signal a second time.
  ps.duration = 0.2f;
  ps.Play();
  Run(ps, 1.5f, 0.1f);
  EXPECT_EQ(completions, 2);
}

TEST_F(ParticlesTest, ReactivationRestartsAPlayOnAwakeSystemAndDisablingSignalsNothing) {
  GameObject* o = scene.CreateObject("Merge");
  // Made without the fixture's helper, which would stop it and so hide the play on awake.
  auto* ps = o->AddComponent<ParticleSystem>();
  ps->SetRandom(&random);
  // The system is already playing, but no time has been simulated yet, so a burst at time 0 still
  // fires.
  ps->bursts = {{0, 3}};
  ps->rateOverTime = 0;
  ps->duration = 1;
  ps->looping = false;
  EXPECT_TRUE(ps->isPlaying()) << "play on awake";
  int completions = 0;
  ps->onComplete = [&](ParticleSystem&) { ++completions; };
  ps->Simulate(0.5f);
  EXPECT_EQ(ps->particleCount(), 3);
  // Switching the object off drops the living particles at once. That doesn't count as completion,
  // so the callback stays silent.
  o->SetActive(false);
  EXPECT_FALSE(ps->IsAlive());
  EXPECT_EQ(completions, 0);
  o->SetActive(true);
  EXPECT_TRUE(ps->isPlaying());
  EXPECT_EQ(ps->time(), 0);
  ps->Simulate(0.1f);
  EXPECT_EQ(ps->particleCount(), 3) << "the burst fires again from the start";
}

TEST_F(ParticlesTest, RunsOnGameTime) {
  Engine engine;
  auto* ps = engine.GetScene().CreateObject("Fx")->AddComponent<ParticleSystem>();
  ps->rateOverTime = 60;
  ps->startLifetime = {10, 10};
  engine.SetTimeScale(0);
  for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
  EXPECT_EQ(ps->particleCount(), 0) << "paused";
  engine.SetTimeScale(2);
  for (int i = 0; i < 30; ++i) engine.Tick(1.0f / 60);
  // 30 ticks of 1/60 at double speed make one second of game time, worth 60 particles; the
  // tolerance of one allows for rounding in the carried fraction.
  EXPECT_NEAR(ps->particleCount(), 60, 1) << "half a second at double speed";
}

TEST_F(ParticlesTest, ColourAndSizeFollowTheirLifetimeKeys) {
  ParticleSystem& ps = MakeSystem();
  ps.startLifetime = {2, 2};
  ps.startSize = {2, 2};
  ps.colorOverLifetime = {{0, Color::White()}, {1, {1, 0, 0, 0}}};
  ps.sizeOverLifetime = {{0, 1}, {0.5f, 0.5f}, {1, 0.5f}};
  ps.Emit(1);
  // Half a second of a two-second life is a quarter, the point at which both key lists are read.
  ps.Simulate(0.5f);  // a quarter of its life
  std::vector<MeshBatch> batches;
  ps.PopulateBatches(batches);
  ASSERT_EQ(batches.size(), 1u);
  ASSERT_EQ(batches[0].mesh.vertices.size(), 4u);
  EXPECT_NE(batches[0].texture, nullptr) << "the soft dot";
  const Color c = batches[0].mesh.vertices[0].color;
  // Green and alpha run from 1 to 0, so a quarter of the way leaves 0.75. Red is 1 at both keys
  // and would prove nothing.
  EXPECT_NEAR(c.g, 0.75f, 1e-5f);
  EXPECT_NEAR(c.a, 0.75f, 1e-5f);
  // The first two size keys span 0 to 0.5, so 0.25 lies halfway between 1 and 0.5. That factor of
  // 0.75 multiplies the start size of 2.
  EXPECT_NEAR(batches[0].mesh.Bounds().width, 2 * 0.75f, 1e-5f) << "size keys 1 -> 0.5 over the first half";
}

TEST_F(ParticlesTest, WorldSimulationLeavesParticlesBehindAMovingEmitter) {
  for (auto space : {ParticleSystem::Space::Local, ParticleSystem::Space::World}) {
    ParticleSystem& ps = MakeSystem();
    ps.simulationSpace = space;
    ps.transform()->set_position({5, 0, 0});
    ps.Emit(1);
    ps.transform()->set_position({8, 0, 0});
    std::vector<MeshBatch> batches;
    ps.PopulateBatches(batches);
    ASSERT_EQ(batches.size(), 1u);
    // The mesh is local to the emitter, which now stands at 8. A world-space particle left at 5
    // therefore sits at -3 in the mesh, while a local one stays at 0 and moves along.
    const float worldX = ps.transform()->TransformPoint(Vector3(batches[0].mesh.Bounds().center())).x;
    EXPECT_NEAR(worldX, space == ParticleSystem::Space::World ? 5 : 8, 1e-4f);
  }
}

TEST_F(ParticlesTest, LoadsFromATemplate) {
  GameObject* o = Instantiate(scene, nlohmann::json::parse(R"({"name": "Fx", "components": [{"type": "ParticleSystem",
      "duration": 2, "looping": false, "playOnAwake": false, "startLifetime": [0.5, 1.5], "startSpeed": 3,
      "startSize": [0.1, 0.2], "startColor": ["#FF0000", "#0000FF80"], "gravity": [0, -9.8], "rateOverTime": 0,
      "bursts": [{"time": 0.5, "count": 12}], "emitAngle": [45, 135], "emitRadius": 0.3, "maxParticles": 50,
      "simulationSpace": "World", "sortingOrder": 4,
      "colorOverLifetime": [{"time": 1, "color": "#FFFFFF00"}, {"time": 0, "color": "#FFFFFF"}],
      "sizeOverLifetime": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]}]})"));
  ASSERT_NE(o, nullptr);
  auto* ps = o->GetComponent<ParticleSystem>();
  ASSERT_NE(ps, nullptr);
  EXPECT_FALSE(ps->isPlaying());
  EXPECT_FLOAT_EQ(ps->duration, 2);
  EXPECT_FALSE(ps->looping);
  EXPECT_FLOAT_EQ(ps->startLifetime.max, 1.5f);
  // A single number in the template fills both ends of the range.
  EXPECT_FLOAT_EQ(ps->startSpeed.min, 3);
  EXPECT_FLOAT_EQ(ps->startSpeed.max, 3);
  EXPECT_EQ(ps->startColorMin, (Color{1, 0, 0, 1}));
  EXPECT_NEAR(ps->startColorMax.a, 128 / 255.0f, 1e-6f);
  EXPECT_FLOAT_EQ(ps->gravity.y, -9.8f);
  ASSERT_EQ(ps->bursts.size(), 1u);
  EXPECT_EQ(ps->bursts[0].count, 12);
  EXPECT_FLOAT_EQ(ps->emitAngle.max, 135);
  EXPECT_EQ(ps->maxParticles, 50);
  EXPECT_EQ(ps->simulationSpace, ParticleSystem::Space::World);
  EXPECT_EQ(ps->sortingOrder, 4);
  ASSERT_EQ(ps->colorOverLifetime.size(), 2u);
  // The template lists time 1 before time 0, so this holds only if loading sorts the keys.
  EXPECT_EQ(ps->colorOverLifetime[0].time, 0) << "keys sorted by time";
  EXPECT_EQ(ps->sizeOverLifetime.size(), 2u);
  // The template says nothing about it, so this is the default: particles don't catch touches.
  EXPECT_FALSE(ps->raycastTarget());
}

// A frame of the given size, drawn offscreen; answers the pixel's RGB.
struct Shot {
  std::vector<unsigned char> rgba;
  // Must be set from the size read back before a pixel is asked for; left at 0, every row would
  // fall onto the first.
  int width = 0;
  std::array<int, 3> At(int x, int y) const {
    const size_t i = (static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2]};
  }
};

TEST_F(ParticlesTest, DrawsSoftDotsInTheWorldAndInsideCanvases) {
  RegisterWidgets();
  GameObject* eye = scene.CreateObject("Camera");
  auto* camera = eye->AddComponent<Camera>();
  camera->set_orthographicSize(9.6f);  // 100 pixels a unit on 1080 x 1920
  eye->transform()->set_position({0, 0, -10});
  ParticleSystem& world = MakeSystem("World");
  world.startSize = {2, 2};
  world.startColorMin = world.startColorMax = {1, 0, 0, 1};
  world.transform()->set_position({-2, 0, 0});
  // Nothing ticks in this test, so the dot is emitted by hand and drawn as it was born, still at
  // the emitter.
  world.Emit(1);
  GameObject* hud = Instantiate(scene, nlohmann::json::parse(R"({"name": "Hud", "rect": {},
      "components": [{"type": "Canvas"}], "children": [{"name": "Spark", "rect": {"anchoredPosition": [300, 0]},
      "components": [{"type": "ParticleSystem", "playOnAwake": false, "startSize": 100, "startColor": "#00FF00"}]}]})"));
  auto* ui = hud->GetComponentInChildren<ParticleSystem>();
  ASSERT_NE(ui, nullptr);
  ui->SetRandom(&random);
  ui->Emit(1);

  auto window = Window::OpenOffscreen(1080, 1920);
  ASSERT_NE(window, nullptr);
  Renderer renderer(scene, window.get());
  renderer.Draw();
  Shot shot;
  auto size = window->ReadPixels(shot.rgba);
  ASSERT_TRUE(size.has_value());
  shot.width = size->first;
  // At 100 pixels a unit, x = -2 lies 200 pixels left of the centre, and a size of 2 gives a
  // radius of 100. The probes at 90 and 120 pixels thus fall just inside the rim and clearly
  // outside it.
  const auto centre = shot.At(540 - 200, 960);
  EXPECT_GT(centre[0], 200) << "bright at the dot's centre";
  EXPECT_EQ(centre[1], 0);
  const auto rim = shot.At(540 - 200 + 90, 960);
  EXPECT_LT(rim[0], centre[0] / 4) << "soft towards the rim";
  EXPECT_EQ(shot.At(540 - 200 + 120, 960)[0], 0) << "nothing outside the dot";
  // The canvas dot is placed by its anchored position of 300, which is 300 pixels here because the
  // target has the reference size.
  EXPECT_GT(shot.At(540 + 300, 960)[1], 200) << "the canvas's dot, in reference units";
}

}  // namespace
}  // namespace eng
