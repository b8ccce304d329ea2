// A software record as a JSON object: "Index", then every field of the record under its own name.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "inventory/soft_info.h"
#include "platform/system.h"

namespace zentu {

// Texts as UTF-8, sizes and indexes as integers, dates as day numbers. "LastAccessDateText" follows
// "LastAccessDate" (the user's short date and long time; empty for 0), as "InstallDateText" does for
// the install date.
nlohmann::ordered_json RecordToJson(const TSoftInfo& record, size_t index, const LocaleFormats& formats);

}  // namespace zentu
