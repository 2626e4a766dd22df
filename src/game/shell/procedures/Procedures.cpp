/*
 * Builds one instance of each game procedure, owned by the caller through the returned list, and
 * names the type the game starts in.
 */
#include "game/shell/procedures/Procedures.h"

#include "game/shell/procedures/ProcedureGame.h"
#include "game/shell/procedures/ProcedureInitResources.h"
#include "game/shell/procedures/ProcedureLaunch.h"
#include "game/shell/procedures/ProcedureMain.h"
#include "game/shell/procedures/ProcedurePreload.h"
#include "game/shell/procedures/ProcedureSplash.h"

namespace ashgrave {

std::vector<std::unique_ptr<fw::ProcedureBase>> MakeProcedures() {
  std::vector<std::unique_ptr<fw::ProcedureBase>> list;
  list.push_back(std::make_unique<ProcedureLaunch>());
  list.push_back(std::make_unique<ProcedureSplash>());
  list.push_back(std::make_unique<ProcedureInitResources>());
  list.push_back(std::make_unique<ProcedurePreload>());
  list.push_back(std::make_unique<ProcedureMain>());
  list.push_back(std::make_unique<ProcedureGame>());
  return list;
}

// Named by type, not by position, so reordering the list leaves the entrance alone; the type must
// stay one that MakeProcedures creates.
std::type_index EntranceProcedure() { return typeid(ProcedureLaunch); }

}  // namespace ashgrave
