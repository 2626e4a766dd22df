#pragma once
// The frame loop. One Tick runs, in order: input, physics, scene Update, framework services,
// scene LateUpdate, drawing, and the end of the frame (deferred destruction). Every callback is
// guarded: an exception escaping it is logged with who raised it, and the frame goes on.
// The engine owns the scene; its passes run at order 0 of the Update, LateUpdate and EndOfFrame
// phases, so services of those phases choose to run before (negative order) or after them.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Clock.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Screen.h"
#include "engine/Time.h"

namespace eng {

class Scene;
class PhysicsWorld2D;

enum class FramePhase { Input = 0, Physics, Update, Services, LateUpdate, Draw, EndOfFrame };

// Anything the engine calls once per frame in a phase.
class FrameService {
 public:
  virtual ~FrameService() = default;
  virtual void Tick(const Time& time) = 0;
  virtual std::string_view ServiceName() const = 0;
};

class Engine {
 public:
  // The engine uses the given clock and random source, or system ones when null; it does not own them.
  explicit Engine(Clock* clock = nullptr, Random* random = nullptr);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // The engine that is running; null when none exists.
  static Engine* Current();

  Scene& GetScene() { return *scene_; }
  // The scene's 2D physics; it steps in the Physics phase.
  PhysicsWorld2D& GetPhysics2D() { return *physics2D_; }
  // The output the frames are shown on; every camera's viewport follows its letterbox.
  Screen& GetScreen() { return screen_; }
  const Time& GetTime() const { return time_; }
  void SetTimeScale(float scale) { time_.timeScale = scale < 0 ? 0 : scale; }
  Clock& GetClock() { return *clock_; }
  void SetClock(Clock* clock);
  Random& GetRandom() { return *random_; }
  void SetRandom(Random* random);

  // Services of one phase run by ascending order, ties in the order they were added.
  // Adding or removing during a frame takes effect from the next call of that phase.
  void AddService(FramePhase phase, int order, FrameService* service);
  void RemoveService(FrameService* service);

  // Advances time by `dt` unscaled seconds and runs one frame.
  void Tick(float dt);
  // Runs `frames` fixed steps (headless); stops early when quit was requested. Answers the frames run.
  std::int64_t RunFixed(std::int64_t frames, float step);

  void RequestQuit() { quit_ = true; }
  bool QuitRequested() const { return quit_; }

  // Runs `fn`, catching anything it throws; answers false when it threw.
  template <class F>
  static bool Guard(std::string_view who, F&& fn) {
    try {
      fn();
      return true;
    } catch (const std::exception& e) {
      ReportException(who, e.what());
    } catch (...) {
      ReportException(who, "unknown exception");
    }
    return false;
  }
  static void ReportException(std::string_view who, std::string_view what);

 private:
  struct Entry {
    FramePhase phase;
    int order;
    std::uint64_t sequence;
    FrameService* service;
  };
  void RunPhase(FramePhase phase);

  SystemClock systemClock_;
  SeededRandom systemRandom_;
  Clock* clock_;
  Random* random_;
  Time time_;
  std::int64_t startMs_;
  std::vector<Entry> services_;
  std::uint64_t nextSequence_ = 0;
  bool quit_ = false;
  Engine* previous_;
  // Declared before the scene so that it outlives the scene's colliders.
  std::unique_ptr<PhysicsWorld2D> physics2D_;
  std::unique_ptr<Scene> scene_;
  Screen screen_;
  std::vector<std::unique_ptr<FrameService>> scenePasses_;
};

}  // namespace eng
