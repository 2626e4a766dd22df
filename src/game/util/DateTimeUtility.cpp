/*
 * Converts between calendar fields, timestamps and text, with an instant held as microseconds
 * counted from 1970-01-01. Floor division splits that count into a day number and a time of day,
 * and the civil functions turn day numbers into dates and back. Duration formatting works apart
 * from this, on milliseconds. Local conversion through ToLocalTime takes its offset from the
 * system or from the shared override.
 */
#include "game/util/DateTimeUtility.h"

#include <array>
#include <cmath>
#include <ctime>

#include "engine/Log.h"
#include "engine/Numbers.h"

namespace ashgrave {
namespace {

constexpr std::int64_t kMicrosPerDay = DateTime::SecondsPerDay * DateTime::MicrosPerSecond;

std::optional<int> g_offsetOverride;

// Days from 1970-01-01 of a proleptic Gregorian date, and back (H. Hinnant's civil algorithms).
constexpr std::int64_t DaysFromCivil(std::int64_t y, int m, int d) {
  // Years are counted from March, which puts the leap day last; January and February belong to the
  // year before.
  y -= m <= 2 ? 1 : 0;
  const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
  const std::int64_t yoe = y - era * 400;
  // Day of the year with 1 March as 0. The 153 term gives the days before a month: 0 for March, 31
  // for April, 61 for May.
  const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  // An era of 400 years has 146097 days. 1970-01-01 gives era 4 and day 135080 of it, so 584388 +
  // 135080 - 719468 = 0.
  return era * 146097 + doe - 719468;
}

struct Civil {
  std::int64_t year;
  int month;
  int day;
};

constexpr Civil CivilFromDays(std::int64_t z) {
  z += 719468;
  const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const std::int64_t doe = z - era * 146097;
  // Takes the leap days out before dividing by 365. On the era's last day, 146096, this is (146096
  // - 100 + 4 - 1) / 365 = 399; without the last term it would be 400, a year too many.
  const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const std::int64_t mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  // mp counts months from March, so 10 and 11 are January and February, for which the year is
  // raised again below.
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  return {yoe + era * 400 + (m <= 2 ? 1 : 0), m, d};
}

constexpr bool IsLeap(std::int64_t y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// The month must be 1 to 12, since it indexes the table.
constexpr int DaysInMonth(std::int64_t y, int m) {
  constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// Floor division, so that instants before 1970 fall into the right day.
constexpr std::int64_t FloorDiv(std::int64_t a, std::int64_t b) {
  // Takes one off when the division is inexact and the signs differ: -1 / 7 gives -1, not 0.
  return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}

std::int64_t DayNumber(std::int64_t micros) { return FloorDiv(micros, kMicrosPerDay); }
// Never negative: one microsecond before 1970 is day -1, at 86399999999 microseconds.
std::int64_t MicrosOfDay(std::int64_t micros) { return micros - DayNumber(micros) * kMicrosPerDay; }

constexpr std::array<std::string_view, 7> kDayNames = {"Thu", "Fri", "Sat", "Sun", "Mon", "Tue", "Wed"};
constexpr std::array<std::string_view, 12> kMonthNames = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};

// Takes exactly count digits; a sign, a space or a text that is too short gives nullopt.
std::optional<int> Digits(std::string_view text, size_t at, size_t count) {
  if (at + count > text.size()) return std::nullopt;
  int value = 0;
  for (size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

// Pads but never cuts: with width 2, 7 becomes "07" and 123 stays "123".
void AppendPadded(std::string& out, std::int64_t value, size_t width) {
  std::string digits = std::to_string(value);
  if (digits.size() < width) out.append(width - digits.size(), '0');
  out += digits;
}

}  // namespace

std::optional<DateTime> DateTime::FromFields(int year, int month, int day, int hour, int minute, int second,
                                             DateTimeKind kind) {
  // The month is tested before the day so that DaysInMonth gets a valid index. A leap second, 60,
  // is refused.
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month) || hour < 0 ||
      hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
    return std::nullopt;
  const std::int64_t seconds = DaysFromCivil(year, month, day) * SecondsPerDay + hour * 3600 + minute * 60 + second;
  return FromMicros(seconds * MicrosPerSecond, kind);
}

int DateTime::Year() const { return static_cast<int>(CivilFromDays(DayNumber(micros_)).year); }
int DateTime::Month() const { return CivilFromDays(DayNumber(micros_)).month; }
int DateTime::Day() const { return CivilFromDays(DayNumber(micros_)).day; }
int DateTime::Hour() const { return static_cast<int>(MicrosOfDay(micros_) / (3600 * MicrosPerSecond)); }
int DateTime::Minute() const { return static_cast<int>(MicrosOfDay(micros_) / (60 * MicrosPerSecond) % 60); }
int DateTime::Second() const { return static_cast<int>(MicrosOfDay(micros_) / MicrosPerSecond % 60); }

DateTime DateTime::AddSeconds(double seconds) const {
  // Whole microseconds; a duration is never a fraction of one in this game.
  return FromMicros(micros_ + eng::num::RoundToInt64(seconds * static_cast<double>(MicrosPerSecond)), kind_);
}

std::string DateTime::ToString() const {
  std::string out;
  AppendPadded(out, Year(), 4);
  out += '-';
  AppendPadded(out, Month(), 2);
  out += '-';
  AppendPadded(out, Day(), 2);
  out += ' ';
  AppendPadded(out, Hour(), 2);
  out += ':';
  AppendPadded(out, Minute(), 2);
  out += ':';
  AppendPadded(out, Second(), 2);
  return out;
}

// The kind is ignored and no offset is taken off. One and a half seconds before 1970 gives -1.
std::int64_t DateTimeUtility::ToTimeStamp(DateTime dateTime) {
  return dateTime.Micros() / DateTime::MicrosPerSecond;  // C++ division truncates toward zero
}

DateTime DateTimeUtility::ToLocalDateTime(std::int64_t timeStamp) {
  return DateTime::FromMicros(LocalEpoch.Micros() + timeStamp * DateTime::MicrosPerSecond, DateTimeKind::Local);
}

DateTime DateTimeUtility::ToUtcDateTime(std::int64_t timeStamp) {
  return DateTime::FromMicros(UtcEpoch.Micros() + timeStamp * DateTime::MicrosPerSecond, DateTimeKind::Utc);
}

DateTime DateTimeUtility::TodayBeginning(DateTime dateTime) {
  return DateTime::FromMicros(DayNumber(dateTime.Micros()) * kMicrosPerDay);
}

// The day's last whole second, 23:59:59, so an instant half a second later still lies in the same
// day.
DateTime DateTimeUtility::TodayEnding(DateTime dateTime) {
  return DateTime::FromMicros(DayNumber(dateTime.Micros()) * kMicrosPerDay +
                              (DateTime::SecondsPerDay - 1) * DateTime::MicrosPerSecond);
}

std::string DateTimeUtility::ToDateTimeString(float seconds, std::string_view format) {
  // NaN and infinities are shown as a zero duration.
  if (!std::isfinite(seconds)) return FormatDuration(0, format);
  // Rounds to milliseconds before splitting, so 59.9996 seconds becomes a full minute.
  return FormatDuration(eng::num::RoundToInt64(static_cast<double>(seconds) * 1000.0), format);
}

std::string DateTimeUtility::ToDateTimeString(std::int64_t seconds, std::string_view format) {
  return FormatDuration(seconds * 1000, format);
}

std::string DateTimeUtility::FormatDuration(std::int64_t totalMillis, std::string_view format) {
  // The sign is dropped, so -5 seconds reads like 5. Negating as unsigned keeps the lowest 64-bit
  // value defined.
  const std::uint64_t ms =
      totalMillis < 0 ? 0 - static_cast<std::uint64_t>(totalMillis) : static_cast<std::uint64_t>(totalMillis);
  const std::uint64_t days = ms / 86400000;
  // Hours wrap at 24 whether or not the format shows days: 25 hours with "hh" gives "01".
  const std::uint64_t hours = ms / 3600000 % 24;
  const std::uint64_t minutes = ms / 60000 % 60;
  const std::uint64_t secs = ms / 1000 % 60;
  const std::uint64_t millis = ms % 1000;

  std::string out;
  for (size_t i = 0; i < format.size();) {
    const char c = format[i];
    if (c == '\\') {
      // A lone backslash at the end is dropped and the text so far is returned.
      if (i + 1 >= format.size()) break;
      out += format[i + 1];
      i += 2;
      continue;
    }
    // Quoted text is copied without its quotes, and a backslash inside it has no special meaning.
    if (c == '\'' || c == '"') {
      const size_t end = format.find(c, i + 1);
      if (end == std::string_view::npos) {
        eng::log::Error("Invalid duration format '{0}'.", format);
        return {};
      }
      out.append(format.substr(i + 1, end - i - 1));
      i = end + 1;
      continue;
    }
    size_t run = 1;
    while (i + run < format.size() && format[i + run] == c) ++run;
    switch (c) {
      case 'd':
        AppendPadded(out, static_cast<std::int64_t>(days), run);
        break;
      case 'h':
        AppendPadded(out, static_cast<std::int64_t>(hours), run > 1 ? 2 : 1);
        break;
      case 'm':
        AppendPadded(out, static_cast<std::int64_t>(minutes), run > 1 ? 2 : 1);
        break;
      case 's':
        AppendPadded(out, static_cast<std::int64_t>(secs), run > 1 ? 2 : 1);
        break;
      case 'f': {
        // Digits are cut, not rounded: 45 ms gives "0" for f, "04" for ff and "04500" for fffff.
        std::string frac;
        AppendPadded(frac, static_cast<std::int64_t>(millis), 3);
        frac.append(run > 3 ? run - 3 : 0, '0');
        out.append(frac.substr(0, run));
        break;
      }
      // Any other bare character is refused, even a colon or a space; separators need a backslash
      // or quotes.
      default:
        eng::log::Error("Invalid duration format '{0}'.", format);
        return {};
    }
    if ((c == 'h' || c == 'm' || c == 's') && run > 2) {
      eng::log::Error("Invalid duration format '{0}'.", format);
      return {};
    }
    i += run;
  }
  return out;
}

// Seconds east of UTC at that instant, which matters where daylight saving shifts the offset. The
// override wins over the system zone, and a failed lookup counts as UTC.
int DateTimeUtility::UtcOffsetSeconds(std::int64_t unixSeconds) {
  if (g_offsetOverride) return *g_offsetOverride;
  const std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  if (!localtime_r(&t, &local)) return 0;
  return static_cast<int>(local.tm_gmtoff);
}

// Passing nullopt returns to the system's zone.
void DateTimeUtility::SetUtcOffsetOverride(std::optional<int> offsetSeconds) { g_offsetOverride = offsetSeconds; }

DateTime DateTimeUtility::ToLocalTime(DateTime utc) {
  // Floored so that instants before 1970 look up the right second; the fraction survives because
  // the offset is added to the full count.
  const std::int64_t unixSeconds = FloorDiv(utc.Micros(), DateTime::MicrosPerSecond);
  const std::int64_t offset = UtcOffsetSeconds(unixSeconds);
  return DateTime::FromMicros(utc.Micros() + offset * DateTime::MicrosPerSecond, DateTimeKind::Local);
}

std::optional<DateTime> DateTimeUtility::ParseHttpDate(std::string_view text) {
  // ddd, dd MMM yyyy HH:mm:ss GMT
  // 0123456789012345678901234567890
  if (text.size() != 29 || text.substr(3, 2) != ", " || text[7] != ' ' || text[11] != ' ' || text[16] != ' ' ||
      text[19] != ':' || text[22] != ':' || text.substr(25) != " GMT")
    return std::nullopt;
  // Stays -1 when no name matches, as month stays 0. Names are compared with their case.
  int weekday = -1;
  for (size_t i = 0; i < kDayNames.size(); ++i)
    if (text.substr(0, 3) == kDayNames[i]) weekday = static_cast<int>(i);
  int month = 0;
  for (size_t i = 0; i < kMonthNames.size(); ++i)
    if (text.substr(8, 3) == kMonthNames[i]) month = static_cast<int>(i) + 1;
  const auto day = Digits(text, 5, 2);
  const auto year = Digits(text, 12, 4);
  const auto hour = Digits(text, 17, 2);
  const auto minute = Digits(text, 20, 2);
  const auto second = Digits(text, 23, 2);
  if (weekday < 0 || month == 0 || !day || !year || !hour || !minute || !second) return std::nullopt;
  auto date = DateTime::FromFields(*year, month, *day, *hour, *minute, *second, DateTimeKind::Utc);
  if (!date) return std::nullopt;
  // Day 0 of the count (1970-01-01) was a Thursday, the first name of the table.
  const std::int64_t days = DayNumber(date->Micros());
  // The remainder is 0 to 6 even before 1970. 6 November 1994 is day 9075, and 9075 - 1296 * 7 =
  // 3, the index of "Sun"; a date naming another weekday is refused.
  if (days - FloorDiv(days, 7) * 7 != weekday) return std::nullopt;
  return date;
}

}  // namespace ashgrave
