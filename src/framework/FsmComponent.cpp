#include "framework/FsmComponent.h"

namespace fw {

FsmComponent::~FsmComponent() {
  // Taken out first: a state's OnDestroy may create or destroy machines while this loop runs.
  auto fsms = std::move(fsms_);
  fsms_.clear();
  for (auto& [name, fsm] : fsms) fsm->Shutdown();
}

FsmBase* FsmComponent::Find(std::string_view name, std::type_index ownerType) const {
  auto it = fsms_.find(name);
  if (it == fsms_.end()) return nullptr;
  if (it->second->OwnerType() != ownerType) {
    eng::log::Error("FSM '{0}' has an owner of type '{1}'.", name, TypeName(it->second->OwnerType()));
    return nullptr;
  }
  return it->second.get();
}

bool FsmComponent::DestroyFsm(std::string_view name) {
  auto it = fsms_.find(name);
  if (it == fsms_.end()) return false;
  std::unique_ptr<FsmBase> fsm = std::move(it->second);
  // Forgotten before the shutdown, so that the states' OnDestroy no longer finds it.
  fsms_.erase(it);
  FsmBase* raw = fsm.get();
  retired_.push_back(std::move(fsm));
  raw->Shutdown();
  return true;
}

void FsmComponent::Update(float elapseSeconds, float realElapseSeconds) {
  ticking_.clear();
  for (auto& [name, fsm] : fsms_) ticking_.push_back(fsm.get());
  // Guarded one by one, so that a machine whose state throws does not stop the machines after it.
  for (FsmBase* fsm : ticking_)
    if (!fsm->IsDestroyed()) eng::Engine::Guard(fsm->Name(), [&] { fsm->Update(elapseSeconds, realElapseSeconds); });
  ticking_.clear();
  retired_.clear();
}

}  // namespace fw
