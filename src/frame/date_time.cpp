/*
 * Converts between calendar fields, FILETIME ticks and TDateTime day numbers, and turns such
 * values into text. Both directions of the calendar conversion go through an integer day number
 * counted from 0001-01-01; kDaysTo1899 shifts it to the TDateTime origin. The time of day is
 * handled in milliseconds and, before that origin, is carried as a fraction of the same negative
 * sign as the date. Formatting first breaks the value into fields and then walks the pattern one
 * run of equal characters at a time.
 */
#include "frame/date_time.h"

#include <cmath>

namespace zentu {

namespace {

constexpr double kMillisecondsPerDay = 86400000.0;
// Days from 0001-01-01 to 1899-12-30 in the proleptic Gregorian calendar (0001-01-01 is day 0).
constexpr int64_t kDaysTo1899 = 693593;
// Days from 1601-01-01 (the FILETIME epoch) to 1899-12-30.
constexpr int64_t kFileTimeEpochDays = 109205;
// FileTimeToSystemTime refuses values with the top bit set.
constexpr FileTime kMaxSystemFileTime = 0x7FFFFFFFFFFFFFFFULL;

// 2000 is a leap year through the 400 rule, while 1900 is not.
bool IsLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must be 1 to 12, because it indexes the table directly; callers check it first.
int DaysInMonth(int year, int month) {
    static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

// Days since 0001-01-01 of a valid date.
int64_t DayNumber(int year, int month, int day) {
    const int64_t y = year - 1;
    // Counts the full years before this one with their leap days. For 1899-12-30, y is 1898:
    // 692770 + 474 - 18 + 4 = 693230, plus 334 days for January to November and 29 more gives
    // 693593, which is kDaysTo1899.
    int64_t days = y * 365 + y / 4 - y / 100 + y / 400;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}

// Inverse of DayNumber for days >= 0; fills only year, month and day and leaves the other fields
// to the caller.
void DateFromDayNumber(int64_t days, LocalTime& out) {
    // 400-year cycles of 146097 days, then centuries, 4-year groups and years.
    int64_t cycles = days / 146097;
    days %= 146097;
    int64_t centuries = days / 36524;
    // The fourth century of a cycle is one day longer, so its last day divides to 4. Day 146096 is
    // 0400-12-31: centuries and, below, years both come out as 4 and are held at 3, giving year
    // 300 + 96 + 3 + 1 = 400 with 365 days left over. Without the limits it would land in a
    // following year.
    if (centuries == 4) centuries = 3;
    days -= centuries * 36524;
    int64_t groups = days / 1461;
    days %= 1461;
    int64_t years = days / 365;
    if (years == 4) years = 3;
    days -= years * 365;
    int year = static_cast<int>(cycles * 400 + centuries * 100 + groups * 4 + years + 1);
    int month = 1;
    while (days >= DaysInMonth(year, month)) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    out.year = static_cast<uint16_t>(year);
    out.month = static_cast<uint16_t>(month);
    out.day = static_cast<uint16_t>(days + 1);
}

const wchar_t* const kMonthNames[12] = {L"January", L"February", L"March",     L"April",   L"May",      L"June",
                                        L"July",    L"August",   L"September", L"October", L"November", L"December"};
const wchar_t* const kDayNames[7] = {L"Sunday", L"Monday", L"Tuesday", L"Wednesday", L"Thursday", L"Friday", L"Saturday"};

// Pads on the left but never shortens: 7 at width 2 gives "07", 2024 at width 2 stays "2024".
std::wstring Padded(int number, size_t width) {
    std::wstring text = std::to_wstring(number);
    if (text.size() < width) text.insert(0, width - text.size(), L'0');
    return text;
}

}  // namespace

bool TryEncodeDateTime(const LocalTime& time, TDateTime& value) {
    // The month is tested before DaysInMonth uses it as an index. On failure value is left
    // untouched.
    if (time.year < 1 || time.year > 9999 || time.month < 1 || time.month > 12 || time.day < 1 ||
        time.day > DaysInMonth(time.year, time.month) || time.hour > 23 || time.minute > 59 || time.second > 59 ||
        time.milliseconds > 999)
        return false;
    const double date = static_cast<double>(DayNumber(time.year, time.month, time.day) - kDaysTo1899);
    const double fraction =
        (((time.hour * 60.0 + time.minute) * 60.0 + time.second) * 1000.0 + time.milliseconds) / kMillisecondsPerDay;
    // The fraction must move away from zero on both sides. 1899-12-28 18:00 is -2 - 0.75 = -2.75;
    // adding would give -1.25, a time on the next day.
    value = date < 0 ? date - fraction : date + fraction;
    return true;
}

TDateTime EncodeDateTime(const LocalTime& time) {
    TDateTime value = 0;
    // The 0 returned on failure is also the valid value of 1899-12-30 00:00, so callers that must
    // tell them apart need TryEncodeDateTime.
    return TryEncodeDateTime(time, value) ? value : 0;
}

LocalTime DecodeDateTime(TDateTime value) {
    LocalTime out;
    if (!std::isfinite(value)) return out;
    // Whole milliseconds, rounded, kept apart for the date and the time of day.
    double datePart = std::trunc(value);
    double msOfDay = std::round(std::fabs(value - datePart) * kMillisecondsPerDay);
    // Rounding can reach a full day: 1.9999999999 gives 86400000 ms, which becomes day 2 at 00:00.
    // Left alone, the hour would come out as 24.
    if (msOfDay >= kMillisecondsPerDay) {
        msOfDay -= kMillisecondsPerDay;
        datePart += value < 0 ? -1 : 1;
    }
    const double days = datePart + static_cast<double>(kDaysTo1899);
    // The range is checked while still a double, since casting a value too large for int64_t is
    // undefined.
    if (days < 0 || days > static_cast<double>(DayNumber(9999, 12, 31))) return out;
    const auto dayNumber = static_cast<int64_t>(days);
    DateFromDayNumber(dayNumber, out);
    out.dayOfWeek = static_cast<uint16_t>((dayNumber + 1) % 7);  // 0001-01-01 was a Monday
    auto ms = static_cast<int64_t>(msOfDay);
    out.milliseconds = static_cast<uint16_t>(ms % 1000);
    ms /= 1000;
    out.second = static_cast<uint16_t>(ms % 60);
    ms /= 60;
    out.minute = static_cast<uint16_t>(ms % 60);
    out.hour = static_cast<uint16_t>(ms / 60);
    return out;
}

TDateTime Now(const System& system) { return EncodeDateTime(system.GetLocalTime()); }

TDateTime DateTimeFromLocalFileTime(FileTime local) {
    if (local > kMaxSystemFileTime) return 0;
    // FILETIME counts 100-nanosecond ticks, 10000 to a millisecond; a partial millisecond is
    // dropped.
    const auto totalMs = static_cast<int64_t>(local / 10000);
    const int64_t days = totalMs / 86400000;
    const int64_t msOfDay = totalMs % 86400000;
    const auto date = static_cast<double>(days - kFileTimeEpochDays);
    const double fraction = static_cast<double>(msOfDay) / kMillisecondsPerDay;
    const double value = date < 0 ? date - fraction : date + fraction;
    // Beyond year 9999 there is no date-time value.
    return value > static_cast<double>(DayNumber(9999, 12, 31) - kDaysTo1899 + 1) ? 0 : value;
}

TDateTime FileTimeToDateTime(const System& system, FileTime utc) {
    FileTime local = 0;
    if (!system.FileTimeToLocal(utc, local)) return 0;
    return DateTimeFromLocalFileTime(local);
}

// Truncating toward zero keeps the day for negative values too: -1.25 gives -1, where rounding
// down would give -2, the day before.
TDateTime DateOf(TDateTime value) { return std::isfinite(value) ? std::trunc(value) : 0; }

int64_t DaysBetween(TDateTime a, TDateTime b) {
    // An infinite or NaN argument makes the span non-finite, which yields 0 below. The count is of
    // elapsed 24-hour spans, not of midnights passed: 23:00 to 01:00 the next day gives 0.
    const double span = std::fabs(a - b);
    if (!std::isfinite(span)) return 0;
    return static_cast<int64_t>(std::trunc(span + 0.5 / kMillisecondsPerDay));
}

std::wstring FormatDateTime(const std::wstring& pattern, TDateTime value, const LocaleFormats& /*formats*/) {
    const LocalTime t = DecodeDateTime(value);
    std::wstring out;
    size_t i = 0;
    while (i < pattern.size()) {
        const wchar_t ch = pattern[i];
        if (ch == L'\'') {
            // Quoted literal; "''" stands for one quote, inside quotes and outside.
            size_t end = i + 1;
            // A pair of quotes is tested before a literal is opened, so it never starts one.
            if (end < pattern.size() && pattern[end] == L'\'') {
                out += L'\'';
                i += 2;
                continue;
            }
            while (end < pattern.size()) {
                if (pattern[end] == L'\'') {
                    // A doubled quote continues the literal: 'o''clock' in the pattern gives
                    // o'clock.
                    if (end + 1 < pattern.size() && pattern[end + 1] == L'\'') {
                        out += L'\'';
                        end += 2;
                        continue;
                    }
                    break;
                }
                out += pattern[end++];
            }
            // Steps past the closing quote. When there is none, end is the pattern size and the
            // loop simply finishes.
            i = end + 1;
            continue;
        }
        // The length of the run selects the form, as in "M" against "MMMM".
        size_t run = 1;
        while (i + run < pattern.size() && pattern[i + run] == ch) ++run;
        switch (ch) {
            case L'y':
                // For 2005, "y" gives "5", "yy" gives "05" and three or more give "2005".
                out += run >= 3 ? Padded(t.year, 4) : Padded(t.year % 100, run == 1 ? 1 : 2);
                break;
            case L'M':
                // The month is 0 when the value could not be decoded, and would index before the
                // table.
                if (run >= 4) out += t.month ? kMonthNames[t.month - 1] : L"";
                else if (run == 3) out += t.month ? std::wstring(kMonthNames[t.month - 1]).substr(0, 3) : L"";
                else out += Padded(t.month, run);
                break;
            case L'd':
                if (run >= 4) out += kDayNames[t.dayOfWeek % 7];
                else if (run == 3) out += std::wstring(kDayNames[t.dayOfWeek % 7]).substr(0, 3);
                else out += Padded(t.day, run);
                break;
            case L'h': {
                // Hours 0 and 12 both show as 12, and 13 shows as 1.
                const int hour12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
                out += Padded(hour12, run >= 2 ? 2 : 1);
                break;
            }
            case L'H':
                out += Padded(t.hour, run >= 2 ? 2 : 1);
                break;
            case L'm':
                out += Padded(t.minute, run >= 2 ? 2 : 1);
                break;
            case L's':
                out += Padded(t.second, run >= 2 ? 2 : 1);
                break;
            case L't':
                out += t.hour < 12 ? (run >= 2 ? L"AM" : L"A") : (run >= 2 ? L"PM" : L"P");
                break;
            // Separators and letters without a meaning here are copied, the whole run at once.
            default:
                out.append(run, ch);
                break;
        }
        i += run;
    }
    return out;
}

std::wstring FormatDateTime(TDateTime value, const LocaleFormats& formats) {
    return FormatDateTime(formats.shortDate, value, formats) + L" " + FormatDateTime(formats.longTime, value, formats);
}

}  // namespace zentu
