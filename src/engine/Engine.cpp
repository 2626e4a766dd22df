/*
 * Runs frames by walking one sorted list of services phase by phase. The scene and its physics are
 * entries in that list like any other service, added by the constructor. Tick settles the time
 * values and the camera viewports first, so the services of a frame start from the same figures.
 * The newest engine is the current one and remembers its predecessor.
 */
#include "engine/Engine.h"

#include <algorithm>

#include "engine/Camera.h"
#include "engine/Physics2D.h"
#include "engine/Scene.h"

namespace eng {
namespace {
Engine* g_current = nullptr;

// One pass of the scene as a service of its phase.
class ScenePass final : public FrameService {
 public:
  ScenePass(Scene& scene, FramePhase phase) : scene_(scene), phase_(phase) {}
  // Phases other than Update and LateUpdate all lead to EndOfFrame, so a pass for a new phase
  // needs its own branch here.
  void Tick(const Time& time) override {
    if (phase_ == FramePhase::Update)
      scene_.Update(time);
    else if (phase_ == FramePhase::LateUpdate)
      scene_.LateUpdate(time);
    else
      scene_.EndOfFrame();
  }
  std::string_view ServiceName() const override { return "Scene"; }

 private:
  Scene& scene_;
  FramePhase phase_;
};

}  // namespace

Engine::Engine(Clock* clock, Random* random)
    : clock_(clock ? clock : &systemClock_), random_(random ? random : &systemRandom_), previous_(g_current) {
  startMs_ = clock_->SteadyMs();
  // Set before the scene and physics are built, so code run by their constructors already finds
  // this engine.
  g_current = this;
  scene_ = std::make_unique<Scene>();
  physics2D_ = std::make_unique<PhysicsWorld2D>(*scene_);
  AddService(FramePhase::Physics, 0, physics2D_.get());
  for (FramePhase phase : {FramePhase::Update, FramePhase::LateUpdate, FramePhase::EndOfFrame}) {
    scenePasses_.push_back(std::make_unique<ScenePass>(*scene_, phase));
    AddService(phase, 0, scenePasses_.back().get());
  }
}

Engine::~Engine() {
  // Components' OnDestroy may still reach the engine, so the scene goes while this engine is current.
  scene_->Clear();
  if (g_current == this) g_current = previous_;
}

Engine* Engine::Current() { return g_current; }

void Engine::SetClock(Clock* clock) {
  clock_ = clock ? clock : &systemClock_;
  // Moves the start so that realtimeSinceStartup carries on from its last value: after 5 s, a new
  // clock reading 100 gives a start of -4900.
  startMs_ = clock_->SteadyMs() - static_cast<std::int64_t>(time_.realtimeSinceStartup * 1000.0);
}

void Engine::SetRandom(Random* random) { random_ = random ? random : &systemRandom_; }

void Engine::AddService(FramePhase phase, int order, FrameService* service) {
  if (!service) return;
  services_.push_back({phase, order, nextSequence_++, service});
  // The scene's passes are added first at order 0, so a later service of order 0 in the same phase
  // runs after them.
  std::stable_sort(services_.begin(), services_.end(), [](const Entry& a, const Entry& b) {
    if (a.phase != b.phase) return a.phase < b.phase;
    if (a.order != b.order) return a.order < b.order;
    return a.sequence < b.sequence;
  });
}

void Engine::RemoveService(FrameService* service) {
  // Cleared in place so that a phase that is running keeps valid indices; compacted at the frame's end.
  for (auto& e : services_)
    if (e.service == service) e.service = nullptr;
}

void Engine::RunPhase(FramePhase phase) {
  const size_t count = services_.size();
  for (size_t i = 0; i < count; ++i) {
    if (services_[i].phase != phase) continue;
    // Read afresh on each turn, so a service removed by an earlier one in this phase is skipped.
    FrameService* service = services_[i].service;
    if (!service) continue;
    Guard(service->ServiceName(), [&] { service->Tick(time_); });
  }
}

void Engine::Tick(float dt) {
  if (dt < 0) dt = 0;
  time_.unscaledDeltaTime = dt;
  // A time scale of 0 freezes deltaTime and time, while the unscaled values go on.
  time_.deltaTime = dt * time_.timeScale;
  time_.time += time_.deltaTime;
  time_.unscaledTime += dt;
  // Taken from the clock rather than summed from dt, so it moves only as far as the clock does.
  time_.realtimeSinceStartup = static_cast<double>(clock_->SteadyMs() - startMs_) / 1000.0;
  // The screen's size, and so every camera's viewport, holds for the whole frame.
  screen_.Refresh();
  const Rect view = screen_.letterbox().viewport();
  for (Camera* camera : Camera::allCameras()) camera->SetViewport({view.x, view.y}, {view.width, view.height});

  for (int p = static_cast<int>(FramePhase::Input); p <= static_cast<int>(FramePhase::EndOfFrame); ++p)
    RunPhase(static_cast<FramePhase>(p));

  // Entries are erased only here, after the phases have run, because erasing shifts the indices
  // that RunPhase uses.
  std::erase_if(services_, [](const Entry& e) { return e.service == nullptr; });
  ++time_.frameCount;
}

// Quit is checked between frames, so the frame that requests it still finishes and is counted. If
// quit was requested beforehand, nothing runs and the answer is 0.
std::int64_t Engine::RunFixed(std::int64_t frames, float step) {
  std::int64_t run = 0;
  while (run < frames && !quit_) {
    Tick(step);
    ++run;
  }
  return run;
}

void Engine::ReportException(std::string_view who, std::string_view what) {
  log::Error("Exception escaped '{0}': {1}", who, what);
}

}  // namespace eng
