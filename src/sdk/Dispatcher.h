#pragma once
// The main-thread dispatcher: actions posted from any thread and delayed actions, run from Tick once
// per frame. The post queue is guarded by a spin flag taken with an atomic exchange, so posting never
// blocks on a lock held across a frame.

#include <atomic>
#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "sdk/Platform.h"

namespace quorlo {

class Dispatcher final : public IDispatcher {
 public:
  void Post(std::function<void()> action) override;
  int Delay(double seconds, DelayClock clock, std::function<void()> action) override;
  bool Cancel(int id) override;

  // Runs the actions posted before this call, then advances the delays by this frame's time.
  void Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds);
  // Drops everything queued or waiting.
  void Clear();
  std::size_t PendingCount() const { return delays_.size(); }

 private:
  struct Waiting {
    double seconds = 0;
    double elapsed = 0;
    DelayClock clock = DelayClock::Scaled;
    std::uint64_t frame = 0;  // the Tick during which it was added does not count
    std::function<void()> action;
  };
  std::vector<std::function<void()>> TakePosted();

  std::atomic<bool> busy_{false};
  std::vector<std::function<void()>> posted_;
  std::map<int, Waiting> delays_;
  int nextId_ = 1;
  std::uint64_t frame_ = 0;
  bool ticking_ = false;
};

}  // namespace quorlo
