#pragma once
// Delayed callbacks on wall-clock milliseconds: neither the battle speed nor pausing the game
// changes them. The clock is the steady one, so moving the device clock does not stall a delay.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

#include "engine/Clock.h"
#include "engine/Engine.h"
#include "framework/ReferencePool.h"
#include "game/shell/MultiMap.h"

namespace ashgrave {

class TimerComponent final : public eng::FrameService {
 public:
  enum class TimerType { None = 0, OnceWait = 1, Once = 2, Repeated = 3 };
  using Action = std::function<void()>;
  using UpdateAction = std::function<void(std::int64_t remainingMs)>;

  struct Timer final : fw::IReference {
    TimerType Type = TimerType::None;
    Action Callback;
    UpdateAction UpdateCallBack;
    std::int64_t Time = 0;
    std::int64_t StartTime = 0;
    int RepeatCount = 0;
    int ID = -1;
    std::int64_t Deadline() const { return StartTime + Time; }
    void Clear() override;
  };

  struct PausedTimer final : fw::IReference {
    std::unique_ptr<TimerComponent::Timer> Timer;
    std::int64_t PausedTime = 0;
    std::int64_t GetResidueTime() const { return Timer->Time + Timer->StartTime - PausedTime; }
    void Clear() override;
  };

  explicit TimerComponent(const eng::Clock& clock) : clock_(clock) {}
  ~TimerComponent() override;

  // Milliseconds on the timer clock.
  std::int64_t Now() const { return clock_.SteadyMs(); }

  int AddOnceTimer(std::int64_t time, Action callback, UpdateAction update = nullptr);
  int AddRepeatedTimer(std::int64_t time, int repeatCount, Action callback, UpdateAction update = nullptr);
  void AddRepeatedTimer(int& outId, std::int64_t time, int repeatCount, Action callback, UpdateAction update = nullptr);
  // Fires on the first update at least 1 ms from now.
  int AddFrameTimer(Action callback);

  void PauseTimer(int id);
  void ResumeTimer(int id);
  // Moves a timer by `delta` ms: the period of a once timer, or of a repeated one with `isChangeRepeat`
  // (every later period too); without it only the current period of a repeated timer moves.
  void ChangeTime(int id, std::int64_t delta, bool isChangeRepeat);
  void CancelTimer(int id);
  bool IsExistTimer(int id) const;

  void Tick(const eng::Time&) override { Update(); }
  std::string_view ServiceName() const override { return "Timer"; }
  void Update();

 private:
  int Create(TimerType type, std::int64_t time, int repeatCount, Action callback, UpdateAction update);
  void Schedule(int id, std::int64_t deadline);
  void Run(Timer& timer);
  void Remove(int id);

  const eng::Clock& clock_;
  std::map<int, std::unique_ptr<Timer>> m_Timers;
  MultiMap<std::int64_t, int> m_TimeId;
  std::map<int, std::unique_ptr<PausedTimer>> m_PausedTimer;
  std::map<int, Timer*> m_UpdateTimer;
  std::int64_t m_MinTime = 0;
  int nextId_ = 0;
};

}  // namespace ashgrave
