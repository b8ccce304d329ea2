// System service: version, WOW64, environment, code pages, the user's locale, clock and debug output.
#pragma once

#include <cstdint>
#include <string>

#include "platform/file_system.h"
#include "platform/status.h"

namespace zentu {

struct OsVersion {
    uint32_t major = 0;
    uint32_t minor = 0;
    uint32_t build = 0;
    uint32_t platformId = 2;   // VER_PLATFORM_WIN32_NT
    uint8_t productType = 1;   // VER_NT_WORKSTATION
    bool nativeAmd64 = false;  // the native processor architecture is AMD64
    std::wstring servicePack;
};

// A broken-down local time, as SYSTEMTIME holds it.
struct LocalTime {
    uint16_t year = 0;
    uint16_t month = 0;
    uint16_t dayOfWeek = 0;
    uint16_t day = 0;
    uint16_t hour = 0;
    uint16_t minute = 0;
    uint16_t second = 0;
    uint16_t milliseconds = 0;
};

// The user's formats, as the locale gives them ("M/d/yyyy", "h:mm:ss tt", '.').
struct LocaleFormats {
    std::wstring shortDate;
    std::wstring longTime;
    wchar_t decimalSeparator = L'.';
    wchar_t dateSeparator = L'/';
    wchar_t timeSeparator = L':';
};

class System {
public:
    virtual ~System() = default;
    System(const System&) = delete;
    System& operator=(const System&) = delete;

    virtual OsVersion GetOsVersion() const = 0;
    // True when this process runs under WOW64; false when the system lacks the query.
    virtual bool IsWow64() const = 0;
    // Wow64EnableWow64FsRedirection; false when the system lacks it.
    virtual bool SetWow64Redirection(bool enable) = 0;

    // Empty when the variable is not set.
    virtual std::wstring EnvironmentVariable(const std::wstring& name) const = 0;
    // ExpandEnvironmentStrings; false when the expansion fails.
    virtual bool ExpandEnvironment(const std::wstring& text, std::wstring& expanded) const = 0;

    // The system's ANSI code page, both ways; characters it cannot hold become '?'.
    virtual std::string ToAnsi(const std::wstring& text) const = 0;
    virtual std::wstring FromAnsi(const std::string& bytes) const = 0;

    virtual LocaleFormats GetLocaleFormats() const = 0;
    virtual LocalTime GetLocalTime() const = 0;
    // UTC file time to local file time; false on failure.
    virtual bool FileTimeToLocal(FileTime utc, FileTime& local) const = 0;
    virtual uint32_t GetTickCount() const = 0;
    virtual void Sleep(uint32_t milliseconds) const = 0;
    virtual void DebugOutput(const std::wstring& text) const = 0;

    // Windows folder, system folder (GetSystemDirectory: on WOW64 the 32-bit SysWOW64 is not it),
    // 32-bit system folder, the user's temp path (with trailing backslash), the own executable.
    virtual std::wstring GetWindowsFolder() const = 0;
    virtual std::wstring GetSystemFolder() const = 0;
    virtual std::wstring GetTempFolder() const = 0;
    virtual std::wstring GetExecutablePath() const = 0;

protected:
    System() = default;
};

}  // namespace zentu
