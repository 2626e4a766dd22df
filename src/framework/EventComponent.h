#pragma once
// The event bus. Fire queues an event for the next dispatch (once per frame, in the services
// phase); FireNow dispatches at once. Handlers may subscribe and unsubscribe, also themselves and
// others, while an event is being dispatched: a handler removed during a dispatch is not called
// again in it, one added during it is called from the next event on.

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "engine/Engine.h"
#include "framework/GameEventArgs.h"

namespace fw {

class EventComponent final : public eng::FrameService {
 public:
  using Handler = std::function<void(const void* sender, const GameEventArgs& args)>;
  using Token = std::uint64_t;  // 0 is never a valid token

  Token Subscribe(int id, Handler handler);
  // Typed form: the handler sees the concrete argument type.
  template <class T>
  Token Subscribe(std::function<void(const void* sender, const T& args)> handler) {
    return Subscribe(T::EventId, [h = std::move(handler)](const void* sender, const GameEventArgs& e) {
      h(sender, static_cast<const T&>(e));
    });
  }
  // Answers whether the token was subscribed to `id`.
  bool Unsubscribe(int id, Token token);
  bool Check(int id, Token token) const;
  int Count(int id) const;

  // Takes the arguments; they go back to the reference pool after dispatch.
  void Fire(const void* sender, std::unique_ptr<GameEventArgs> args);
  void FireNow(const void* sender, std::unique_ptr<GameEventArgs> args);
  std::size_t QueuedCount() const { return queue_.size(); }

  // Dispatches the events queued before this call; events fired meanwhile wait for the next one.
  void Dispatch();
  // Drops queued events and all handlers (shutdown).
  void Shutdown();

  void Tick(const eng::Time&) override { Dispatch(); }
  std::string_view ServiceName() const override { return "Event"; }

 private:
  struct Subscription {
    Token token;
    std::shared_ptr<Handler> handler;
  };
  struct Queued {
    const void* sender;
    std::unique_ptr<GameEventArgs> args;
  };
  void DispatchOne(const void* sender, std::unique_ptr<GameEventArgs> args);

  std::map<int, std::vector<Subscription>> handlers_;
  std::deque<Queued> queue_;
  Token nextToken_ = 1;
};

}  // namespace fw
