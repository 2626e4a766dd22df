#pragma once
// Input that is not bound to a control: one object per operation type, updated every frame while
// it is live and paused while something covers what it works on.

#include <any>

namespace ashgrave {

class Operation {
 public:
  virtual ~Operation() = default;

  bool IsPaused() const { return _isPaused; }

  virtual void OnEnter(const std::any& /*userData*/) {}
  virtual void OnPause() { _isPaused = true; }
  virtual void OnResume() { _isPaused = false; }
  virtual void OnExit() { _isPaused = false; }
  virtual void OnUpdate() {}

 private:
  bool _isPaused = false;
};

}  // namespace ashgrave
