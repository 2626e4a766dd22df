#pragma once
// A multicast event. Adding or removing a listener swaps the whole list with a compare-and-swap, so
// listeners may be added from any thread while Invoke reads a consistent snapshot.

#include <atomic>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace quorlo {

template <class... T>
class SdkEvent {
 public:
  using Listener = std::function<void(T...)>;
  using Token = unsigned long long;

  Token Add(Listener listener) {
    if (!listener) return 0;
    const Token token = nextToken_.fetch_add(1) + 1;
    Update([&](List& list) { list.emplace_back(token, listener); });
    return token;
  }
  void Remove(Token token) {
    Update([&](List& list) { std::erase_if(list, [token](const auto& entry) { return entry.first == token; }); });
  }
  bool HasListeners() const {
    auto list = list_.load();
    return list && !list->empty();
  }
  void Clear() { list_.store(nullptr); }

  // Runs every listener that was added before the call.
  void Invoke(T... args) const {
    auto list = list_.load();
    if (!list) return;
    for (const auto& entry : *list) entry.second(args...);
  }

 private:
  using List = std::vector<std::pair<Token, Listener>>;

  template <class F>
  void Update(F change) {
    std::shared_ptr<const List> current = list_.load();
    for (;;) {
      auto next = current ? std::make_shared<List>(*current) : std::make_shared<List>();
      change(*next);
      if (list_.compare_exchange_weak(current, std::shared_ptr<const List>(std::move(next)))) return;
    }
  }

  std::atomic<std::shared_ptr<const List>> list_;
  std::atomic<Token> nextToken_{0};
};

}  // namespace quorlo
