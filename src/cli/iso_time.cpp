/*
 * Formats a TDateTime as ISO 8601 text, either the date alone or date and time. A value of 0 means
 * no date and gives an empty string.
 */
#include "cli/iso_time.h"

#include <cstdio>

namespace zentu {

std::string IsoDate(TDateTime value) {
    if (value == 0) return {};
    const LocalTime time = DecodeDateTime(value);
    char text[40];
    // Zero padding keeps the width fixed: 5 March 2024 gives "2024-03-05".
    std::snprintf(text, sizeof text, "%04u-%02u-%02u", static_cast<unsigned>(time.year),
                  static_cast<unsigned>(time.month), static_cast<unsigned>(time.day));
    return text;
}

std::string IsoDateTime(TDateTime value) {
    if (value == 0) return {};
    const LocalTime time = DecodeDateTime(value);
    char text[64];
    // The text carries no zone suffix, since the decoded fields are local time.
    std::snprintf(text, sizeof text, "%04u-%02u-%02uT%02u:%02u:%02u", static_cast<unsigned>(time.year),
                  static_cast<unsigned>(time.month), static_cast<unsigned>(time.day), static_cast<unsigned>(time.hour),
                  static_cast<unsigned>(time.minute), static_cast<unsigned>(time.second));
    return text;
}

}  // namespace zentu
