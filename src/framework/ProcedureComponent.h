#pragma once
// Runs the game's procedures. It ticks first among the framework services, so that a procedure's
// change in a frame is seen by the forms, entities and timers of the same frame. A procedure that
// throws is caught by the frame loop's guard; the machine stays as the throw left it (see Fsm.h).

#include <memory>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/Engine.h"
#include "framework/ProcedureBase.h"

namespace fw {

class ProcedureComponent final : public eng::FrameService, public IProcedureManager {
 public:
  ProcedureComponent() = default;
  ~ProcedureComponent() override;
  ProcedureComponent(const ProcedureComponent&) = delete;
  ProcedureComponent& operator=(const ProcedureComponent&) = delete;

  // Takes the procedures and runs their OnInit. False (logged) when called twice, without procedures
  // or when the entrance is not one of them.
  bool Initialize(std::vector<std::unique_ptr<ProcedureBase>> procedures, std::type_index entrance);
  // Enters the entrance procedure.
  bool StartProcedure();

  ProcedureBase* CurrentProcedure() const override;
  float CurrentProcedureTime() const override;
  template <class T>
  bool HasProcedure() const {
    return fsm_ && fsm_->HasState<T>();
  }
  template <class T>
  T* GetProcedure() const {
    return fsm_ ? fsm_->GetState<T>() : nullptr;
  }

  // Leaves the current procedure with isShutdown = true and destroys every procedure.
  void Shutdown();

  void Tick(const eng::Time& time) override;
  std::string_view ServiceName() const override { return "Procedure"; }

 private:
  std::unique_ptr<ProcedureOwner> fsm_;
  std::type_index entrance_ = typeid(void);
};

}  // namespace fw
