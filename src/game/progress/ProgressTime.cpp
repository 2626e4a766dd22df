/*
 * Looks the clock up afresh for each question and turns an unbound one into 0 or false, so callers
 * need no null check.
 */
#include "game/progress/ProgressTime.h"

#include "engine/Log.h"
#include "game/shell/DateTimeComponent.h"
#include "game/shell/GameEntry.h"
#include "game/util/DateTimeUtility.h"

namespace ashgrave::ProgressTime {

namespace {

const DateTimeComponent* Clock() {
  const DateTimeComponent* clock = GameEntry::DateTime();
  if (!clock) eng::log::Error("DateTime component is not bound.");
  return clock;
}

}  // namespace

bool HasTime() {
  const DateTimeComponent* clock = Clock();
  return clock && clock->GotTime();
}

std::int64_t LocalTimeStamp() {
  const DateTimeComponent* clock = Clock();
  return clock ? clock->LocalTimeStamp() : 0;
}

std::int64_t UtcTimeStamp() {
  const DateTimeComponent* clock = Clock();
  return clock ? clock->UtcTimeStamp() : 0;
}

bool IsNewDay(std::int64_t lastLocalStamp) {
  const DateTimeComponent* clock = Clock();
  if (!clock || !clock->GotTime()) return false;
  // Both stamps are cut to the start of their day: 23:59 to 00:01 is a new day, 00:01 to 23:59 is
  // not. A stamp from a later day answers false.
  const DateTime last = DateTimeUtility::TodayBeginning(DateTimeUtility::ToLocalDateTime(lastLocalStamp));
  return last < DateTimeUtility::TodayBeginning(clock->LocalDateTime());
}

}  // namespace ashgrave::ProgressTime
