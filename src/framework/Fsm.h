#pragma once
// Finite state machines over an owner. A machine holds one state object per C++ type; the states
// are told when the machine is made (OnInit), when they become current (OnEnter), every frame while
// current (OnUpdate), when they stop being current (OnLeave) and when the machine goes (OnDestroy).
// A change of state happens at once: the current state leaves, then the new one enters.
//
// Exceptions from OnEnter, OnUpdate and OnLeave pass to the caller (the frame loop's guard) and leave
// the machine consistent: a state that throws while leaving stays current, one that throws while
// entering is current. OnInit, the shutdown's OnLeave and OnDestroy are guarded one by one, since they
// run at creation and in destructors and every state must see them.

#include <cstddef>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "framework/Variable.h"

namespace fw {

// Readable name of a type for log lines.
std::string TypeName(std::type_index type);

template <class Owner>
class Fsm;

template <class Owner>
class FsmState {
 public:
  virtual ~FsmState() = default;

 protected:
  friend class Fsm<Owner>;

  virtual void OnInit(Fsm<Owner>& /*fsm*/) {}
  virtual void OnEnter(Fsm<Owner>& /*fsm*/) {}
  // elapseSeconds is game time (scaled, 0 while paused); realElapseSeconds is unscaled.
  virtual void OnUpdate(Fsm<Owner>& /*fsm*/, float /*elapseSeconds*/, float /*realElapseSeconds*/) {}
  virtual void OnLeave(Fsm<Owner>& /*fsm*/, bool /*isShutdown*/) {}
  virtual void OnDestroy(Fsm<Owner>& /*fsm*/) {}

  template <class TState>
  bool ChangeState(Fsm<Owner>& fsm) {
    return fsm.template ChangeState<TState>();
  }
};

// What a machine is without its owner type: enough for the component to tick and destroy it,
// and the machine's named data.
class FsmBase {
 public:
  explicit FsmBase(std::string name) : name_(std::move(name)) {}
  virtual ~FsmBase() = default;
  FsmBase(const FsmBase&) = delete;
  FsmBase& operator=(const FsmBase&) = delete;

  const std::string& Name() const { return name_; }
  virtual std::type_index OwnerType() const = 0;
  virtual std::size_t StateCount() const = 0;
  // Started and not shut down.
  bool IsRunning() const { return running_; }
  bool IsDestroyed() const { return destroyed_; }
  // Game seconds since the current state was entered.
  float CurrentStateTime() const { return currentStateTime_; }

  virtual void Update(float elapseSeconds, float realElapseSeconds) = 0;
  // Leaves the current state with isShutdown = true and destroys every state. For good: a machine
  // that was shut down does not start again.
  virtual void Shutdown() = 0;

  // Named values handed between states. An empty name is logged and ignored.
  bool SetData(std::string_view name, Variable value);
  std::optional<Variable> GetData(std::string_view name) const;
  // Absent also when the value is of another kind.
  template <class T>
  std::optional<T> GetData(std::string_view name) const {
    auto it = data_.find(name);
    return it == data_.end() ? std::nullopt : it->second.Get<T>();
  }
  bool HasData(std::string_view name) const { return data_.find(name) != data_.end(); }
  bool RemoveData(std::string_view name);

 protected:
  // Sets a flag for a scope, and clears it however the scope is left.
  struct FlagScope {
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;
    bool& flag_;
  };

  void ClearData() { data_.clear(); }

  bool running_ = false;
  bool destroyed_ = false;
  bool leaving_ = false;  // inside the current state's OnLeave of a change
  float currentStateTime_ = 0;

 private:
  std::string name_;
  std::map<std::string, Variable, std::less<>> data_;
};

template <class Owner>
class Fsm final : public FsmBase {
 public:
  using State = FsmState<Owner>;

  // Makes the machine and runs every state's OnInit. Null (logged) without an owner or without states;
  // a null state or a second state of one type is logged and left out.
  static std::unique_ptr<Fsm> Create(std::string name, Owner* owner, std::vector<std::unique_ptr<State>> states) {
    if (!owner) {
      eng::log::Error("FSM '{0}' has no owner.", name);
      return nullptr;
    }
    std::unique_ptr<Fsm> fsm(new Fsm(std::move(name), *owner));
    for (auto& state : states) {
      if (!state) {
        eng::log::Error("FSM '{0}' is given a null state.", fsm->Name());
        continue;
      }
      const State& ref = *state;
      std::type_index type = typeid(ref);
      if (fsm->byType_.count(type)) {
        eng::log::Error("FSM '{0}' already has a state '{1}'.", fsm->Name(), TypeName(type));
        continue;
      }
      fsm->byType_.emplace(type, state.get());
      fsm->states_.push_back(std::move(state));
    }
    if (fsm->states_.empty()) {
      eng::log::Error("FSM '{0}' has no states.", fsm->Name());
      // Nothing was initialised, so nothing is destroyed either.
      fsm->destroyed_ = true;
      return nullptr;
    }
    for (auto& state : fsm->states_) eng::Engine::Guard(fsm->Name(), [&] { state->OnInit(*fsm); });
    return fsm;
  }

  ~Fsm() override { Shutdown(); }

  Owner& GetOwner() const { return owner_; }
  std::type_index OwnerType() const override { return typeid(Owner); }
  std::size_t StateCount() const override { return states_.size(); }

  template <class TState>
  TState* GetState() const {
    static_assert(std::is_base_of_v<State, TState>);
    return static_cast<TState*>(Find(typeid(TState)));
  }
  template <class TState>
  bool HasState() const {
    return Find(typeid(TState)) != nullptr;
  }
  // Null before Start and after Shutdown.
  State* CurrentState() const { return current_; }

  template <class TState>
  bool Start() {
    static_assert(std::is_base_of_v<State, TState>);
    return Start(typeid(TState));
  }
  bool Start(std::type_index type) {
    if (destroyed_ || running_) {
      eng::log::Error("FSM '{0}' can not start: it is {1}.", Name(), destroyed_ ? "shut down" : "running");
      return false;
    }
    State* state = Find(type);
    if (!state) {
      eng::log::Error("FSM '{0}' can not start state '{1}' which does not exist.", Name(), TypeName(type));
      return false;
    }
    running_ = true;
    current_ = state;
    currentStateTime_ = 0;
    state->OnEnter(*this);
    return true;
  }

  // Only while running: from the states' callbacks, or from outside after Start.
  template <class TState>
  bool ChangeState() {
    static_assert(std::is_base_of_v<State, TState>);
    return ChangeState(typeid(TState));
  }
  bool ChangeState(std::type_index type) {
    if (!running_) {
      eng::log::Error("FSM '{0}' is not running, can not change state to '{1}'.", Name(), TypeName(type));
      return false;
    }
    State* next = Find(type);
    if (!next) {
      eng::log::Error("FSM '{0}' can not change state to '{1}' which does not exist.", Name(), TypeName(type));
      return false;
    }
    // A change asked for while leaving would leave the same state twice.
    if (leaving_) {
      eng::log::Error("FSM '{0}' can not change state to '{1}' while leaving a state.", Name(), TypeName(type));
      return false;
    }
    {
      FlagScope scope(leaving_);
      current_->OnLeave(*this, false);
    }
    // The leaving state may have shut the machine down.
    if (!running_) return false;
    current_ = next;
    currentStateTime_ = 0;
    next->OnEnter(*this);
    return true;
  }

  void Update(float elapseSeconds, float realElapseSeconds) override {
    if (!running_) return;
    currentStateTime_ += elapseSeconds;
    // Nothing of the machine is touched after the call: the state may have changed or shut it down.
    current_->OnUpdate(*this, elapseSeconds, realElapseSeconds);
  }

  void Shutdown() override {
    if (destroyed_) return;
    destroyed_ = true;
    if (running_) {
      running_ = false;
      State* state = current_;
      // Shut down from inside a change's OnLeave: that state is leaving already.
      if (!leaving_) eng::Engine::Guard(Name(), [&] { state->OnLeave(*this, true); });
    }
    current_ = nullptr;
    currentStateTime_ = 0;
    for (auto& state : states_) eng::Engine::Guard(Name(), [&] { state->OnDestroy(*this); });
    ClearData();
  }

 private:
  Fsm(std::string name, Owner& owner) : FsmBase(std::move(name)), owner_(owner) {}

  State* Find(std::type_index type) const {
    auto it = byType_.find(type);
    return it == byType_.end() ? nullptr : it->second;
  }

  Owner& owner_;
  std::vector<std::unique_ptr<State>> states_;  // in the order given
  std::unordered_map<std::type_index, State*> byType_;
  State* current_ = nullptr;
};

}  // namespace fw
