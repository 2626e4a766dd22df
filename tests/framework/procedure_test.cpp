/*
 * Drives a state machine of procedures and checks the order in which they are entered, updated and
 * left. Each test procedure writes a line to a shared journal and then runs an action that the
 * test attached; state changes, data handover and exceptions all start in those actions. The
 * fixture initializes the component with Launch as the entrance, and a test attaches its actions,
 * starts the machine and runs frames, either by ticking the component or through an engine.
 * Initialize has to succeed before StartProcedure can.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/ProcedureComponent.h"
#include "framework/ServiceOrder.h"

namespace {

using fw::ProcedureBase;
using fw::ProcedureComponent;
using fw::ProcedureOwner;
using fw::Variable;

// Global because the procedures are built without arguments and have no link to the fixture.
std::vector<std::string> g_journal;

// Writes its callbacks into the journal; a test gives it actions to run in them.
class Step : public ProcedureBase {
 public:
  explicit Step(std::string name) : name_(std::move(name)) {}
  // An empty action is skipped, and a test may replace or clear one between frames.
  std::function<void(ProcedureOwner&)> onEnter;
  std::function<void(ProcedureOwner&)> onUpdate;
  std::function<void(ProcedureOwner&)> onLeave;

  using ProcedureBase::ChangeState;

 protected:
  // The line is written before the action runs, so an action that throws or changes state still
  // leaves its mark, and the lines stand in the order of the calls.
  void OnEnter(ProcedureOwner& fsm) override {
    g_journal.push_back(name_ + ".Enter");
    if (onEnter) onEnter(fsm);
  }
  void OnUpdate(ProcedureOwner& fsm, float, float) override {
    g_journal.push_back(name_ + ".Update");
    if (onUpdate) onUpdate(fsm);
  }
  // The flag separates a leave caused by Shutdown from one caused by a change of state.
  void OnLeave(ProcedureOwner& fsm, bool isShutdown) override {
    g_journal.push_back(name_ + (isShutdown ? ".Leave(shutdown)" : ".Leave"));
    if (onLeave) onLeave(fsm);
  }

 private:
  std::string name_;
};

// The machine finds a procedure by its type, so each one needs a type of its own; three plain Step
// objects could not be told apart.
struct Launch final : Step {
  Launch() : Step("Launch") {}
};
struct Menu final : Step {
  Menu() : Step("Menu") {}
};
struct Battle final : Step {
  Battle() : Step("Battle") {}
};
// Left out of Procedures(), so looking it up or naming it as the entrance must fail.
struct Unused final : ProcedureBase {};

// Makes new objects on each call, because a list of unique_ptr is moved into the machine that
// takes it and cannot be shared by two.
std::vector<std::unique_ptr<ProcedureBase>> Procedures() {
  std::vector<std::unique_ptr<ProcedureBase>> list;
  list.push_back(std::make_unique<Launch>());
  list.push_back(std::make_unique<Menu>());
  list.push_back(std::make_unique<Battle>());
  return list;
}

using Lines = std::vector<std::string>;

class ProcedureComponentTest : public ::testing::Test {
 protected:
  // The journal outlives a test, so lines left by the one before are dropped first.
  ProcedureComponentTest() { g_journal.clear(); }
  // A fatal failure in SetUp makes gtest skip the test body, so the bodies can use GetProcedure on
  // these types without a null check.
  void SetUp() override { ASSERT_TRUE(procedures.Initialize(Procedures(), typeid(Launch))); }
  // Gives the lines written since the last call. The clear is needed because a moved-from vector
  // is valid but not promised to be empty.
  Lines Taken() {
    Lines lines = std::move(g_journal);
    g_journal.clear();
    return lines;
  }

  ProcedureComponent procedures;
};

TEST_F(ProcedureComponentTest, StartsAtTheEntranceAndReportsTheCurrentProcedure) {
  EXPECT_EQ(procedures.CurrentProcedure(), nullptr);
  // Attached before the start, because StartProcedure enters the entrance at once and does not
  // wait for a tick.
  procedures.GetProcedure<Launch>()->onEnter = [&](ProcedureOwner& fsm) {
    // The machine's owner is the component.
    EXPECT_EQ(fsm.GetOwner().CurrentProcedure(), procedures.GetProcedure<Launch>());
  };
  ASSERT_TRUE(procedures.StartProcedure());
  EXPECT_EQ(Taken(), (Lines{"Launch.Enter"}));
  EXPECT_TRUE(procedures.HasProcedure<Battle>());
  EXPECT_FALSE(procedures.HasProcedure<Unused>());
  EXPECT_EQ(procedures.GetProcedure<Unused>(), nullptr);

  eng::Time time;
  // The two deltas differ to show which one counts: two ticks of 0.25 make the 0.5 expected below,
  // while unscaled time would make 2.
  time.deltaTime = 0.25f;
  time.unscaledDeltaTime = 1;
  procedures.Tick(time);
  procedures.Tick(time);
  EXPECT_FLOAT_EQ(procedures.CurrentProcedureTime(), 0.5f);

  procedures.Shutdown();
  EXPECT_EQ(Taken(), (Lines{"Launch.Update", "Launch.Update", "Launch.Leave(shutdown)"}));
  EXPECT_EQ(procedures.CurrentProcedure(), nullptr);
  // After Shutdown there is no current procedure, so a tick has nothing to update.
  procedures.Tick(time);
  EXPECT_TRUE(Taken().empty());
}

TEST_F(ProcedureComponentTest, DataIsHandedToTheNextProcedureWithItsKind) {
  // 1 << 40 does not fit in 32 bits, and 0.1f and 0.1 are separate kinds, so passing through
  // another type would show in the value or in the kind.
  const Variable values[] = {
      Variable(),
      Variable(std::uint8_t{255}),
      Variable(std::int32_t{-7}),
      Variable(std::int64_t{1} << 40),
      Variable(true),
      Variable(0.1f),
      Variable(0.1),
      Variable("Level_3"),
  };
  for (const Variable& value : values) {
    // A machine for each value keeps the data of one round out of the next.
    ProcedureComponent machine;
    machine.Initialize(Procedures(), typeid(Menu));
    std::optional<Variable> received;
    // The value is stored in the machine before the change, so Battle can already read it while it
    // is being entered.
    machine.GetProcedure<Menu>()->onUpdate = [&](ProcedureOwner& fsm) {
      fsm.SetData("Value", value);
      machine.GetProcedure<Menu>()->ChangeState<Battle>(fsm);
    };
    machine.GetProcedure<Battle>()->onEnter = [&](ProcedureOwner& fsm) { received = fsm.GetData("Value"); };
    machine.StartProcedure();
    machine.Tick(eng::Time{});

    // Stays empty if Battle was not entered, which keeps that failure apart from a wrong value.
    ASSERT_TRUE(received.has_value()) << value.ToString();
    EXPECT_EQ(*received, value) << value.ToString();
    EXPECT_EQ(received->GetKind(), value.GetKind()) << value.ToString();
  }
}

TEST_F(ProcedureComponentTest, TheMainMenuHandsTheBattleItsModeLevelAndResumeFlag) {
  struct Start {
    std::optional<std::uint8_t> mode;
    std::optional<std::int32_t> level;
    std::optional<bool> resume;
    // Asks for the mode, stored as an 8-bit value, under another integer type. It must come back
    // empty, as typed reads do not convert.
    std::optional<std::int32_t> modeAsInt;
  } seen;
  procedures.GetProcedure<Launch>()->onUpdate = [](ProcedureOwner& fsm) { fsm.ChangeState<Menu>(); };
  procedures.GetProcedure<Menu>()->onUpdate = [](ProcedureOwner& fsm) {
    fsm.SetData("GameMode", Variable(std::uint8_t{2}));
    fsm.SetData("LevelIndex", Variable(std::int32_t{12}));
    fsm.SetData("LoadUnfinishedLevel", Variable(true));
    fsm.ChangeState<Battle>();
  };
  procedures.GetProcedure<Battle>()->onEnter = [&](ProcedureOwner& fsm) {
    seen = {fsm.GetData<std::uint8_t>("GameMode"), fsm.GetData<std::int32_t>("LevelIndex"),
            fsm.GetData<bool>("LoadUnfinishedLevel"), fsm.GetData<std::int32_t>("GameMode")};
  };
  procedures.StartProcedure();
  // One change for each tick: the first goes from Launch to Menu, and Menu gets its first update
  // in the second.
  procedures.Tick(eng::Time{});
  procedures.Tick(eng::Time{});

  EXPECT_EQ(Taken(), (Lines{"Launch.Enter", "Launch.Update", "Launch.Leave", "Menu.Enter", "Menu.Update", "Menu.Leave",
                            "Battle.Enter"}));
  EXPECT_EQ(seen.mode, std::uint8_t{2});
  EXPECT_EQ(seen.level, 12);
  EXPECT_EQ(seen.resume, true);
  EXPECT_EQ(seen.modeAsInt, std::nullopt);
}

TEST_F(ProcedureComponentTest, RunsBeforeTheOtherFrameworkServices) {
  // Stands for the forms, timers and event dispatch: it reads the procedure in the same frame.
  struct Reader final : eng::FrameService {
    explicit Reader(ProcedureComponent& p) : procedures(p) {}
    void Tick(const eng::Time&) override {
      // True means that the change to Battle, made in this same frame, was complete when the
      // reader ran.
      sawBattle.push_back(procedures.GetProcedure<Battle>() == procedures.CurrentProcedure());
    }
    std::string_view ServiceName() const override { return "Reader"; }
    ProcedureComponent& procedures;
    std::vector<bool> sawBattle;
  };
  eng::ManualClock clock;
  eng::Engine engine(&clock);
  Reader ui(procedures), timer(procedures), events(procedures);
  // The procedures are added last, so being first in the frame can come only from the ServiceOrder
  // values.
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Event, &events);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::UI, &ui);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Timer, &timer);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Procedure, &procedures);
  procedures.GetProcedure<Launch>()->onUpdate = [](ProcedureOwner& fsm) { fsm.ChangeState<Battle>(); };
  procedures.StartProcedure();

  engine.Tick(0.1f);
  // One entry for each reader, since one frame was run.
  for (Reader* reader : {&ui, &timer, &events}) EXPECT_EQ(reader->sawBattle, std::vector<bool>{true});
  engine.RemoveService(&procedures);
}

TEST_F(ProcedureComponentTest, AThrowingProcedureIsCaughtAndTheMachineGoesOn) {
  eng::ManualClock clock;
  eng::Engine engine(&clock);
  engine.AddService(eng::FramePhase::Services, fw::ServiceOrder::Procedure, &procedures);
  eng::LogCapture log;
  int updates = 0;
  procedures.GetProcedure<Launch>()->onUpdate = [&](ProcedureOwner& fsm) {
    // The throw comes before ChangeState, so Launch stays current and is updated again in the next
    // frame.
    if (++updates == 1) throw std::runtime_error("first update");
    fsm.ChangeState<Menu>();
  };
  procedures.GetProcedure<Menu>()->onLeave = [](ProcedureOwner&) { throw std::runtime_error("menu leave"); };
  procedures.GetProcedure<Menu>()->onUpdate = [](ProcedureOwner& fsm) { fsm.ChangeState<Battle>(); };
  procedures.StartProcedure();

  engine.Tick(0.1f);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Exception escaped 'Procedure': first update"));
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<Launch>());

  engine.Tick(0.1f);
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<Menu>());

  // Menu throws while leaving: it stays current, and keeps trying each frame.
  engine.Tick(0.1f);
  // Two frames bring two messages: Menu's update asks for Battle again, and its leave throws again
  // before Battle is entered.
  engine.Tick(0.1f);
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "menu leave"), 2);
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<Menu>());
  procedures.GetProcedure<Menu>()->onLeave = nullptr;
  engine.Tick(0.1f);
  EXPECT_EQ(procedures.CurrentProcedure(), procedures.GetProcedure<Battle>());
  engine.RemoveService(&procedures);
}

TEST(ProcedureSetupTest, BadSetUpsAreRefused) {
  // No fixture here, because that one hands out a component already initialized.
  eng::LogCapture log;
  ProcedureComponent procedures;
  EXPECT_FALSE(procedures.StartProcedure());
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "must be initialized"));
  EXPECT_FALSE(procedures.Initialize({}, typeid(Launch)));
  EXPECT_FALSE(procedures.Initialize(Procedures(), typeid(Unused)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "is not one of the procedures"));

  // A refused Initialize leaves the component open for a good one, as this call shows after two
  // bad ones.
  EXPECT_TRUE(procedures.Initialize(Procedures(), typeid(Launch)));
  EXPECT_FALSE(procedures.Initialize(Procedures(), typeid(Launch)));
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "already initialized"));
  EXPECT_TRUE(procedures.StartProcedure());
  EXPECT_FALSE(procedures.StartProcedure());
  // The start entered Launch and so wrote to the shared journal, which no fixture clears here.
  g_journal.clear();
}

}  // namespace
