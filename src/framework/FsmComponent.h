#pragma once
// The running state machines of the game, by name, ticked once per frame with the frame's game and
// unscaled time. Machines may be created and destroyed from inside a machine's callbacks: one made
// during a tick runs from the next frame, and a destroyed one is shut down at once but its memory is
// kept until the end of the next tick, since its callbacks may still be on the stack.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Engine.h"
#include "framework/Fsm.h"

namespace fw {

class FsmComponent final : public eng::FrameService {
 public:
  FsmComponent() = default;
  ~FsmComponent() override;
  FsmComponent(const FsmComponent&) = delete;
  FsmComponent& operator=(const FsmComponent&) = delete;

  // Null (logged) when the name is taken or the machine can not be made (see Fsm::Create).
  template <class Owner>
  Fsm<Owner>* CreateFsm(std::string name, Owner* owner, std::vector<std::unique_ptr<FsmState<Owner>>> states) {
    if (HasFsm(name)) {
      eng::log::Error("FSM '{0}' already exists.", name);
      return nullptr;
    }
    std::unique_ptr<Fsm<Owner>> fsm = Fsm<Owner>::Create(name, owner, std::move(states));
    if (!fsm) return nullptr;
    Fsm<Owner>* raw = fsm.get();
    // A state's OnInit may have taken the name meanwhile.
    if (!fsms_.try_emplace(std::move(name), std::move(fsm)).second) {
      eng::log::Error("FSM '{0}' already exists.", raw->Name());
      return nullptr;
    }
    return raw;
  }

  // Null when there is no machine of that name, or (logged) when its owner is of another type.
  template <class Owner>
  Fsm<Owner>* GetFsm(std::string_view name) const {
    FsmBase* fsm = Find(name, typeid(Owner));
    return fsm ? static_cast<Fsm<Owner>*>(fsm) : nullptr;
  }
  bool HasFsm(std::string_view name) const { return fsms_.find(name) != fsms_.end(); }
  // Shuts the machine down and forgets its name.
  bool DestroyFsm(std::string_view name);
  std::size_t Count() const { return fsms_.size(); }

  void Update(float elapseSeconds, float realElapseSeconds);
  void Tick(const eng::Time& time) override { Update(time.deltaTime, time.unscaledDeltaTime); }
  std::string_view ServiceName() const override { return "Fsm"; }

 private:
  FsmBase* Find(std::string_view name, std::type_index ownerType) const;

  std::map<std::string, std::unique_ptr<FsmBase>, std::less<>> fsms_;
  std::vector<std::unique_ptr<FsmBase>> retired_;
  std::vector<FsmBase*> ticking_;  // this tick's machines, kept to avoid an allocation per frame
};

}  // namespace fw
