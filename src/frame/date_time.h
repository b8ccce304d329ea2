// Date-time values as day numbers (days since 1899-12-30, the fraction is the time of day) and their texts.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/system.h"

namespace zentu {

// Days since 1899-12-30; the fraction is the time of day. Before that day the value is negative and
// the fraction counts forward from the date part's start (-1.25 is 1899-12-29 06:00).
using TDateTime = double;

// False for a field outside its range (year 1..9999, month 1..12, day of that month, hour < 24,
// minute and second < 60, milliseconds < 1000); dayOfWeek is ignored.
bool TryEncodeDateTime(const LocalTime& time, TDateTime& value);
// 0 for a time that does not exist.
TDateTime EncodeDateTime(const LocalTime& time);
// The broken-down time, dayOfWeek 0 = Sunday; all zero for a value outside years 1..9999 or not a number.
LocalTime DecodeDateTime(TDateTime value);

// The current local time.
TDateTime Now(const System& system);

// A FILETIME without any time-zone change (already local); 0 when it lies beyond the system-time range.
TDateTime DateTimeFromLocalFileTime(FileTime local);
// UTC file time to local date-time; 0 on failure.
TDateTime FileTimeToDateTime(const System& system, FileTime utc);

// The date part alone (midnight of the same day).
TDateTime DateOf(TDateTime value);
// Whole days between two date-times: the absolute difference truncated (a tolerance of half a
// millisecond absorbs rounding, so exactly n days apart gives n).
int64_t DaysBetween(TDateTime a, TDateTime b);

// Formats with a locale pattern such as LocaleFormats::shortDate ("M/d/yyyy") or longTime ("h:mm:ss tt"):
// yyyy yy M MM MMM MMMM d dd ddd dddd h hh H HH m mm s ss t tt; text in single quotes and every other
// character is copied as it stands ("''" is a quote).
std::wstring FormatDateTime(const std::wstring& pattern, TDateTime value, const LocaleFormats& formats);
// Short date, a blank and long time: the system's usual date-time text.
std::wstring FormatDateTime(TDateTime value, const LocaleFormats& formats);

}  // namespace zentu
