#pragma once
// Procedures are the phases of the game (launch, preload, main menu, battle): the states of one
// machine whose owner is the procedure manager. A procedure moves on with ChangeState<TNext>(fsm)
// and hands values to the next one as the machine's data.

#include "framework/Fsm.h"

namespace fw {

class ProcedureBase;

// What a procedure sees of the manager that owns it.
class IProcedureManager {
 public:
  virtual ~IProcedureManager() = default;
  // Null before the procedures start and after they shut down.
  virtual ProcedureBase* CurrentProcedure() const = 0;
  // Game seconds since the current procedure was entered.
  virtual float CurrentProcedureTime() const = 0;
};

using ProcedureOwner = Fsm<IProcedureManager>;

class ProcedureBase : public FsmState<IProcedureManager> {};

}  // namespace fw
