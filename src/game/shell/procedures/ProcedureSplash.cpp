/*
 * Each frame runs the base update first, then lets ChangeByResourceMode pick the next procedure;
 * no state is kept here.
 */
#include "game/shell/procedures/ProcedureSplash.h"

#include "game/shell/procedures/ProcedureLaunch.h"

namespace ashgrave {

void ProcedureSplash::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  ChangeByResourceMode(fsm);
}

}  // namespace ashgrave
