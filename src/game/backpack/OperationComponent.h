#pragma once
// The live input operations, one instance per type, kept for the component's life and reused at
// every activation. A closed operation leaves the live list at the next update, so closing one
// from inside another's update never disturbs the walk.

#include <any>
#include <map>
#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "game/backpack/Operation.h"

namespace ashgrave {

class OperationComponent final : public eng::FrameService {
 public:
  template <class T>
  void ActiveOperation(const std::any& userData = {}) {
    Activate(
        typeid(T), [] { return std::unique_ptr<Operation>(new T()); }, userData);
  }
  // The live instance, or null; a closed one is not live.
  template <class T>
  T* GetOperation() const {
    return static_cast<T*>(Live(typeid(T)));
  }
  template <class T>
  void InactiveOperation() {
    Inactivate(typeid(T));
  }
  template <class T>
  void PauseOperation() {
    if (Operation* op = Live(typeid(T))) op->OnPause();
  }
  template <class T>
  void ResumeOperation() {
    if (Operation* op = Live(typeid(T))) op->OnResume();
  }
  void PauseAllOperation();
  void ResumeAllOperation();
  bool IsPaused() const { return _isPaused; }

  // Every live operation's update in activation order, then the closed ones leave the list.
  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Operation"; }

 private:
  using Factory = std::unique_ptr<Operation> (*)();
  void Activate(std::type_index type, Factory make, const std::any& userData);
  void Inactivate(std::type_index type);
  Operation* Live(std::type_index type) const;
  bool IsClosed(const Operation* op) const;

  std::map<std::type_index, std::unique_ptr<Operation>> _operationLibrary;
  std::vector<Operation*> _liveOperations;
  std::vector<Operation*> _closedOperations;
  bool _isPaused = false;
};

}  // namespace ashgrave
