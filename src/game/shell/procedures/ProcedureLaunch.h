#pragma once
// The entrance: reads the build information, sets the language and the resource variant, loads the
// default dictionary, then moves on by resource mode.

#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave {

class ProcedureLaunch : public ProcedureBase {
 protected:
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;
};

// Chooses the next procedure after launch (also used by the splash procedure).
void ChangeByResourceMode(fw::ProcedureOwner& fsm);

}  // namespace ashgrave
