// Settable system facts: version, WOW64, environment, Windows-1252, locale, clock, folders.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/system.h"

namespace zentu {

// Starts empty; FakePlatform fills in a 64-bit Windows 10 with this program under WOW64.
class FakeSystem final : public System {
public:
    FakeSystem() = default;

    OsVersion GetOsVersion() const override { return version_; }
    bool IsWow64() const override { return isWow64_; }
    bool SetWow64Redirection(bool enable) override;
    std::wstring EnvironmentVariable(const std::wstring& name) const override;
    // %NAME% of a set variable is replaced; unknown ones and a lone '%' stay as written (as Windows does).
    bool ExpandEnvironment(const std::wstring& text, std::wstring& expanded) const override;
    // Windows-1252; what it cannot hold becomes '?' (undefined bytes map to the same-valued character).
    std::string ToAnsi(const std::wstring& text) const override;
    std::wstring FromAnsi(const std::string& bytes) const override;
    LocaleFormats GetLocaleFormats() const override { return locale_; }
    LocalTime GetLocalTime() const override { return localTime_; }
    // Adds the UTC offset; false before 1601 after the shift.
    bool FileTimeToLocal(FileTime utc, FileTime& local) const override;
    uint32_t GetTickCount() const override { return ticks_; }
    // Advances the tick count (no real wait), then runs the sleep hook.
    void Sleep(uint32_t milliseconds) const override;
    void DebugOutput(const std::wstring& text) const override { debugOutput_.push_back(text); }
    std::wstring GetWindowsFolder() const override { return windowsFolder_; }
    std::wstring GetSystemFolder() const override { return systemFolder_; }
    std::wstring GetTempFolder() const override { return tempPath_; }
    std::wstring GetExecutablePath() const override { return executablePath_; }

    void SetOsVersion(OsVersion version) { version_ = std::move(version); }
    void SetIsWow64(bool wow64) { isWow64_ = wow64; }
    // false: SetWow64Redirection answers false (a system without the call).
    void SetWow64RedirectionSupported(bool supported) { redirectionSupported_ = supported; }
    bool wow64RedirectionEnabled() const { return redirectionEnabled_; }
    // Names are case-insensitive; an empty value removes the variable.
    void SetEnvironmentVariable(const std::wstring& name, const std::wstring& value);
    void SetExpandFails(bool fails) { expandFails_ = fails; }
    void SetLocaleFormats(LocaleFormats formats) { locale_ = std::move(formats); }
    void SetLocalTime(LocalTime time) { localTime_ = time; }
    void SetUtcOffsetMinutes(int minutes) { utcOffsetMinutes_ = minutes; }
    void SetTickCount(uint32_t ticks) { ticks_ = ticks; }
    void SetSleepHook(std::function<void(uint32_t milliseconds)> hook) { sleepHook_ = std::move(hook); }
    uint64_t totalSleptMilliseconds() const { return slept_; }
    const std::vector<std::wstring>& debugOutput() const { return debugOutput_; }
    void SetWindowsFolder(std::wstring path) { windowsFolder_ = std::move(path); }
    void SetSystemFolder(std::wstring path) { systemFolder_ = std::move(path); }
    void SetTempPath(std::wstring path) { tempPath_ = std::move(path); }
    void SetExecutablePath(std::wstring path) { executablePath_ = std::move(path); }

private:
    OsVersion version_;
    bool isWow64_ = false;
    bool redirectionSupported_ = true;
    bool redirectionEnabled_ = true;
    std::map<std::wstring, std::pair<std::wstring, std::wstring>> environment_;  // folded name -> (name, value)
    bool expandFails_ = false;
    LocaleFormats locale_;
    LocalTime localTime_;
    int utcOffsetMinutes_ = 0;
    mutable uint32_t ticks_ = 0;
    mutable uint64_t slept_ = 0;
    std::function<void(uint32_t)> sleepHook_;
    mutable std::vector<std::wstring> debugOutput_;
    std::wstring windowsFolder_;
    std::wstring systemFolder_;
    std::wstring tempPath_;
    std::wstring executablePath_;
};

}  // namespace zentu
