// The schedule of the community prompt in "Select.ini": first 7 days after the first recorded start,
// then every 30 days after the last showing.
#pragma once

#include <string>

#include "frame/date_time.h"
#include "platform/platform.h"

namespace zentu {

namespace community_schedule {
inline constexpr int kFirstShowDays = 7;
inline constexpr int kRepeatDays = 30;
}  // namespace community_schedule

// Whether the prompt is due after `days` whole days since the stored time.
bool CommunityPromptDue(bool shownBefore, int64_t days);

// Reads "IsHaveShow" (default false) and "LastCheckTime" (default now) of section "Main" of the settings
// file. When the prompt is due, stores now and "IsHaveShow" = true and answers true: the caller shows
// the community window unless it is already visible. Otherwise a missing time is stored as now. The file
// is read whole and written back whole; read and write failures leave the defaults.
bool TakeCommunityPromptTurn(const Platform& platform, const std::wstring& settingsPath);
// The same at a given time (the tests' clock).
bool TakeCommunityPromptTurn(const Platform& platform, const std::wstring& settingsPath, TDateTime now);

}  // namespace zentu
