/*
 * Runs the life cycle of input operations: Activate creates or reuses the instance and enters it,
 * Tick updates it, Inactivate exits it. Closing takes two steps: OnExit runs at once, while the
 * pointer waits in _closedOperations until the end of Tick. Until then Live and the loops here
 * treat it as gone.
 */
#include "game/backpack/OperationComponent.h"

#include <algorithm>

namespace ashgrave {

void OperationComponent::Activate(std::type_index type, Factory make, const std::any& userData) {
  std::unique_ptr<Operation>& slot = _operationLibrary[type];
  if (!slot) slot = make();
  Operation* op = slot.get();
  const bool inList = std::find(_liveOperations.begin(), _liveOperations.end(), op) != _liveOperations.end();
  // Already live: OnEnter is not run again and the new userData is dropped.
  if (inList && !IsClosed(op)) return;
  if (inList) {
    // Closed earlier in this frame: it was about to leave; it stays, entered afresh, in its place.
    std::erase(_closedOperations, op);
  } else {
    _liveOperations.push_back(op);
  }
  op->OnEnter(userData);
  // Comes after OnEnter, so an operation started during a global pause begins paused.
  if (_isPaused) op->OnPause();
}

void OperationComponent::Inactivate(std::type_index type) {
  Operation* op = Live(type);
  if (!op) return;
  op->OnExit();
  // Live returns null for a closed operation, so it cannot be queued or exited twice.
  _closedOperations.push_back(op);
}

Operation* OperationComponent::Live(std::type_index type) const {
  const auto it = _operationLibrary.find(type);
  if (it == _operationLibrary.end()) return nullptr;
  Operation* op = it->second.get();
  if (std::find(_liveOperations.begin(), _liveOperations.end(), op) == _liveOperations.end()) return nullptr;
  return IsClosed(op) ? nullptr : op;
}

bool OperationComponent::IsClosed(const Operation* op) const {
  return std::find(_closedOperations.begin(), _closedOperations.end(), op) != _closedOperations.end();
}

void OperationComponent::PauseAllOperation() {
  _isPaused = true;
  for (Operation* op : _liveOperations)
    if (!IsClosed(op)) op->OnPause();
}

// Also resumes operations that were paused singly through PauseOperation.
void OperationComponent::ResumeAllOperation() {
  _isPaused = false;
  for (Operation* op : _liveOperations)
    if (!IsClosed(op)) op->OnResume();
}

void OperationComponent::Tick(const eng::Time& /*time*/) {
  // An update may activate another operation: it is appended and first updated next frame.
  const std::vector<Operation*> live = _liveOperations;
  // Paused operations are updated too, so an OnUpdate that must rest has to check IsPaused itself.
  for (Operation* op : live)
    if (!IsClosed(op)) op->OnUpdate();
  for (Operation* op : _closedOperations) std::erase(_liveOperations, op);
  _closedOperations.clear();
}

}  // namespace ashgrave
