#pragma once
// The services the progress rules read: the data tables and the random source. A missing service is
// logged and answers null, and the rule that needed it is skipped.

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "framework/DataTableComponent.h"
#include "game/shell/GameEntry.h"

namespace ashgrave::ProgressServices {

template <class Row>
const fw::DataTable<Row>* Table() {
  const fw::DataTableComponent* tables = GameEntry::DataTable();
  const fw::DataTable<Row>* table = tables ? tables->GetDataTable<Row>() : nullptr;
  if (!table) eng::log::Error("Data table '{0}' is not loaded.", Row::kTableName);
  return table;
}

inline eng::Random* Random() {
  eng::Engine* engine = eng::Engine::Current();
  if (!engine) eng::log::Error("No engine is running; nothing can be drawn.");
  return engine ? &engine->GetRandom() : nullptr;
}

}  // namespace ashgrave::ProgressServices
