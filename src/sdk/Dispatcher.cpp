/*
 * Collects actions and runs them from Tick, posted ones first and due delays after them. The busy_
 * flag guards posted_ alone; delays_, nextId_ and frame_ have no guard, so Delay, Cancel, Tick and
 * Clear belong on one thread. Delays due in the same Tick run in the order of their ids, not of
 * their times.
 */
#include "sdk/Dispatcher.h"

#include <exception>
#include <string>
#include <thread>
#include <utility>

namespace quorlo {
namespace {

// One failing action must not take the rest of the frame's actions with it.
void RunGuarded(const std::function<void()>& action) {
  try {
    action();
  } catch (const std::exception& e) {
    Platform::Error(std::string("[Dispatcher] an action failed: ") + e.what());
  } catch (...) {
    Platform::Error("[Dispatcher] an action failed");
  }
}

}  // namespace

void Dispatcher::Post(std::function<void()> action) {
  if (!action) return;
  while (busy_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
  posted_.push_back(std::move(action));
  busy_.store(false, std::memory_order_release);
}

std::vector<std::function<void()>> Dispatcher::TakePosted() {
  while (busy_.exchange(true, std::memory_order_acquire)) std::this_thread::yield();
  // Swapping the list out keeps the flag held briefly; an action posted while these run waits for
  // the next Tick.
  std::vector<std::function<void()>> taken = std::exchange(posted_, {});
  busy_.store(false, std::memory_order_release);
  return taken;
}

int Dispatcher::Delay(double seconds, DelayClock clock, std::function<void()> action) {
  if (!action) return 0;
  // Ids start at 1, which leaves 0 for a refused empty action.
  const int id = nextId_++;
  Waiting w;
  w.seconds = seconds > 0 ? seconds : 0;
  w.clock = clock;
  // Added while a frame runs: the frame's time was already spent before it existed.
  w.frame = ticking_ ? frame_ : frame_ - 1;
  w.action = std::move(action);
  delays_.emplace(id, std::move(w));
  return id;
}

bool Dispatcher::Cancel(int id) { return delays_.erase(id) > 0; }

void Dispatcher::Tick(double scaledDeltaSeconds, double unscaledDeltaSeconds) {
  ++frame_;
  ticking_ = true;
  for (auto& action : TakePosted()) RunGuarded(action);

  // Ids are gathered first because an action may add or cancel delays, which could invalidate the
  // loop above.
  std::vector<int> due;
  for (auto& [id, w] : delays_) {
    if (w.frame == frame_) continue;
    w.elapsed += w.clock == DelayClock::Scaled ? scaledDeltaSeconds : unscaledDeltaSeconds;
    if (w.elapsed >= w.seconds) due.push_back(id);
  }
  for (int id : due) {
    auto it = delays_.find(id);
    if (it == delays_.end()) continue;  // cancelled by an earlier action of this frame
    // Moved out before the erase, which would destroy it.
    std::function<void()> action = std::move(it->second.action);
    delays_.erase(it);
    RunGuarded(action);
  }
  ticking_ = false;
}

void Dispatcher::Clear() {
  TakePosted();
  delays_.clear();
}

}  // namespace quorlo
