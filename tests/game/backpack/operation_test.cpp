// The input operations' life cycle: one instance per type, entered once while live, paused with the
// component, closed operations leaving the live list at the next update, and a close followed by an
// activation in the same frame leaving the operation open.

#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/backpack/OperationComponent.h"

namespace ashgrave {
namespace {

std::vector<std::string> g_journal;

// Writes every call into the journal, tagged with its name.
template <char Tag>
class Probe : public Operation {
 public:
  void OnEnter(const std::any& data) override {
    Operation::OnEnter(data);
    const int* n = std::any_cast<int>(&data);
    Log("enter" + (n ? std::to_string(*n) : std::string()));
  }
  void OnPause() override {
    Operation::OnPause();
    Log("pause");
  }
  void OnResume() override {
    Operation::OnResume();
    Log("resume");
  }
  void OnExit() override {
    Operation::OnExit();
    Log("exit");
  }
  void OnUpdate() override { Log("update"); }

 private:
  static void Log(const std::string& what) { g_journal.push_back(std::string(1, Tag) + "." + what); }
};
using A = Probe<'a'>;
using B = Probe<'b'>;

class OperationTest : public ::testing::Test {
 protected:
  OperationTest() { g_journal.clear(); }
  std::vector<std::string> Take() { return std::exchange(g_journal, {}); }
  void Frame() { ops.Tick(eng::Time{}); }
  OperationComponent ops;
};

TEST_F(OperationTest, ALiveOperationIsEnteredOnceAndUpdatedEveryFrameInActivationOrder) {
  ops.ActiveOperation<B>(1);
  ops.ActiveOperation<A>(2);
  ops.ActiveOperation<B>(3);  // still live: nothing
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.enter1", "a.enter2"}));
  Frame();
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"b.update", "a.update", "b.update", "a.update"}));
  A* a = ops.GetOperation<A>();
  ASSERT_NE(a, nullptr);
  // The same instance comes back after a close and a later activation.
  ops.InactiveOperation<A>();
  Frame();
  EXPECT_EQ(ops.GetOperation<A>(), nullptr);
  ops.ActiveOperation<A>(4);
  EXPECT_EQ(ops.GetOperation<A>(), a);
}

TEST_F(OperationTest, AClosedOperationExitsAtOnceAndLeavesAtTheNextUpdateWithoutBeingUpdated) {
  ops.ActiveOperation<A>();
  Take();
  ops.InactiveOperation<A>();
  ops.InactiveOperation<A>();  // closed already: no second exit
  EXPECT_EQ(ops.GetOperation<A>(), nullptr);
  Frame();
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.exit"}));
  // Pausing or resuming what is not live does nothing.
  ops.PauseOperation<A>();
  ops.ResumeOperation<A>();
  ops.InactiveOperation<B>();
  EXPECT_TRUE(Take().empty());
}

TEST_F(OperationTest, ClosingAndReopeningInOneFrameLeavesItOpen) {
  ops.ActiveOperation<A>(1);
  Frame();
  Take();
  ops.InactiveOperation<A>();
  ops.ActiveOperation<A>(2);
  EXPECT_NE(ops.GetOperation<A>(), nullptr);
  Frame();
  Frame();
  EXPECT_NE(ops.GetOperation<A>(), nullptr);
  // It was entered again with the new data, and is still updated.
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.exit", "a.enter2", "a.update", "a.update"}));
}

TEST_F(OperationTest, PausingFollowsTheOperationAndTheComponent) {
  ops.ActiveOperation<A>();
  ops.PauseOperation<A>();
  EXPECT_TRUE(ops.GetOperation<A>()->IsPaused());
  ops.ResumeOperation<A>();
  EXPECT_FALSE(ops.GetOperation<A>()->IsPaused());
  // An operation activated while everything is paused starts paused; resuming all resumes it.
  ops.PauseAllOperation();
  ops.ActiveOperation<B>();
  EXPECT_TRUE(ops.GetOperation<B>()->IsPaused());
  EXPECT_TRUE(ops.GetOperation<A>()->IsPaused());
  ops.ResumeAllOperation();
  EXPECT_FALSE(ops.GetOperation<B>()->IsPaused());
  // Exiting clears the pause, so the next activation starts unpaused.
  ops.PauseOperation<A>();
  ops.InactiveOperation<A>();
  Frame();
  ops.ActiveOperation<A>();
  EXPECT_FALSE(ops.GetOperation<A>()->IsPaused());
  EXPECT_EQ(Take(), (std::vector<std::string>{"a.enter", "a.pause", "a.resume", "a.pause", "b.enter", "b.pause",
                                              "a.resume", "b.resume", "a.pause", "a.exit", "b.update", "a.enter"}));
}

// An update that activates another operation appends it; it is first updated on the next frame.
class Starter : public Operation {
 public:
  static inline OperationComponent* owner = nullptr;
  void OnUpdate() override {
    g_journal.push_back("s.update");
    owner->ActiveOperation<A>();
  }
};

TEST_F(OperationTest, AnOperationActivatedDuringTheUpdateWaitsForTheNextFrame) {
  Starter::owner = &ops;
  ops.ActiveOperation<Starter>();
  Frame();
  Frame();
  EXPECT_EQ(Take(), (std::vector<std::string>{"s.update", "a.enter", "s.update", "a.update"}));
}

}  // namespace
}  // namespace ashgrave
