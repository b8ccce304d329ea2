/*
 * Checks the conversions between calendar fields, TDateTime day numbers, FILETIME ticks and
 * formatted text. A TDateTime holds the days since 1899-12-30 in its whole part and the time of
 * day in its fraction. The encoder is first checked against fixed numbers; decoding, day
 * differences and formatting then build their inputs with EncodeDateTime, so a mistake there shows
 * up in those tests too. FakeSystem supplies the clock and the UTC offset where a conversion needs
 * them.
 */
#include "frame/date_time.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/fake/fake_system.h"

namespace zentu {
namespace {

// Takes plain ints to spare the callers the casts and checks nothing, so the tests can also build
// dates that do not exist. The weekday is not set.
LocalTime Time(int year, int month, int day, int hour = 0, int minute = 0, int second = 0, int ms = 0) {
    LocalTime t;
    t.year = static_cast<uint16_t>(year);
    t.month = static_cast<uint16_t>(month);
    t.day = static_cast<uint16_t>(day);
    t.hour = static_cast<uint16_t>(hour);
    t.minute = static_cast<uint16_t>(minute);
    t.second = static_cast<uint16_t>(second);
    t.milliseconds = static_cast<uint16_t>(ms);
    return t;
}

// FILETIME of a UTC time, counted independently of the code under test.
FileTime FileTimeOf(int64_t daysSince1601, int64_t secondsOfDay) {
    // FILETIME counts steps of 100 ns: 10,000,000 in a second, and 86,400 times that,
    // 864,000,000,000, in a day.
    return static_cast<FileTime>(daysSince1601 * 864000000000LL + secondsOfDay * 10000000LL);
}

TEST(DateTime, EncodesDayNumbersSince1899) {
    struct Case {
        LocalTime time;
        double expected;
    } const cases[] = {
        {Time(1899, 12, 30), 0.0},
        {Time(1899, 12, 31, 12), 1.5},
        {Time(1900, 1, 1), 2.0},
        {Time(1899, 12, 29, 6), -1.25},  // before the epoch the time counts away from zero
        {Time(2000, 2, 29), 36585.0},
        {Time(2024, 3, 15, 14, 30), 45366.0 + 14.5 / 24},
        {Time(1, 1, 1), -693593.0},
        {Time(9999, 12, 31), 2958465.0},
    };
    for (const auto& c : cases) {
        // Starts at a value no row expects, so a call that returns true without writing a result
        // is caught.
        TDateTime value = -7;
        EXPECT_TRUE(TryEncodeDateTime(c.time, value)) << c.expected;
        // 1e-9 of a day is about 0.09 ms, so an error of one millisecond would still fail.
        EXPECT_NEAR(value, c.expected, 1e-9) << c.time.year << "-" << c.time.month << "-" << c.time.day;
    }
}

TEST(DateTime, RejectsTimesThatDoNotExist) {
    // Each entry has one field just outside its range. 1900 is no leap year, since it divides by
    // 100 but not by 400, and second 60 is refused as well.
    const LocalTime invalid[] = {Time(1900, 2, 29), Time(2023, 2, 29), Time(2024, 4, 31), Time(2024, 13, 1),
                                 Time(2024, 0, 1),  Time(0, 1, 1),     Time(2024, 1, 0),  Time(2024, 1, 1, 24),
                                 Time(2024, 1, 1, 0, 60), Time(2024, 1, 1, 0, 0, 60), Time(2024, 1, 1, 0, 0, 0, 1000)};
    for (const auto& t : invalid) {
        TDateTime value = 0;
        EXPECT_FALSE(TryEncodeDateTime(t, value)) << t.year << "-" << t.month << "-" << t.day << " " << t.hour;
        // The version without a result flag gives 0.0 here, which is also the valid day
        // 1899-12-30. A caller that must tell the two apart needs TryEncodeDateTime.
        EXPECT_EQ(EncodeDateTime(t), 0.0);
    }
}

TEST(DateTime, DecodeGivesBackTheFieldsAndTheWeekday) {
    const LocalTime samples[] = {Time(2024, 3, 15, 14, 30, 5, 250), Time(1899, 12, 29, 6), Time(2000, 2, 29, 23, 59, 59, 999),
                                 Time(1601, 1, 1), Time(1, 1, 1), Time(9999, 12, 31, 23, 59, 59)};
    for (const auto& t : samples) {
        // The fraction of a day is rarely exact in a double, so decoding has to round to the
        // millisecond: 23:59:59.999 must neither lose a millisecond nor slip into the next day.
        // The 1899-12-29 sample covers a negative value with a time of day.
        const LocalTime back = DecodeDateTime(EncodeDateTime(t));
        EXPECT_EQ(back.year, t.year);
        EXPECT_EQ(back.month, t.month);
        EXPECT_EQ(back.day, t.day);
        EXPECT_EQ(back.hour, t.hour);
        EXPECT_EQ(back.minute, t.minute);
        EXPECT_EQ(back.second, t.second);
        EXPECT_EQ(back.milliseconds, t.milliseconds);
    }
    // The loop leaves out the weekday because Time() does not set it, so known days are checked
    // here; 0 stands for Sunday.
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(Time(2024, 3, 15))).dayOfWeek, 5);   // Friday
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(Time(1899, 12, 30))).dayOfWeek, 6);  // Saturday
    EXPECT_EQ(DecodeDateTime(EncodeDateTime(Time(2023, 1, 1))).dayOfWeek, 0);    // Sunday
}

TEST(DateTime, DecodeOfValuesOutsideTheCalendarIsEmpty) {
    // NaN needs its own attention: each comparison with it is false, so a check that only asks
    // whether the value is too small or too large would let it through.
    for (double value : {1e12, -1e12, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity()}) {
        const LocalTime t = DecodeDateTime(value);
        EXPECT_EQ(t.year, 0) << value;
        EXPECT_EQ(t.month, 0) << value;
    }
}

TEST(DateTime, NowIsTheSystemsLocalTime) {
    FakeSystem system;
    system.SetLocalTime(Time(2024, 3, 15, 14, 30));
    EXPECT_NEAR(Now(system), 45366.0 + 14.5 / 24, 1e-9);
}

TEST(DateTime, FileTimeBecomesLocalDateTime) {
    FakeSystem system;
    // FILETIME starts in 1601 and TDateTime in 1899, 109,205 days later, so the two day counts are
    // added.
    const FileTime utc = FileTimeOf(109205 + 45366, 14 * 3600 + 30 * 60);  // 2024-03-15 14:30 UTC
    EXPECT_NEAR(FileTimeToDateTime(system, utc), 45366.0 + 14.5 / 24, 1e-9);
    system.SetUtcOffsetMinutes(90);
    // 14:30 UTC plus 90 minutes is 16:00 local time, hence 16.0 / 24; with -60 below it is 13:30.
    EXPECT_NEAR(FileTimeToDateTime(system, utc), 45366.0 + 16.0 / 24, 1e-9);
    system.SetUtcOffsetMinutes(-60);
    EXPECT_NEAR(FileTimeToDateTime(system, utc), 45366.0 + 13.5 / 24, 1e-9);
}

TEST(DateTime, FileTimeFailuresGiveZero) {
    FakeSystem system;
    system.SetUtcOffsetMinutes(-60);
    EXPECT_EQ(FileTimeToDateTime(system, 0), 0.0);  // the local time would lie before 1601
    // Puts the offset back to zero, so the next two calls fail because of the size of the value
    // alone.
    system.SetUtcOffsetMinutes(0);
    EXPECT_EQ(FileTimeToDateTime(system, 0x8000000000000000ULL), 0.0);  // beyond what a system time holds
    EXPECT_EQ(FileTimeToDateTime(system, ~0ULL), 0.0);
}

// The difference of two day numbers can come out a hair below a whole number, and plain truncation
// would turn ten days into nine. The correction has to stay under a minute, though: ten days and
// 23:59 hours still count as 10, not 11. For -1.25 and 1.5 the result is 2.
TEST(DateTime, WholeDaysBetweenTruncateTheAbsoluteDifference) {
    const TDateTime installed = EncodeDateTime(Time(2024, 3, 5, 14, 30));
    struct Case {
        TDateTime a;
        TDateTime b;
        int64_t days;
    } const cases[] = {
        {EncodeDateTime(Time(2024, 3, 15, 14, 30)), installed, 10},  // exactly ten days, despite rounding
        {EncodeDateTime(Time(2024, 3, 16, 14, 29)), installed, 10},
        {EncodeDateTime(Time(2024, 3, 16, 14, 30)), installed, 11},
        {installed, EncodeDateTime(Time(2024, 3, 15, 14, 30)), 10},  // order does not matter
        {0.0, 0.0, 0},
        {0.999, 0.0, 0},
        {-1.25, 1.5, 2},
    };
    for (const auto& c : cases) EXPECT_EQ(DaysBetween(c.a, c.b), c.days) << c.a << " " << c.b;
    EXPECT_EQ(DateOf(45366.75), 45366.0);
}

TEST(DateTime, FormatsWithLocalePatterns) {
    LocaleFormats formats;
    // Month, day, minute and second have one digit here, so a missing or unwanted leading zero
    // shows: M/d gives 3/5 and dd.MM gives 05.03.
    const TDateTime afternoon = EncodeDateTime(Time(2024, 3, 5, 14, 7, 9));
    // Hour 0 is the special case of the 12-hour clock: hh gives 12 with AM, while HH gives 00.
    const TDateTime midnight = EncodeDateTime(Time(2009, 11, 25, 0, 0, 0));
    struct Case {
        const wchar_t* pattern;
        TDateTime value;
        const wchar_t* expected;
    } const cases[] = {
        {L"M/d/yyyy", afternoon, L"3/5/2024"},
        {L"dd.MM.yyyy", afternoon, L"05.03.2024"},
        {L"yyyy-MM-dd", afternoon, L"2024-03-05"},
        {L"d/M/yy", afternoon, L"5/3/24"},
        {L"yy", EncodeDateTime(Time(2005, 1, 1)), L"05"},
        {L"h:mm:ss tt", afternoon, L"2:07:09 PM"},
        {L"hh:mm:ss tt", midnight, L"12:00:00 AM"},
        {L"H:mm:ss", afternoon, L"14:07:09"},
        {L"HH:mm", midnight, L"00:00"},
        {L"h:m:s t", afternoon, L"2:7:9 P"},
        {L"dddd, MMMM d, yyyy", afternoon, L"Tuesday, March 5, 2024"},
        {L"ddd MMM", afternoon, L"Tue Mar"},
        {L"H 'h' mm", afternoon, L"14 h 07"},
        {L"'o''clock' H", afternoon, L"o'clock 14"},
        {L"H''", afternoon, L"14'"},
        {L"", afternoon, L""},
    };
    // Upper and lower case matter in a pattern, as M is the month and m the minute. Text in single
    // quotes is copied, and two quotes in a row give one, inside quoted text or outside it.
    for (const auto& c : cases) EXPECT_EQ(FormatDateTime(c.pattern, c.value, formats), c.expected) << c.pattern;

    formats.shortDate = L"dd.MM.yyyy";
    formats.longTime = L"HH:mm:ss";
    // Without a pattern, the short date and the long time of the locale are joined by one space.
    EXPECT_EQ(FormatDateTime(afternoon, formats), L"05.03.2024 14:07:09");
}

}  // namespace
}  // namespace zentu
