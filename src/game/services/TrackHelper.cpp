#include "game/services/TrackHelper.h"

namespace ashgrave {

// The event is sent once the analytics layer exists.
void TrackHelper::resGainCurrency(CurrencyTypes /*currency*/, int /*quantity*/) {}

// The event is sent once the analytics layer exists.
void TrackHelper::resConsumeCurrency(CurrencyTypes /*currency*/, int /*quantity*/) {}

// The event is sent once the analytics layer exists.
void TrackHelper::equipActionUpgrade(const std::string& /*itemName*/, int /*level*/) {}

// The event is sent once the analytics layer exists.
void TrackHelper::equipActionApply(const std::string& /*itemName*/) {}

// The event is sent once the analytics layer exists.
void TrackHelper::equipActionRemove(const std::string& /*itemName*/) {}

}  // namespace ashgrave
