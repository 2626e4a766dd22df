/*
 * Checks a calendar date type and the helpers around it: stamps in seconds since 1970, local time,
 * day boundaries, countdown texts and HTTP dates. Most cases build a date from its fields, pass it
 * through one helper and compare the fields, the stamp or the text that comes out. The offset from
 * UTC is shared static state that a test can override, so the fixture clears it after each test.
 */
#include <gtest/gtest.h>

#include "engine/Log.h"
#include "game/util/DateTimeUtility.h"

namespace ashgrave {
namespace {

// A refused date records a failure and yields the default date, so the calling test goes on
// without reading an empty optional. The fatal ASSERT form cannot be used in a function that
// returns a value.
DateTime At(int y, int mo, int d, int h = 0, int mi = 0, int s = 0, DateTimeKind kind = DateTimeKind::Unmarked) {
  auto date = DateTime::FromFields(y, mo, d, h, mi, s, kind);
  EXPECT_TRUE(date.has_value());
  return date.value_or(DateTime{});
}

class DateTimeUtilityTest : public ::testing::Test {
 protected:
  // The destructor runs even when a test stops at a failed assertion, so an offset set there
  // cannot leak into the next test.
  ~DateTimeUtilityTest() override { DateTimeUtility::SetUtcOffsetOverride(std::nullopt); }
};

TEST_F(DateTimeUtilityTest, FieldsRoundTripAndInvalidDatesAreRefused) {
  // These are edges: the first and last years, the second before 1970 where stamps turn negative,
  // and the leap day of a century year divisible by 400.
  for (auto [y, mo, d, h, mi, s] :
       {std::array{1, 1, 1, 0, 0, 0}, std::array{1969, 12, 31, 23, 59, 59}, std::array{2000, 2, 29, 12, 0, 1},
        std::array{2024, 3, 5, 10, 0, 0}, std::array{9999, 12, 31, 23, 59, 59}}) {
    const DateTime date = At(y, mo, d, h, mi, s);
    EXPECT_EQ((std::array{date.Year(), date.Month(), date.Day(), date.Hour(), date.Minute(), date.Second()}),
              (std::array{y, mo, d, h, mi, s}));
  }
  EXPECT_EQ(DateTime{}, At(1, 1, 1)) << "the default is the first day of year 1";
  EXPECT_EQ(At(1969, 12, 31, 23, 59, 59).ToString(), "1969-12-31 23:59:59");
  // 1900 is divisible by 100 but not by 400, so it has no 29 February. The others are a common
  // year, a month past 12, a 31st of April, a year zero and a day zero.
  for (auto [y, mo, d] : {std::array{1900, 2, 29}, std::array{2023, 2, 29}, std::array{2024, 13, 1},
                          std::array{2024, 4, 31}, std::array{0, 1, 1}, std::array{2024, 1, 0}})
    EXPECT_FALSE(DateTime::FromFields(y, mo, d)) << y << "-" << mo << "-" << d;
  EXPECT_FALSE(DateTime::FromFields(2024, 1, 1, 24));
  EXPECT_FALSE(DateTime::FromFields(2024, 1, 1, 0, 60));
}

TEST_F(DateTimeUtilityTest, StampsIgnoreTheMarkAndTruncateTowardZero) {
  for (DateTimeKind kind : {DateTimeKind::Utc, DateTimeKind::Local, DateTimeKind::Unmarked})
    EXPECT_EQ(DateTimeUtility::ToTimeStamp(At(1970, 1, 2, 0, 0, 30, kind)), 86400 + 30);
  EXPECT_EQ(DateTimeUtility::ToTimeStamp(At(1994, 11, 15, 8, 12, 31)), 784887151);
  // The fraction is cut off toward zero: 90.9 gives 90, and -1.5 gives -1 where rounding down
  // would give -2.
  EXPECT_EQ(DateTimeUtility::ToTimeStamp(DateTimeUtility::UtcEpoch.AddSeconds(90.9)), 90);
  EXPECT_EQ(DateTimeUtility::ToTimeStamp(DateTimeUtility::UtcEpoch.AddSeconds(-1.5)), -1);

  // This conversion only marks the result as local and adds no offset, unlike ToLocalTime.
  const DateTime local = DateTimeUtility::ToLocalDateTime(784887151);
  // The two dates carry different kinds and still compare equal, so equality looks at the time
  // alone. That is why the kind is checked separately.
  EXPECT_EQ(local, At(1994, 11, 15, 8, 12, 31));
  EXPECT_EQ(local.Kind(), DateTimeKind::Local);
  EXPECT_EQ(DateTimeUtility::ToUtcDateTime(-86400), At(1969, 12, 31));
  EXPECT_EQ(DateTimeUtility::ToUtcDateTime(0).Kind(), DateTimeKind::Utc);
}

TEST_F(DateTimeUtilityTest, LocalTimeAddsTheDeviceOffsetSoTheLocalStampCountsWallClockSeconds) {
  const DateTime utc = At(2024, 3, 5, 20, 30, 0, DateTimeKind::Utc);
  struct Case {
    int offset;
    const char* local;
  };
  // 20:30 plus eight hours is 04:30 on the next day, and minus five hours is 15:30 on the same
  // day. The last case has a half hour, so offsets cannot be kept as whole hours.
  for (const Case& c : {Case{8 * 3600, "2024-03-06 04:30:00"}, Case{-5 * 3600, "2024-03-05 15:30:00"},
                        Case{0, "2024-03-05 20:30:00"}, Case{5 * 3600 + 1800, "2024-03-06 02:00:00"}}) {
    DateTimeUtility::SetUtcOffsetOverride(c.offset);
    const DateTime local = DateTimeUtility::ToLocalTime(utc);
    EXPECT_EQ(local.ToString(), c.local);
    EXPECT_EQ(local.Kind(), DateTimeKind::Local);
    // Stamps ignore the kind, so the local one differs from the UTC one by exactly the offset.
    EXPECT_EQ(DateTimeUtility::ToTimeStamp(local) - DateTimeUtility::ToTimeStamp(utc), c.offset);
  }
  // Crossing midnight by the offset moves the local day, which is what day-based limits count.
  DateTimeUtility::SetUtcOffsetOverride(8 * 3600);
  EXPECT_EQ(DateTimeUtility::TodayBeginning(DateTimeUtility::ToLocalTime(utc)), At(2024, 3, 6));
}

TEST_F(DateTimeUtilityTest, DayBoundariesKeepTheCalendarDate) {
  // The end of a day is its last whole second, not the next midnight.
  EXPECT_EQ(DateTimeUtility::TodayEnding(At(2024, 3, 5, 10)), At(2024, 3, 5, 23, 59, 59));
  EXPECT_EQ(DateTimeUtility::TodayBeginning(At(2024, 3, 5, 10)), At(2024, 3, 5));
  // The day's start is built from the calendar fields, and the Local mark is not carried over.
  EXPECT_EQ(DateTimeUtility::TodayBeginning(At(2024, 3, 5, 10, 0, 0, DateTimeKind::Local)).Kind(),
            DateTimeKind::Unmarked);
  // Before 1970 the day still starts at its own midnight.
  EXPECT_EQ(DateTimeUtility::TodayBeginning(At(1969, 12, 31, 23, 0, 0)), At(1969, 12, 31));
  EXPECT_EQ(DateTimeUtility::TodayEnding(At(2024, 12, 31, 0, 0, 0)), At(2024, 12, 31, 23, 59, 59));
  EXPECT_EQ(DateTimeUtility::TodayBeginning(At(2024, 2, 29, 23, 59, 59).AddSeconds(1)), At(2024, 3, 1));
}

TEST_F(DateTimeUtilityTest, CountdownTextsShowTheDayPartOnly) {
  struct Case {
    float seconds;
    const char* format;
    const char* text;
  };
  // 90000 seconds are one day and one hour, so "hh" shows 01 and the day appears only where the
  // format has "d". 59.6 is cut to 59, and a negative duration loses its sign. Literal characters
  // need a backslash or quotes.
  for (const Case& c :
       {Case{3725, "hh\\:mm\\:ss", "01:02:05"}, Case{90000, "hh\\:mm\\:ss", "01:00:00"},
        Case{0, "hh\\:mm\\:ss", "00:00:00"}, Case{59.6f, "mm\\:ss", "00:59"}, Case{3725, "mm\\:ss", "02:05"},
        Case{90000, "d\\.hh\\:mm", "1.01:00"}, Case{65.25f, "m\\:ss\\.ff", "1:05.25"},
        Case{-3725, "hh\\:mm\\:ss", "01:02:05"}, Case{5, "'in 'ss's'", "in 05s"}}) {
    EXPECT_EQ(DateTimeUtility::ToDateTimeString(c.seconds, c.format), c.text) << c.seconds << " " << c.format;
  }
  // The explicit type selects the integer overload, which must give the same text as the float
  // one.
  EXPECT_EQ(DateTimeUtility::ToDateTimeString(std::int64_t{3725}, "hh\\:mm\\:ss"), "01:02:05");
}

TEST_F(DateTimeUtilityTest, AnUnusableCountdownFormatIsLoggedAndAnswersEmpty) {
  // In turn: a colon without its backslash, letters that are no duration field, too many h's and a
  // quote that is never closed.
  for (const char* format : {"hh:mm", "yyyy", "hhh", "'open"}) {
    // A new capture for each format, so that a message from an earlier one cannot satisfy the
    // check.
    eng::LogCapture log;
    EXPECT_EQ(DateTimeUtility::ToDateTimeString(10.0f, format), "") << format;
    EXPECT_TRUE(log.Has(eng::LogLevel::Error, "Invalid duration format")) << format;
  }
}

TEST_F(DateTimeUtilityTest, HttpDatesParseExactly) {
  const auto date = DateTimeUtility::ParseHttpDate("Tue, 15 Nov 1994 08:12:31 GMT");
  ASSERT_TRUE(date);
  EXPECT_EQ(DateTimeUtility::ToTimeStamp(*date), 784887151);
  EXPECT_EQ(date->Kind(), DateTimeKind::Utc);
  EXPECT_TRUE(DateTimeUtility::ParseHttpDate("Thu, 29 Feb 2024 23:59:59 GMT"));
  // The weekday must agree with the date, so "Wed" fails for a Tuesday. The rest break the zone,
  // month name, digit count, day or hour range, layout or letter case, since near matches are
  // refused too.
  for (const char* bad :
       {"", "Tue, 15 Nov 1994 08:12:31", "Tue, 15 Nov 1994 08:12:31 UTC", "Wed, 15 Nov 1994 08:12:31 GMT",
        "Tue, 15 Foo 1994 08:12:31 GMT", "Tue, 5 Nov 1994 08:12:31 GMT", "Tue, 15 Nov 1994 8:12:31 GMT ",
        "Thu, 30 Feb 2024 00:00:00 GMT", "Tue, 15 Nov 1994 25:12:31 GMT", "Tuesday, 15-Nov-94 08:12:31 GMT",
        "tue, 15 nov 1994 08:12:31 GMT"})
    EXPECT_FALSE(DateTimeUtility::ParseHttpDate(bad)) << bad;
}

}  // namespace
}  // namespace ashgrave
