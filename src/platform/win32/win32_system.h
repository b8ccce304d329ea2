// The system service: version, WOW64, environment, code pages, locale, clock, debug output and folders.
#pragma once

#include "platform/system.h"

namespace zentu {

class Win32System final : public System {
public:
    Win32System() = default;

    OsVersion GetOsVersion() const override;
    bool IsWow64() const override;
    bool SetWow64Redirection(bool enable) override;
    std::wstring EnvironmentVariable(const std::wstring& name) const override;
    bool ExpandEnvironment(const std::wstring& text, std::wstring& expanded) const override;
    std::string ToAnsi(const std::wstring& text) const override;
    std::wstring FromAnsi(const std::string& bytes) const override;
    LocaleFormats GetLocaleFormats() const override;
    LocalTime GetLocalTime() const override;
    bool FileTimeToLocal(FileTime utc, FileTime& local) const override;
    uint32_t GetTickCount() const override;
    void Sleep(uint32_t milliseconds) const override;
    void DebugOutput(const std::wstring& text) const override;
    std::wstring GetWindowsFolder() const override;
    std::wstring GetSystemFolder() const override;
    std::wstring GetTempFolder() const override;
    std::wstring GetExecutablePath() const override;
};

}  // namespace zentu
