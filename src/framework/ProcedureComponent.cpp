/*
 * Runs the procedures as the states of one machine, with this component as its owner. Initialize
 * builds the machine and remembers the entrance, StartProcedure enters it, and Tick passes on
 * scaled and unscaled frame time. Until Initialize succeeds there is no machine: Tick does nothing
 * and the queries answer null or 0. Shutdown keeps the machine object, so Initialize is refused
 * after it as well.
 */
#include "framework/ProcedureComponent.h"

namespace fw {

// Shuts down while the owner the machine points to is still whole.
ProcedureComponent::~ProcedureComponent() { Shutdown(); }

bool ProcedureComponent::Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures, std::type_index entrance) {
  if (fsm_) {
    eng::log::Error("Procedures are already initialized.");
    return false;
  }
  bool hasEntrance = false;
  std::vector<std::unique_ptr<FsmState<IProcedureManager>>> states;
  for (auto& procedure : procedures) {
    if (procedure) {
      const ProcedureBase& ref = *procedure;
      // typeid of a reference gives the dynamic type, so the entrance must name the exact class,
      // not a base of it.
      hasEntrance = hasEntrance || std::type_index(typeid(ref)) == entrance;
    }
    states.push_back(std::move(procedure));
  }
  if (!hasEntrance) {
    eng::log::Error("Entrance procedure '{0}' is not one of the procedures.", TypeName(entrance));
    return false;
  }
  fsm_ = ProcedureOwner::Create("Procedure", this, std::move(states));
  if (!fsm_) return false;
  entrance_ = entrance;
  return true;
}

bool ProcedureComponent::StartProcedure() {
  if (!fsm_) {
    eng::log::Error("Procedures must be initialized before they start.");
    return false;
  }
  return fsm_->Start(entrance_);
}

ProcedureBase* ProcedureComponent::CurrentProcedure() const {
  // Every state of the machine came in as a procedure.
  return fsm_ ? static_cast<ProcedureBase*>(fsm_->CurrentState()) : nullptr;
}

float ProcedureComponent::CurrentProcedureTime() const { return fsm_ ? fsm_->CurrentStateTime() : 0.0f; }

void ProcedureComponent::Shutdown() {
  if (fsm_) fsm_->Shutdown();
}

void ProcedureComponent::Tick(const eng::Time& time) {
  if (fsm_) fsm_->Update(time.deltaTime, time.unscaledDeltaTime);
}

}  // namespace fw
