/*
 * Checks the order of work in a frame, the time that components see, and what happens when a
 * callback throws. Probes and recorders write into one shared journal, and the tests compare it
 * with the expected sequence. Setting up a scene already writes entries, so tests that care only
 * about the frame clear the journal before the first Tick.
 */
#include "engine/Engine.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "engine/TestProbe.h"

namespace eng {
namespace {

using test::Probe;

// A service that leaves its name in the journal on each tick. It does not own the journal, which
// must outlive it.
class Recorder final : public FrameService {
 public:
  Recorder(std::vector<std::string>* journal, std::string name) : journal_(journal), name_(std::move(name)) {}
  void Tick(const Time&) override { journal_->push_back(name_); }
  std::string_view ServiceName() const override { return name_; }

 private:
  std::vector<std::string>* journal_;
  std::string name_;
};

TEST(FrameLoop, SceneRunsAtOrderZeroOfItsPhasesBetweenTheServices) {
  std::vector<std::string> journal;
  Engine engine;
  Recorder input(&journal, "input"), beforeUpdate(&journal, "before-update"), afterUpdate(&journal, "after-update"),
      services(&journal, "services"), afterLate(&journal, "after-late"), draw(&journal, "draw"),
      beforeEnd(&journal, "before-end"), afterEnd(&journal, "after-end");
  // Added out of order: the phase and the order decide, not the call order.
  engine.AddService(FramePhase::EndOfFrame, 1, &afterEnd);
  engine.AddService(FramePhase::EndOfFrame, -1, &beforeEnd);
  engine.AddService(FramePhase::Draw, 0, &draw);
  engine.AddService(FramePhase::LateUpdate, 1, &afterLate);
  engine.AddService(FramePhase::Services, 0, &services);
  engine.AddService(FramePhase::Update, 1, &afterUpdate);
  // The scene itself runs at order 0 of this phase, so -1 and 1 put a service on either side of
  // it.
  engine.AddService(FramePhase::Update, -1, &beforeUpdate);
  engine.AddService(FramePhase::Input, 0, &input);

  GameObject* object = engine.GetScene().CreateObject("Obj");
  object->AddComponent<Probe>(&journal);
  // Marked for destruction before its first frame: it gets neither Start nor Update, and is taken
  // down in the EndOfFrame phase between the services of order -1 and 1.
  engine.GetScene().Destroy(object->AddComponent<Probe>(&journal, "Dying"));
  // Drops the Awake and OnEnable entries written while the components were added.
  journal.clear();

  engine.Tick(0.016f);
  EXPECT_EQ(journal, (std::vector<std::string>{"input", "before-update", "Obj.Start", "Obj.Update", "after-update",
                                               "services", "Obj.LateUpdate", "after-late", "draw", "before-end",
                                               "Dying.OnDisable", "Dying.OnDestroy", "after-end"}));
}

TEST(FrameLoop, UpdateSeesTheFramesTime) {
  std::vector<std::string> journal;
  std::vector<float> deltas;
  Engine engine;
  engine.SetTimeScale(0.5f);
  auto* probe = engine.GetScene().CreateObject("Obj")->AddComponent<Probe>(&journal);
  probe->hooks["Update"] = [&](Probe&) { deltas.push_back(Engine::Current()->GetTime().deltaTime); };
  engine.Tick(0.1f);
  engine.Tick(0.2f);
  // Exact comparison works because the expected values are the same float products the engine
  // forms from delta and scale.
  EXPECT_EQ(deltas, (std::vector<float>{0.1f * 0.5f, 0.2f * 0.5f}));
}

TEST(FrameLoop, AnExceptionInOneComponentIsLoggedWithItsObjectAndTheOthersRun) {
  std::vector<std::string> journal;
  Engine engine;
  Scene& scene = engine.GetScene();
  scene.CreateObject("Before")->AddComponent<Probe>(&journal);
  auto* bad = scene.CreateObject("Faulty")->AddComponent<Probe>(&journal);
  scene.CreateObject("After")->AddComponent<Probe>(&journal);
  bad->hooks["Update"] = [](Probe&) { throw std::runtime_error("broken wave"); };
  // Not a std::exception, so there is no message to log and the text falls back to "unknown
  // exception".
  bad->hooks["LateUpdate"] = [](Probe&) { throw 42; };
  journal.clear();

  LogCapture log;
  engine.Tick(0.016f);
  // The second frame shows that a component that threw is not switched off: each message is logged
  // twice.
  engine.Tick(0.016f);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Faulty': broken wave"), 2);
  EXPECT_EQ(log.Count(LogLevel::Error, "'Faulty': unknown exception"), 2);
  int afterUpdates = 0;
  for (const auto& line : journal) afterUpdates += line == "After.Update";
  EXPECT_EQ(afterUpdates, 2);
}

TEST(FrameLoop, AnExceptionInAwakeStillLeavesTheComponentEnabled) {
  std::vector<std::string> journal;
  Engine engine;
  GameObject* object = engine.GetScene().CreateObject("Obj");
  object->SetActive(false);
  // On an inactive object Awake waits until activation, which leaves time to install the hook.
  auto* probe = object->AddComponent<Probe>(&journal);
  probe->hooks["Awake"] = [](Probe&) { throw std::runtime_error("no data"); };
  LogCapture log;
  object->SetActive(true);
  engine.Tick(0.016f);
  EXPECT_TRUE(log.Has(LogLevel::Error, "'Obj': no data"));
  // Awake is in the list although it threw, because Probe writes its entry before it runs the
  // hook.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"Obj.Awake", "Obj.OnEnable", "Obj.Start", "Obj.Update", "Obj.LateUpdate"}));
}

}  // namespace
}  // namespace eng
