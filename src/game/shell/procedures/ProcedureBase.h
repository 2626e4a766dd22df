#pragma once
// The base of the game's procedures: while a procedure is the current one it holds an asset loader
// from the reference pool, so that assets loaded for a phase of the game go when the phase ends.
// Procedures that derive from it call this OnEnter and OnLeave first.

#include <memory>

#include "framework/ProcedureBase.h"
#include "game/ui_base/ResourcesLoader.h"

namespace ashgrave {

class ProcedureBase : public fw::ProcedureBase {
 public:
  // The loader while the procedure is current; null otherwise.
  ResourcesLoader* ResLoader() const { return _resLoader.get(); }
  // Drops a waiting request of the loader; false when there is none or no loader.
  bool CancelLoadAsset(ResourcesLoader::RequestId request);

 protected:
  void OnEnter(fw::ProcedureOwner& procedureOwner) override;
  // Releasing the loader to the pool unloads its assets and drops its waiting requests.
  void OnLeave(fw::ProcedureOwner& procedureOwner, bool isShutdown) override;

 private:
  std::unique_ptr<ResourcesLoader> _resLoader;
};

}  // namespace ashgrave
