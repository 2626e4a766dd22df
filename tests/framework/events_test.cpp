/*
 * Checks the event bus in its two ways of delivery: Fire queues an event until the next Dispatch,
 * while FireNow runs the handlers before it returns. What handlers append to seen shows who ran
 * and in which order. Arguments are taken from ReferencePool and handed over to the bus, which
 * gives them back once the handlers are done. The bus is new for each test but the pool is static
 * and shared, so pool counts are compared with a snapshot taken at the start of a test.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "framework/EventComponent.h"
#include "framework/ReferencePool.h"

namespace {

using fw::EventComponent;
using fw::GameEventArgs;
using fw::ReferencePool;

struct PingEventArgs final : GameEventArgs {
  FW_EVENT_ID(PingEventArgs)
  int value = 0;
  // Runs on the way through the pool, so a reused object starts at 0 and not with the value of its
  // last event.
  void Clear() override { value = 0; }
};

struct PongEventArgs final : GameEventArgs {
  FW_EVENT_ID(PongEventArgs)
  void Clear() override {}
};

// The caller owns the result until it moves it into Fire or FireNow.
std::unique_ptr<PingEventArgs> Ping(int value) {
  auto args = ReferencePool::Acquire<PingEventArgs>();
  args->value = value;
  return args;
}

class EventComponentTest : public ::testing::Test {
 protected:
  // Subscribes a handler that writes "<name><value>" for every ping it sees.
  EventComponent::Token Record(const std::string& name) {
    // name is captured by value, because the handler outlives this call.
    return bus.Subscribe<PingEventArgs>(
        [this, name](const void*, const PingEventArgs& e) { seen.push_back(name + std::to_string(e.value)); });
  }

  EventComponent bus;
  std::vector<std::string> seen;
};

TEST_F(EventComponentTest, FireWaitsForTheNextDispatch) {
  const int sender = 0;
  const void* seenSender = nullptr;
  bus.Subscribe<PingEventArgs>([&](const void* s, const PingEventArgs& e) {
    seenSender = s;
    seen.push_back("a" + std::to_string(e.value));
  });

  bus.Fire(&sender, Ping(1));
  bus.Fire(&sender, Ping(2));
  EXPECT_TRUE(seen.empty());
  EXPECT_EQ(bus.QueuedCount(), 2u);

  bus.Dispatch();
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "a2"}));
  EXPECT_EQ(seenSender, &sender);
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(EventComponentTest, FireNowDispatchesAtOnceAndOnlyToItsId) {
  Record("a");
  int pongs = 0;
  bus.Subscribe<PongEventArgs>([&](const void*, const PongEventArgs&) { ++pongs; });

  bus.FireNow(nullptr, Ping(7));
  EXPECT_EQ(seen, (std::vector<std::string>{"a7"}));
  EXPECT_EQ(pongs, 0);
  EXPECT_EQ(bus.QueuedCount(), 0u);
}

TEST_F(EventComponentTest, EventsFiredDuringADispatchWaitForTheNextOne) {
  bus.Subscribe<PingEventArgs>([&](const void*, const PingEventArgs& e) {
    seen.push_back(std::to_string(e.value));
    // Value 1 queues 2 and 2 queues 3, where the chain ends. A Dispatch that also drained new
    // events would give "1", "2", "3" at the first call.
    if (e.value < 3) bus.Fire(nullptr, Ping(e.value + 1));
  });

  bus.Fire(nullptr, Ping(1));
  bus.Dispatch();
  EXPECT_EQ(seen, (std::vector<std::string>{"1"}));
  EXPECT_EQ(bus.QueuedCount(), 1u);
  bus.Dispatch();
  bus.Dispatch();
  EXPECT_EQ(seen, (std::vector<std::string>{"1", "2", "3"}));
}

TEST_F(EventComponentTest, HandlersMaySubscribeAndUnsubscribeDuringADispatch) {
  // Captured by reference below, since a handler's own token exists only after Subscribe has
  // returned. Token 0 means no subscription.
  EventComponent::Token self = 0, later = 0;
  self = bus.Subscribe<PingEventArgs>([&](const void*, const PingEventArgs& e) {
    seen.push_back("self" + std::to_string(e.value));
    EXPECT_TRUE(bus.Unsubscribe(PingEventArgs::EventId, self));
  });
  bus.Subscribe<PingEventArgs>([&](const void*, const PingEventArgs& e) {
    seen.push_back("remover" + std::to_string(e.value));
    if (later) bus.Unsubscribe(PingEventArgs::EventId, later);
    later = 0;
  });
  later = Record("later");
  bus.Subscribe<PingEventArgs>([&](const void*, const PingEventArgs& e) {
    seen.push_back("adder" + std::to_string(e.value));
    if (e.value == 1) Record("added");
  });

  bus.FireNow(nullptr, Ping(1));
  // The removed later handler is skipped, the one added meanwhile waits for the next event.
  EXPECT_EQ(seen, (std::vector<std::string>{"self1", "remover1", "adder1"}));

  seen.clear();
  bus.FireNow(nullptr, Ping(2));
  EXPECT_EQ(seen, (std::vector<std::string>{"remover2", "adder2", "added2"}));
  // Four handlers at the start, less self and later, plus added, makes 3.
  EXPECT_EQ(bus.Count(PingEventArgs::EventId), 3);
}

TEST_F(EventComponentTest, ArgumentsGoBackToThePoolAfterDispatchAndAreReused) {
  const auto before = ReferencePool::StatsOf<PingEventArgs>();
  auto args = Ping(5);
  // Ownership moves to the bus below, so the plain address is kept for comparing.
  PingEventArgs* fired = args.get();
  bus.Subscribe<PingEventArgs>([&](const void*, const PingEventArgs& e) {
    // Still held while the handlers run.
    EXPECT_EQ(&e, fired);
    EXPECT_EQ(ReferencePool::StatsOf<PingEventArgs>().released, before.released);
  });

  bus.Fire(nullptr, std::move(args));
  bus.Dispatch();
  const auto after = ReferencePool::StatsOf<PingEventArgs>();
  EXPECT_EQ(after.released, before.released + 1);
  EXPECT_EQ(after.using_, before.using_);

  auto reused = ReferencePool::Acquire<PingEventArgs>();
  // The object released last is handed out first, and its value is 0 again although it was fired
  // with 5.
  EXPECT_EQ(reused.get(), fired);
  EXPECT_EQ(reused->value, 0);
  ReferencePool::Release(std::move(reused));
}

TEST_F(EventComponentTest, ArgumentsNobodyListensToAndDroppedOnShutdownGoBackToThePool) {
  const auto before = ReferencePool::StatsOf<PingEventArgs>();
  bus.FireNow(nullptr, Ping(1));
  Record("a");
  bus.Fire(nullptr, Ping(2));
  bus.Shutdown();

  // One release is the event without a listener, the other is the queued one that Shutdown drops.
  EXPECT_EQ(ReferencePool::StatsOf<PingEventArgs>().released, before.released + 2);
  EXPECT_EQ(bus.QueuedCount(), 0u);
  EXPECT_EQ(bus.Count(PingEventArgs::EventId), 0);
  bus.Dispatch();
  EXPECT_TRUE(seen.empty());
}

TEST_F(EventComponentTest, AThrowingHandlerDoesNotStopTheOthers) {
  eng::LogCapture log;
  Record("a");
  bus.Subscribe<PingEventArgs>([](const void*, const PingEventArgs&) { throw std::runtime_error("boom"); });
  Record("b");

  bus.Fire(nullptr, Ping(1));
  bus.Fire(nullptr, Ping(2));
  bus.Dispatch();
  EXPECT_EQ(seen, (std::vector<std::string>{"a1", "b1", "a2", "b2"}));
  // One entry per event: the handler stays subscribed after throwing and throws again for the
  // second.
  EXPECT_EQ(log.Count(eng::LogLevel::Error, "boom"), 2);
}

TEST_F(EventComponentTest, TokensAreCheckedPerId) {
  eng::LogCapture log;
  EXPECT_EQ(bus.Subscribe(PingEventArgs::EventId, nullptr), 0u);
  EXPECT_TRUE(log.Has(eng::LogLevel::Error, "invalid"));

  const EventComponent::Token token = Record("a");
  EXPECT_TRUE(bus.Check(PingEventArgs::EventId, token));
  // A token is good just for the id it was subscribed with.
  EXPECT_FALSE(bus.Check(PongEventArgs::EventId, token));
  EXPECT_FALSE(bus.Unsubscribe(PongEventArgs::EventId, token));
  EXPECT_TRUE(bus.Unsubscribe(PingEventArgs::EventId, token));
  EXPECT_FALSE(bus.Unsubscribe(PingEventArgs::EventId, token));
}

}  // namespace
