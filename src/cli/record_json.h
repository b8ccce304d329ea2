// A software record as a JSON object: "Index", then every field of the record under its own name.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>

#include "inventory/soft_info.h"
#include "platform/system.h"

namespace zentu {

// Texts as UTF-8, sizes and indexes as integers, dates as day numbers. "LastAccessDateText" follows
// "LastAccessDate" (the user's short date and long time; empty for 0), as "InstallDateText" does for
// the install date. After the record's fields: "Id" (inventory/record_id.h), "Root" ("HKLM", "HKCU", "HKCR" or
// empty), "View" (64 or 32, as the Id has it) and "InstallDateIso" ("2024-03-01", empty without a date).
nlohmann::ordered_json RecordToJson(const TSoftInfo& record, size_t index, const LocaleFormats& formats);

}  // namespace zentu
