#pragma once
// Package mode: indexes the packaged resources, then preloads.

#include "game/shell/procedures/ProcedureBase.h"

namespace ashgrave {

class ProcedureInitResources : public ProcedureBase {
 protected:
  void OnEnter(fw::ProcedureOwner& fsm) override;
  void OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) override;

 private:
  bool m_InitResourcesComplete = false;
};

}  // namespace ashgrave
