/*
 * Starts the indexing of the packaged resources and polls a flag, set by the completion callback,
 * to move on to preloading.
 */
#include "game/shell/procedures/ProcedureInitResources.h"

#include "engine/Log.h"
#include "framework/ResourceComponent.h"
#include "game/shell/GameEntry.h"
#include "game/shell/procedures/ProcedurePreload.h"

namespace ashgrave {

void ProcedureInitResources::OnEnter(fw::ProcedureOwner& fsm) {
  ProcedureBase::OnEnter(fsm);
  // Cleared before the call, so a completion reported before InitResources returns is not lost.
  m_InitResourcesComplete = false;
  GameEntry::Resource()->InitResources([this] {
    eng::log::Info("Init resources complete.");
    m_InitResourcesComplete = true;
  });
}

void ProcedureInitResources::OnUpdate(fw::ProcedureOwner& fsm, float elapseSeconds, float realElapseSeconds) {
  ProcedureBase::OnUpdate(fsm, elapseSeconds, realElapseSeconds);
  if (m_InitResourcesComplete) fsm.ChangeState<ProcedurePreload>();
}

}  // namespace ashgrave
