// Dates and times as the console's JSON writes them: ISO 8601, in the machine's local time.
#pragma once

#include <string>

#include "frame/date_time.h"

namespace zentu {

// "2024-03-01"; empty for 0 (no date).
std::string IsoDate(TDateTime value);
// "2024-03-15T14:30:00"; empty for 0 (never happened).
std::string IsoDateTime(TDateTime value);

}  // namespace zentu
