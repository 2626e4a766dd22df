/*
 * Hands the unfinished battle's record to PersistentJson in both directions; the count Read
 * returns makes ReadText choose between Whole and Partial.
 */
#include "game/progress/LevelRecordData.h"

#include "game/progress/PersistentJson.h"

namespace ashgrave {

std::string LevelRecordData::ToJson() const { return PersistentJson::Write(*this); }
int LevelRecordData::FromJson(const nlohmann::json& object) { return PersistentJson::Read(object, *this, kTypeName); }

}  // namespace ashgrave
