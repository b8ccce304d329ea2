/*
 * Decides from a settings file whether the community prompt is due and records the turn in the
 * same call. Asking is therefore not repeatable: a true answer restarts the count.
 */
#include "update/community_prompt.h"

#include "frame/ext_ini_file.h"

namespace zentu {

namespace {

constexpr wchar_t kSection[] = L"Main";
constexpr wchar_t kShownKey[] = L"IsHaveShow";
constexpr wchar_t kLastCheckKey[] = L"LastCheckTime";

}  // namespace

bool CommunityPromptDue(bool shownBefore, int64_t days) {
    // The limit itself counts as due: before the first showing 6 days give false and 7 give true;
    // afterwards 29 give false and 30 true.
    return days >= (shownBefore ? community_schedule::kRepeatDays : community_schedule::kFirstShowDays);
}

bool TakeCommunityPromptTurn(const Platform& platform, const std::wstring& settingsPath) {
    return TakeCommunityPromptTurn(platform, settingsPath, Now(platform.system));
}

bool TakeCommunityPromptTurn(const Platform& platform, const std::wstring& settingsPath, TDateTime now) {
    TExtIniFile ini(platform.system);
    if (platform.files.FileExists(settingsPath)) ini.LoadFromFile(platform.files, platform.system, settingsPath);
    const bool shownBefore = ini.ReadBool(kSection, kShownKey, false);
    // A missing time falls back to the very value of now, which the equality test further down
    // recognises; reading the clock a second time would break that.
    const TDateTime lastCheck = ini.ReadDateTime(kSection, kLastCheckKey, now);

    if (CommunityPromptDue(shownBefore, DaysBetween(now, lastCheck))) {
        ini.WriteDateTime(kSection, kLastCheckKey, now);
        ini.WriteBool(kSection, kShownKey, true);
        ini.SaveToFile(platform.files, platform.system, settingsPath);
        return true;
    }
    if (lastCheck == now) {  // the key was missing (or unreadable): the count starts today
        ini.WriteDateTime(kSection, kLastCheckKey, now);
        ini.SaveToFile(platform.files, platform.system, settingsPath);
    }
    return false;
}

}  // namespace zentu
