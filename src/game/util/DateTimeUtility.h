#pragma once
// Calendar date-times, second stamps and countdown texts.
//
// A stamp is the whole number of seconds from 1970-01-01 00:00:00 to a date-time read on its clock
// values alone, whatever its mark. A UTC stamp is therefore Unix time, while a local stamp counts
// local wall-clock seconds (Unix time plus the device's UTC offset); the day-based progress rules
// compare local stamps. Nothing here reads the device's locale.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace ashgrave {

enum class DateTimeKind { Unmarked = 0, Utc = 1, Local = 2 };

// A calendar date-time with microsecond resolution over the proleptic Gregorian calendar.
// The default value is 0001-01-01 00:00:00, unmarked.
class DateTime {
 public:
  static constexpr std::int64_t MicrosPerSecond = 1000000;
  static constexpr std::int64_t SecondsPerDay = 86400;

  constexpr DateTime() = default;
  // Absent when a field is out of range (month 1-12, day in the month, 0-23, 0-59, 0-59).
  static std::optional<DateTime> FromFields(int year, int month, int day, int hour = 0, int minute = 0, int second = 0,
                                            DateTimeKind kind = DateTimeKind::Unmarked);
  // Microseconds from 1970-01-01 00:00:00 on this date-time's own clock.
  static constexpr DateTime FromMicros(std::int64_t micros, DateTimeKind kind = DateTimeKind::Unmarked) {
    DateTime d;
    d.micros_ = micros;
    d.kind_ = kind;
    return d;
  }

  constexpr std::int64_t Micros() const { return micros_; }
  constexpr DateTimeKind Kind() const { return kind_; }
  int Year() const;
  int Month() const;
  int Day() const;
  int Hour() const;
  int Minute() const;
  int Second() const;

  DateTime AddSeconds(double seconds) const;
  DateTime AddDays(int days) const { return FromMicros(micros_ + days * SecondsPerDay * MicrosPerSecond, kind_); }
  constexpr DateTime WithKind(DateTimeKind kind) const { return FromMicros(micros_, kind); }

  // "yyyy-MM-dd HH:mm:ss" for logs.
  std::string ToString() const;

  // Same clock values; the mark is not compared.
  friend constexpr bool operator==(DateTime a, DateTime b) { return a.micros_ == b.micros_; }
  friend constexpr auto operator<=>(DateTime a, DateTime b) { return a.micros_ <=> b.micros_; }

 private:
  // 0001-01-01 00:00:00.
  std::int64_t micros_ = -62135596800LL * MicrosPerSecond;
  DateTimeKind kind_ = DateTimeKind::Unmarked;
};

struct DateTimeUtility {
  static constexpr DateTime UtcEpoch = DateTime::FromMicros(0, DateTimeKind::Utc);
  static constexpr DateTime LocalEpoch = DateTime::FromMicros(0, DateTimeKind::Local);

  // Whole seconds from 1970-01-01 00:00:00, truncated toward zero, without any time-zone shift.
  static std::int64_t ToTimeStamp(DateTime dateTime);
  // The epoch of the matching mark plus the seconds (no time-zone shift).
  static DateTime ToLocalDateTime(std::int64_t timeStamp);
  static DateTime ToUtcDateTime(std::int64_t timeStamp);

  // The same calendar date at 00:00:00 and at 23:59:59, unmarked.
  static DateTime TodayBeginning(DateTime dateTime);
  static DateTime TodayEnding(DateTime dateTime);

  // A duration written with a duration format: "hh\:mm\:ss", "mm\:ss", ... . `d` days, `h` hours of the
  // day part, `m` minutes, `s` seconds (doubled letters pad to two digits), `f` fractions of a second;
  // "\x" and '...' are literal. Whole days show only through `d`. Negative durations show their size.
  // An unknown letter makes the format unusable: logged, and answered "".
  static std::string ToDateTimeString(float seconds, std::string_view format);
  static std::string ToDateTimeString(std::int64_t seconds, std::string_view format);

  // The device's offset from UTC in seconds at the UTC instant `unixSeconds`, from the C library's
  // time-zone rules, unless fixed by SetUtcOffsetOverride (tests, or a device that reports none).
  static int UtcOffsetSeconds(std::int64_t unixSeconds);
  static void SetUtcOffsetOverride(std::optional<int> offsetSeconds);

  // The device's local date-time of a UTC date-time (the UTC offset at that instant added), marked local.
  static DateTime ToLocalTime(DateTime utc);

  // Reads "ddd, dd MMM yyyy HH:mm:ss 'GMT'" exactly (English names), as a UTC date-time.
  // Absent for anything else, a day name that does not fit the date included.
  static std::optional<DateTime> ParseHttpDate(std::string_view text);

 private:
  static std::string FormatDuration(std::int64_t totalMillis, std::string_view format);
};

}  // namespace ashgrave
