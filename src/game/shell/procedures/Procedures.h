#pragma once
// The procedure list of the game and its entrance.

#include <memory>
#include <typeindex>
#include <vector>

#include "framework/ProcedureBase.h"

namespace ashgrave {

std::vector<std::unique_ptr<fw::ProcedureBase>> MakeProcedures();
std::type_index EntranceProcedure();

}  // namespace ashgrave
