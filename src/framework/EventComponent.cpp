/*
 * Keeps handlers per event id and delivers events to them, either at once through FireNow or from
 * a queue that Dispatch drains in firing order. Both routes end in DispatchOne, which runs the
 * handlers and then releases the arguments to ReferencePool, so a handler must not keep a pointer
 * to them.
 */
#include "framework/EventComponent.h"

#include <algorithm>

namespace fw {

EventComponent::Token EventComponent::Subscribe(int id, Handler handler) {
  if (!handler) {
    eng::log::Error("Event handler for id '{0}' is invalid.", id);
    return 0;
  }
  Token token = nextToken_++;
  // Shared ownership lets a dispatch snapshot keep the handler alive even if it unsubscribes
  // itself while running.
  handlers_[id].push_back({token, std::make_shared<Handler>(std::move(handler))});
  return token;
}

bool EventComponent::Unsubscribe(int id, Token token) {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  auto& list = it->second;
  auto found = std::find_if(list.begin(), list.end(), [&](const Subscription& s) { return s.token == token; });
  if (found == list.end()) return false;
  list.erase(found);
  if (list.empty()) handlers_.erase(it);
  return true;
}

bool EventComponent::Check(int id, Token token) const {
  auto it = handlers_.find(id);
  if (it == handlers_.end()) return false;
  return std::any_of(it->second.begin(), it->second.end(), [&](const Subscription& s) { return s.token == token; });
}

int EventComponent::Count(int id) const {
  auto it = handlers_.find(id);
  return it == handlers_.end() ? 0 : static_cast<int>(it->second.size());
}

void EventComponent::Fire(const void* sender, std::unique_ptr<GameEventArgs> args) {
  if (!args) return;
  queue_.push_back({sender, std::move(args)});
}

void EventComponent::FireNow(const void* sender, std::unique_ptr<GameEventArgs> args) {
  if (!args) return;
  DispatchOne(sender, std::move(args));
}

void EventComponent::Dispatch() {
  // Counting first limits this call to events already queued: with 2 waiting, one fired by a
  // handler stays for the next Dispatch. The empty check covers a handler that calls Shutdown.
  std::size_t pending = queue_.size();
  while (pending-- > 0 && !queue_.empty()) {
    Queued q = std::move(queue_.front());
    queue_.pop_front();
    DispatchOne(q.sender, std::move(q.args));
  }
}

void EventComponent::DispatchOne(const void* sender, std::unique_ptr<GameEventArgs> args) {
  const int id = args->Id();
  auto it = handlers_.find(id);
  if (it != handlers_.end()) {
    // Walk a snapshot; a handler that was unsubscribed meanwhile is skipped.
    std::vector<Subscription> snapshot = it->second;
    // A handler subscribed during the walk is not in the snapshot and misses this event.
    for (const auto& s : snapshot) {
      if (!Check(id, s.token)) continue;
      const Handler& handler = *s.handler;
      eng::Engine::Guard("Event", [&] { handler(sender, *args); });
    }
  }
  ReferencePool::Release(std::unique_ptr<IReference>(args.release()));
}

void EventComponent::Shutdown() {
  while (!queue_.empty()) {
    // Undelivered events are released too, without reaching a handler.
    ReferencePool::Release(std::unique_ptr<IReference>(queue_.front().args.release()));
    queue_.pop_front();
  }
  handlers_.clear();
}

}  // namespace fw
