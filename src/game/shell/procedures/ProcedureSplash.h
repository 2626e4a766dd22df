#pragma once
// Nothing changes to it; it picks its successor exactly like the launch procedure.

#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave {

class ProcedureSplash : public ProcedureBase {
 protected:
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;
};

}  // namespace ashgrave
