/*
 * Runs callbacks after a delay, once or repeatedly, with an optional second callback that reports
 * the remaining time on each update. Create stores a pooled Timer in m_Timers and files its id
 * under its deadline in m_TimeId; Update takes out the due deadlines and hands the timers to Run.
 * Pausing moves a timer from m_Timers to m_PausedTimer, so an id is in one of the two maps at a
 * time. m_UpdateTimer holds plain pointers into m_Timers, so an entry must go whenever its timer
 * leaves that map.
 */
#include "game/shell/TimerComponent.h"

#include <vector>

#include "engine/Log.h"

namespace ashgrave {

void TimerComponent::Timer::Clear() {
  Type = TimerType::None;
  Callback = nullptr;
  UpdateCallBack = nullptr;
  Time = 0;
  StartTime = 0;
  RepeatCount = 0;
  ID = -1;
}

void TimerComponent::PausedTimer::Clear() {
  if (Timer) fw::ReferencePool::Release(std::move(Timer));
  PausedTime = 0;
}

// A paused timer is owned by its PausedTimer, so walking both maps reaches each timer once;
// m_UpdateTimer owns nothing.
TimerComponent::~TimerComponent() {
  for (auto& [id, timer] : m_Timers) fw::ReferencePool::Release(std::move(timer));
  for (auto& [id, paused] : m_PausedTimer) fw::ReferencePool::Release(std::move(paused));
}

int TimerComponent::Create(TimerType type, std::int64_t time, int repeatCount, Action callback, UpdateAction update) {
  if (time < 0) eng::log::Error("new once time too small: {0}", time);
  auto timer = fw::ReferencePool::Acquire<Timer>();
  // Ids are not reused, so an id left in m_TimeId after a cancel can not hit a newer timer.
  timer->ID = nextId_++;
  timer->Type = type;
  timer->Time = time;
  timer->StartTime = Now();
  timer->RepeatCount = repeatCount;
  timer->Callback = std::move(callback);
  timer->UpdateCallBack = std::move(update);
  const int id = timer->ID;
  const std::int64_t deadline = timer->Deadline();
  // The plain pointer stays valid after the move below, because moving a unique_ptr does not move
  // the object.
  if (timer->UpdateCallBack) m_UpdateTimer[id] = timer.get();
  m_Timers[id] = std::move(timer);
  Schedule(id, deadline);
  return id;
}

int TimerComponent::AddOnceTimer(std::int64_t time, Action callback, UpdateAction update) {
  return Create(TimerType::Once, time, 1, std::move(callback), std::move(update));
}

int TimerComponent::AddRepeatedTimer(std::int64_t time, int repeatCount, Action callback, UpdateAction update) {
  return Create(TimerType::Repeated, time, repeatCount, std::move(callback), std::move(update));
}

void TimerComponent::AddRepeatedTimer(int& outId, std::int64_t time, int repeatCount, Action callback,
                                      UpdateAction update) {
  outId = AddRepeatedTimer(time, repeatCount, std::move(callback), std::move(update));
}

int TimerComponent::AddFrameTimer(Action callback) {
  // The repeat count of 0 has no effect, since Run reads it for repeated timers only.
  return Create(TimerType::Once, 1, 0, std::move(callback), nullptr);
}

// Every schedule lowers the earliest known deadline, or an update would wait for a later one.
void TimerComponent::Schedule(int id, std::int64_t deadline) {
  m_TimeId.Add(deadline, id);
  if (deadline < m_MinTime) m_MinTime = deadline;
}

void TimerComponent::Update() {
  if (!m_UpdateTimer.empty()) {
    // Ids first: an update callback may cancel or add timers.
    std::vector<int> ids;
    ids.reserve(m_UpdateTimer.size());
    for (const auto& [id, timer] : m_UpdateTimer) ids.push_back(id);
    for (int id : ids) {
      auto it = m_UpdateTimer.find(id);
      if (it == m_UpdateTimer.end()) continue;
      Timer* timer = it->second;
      // Negative once the deadline has passed: with a deadline of 1500 and a clock at 1516 the
      // callback gets -16, before the timer itself runs further down.
      const std::int64_t remaining = timer->Deadline() - Now();
      // A copy, because the callback may cancel its own timer and so clear the original while it
      // is running.
      auto update = timer->UpdateCallBack;
      eng::Engine::Guard("Timer", [&] { update(remaining); });
    }
  }

  const std::int64_t now = Now();
  // m_MinTime may lie before the real earliest deadline, for example after a cancel. That costs
  // one extra walk, which then corrects it.
  if (m_TimeId.Empty() || now < m_MinTime) return;

  // Deadlines are collected first, as RemoveKey would change the map being walked. Stopping at the
  // first future deadline relies on ascending order.
  std::vector<std::int64_t> dueTimes;
  for (const auto& [deadline, ids] : m_TimeId) {
    if (deadline > now) {
      m_MinTime = deadline;
      break;
    }
    dueTimes.push_back(deadline);
  }
  // The ids are fixed before anything runs, so a repeated timer with a period of 0 runs once per
  // update instead of looping here.
  std::vector<int> dueIds;
  for (std::int64_t deadline : dueTimes) {
    for (int id : m_TimeId[deadline]) dueIds.push_back(id);
    m_TimeId.RemoveKey(deadline);
  }
  for (int id : dueIds) {
    auto it = m_Timers.find(id);
    if (it == m_Timers.end()) continue;  // cancelled or paused, also by an earlier callback of this update
    Run(*it->second);
  }
}

void TimerComponent::Run(Timer& timer) {
  // The record may go back to the pool before the callback runs, so the callback is taken first.
  Action callback = timer.Callback;
  switch (timer.Type) {
    case TimerType::Once:
    case TimerType::OnceWait:
      Remove(timer.ID);
      break;
    case TimerType::Repeated:
      // The count includes the current run: 3 goes to 2, then 1, and the third run removes the
      // timer.
      if (timer.RepeatCount == 1) {
        Remove(timer.ID);
      } else {
        // A count of 0 or less repeats until cancelled.
        if (timer.RepeatCount > 1) --timer.RepeatCount;
        // The next period counts from now, so missed periods are not made up: a 100 ms timer
        // started at 0 and first updated at 250 runs once and is next due at 350.
        timer.StartTime = Now();
        Schedule(timer.ID, timer.Deadline());
      }
      break;
    case TimerType::None:
      return;
  }
  if (callback) eng::Engine::Guard("Timer", callback);
}

// Leaves the id in m_TimeId; Update drops it when that deadline comes, because m_Timers no longer
// has it.
void TimerComponent::Remove(int id) {
  auto it = m_Timers.find(id);
  if (it == m_Timers.end()) {
    eng::log::Error("删除了不存在的Timer ID:{0}", id);
    return;
  }
  std::unique_ptr<Timer> timer = std::move(it->second);
  m_Timers.erase(it);
  m_UpdateTimer.erase(id);
  if (auto paused = m_PausedTimer.find(id); paused != m_PausedTimer.end()) {
    fw::ReferencePool::Release(std::move(paused->second));
    m_PausedTimer.erase(paused);
  }
  fw::ReferencePool::Release(std::move(timer));
}

void TimerComponent::PauseTimer(int id) {
  auto it = m_Timers.find(id);
  if (it == m_Timers.end()) {
    eng::log::Error("Timer不存在 ID:{0}", id);
    return;
  }
  std::unique_ptr<Timer> timer = std::move(it->second);
  m_Timers.erase(it);
  // Must use the deadline the id was filed under, so this comes before any change to Time or
  // StartTime.
  m_TimeId.Remove(timer->Deadline(), id);
  m_UpdateTimer.erase(id);
  auto paused = fw::ReferencePool::Acquire<PausedTimer>();
  paused->Timer = std::move(timer);
  paused->PausedTime = Now();
  m_PausedTimer[id] = std::move(paused);
}

void TimerComponent::ResumeTimer(int id) {
  auto it = m_PausedTimer.find(id);
  if (it == m_PausedTimer.end()) {
    eng::log::Error("Timer不存在 ID:{0}", id);
    return;
  }
  std::unique_ptr<PausedTimer> paused = std::move(it->second);
  m_PausedTimer.erase(it);
  const std::int64_t now = Now();
  // Read before the timer is moved out, since GetResidueTime goes through paused->Timer.
  const std::int64_t residue = paused->GetResidueTime();
  std::unique_ptr<Timer> timer = std::move(paused->Timer);
  // Shifting the start by the length of the pause keeps Deadline() equal to the scheduled key.
  // Start 1000, time 500, paused at 1200: 300 remain; resumed at 5000, the start becomes 4800 and
  // the deadline 5300.
  timer->StartTime += now - paused->PausedTime;
  if (timer->UpdateCallBack) m_UpdateTimer[id] = timer.get();
  m_Timers[id] = std::move(timer);
  Schedule(id, now + residue);
  fw::ReferencePool::Release(std::move(paused));
}

void TimerComponent::ChangeTime(int id, std::int64_t delta, bool isChangeRepeat) {
  if (auto paused = m_PausedTimer.find(id); paused != m_PausedTimer.end()) {
    // A paused timer has no entry in m_TimeId; ResumeTimer works out the remaining time from the
    // new Time.
    paused->second->Timer->Time += delta;
    return;
  }
  auto it = m_Timers.find(id);
  if (it == m_Timers.end()) {
    eng::log::Error("Timer不存在 ID:{0}", id);
    return;
  }
  Timer& timer = *it->second;
  m_TimeId.Remove(timer.Deadline(), id);
  // With start 1000, time 500 and a delta of 200 both branches give a deadline of 1700. Run resets
  // StartTime, so the following period is 700 in the first case and 500 in the second.
  if (timer.Type != TimerType::Repeated || isChangeRepeat)
    timer.Time += delta;
  else
    timer.StartTime += delta;
  Schedule(id, timer.Deadline());
}

void TimerComponent::CancelTimer(int id) {
  if (auto paused = m_PausedTimer.find(id); paused != m_PausedTimer.end()) {
    fw::ReferencePool::Release(std::move(paused->second));
    m_PausedTimer.erase(paused);
    return;
  }
  Remove(id);
}

// A once timer is already gone when its own callback asks, as Run removes it first.
bool TimerComponent::IsExistTimer(int id) const { return m_PausedTimer.count(id) > 0 || m_Timers.count(id) > 0; }

}  // namespace ashgrave
