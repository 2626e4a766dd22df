/*
 * Converts the currency record to JSON and back through PersistentJson, naming the record type
 * when reading.
 */
#include "game/progress/CurrencyData.h"

#include "game/progress/PersistentJson.h"

namespace ashgrave {

std::string CurrencyData::ToJson() const { return PersistentJson::Write(*this); }
int CurrencyData::FromJson(const nlohmann::json& object) { return PersistentJson::Read(object, *this, kTypeName); }

}  // namespace ashgrave
