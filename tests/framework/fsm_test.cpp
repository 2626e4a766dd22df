/*
 * Tests the state machine by itself and under the component that owns, names and ticks several of
 * them. The states from States() write their callbacks into the journal of the Robot they belong
 * to, then run an optional hook, through which a test changes state, shuts down or throws from
 * inside a callback. Taken empties the journal, so a comparison covers the steps since the last
 * call. Refused requests and contained exceptions are looked for in a LogCapture, which has to
 * exist before the code that logs.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/FsmComponent.h"
#include "framework/ServiceOrder.h"

namespace {

using fw::Fsm;
using fw::FsmComponent;
using fw::FsmState;
using fw::Variable;

struct Robot {
  std::vector<std::string> journal;
};
using RobotFsm = Fsm<Robot>;

// Writes every callback into the owner's journal and runs the optional action of the test.
class Recorder : public FsmState<Robot> {
 public:
  explicit Recorder(std::string name) : name_(std::move(name)) {}

  std::function<void(RobotFsm&)> onEnter;
  std::function<void(RobotFsm&, float, float)> onUpdate;
  std::function<void(RobotFsm&, bool)> onLeave;
  std::function<void(RobotFsm&)> onDestroy;

  using FsmState<Robot>::ChangeState;

 protected:
  void OnInit(RobotFsm& fsm) override { Write(fsm, "Init"); }
  void OnEnter(RobotFsm& fsm) override {
    // Written before the hook runs, so the line is there even if the hook throws, and lines from a
    // nested change come after it.
    Write(fsm, "Enter");
    if (onEnter) onEnter(fsm);
  }
  void OnUpdate(RobotFsm& fsm, float elapse, float realElapse) override {
    Write(fsm, "Update");
    if (onUpdate) onUpdate(fsm, elapse, realElapse);
  }
  void OnLeave(RobotFsm& fsm, bool isShutdown) override {
    Write(fsm, isShutdown ? "Leave(shutdown)" : "Leave");
    if (onLeave) onLeave(fsm, isShutdown);
  }
  void OnDestroy(RobotFsm& fsm) override {
    Write(fsm, "Destroy");
    if (onDestroy) onDestroy(fsm);
  }

 private:
  void Write(RobotFsm& fsm, const char* what) { fsm.GetOwner().journal.push_back(name_ + "." + what); }
  std::string name_;
};

// GetState, Start and ChangeState pick a state by its C++ type, so the three need separate classes
// although they behave alike.
struct Idle final : Recorder {
  Idle() : Recorder("Idle") {}
};
struct Walk final : Recorder {
  Walk() : Recorder("Walk") {}
};
struct Sprint final : Recorder {
  Sprint() : Recorder("Sprint") {}
};

// The order here is the order in which OnInit and OnDestroy are called. The list is filled with
// push_back because unique_ptr elements can not be copied out of an initializer list.
std::vector<std::unique_ptr<FsmState<Robot>>> States() {
  std::vector<std::unique_ptr<FsmState<Robot>>> states;
  states.push_back(std::make_unique<Idle>());
  states.push_back(std::make_unique<Walk>());
  states.push_back(std::make_unique<Sprint>());
  return states;
}

using Lines = std::vector<std::string>;

class RobotTest : public ::testing::Test {
 protected:
  // The journal lines written since the last call.
  Lines Taken() {
    Lines lines = std::move(robot.journal);
    robot.journal.clear();
    return lines;
  }

  // Lives in the base class, so it outlives the machines that the derived fixtures hold and that
  // point to it as their owner.
  Robot robot;
};

class FsmTest : public RobotTest {
 protected:
  // Create already calls OnInit on the states, so the three Init lines are in the journal before
  // the test body starts.
  FsmTest() : fsm(RobotFsm::Create("Robot", &robot, States())) {}

  std::unique_ptr<RobotFsm> fsm;
};

TEST_F(FsmTest, CallbacksComeInOrder) {
  struct Step {
    const char* what;
    std::function<void(RobotFsm&)> act;
    Lines expected;
  };
  const Step steps[] = {
      {"create", [](RobotFsm&) {}, {"Idle.Init", "Walk.Init", "Sprint.Init"}},
      {"start", [](RobotFsm& f) { EXPECT_TRUE(f.Start<Idle>()); }, {"Idle.Enter"}},
      {"update", [](RobotFsm& f) { f.Update(0.1f, 0.2f); }, {"Idle.Update"}},
      {"change", [](RobotFsm& f) { EXPECT_TRUE(f.ChangeState<Walk>()); }, {"Idle.Leave", "Walk.Enter"}},
      {"change to itself", [](RobotFsm& f) { EXPECT_TRUE(f.ChangeState<Walk>()); }, {"Walk.Leave", "Walk.Enter"}},
      {"shutdown",
       [](RobotFsm& f) { f.Shutdown(); },
       {"Walk.Leave(shutdown)", "Idle.Destroy", "Walk.Destroy", "Sprint.Destroy"}},
      {"shutdown again", [](RobotFsm& f) { f.Shutdown(); }, {}},
      {"update after shutdown", [](RobotFsm& f) { f.Update(0.1f, 0.1f); }, {}},
  };
  ASSERT_NE(fsm, nullptr);
  // The steps share one machine, so their order matters: each starts from the state the one before
  // it left.
  for (const Step& step : steps) {
    step.act(*fsm);
    EXPECT_EQ(Taken(), step.expected) << step.what;
  }
  EXPECT_FALSE(fsm->IsRunning());
  EXPECT_EQ(fsm->CurrentState(), nullptr);
}

TEST_F(FsmTest, ChangeFromOnUpdateHandsTheRestOfTheFrameToTheNewState) {
  fsm->GetState<Idle>()->onUpdate = [](RobotFsm& f, float, float) { f.GetState<Idle>()->ChangeState<Walk>(f); };
  fsm->Start<Idle>();
  Taken();

  // Idle spends this update and asks for Walk, which is entered but not updated until the next
  // call, so its time is still 0.
  fsm->Update(0.25f, 0.5f);
  EXPECT_EQ(Taken(), (Lines{"Idle.Update", "Idle.Leave", "Walk.Enter"}));
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Walk>());
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.0f);

  fsm->Update(0.25f, 0.5f);
  fsm->Update(0.5f, 0.5f);
  EXPECT_EQ(Taken(), (Lines{"Walk.Update", "Walk.Update"}));
  // State time adds up the first argument: 0.25 + 0.5 = 0.75. The second would have given 1.0.
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.75f);
}

TEST_F(FsmTest, ChangeFromOnEnterChainsAndFromOnLeaveIsRefused) {
  eng::LogCapture log;
  // This change is asked while the change to Walk is still under way, so one request from outside
  // goes through Walk and ends in Sprint.
  fsm->GetState<Walk>()->onEnter = [](RobotFsm& f) { f.ChangeState<Sprint>(); };
  fsm->GetState<Sprint>()->onLeave = [](RobotFsm& f, bool isShutdown) {
    if (!isShutdown) {
      // The refused call must not disturb the change in progress, which still goes on to Idle.
      EXPECT_FALSE(f.ChangeState<Walk>());
    }
  };
  fsm->Start<Idle>();
  Taken();

  fsm->ChangeState<Walk>();
  EXPECT_EQ(Taken(), (Lines{"Idle.Leave", "Walk.Enter", "Walk.Leave", "Sprint.Enter"}));
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Sprint>());

  fsm->ChangeState<Idle>();
  EXPECT_EQ(Taken(), (Lines{"Sprint.Leave", "Idle.Enter"}));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "while leaving"));
}

TEST_F(FsmTest, RefusedRequestsAreLoggedAndChangeNothing) {
  struct Missing final : FsmState<Robot> {};
  struct Case {
    const char* what;
    std::function<void(RobotFsm&)> setUp;
    std::function<bool(RobotFsm&)> request;
    const char* logged;
  };
  const Case cases[] = {
      {"change before start", [](RobotFsm&) {}, [](RobotFsm& f) { return f.ChangeState<Walk>(); }, "not running"},
      {"start a missing state", [](RobotFsm&) {}, [](RobotFsm& f) { return f.Start<Missing>(); }, "does not exist"},
      {"change to a missing state", [](RobotFsm& f) { f.Start<Idle>(); },
       [](RobotFsm& f) { return f.ChangeState<Missing>(); }, "does not exist"},
      {"start twice", [](RobotFsm& f) { f.Start<Idle>(); }, [](RobotFsm& f) { return f.Start<Walk>(); }, "running"},
      {"start after shutdown",
       [](RobotFsm& f) {
         f.Start<Idle>();
         f.Shutdown();
       },
       [](RobotFsm& f) { return f.Start<Idle>(); }, "shut down"},
      {"change after shutdown",
       [](RobotFsm& f) {
         f.Start<Idle>();
         f.Shutdown();
       },
       [](RobotFsm& f) { return f.ChangeState<Walk>(); }, "not running"},
  };
  for (const Case& c : cases) {
    Robot owner;
    auto machine = RobotFsm::Create("Robot", &owner, States());
    c.setUp(*machine);
    auto* before = machine->CurrentState();
    // Drops the lines of Create and setUp, so whatever is in the journal later comes from the
    // request. The log capture starts here for the same reason.
    owner.journal.clear();
    eng::LogCapture log;

    EXPECT_FALSE(c.request(*machine)) << c.what;
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, c.logged)) << c.what;
    EXPECT_TRUE(owner.journal.empty()) << c.what;
    EXPECT_EQ(machine->CurrentState(), before) << c.what;
  }
}

TEST_F(FsmTest, ThrowingCallbacksLeaveTheMachineConsistent) {
  bool throwOnLeave = true;
  fsm->GetState<Idle>()->onLeave = [&](RobotFsm&, bool) {
    if (throwOnLeave) throw std::runtime_error("leave");
  };
  fsm->GetState<Walk>()->onEnter = [](RobotFsm&) { throw std::runtime_error("enter"); };
  fsm->Start<Idle>();

  // A state that throws while leaving stays current, and the machine still changes later.
  EXPECT_THROW(fsm->ChangeState<Walk>(), std::runtime_error);
  // The current state is switched after OnLeave has returned, so an exception there leaves Idle in
  // place.
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Idle>());
  EXPECT_TRUE(fsm->IsRunning());

  throwOnLeave = false;
  EXPECT_THROW(fsm->ChangeState<Walk>(), std::runtime_error);
  // By the time OnEnter runs, Walk is already current, and it stays so when OnEnter throws.
  EXPECT_EQ(fsm->CurrentState(), fsm->GetState<Walk>());
  EXPECT_TRUE(fsm->ChangeState<Sprint>());
}

TEST_F(FsmTest, ShutdownReachesEveryStateEvenWhenOneThrows) {
  eng::LogCapture log;
  fsm->GetState<Idle>()->onLeave = [](RobotFsm&, bool) { throw std::runtime_error("leave"); };
  fsm->GetState<Idle>()->onDestroy = [](RobotFsm&) { throw std::runtime_error("destroy"); };
  fsm->Start<Idle>();
  Taken();

  fsm->Shutdown();
  EXPECT_EQ(Taken(), (Lines{"Idle.Leave(shutdown)", "Idle.Destroy", "Walk.Destroy", "Sprint.Destroy"}));
  // One entry for the exception from OnLeave and one for that from OnDestroy. Both are caught
  // inside Shutdown, unlike those of ChangeState, which reach the caller.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "Exception escaped 'Robot'"), 2);
}

TEST_F(FsmTest, ShutdownFromInsideAChangeDoesNotEnterTheNextState) {
  fsm->GetState<Idle>()->onLeave = [](RobotFsm& f, bool) { f.Shutdown(); };
  fsm->Start<Idle>();
  Taken();

  EXPECT_FALSE(fsm->ChangeState<Walk>());
  // Idle is left once, by the change, so there is no second Leave(shutdown) line, and Walk is
  // destroyed without having been entered.
  EXPECT_EQ(Taken(), (Lines{"Idle.Leave", "Idle.Destroy", "Walk.Destroy", "Sprint.Destroy"}));
  EXPECT_EQ(fsm->CurrentState(), nullptr);
}

TEST_F(FsmTest, DataKeepsItsKind) {
  eng::LogCapture log;
  EXPECT_TRUE(fsm->SetData("LevelIndex", Variable(std::int32_t{3})));
  EXPECT_TRUE(fsm->SetData("GameMode", Variable(std::uint8_t{2})));
  EXPECT_FALSE(fsm->SetData("", Variable(true)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "data name is invalid"));

  EXPECT_EQ(fsm->GetData<std::int32_t>("LevelIndex"), 3);
  EXPECT_EQ(fsm->GetData<std::uint8_t>("GameMode"), std::uint8_t{2});
  // The stored kind must match exactly. A std::uint8_t is not widened to std::int32_t; the answer
  // is an empty optional.
  EXPECT_EQ(fsm->GetData<std::int32_t>("GameMode"), std::nullopt);
  EXPECT_EQ(fsm->GetData("Missing"), std::nullopt);

  fsm->SetData("LevelIndex", Variable("four"));
  EXPECT_EQ(fsm->GetData<std::string>("LevelIndex"), "four");
  EXPECT_TRUE(fsm->RemoveData("LevelIndex"));
  EXPECT_FALSE(fsm->RemoveData("LevelIndex"));
  EXPECT_FALSE(fsm->HasData("LevelIndex"));

  fsm->Shutdown();
  EXPECT_FALSE(fsm->HasData("GameMode"));
}

TEST(FsmCreateTest, BadStatesAreLeftOutAndNoStatesMakeNoMachine) {
  Robot robot;
  eng::LogCapture log;
  EXPECT_EQ(RobotFsm::Create("NoOwner", nullptr, States()), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "has no owner"));
  EXPECT_EQ(RobotFsm::Create("Empty", &robot, {}), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "has no states"));

  std::vector<std::unique_ptr<FsmState<Robot>>> states;
  states.push_back(std::make_unique<Idle>());
  states.push_back(nullptr);
  states.push_back(std::make_unique<Idle>());
  // Of the three entries the null one and the second Idle are dropped with an error each, which
  // leaves one state and one Init line.
  auto fsm = RobotFsm::Create("Robot", &robot, std::move(states));
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(fsm->StateCount(), 1u);
  EXPECT_EQ(robot.journal, (Lines{"Idle.Init"}));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "null state"));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "already has a state"));
}

class FsmComponentTest : public RobotTest {
 protected:
  // The component keeps the machine; the caller gets a plain pointer that it must not delete, or
  // null if the name is taken.
  RobotFsm* Make(const std::string& name) { return machines.CreateFsm<Robot>(name, &robot, States()); }

  FsmComponent machines;
};

TEST_F(FsmComponentTest, TicksWithGameAndUnscaledTime) {
  eng::ManualClock clock;
  eng::Engine engine(&clock);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Fsm, &machines);
  RobotFsm* fsm = Make("Robot");
  float elapse = -1, real = -1;
  fsm->GetState<Idle>()->onUpdate = [&](RobotFsm&, float e, float r) {
    elapse = e;
    real = r;
  };
  fsm->Start<Idle>();

  engine.SetTimeScale(0.5f);
  engine.Tick(0.25f);
  // Scaled time is 0.25 * 0.5 = 0.125, while the second argument stays at the full 0.25.
  EXPECT_FLOAT_EQ(elapse, 0.125f);
  EXPECT_FLOAT_EQ(real, 0.25f);
  engine.SetTimeScale(0);
  engine.Tick(0.25f);
  EXPECT_FLOAT_EQ(elapse, 0.0f);
  // State time follows the scaled time, so the tick at scale 0 adds nothing to 0.125.
  EXPECT_FLOAT_EQ(fsm->CurrentStateTime(), 0.125f);
  engine.RemoveService(&machines);
}

TEST_F(FsmComponentTest, MachinesAreFoundByNameAndOwnerType) {
  eng::LogCapture log;
  RobotFsm* fsm = Make("Robot");
  ASSERT_NE(fsm, nullptr);
  EXPECT_EQ(Make("Robot"), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "already exists"));

  EXPECT_EQ(machines.GetFsm<Robot>("Robot"), fsm);
  // The name exists, but the owner type is part of the lookup, so a mismatch is logged and gives
  // null instead of a wrongly typed pointer.
  EXPECT_EQ(machines.GetFsm<int>("Robot"), nullptr);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "owner of type"));
  EXPECT_EQ(machines.GetFsm<Robot>("Other"), nullptr);
  EXPECT_EQ(machines.Count(), 1u);

  fsm->Start<Idle>();
  Taken();
  EXPECT_TRUE(machines.DestroyFsm("Robot"));
  EXPECT_EQ(Taken(), (Lines{"Idle.Leave(shutdown)", "Idle.Destroy", "Walk.Destroy", "Sprint.Destroy"}));
  EXPECT_FALSE(machines.HasFsm("Robot"));
  EXPECT_FALSE(machines.DestroyFsm("Robot"));
  // The name is free again.
  EXPECT_NE(Make("Robot"), nullptr);
}

TEST_F(FsmComponentTest, AMachineMayBeDestroyedFromItsOwnUpdate) {
  RobotFsm* fsm = Make("Robot");
  fsm->GetState<Idle>()->onUpdate = [&](RobotFsm& f, float, float) {
    // Destroying runs the shutdown callbacks at once, but the object has to stay alive, because
    // its own Update is still on the call stack.
    EXPECT_TRUE(machines.DestroyFsm("Robot"));
    // The machine is shut down but still there until the tick ends.
    EXPECT_FALSE(f.IsRunning());
    EXPECT_EQ(f.Name(), "Robot");
  };
  fsm->Start<Idle>();
  Taken();

  machines.Update(0.1f, 0.1f);
  EXPECT_EQ(Taken(), (Lines{"Idle.Update", "Idle.Leave(shutdown)", "Idle.Destroy", "Walk.Destroy", "Sprint.Destroy"}));
  machines.Update(0.1f, 0.1f);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(FsmComponentTest, OneThrowingMachineDoesNotStopTheOthersAndNewOnesWaitAFrame) {
  eng::LogCapture log;
  RobotFsm* first = Make("A");
  RobotFsm* second = Make("B");
  first->GetState<Idle>()->onUpdate = [&](RobotFsm&, float, float) {
    // HasFsm keeps this to the first update. C is created and started at once, inside the update
    // of A, but gets its first Walk.Update in the next one.
    if (!machines.HasFsm("C")) Make("C")->Start<Walk>();
    throw std::runtime_error("broken");
  };
  first->Start<Idle>();
  second->Start<Sprint>();
  Taken();

  machines.Update(0.1f, 0.1f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Exception escaped 'A': broken"));
  // A throws after its own lines and those of C are written, and B still gets its Sprint.Update.
  EXPECT_EQ(Taken(), (Lines{"Idle.Update", "Idle.Init", "Walk.Init", "Sprint.Init", "Walk.Enter", "Sprint.Update"}));

  machines.Update(0.1f, 0.1f);
  EXPECT_EQ(Taken(), (Lines{"Idle.Update", "Sprint.Update", "Walk.Update"}));
}

}  // namespace
