#include "game/services/TrackHelper.h"

#include "engine/Engine.h"
#include "engine/Numbers.h"
#include "game/shell/GameEntry.h"
#include "sdk/QuorloSdk.h"

namespace ashgrave {
namespace {

double UnscaledNow() {
  eng::Engine* engine = eng::Engine::Current();
  return engine ? engine->GetTime().unscaledTime : 0.0;
}

}  // namespace

void TrackHelper::Track(const std::string& eventName, const quorlo::KVItems& kvItems) {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk::Instance().Track(eventName, kvItems, quorlo::EventLevel::Level_0);
}

void TrackHelper::TrackUserProperty(const quorlo::KVItems& kvItems) {
  if (!GameEntry::OpenSdk) return;
  quorlo::QuorloSdk::Instance().TrackUserProperty(kvItems);
}

void TrackHelper::loadBegin() {
  lastloadBeginTime = UnscaledNow();
  Track("load", {{quorlo::KV("load_begin"), std::int32_t{1}}});
}

void TrackHelper::loadEnd() {
  if (_loadEndReported) return;
  _loadEndReported = true;
  const int seconds = eng::num::TruncToInt(UnscaledNow() - lastloadBeginTime);
  Track("load", {{quorlo::KV("load_end"), std::int32_t{1}}, {quorlo::KV("load_time"), std::int32_t{seconds}}});
}

void TrackHelper::resGainCurrency(CurrencyTypes currency, int quantity) {
  if (currency == CurrencyTypes::Gem) Track("res", {{quorlo::KV("diamond_get"), std::int32_t{quantity}}});
  if (currency == CurrencyTypes::Money) Track("res", {{quorlo::KV("dollar_get"), std::int32_t{quantity}}});
}

void TrackHelper::resConsumeCurrency(CurrencyTypes currency, int quantity) {
  if (currency == CurrencyTypes::Gem) Track("res", {{quorlo::KV("diamond_spend"), std::int32_t{quantity}}});
  if (currency == CurrencyTypes::Money) Track("res", {{quorlo::KV("dollar_spend"), std::int32_t{quantity}}});
}

void TrackHelper::equipActionUpgrade(const std::string& itemName, int level) {
  Track("equip", {{quorlo::KV("action"), "upgrade_" + itemName + "_" + std::to_string(level)}});
}

void TrackHelper::equipActionApply(const std::string& itemName) {
  Track("equip", {{quorlo::KV("action"), "apply_" + itemName}});
}

void TrackHelper::equipActionRemove(const std::string& itemName) {
  Track("equip", {{quorlo::KV("action"), "remove_" + itemName}});
}

void TrackHelper::ResetRun() {
  lastloadBeginTime = 0;
  _loadEndReported = false;
}

}  // namespace ashgrave
