/*
 * Swaps a pooled asset loader in on enter and out on leave, so each stay in a procedure starts
 * with a newly acquired one.
 */
#include "game/shell/procedures/ProcedureBase.h"

#include <utility>

namespace ashgrave {

bool ProcedureBase::CancelLoadAsset(ResourcesLoader::RequestId request) {
  return _resLoader && _resLoader->CancelLoadAsset(request);
}

void ProcedureBase::OnEnter(fw::ProcedureOwner& procedureOwner) {
  fw::ProcedureBase::OnEnter(procedureOwner);
  // A loader still held from an earlier enter goes back before another is taken.
  if (_resLoader) fw::ReferencePool::Release(std::exchange(_resLoader, nullptr));
  _resLoader = fw::ReferencePool::Acquire<ResourcesLoader>();
}

void ProcedureBase::OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) {
  fw::ProcedureBase::OnLeave(procedureOwner, isShutdown);
  fw::ReferencePool::Release(std::exchange(_resLoader, nullptr));
}

}  // namespace ashgrave
