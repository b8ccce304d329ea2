#include "platform/win32/win32_system.h"

#include <climits>
#include <vector>

#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

using IsWow64ProcessFunction = BOOL(WINAPI*)(HANDLE, PBOOL);
using Wow64EnableRedirectionFunction = BOOLEAN(WINAPI*)(BOOLEAN);

// For the API calls that answer "the length needed" when the buffer is too small.
template <typename Call>
std::wstring ReadGrowingText(Call call, DWORD initialSize = MAX_PATH) {
    std::vector<wchar_t> buffer(initialSize);
    // The text can change between two calls, so one retry may not be enough; the limit keeps the
    // loop from running on.
    for (int attempt = 0; attempt < 8; ++attempt) {
        DWORD length = call(buffer.data(), static_cast<DWORD>(buffer.size()));
        // Zero stands for failure as well as for an empty text, so an unset environment variable
        // and an empty one look alike to the caller.
        if (length == 0) return {};
        // A fitting answer excludes the NUL, a too small buffer gets the size including it. With
        // 260 characters and an answer of 300, the buffer grows to 301; the next call answers 299
        // and the text is returned.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(length + 1);
    }
    return {};
}

std::wstring LocaleText(LCTYPE type) {
    // With a zero buffer size the call only reports the length needed, terminating NUL included.
    int length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, nullptr, 0);
    if (length <= 0) return {};
    std::vector<wchar_t> buffer(static_cast<size_t>(length));
    length = ::GetLocaleInfoW(LOCALE_USER_DEFAULT, type, buffer.data(), length);
    return length > 0 ? std::wstring(buffer.data()) : std::wstring();
}

wchar_t FirstCharOr(const std::wstring& text, wchar_t fallback) { return text.empty() ? fallback : text[0]; }

}  // namespace

OsVersion Win32System::GetOsVersion() const {
    OsVersion version;
    OSVERSIONINFOEXW info{};
    // The size tells Windows that the extended structure was passed, which is what makes the cast
    // below valid and fills in the product type and service pack. If the call fails, version keeps
    // its initial values.
    info.dwOSVersionInfoSize = sizeof info;
    // The executables declare the systems they support in their manifest, so the answer is not capped.
    if (::GetVersionExW(reinterpret_cast<OSVERSIONINFOW*>(&info))) {
        version.major = info.dwMajorVersion;
        version.minor = info.dwMinorVersion;
        version.build = info.dwBuildNumber;
        version.platformId = info.dwPlatformId;
        version.productType = info.wProductType;
        version.servicePack = info.szCSDVersion;
    }
    SYSTEM_INFO system{};
    ::GetNativeSystemInfo(&system);
    // The native query reports the real processor even to a 32-bit process under WOW64, where
    // GetSystemInfo would describe an x86 one.
    version.nativeAmd64 = system.wProcessorArchitecture == PROCESSOR_ARCHITECTURE_AMD64;
    return version;
}

bool Win32System::IsWow64() const {
    auto isWow64Process = LookUpFunction<IsWow64ProcessFunction>(L"kernel32.dll", "IsWow64Process");
    BOOL wow64 = FALSE;
    // True only for a 32-bit process on 64-bit Windows. The order matters: the pointer is tested
    // before it is called, and wow64 is read only after the call succeeded.
    return isWow64Process && isWow64Process(::GetCurrentProcess(), &wow64) && wow64;
}

// Acts on the calling thread only and lasts until changed again, so whoever turns redirection off
// must turn it back on from the same thread. The result says whether the switch worked, not what
// the earlier state was.
bool Win32System::SetWow64Redirection(bool enable) {
    auto enableRedirection =
        LookUpFunction<Wow64EnableRedirectionFunction>(L"kernel32.dll", "Wow64EnableWow64FsRedirection");
    return enableRedirection && enableRedirection(enable ? TRUE : FALSE);
}

std::wstring Win32System::EnvironmentVariable(const std::wstring& name) const {
    if (name.empty()) return {};
    return ReadGrowingText(
        [&name](wchar_t* buffer, DWORD size) { return ::GetEnvironmentVariableW(name.c_str(), buffer, size); });
}

bool Win32System::ExpandEnvironment(const std::wstring& text, std::wstring& expanded) const {
    expanded.clear();
    if (text.empty()) return true;
    std::vector<wchar_t> buffer(text.size() + MAX_PATH);
    for (int attempt = 0; attempt < 8; ++attempt) {
        // The answer counts the terminating NUL.
        DWORD length = ::ExpandEnvironmentStringsW(text.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return false;
        if (length <= buffer.size()) {
            expanded.assign(buffer.data(), length - 1);
            return true;
        }
        buffer.resize(length);
    }
    return false;
}

// Characters that the code page lacks are replaced by a substitute without any report, so a round
// trip through FromAnsi may not restore the text.
std::string Win32System::ToAnsi(const std::wstring& text) const {
    if (text.empty() || text.size() > INT_MAX) return {};
    int length = static_cast<int>(text.size());
    // Passing the explicit length instead of -1 keeps a terminating NUL out of the count and lets
    // NULs inside the text through.
    int size = ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    size = ::WideCharToMultiByte(CP_ACP, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    bytes.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return bytes;
}

std::wstring Win32System::FromAnsi(const std::string& bytes) const {
    if (bytes.empty() || bytes.size() > INT_MAX) return {};
    int length = static_cast<int>(bytes.size());
    int size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring text(static_cast<size_t>(size), L'\0');
    size = ::MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, text.data(), size);
    // If the second call fails, the text shrinks to empty instead of being returned as a run of
    // NULs.
    text.resize(size > 0 ? static_cast<size_t>(size) : 0);
    return text;
}

LocaleFormats Win32System::GetLocaleFormats() const {
    LocaleFormats formats;
    formats.shortDate = LocaleText(LOCALE_SSHORTDATE);
    formats.longTime = LocaleText(LOCALE_STIMEFORMAT);
    // A locale's separator can be longer than one character; only the first is kept. When the
    // locale gives none, the default already in formats stays.
    formats.decimalSeparator = FirstCharOr(LocaleText(LOCALE_SDECIMAL), formats.decimalSeparator);
    formats.dateSeparator = FirstCharOr(LocaleText(LOCALE_SDATE), formats.dateSeparator);
    formats.timeSeparator = FirstCharOr(LocaleText(LOCALE_STIME), formats.timeSeparator);
    return formats;
}

LocalTime Win32System::GetLocalTime() const {
    SYSTEMTIME now{};
    ::GetLocalTime(&now);
    // The initializer is positional: the weekday comes before the day of the month, and
    // LocalTime's fields must keep this order.
    return LocalTime{now.wYear, now.wMonth,  now.wDayOfWeek, now.wDay,
                     now.wHour, now.wMinute, now.wSecond,    now.wMilliseconds};
}

// Windows applies the current offset from UTC, daylight saving included, not the one in force on
// the given date. A summer time converted in winter can thus be an hour off.
bool Win32System::FileTimeToLocal(FileTime utc, FileTime& local) const {
    // The low half goes first: 0x01D0000000000005 splits into 0x00000005 and 0x01D00000.
    FILETIME in{static_cast<DWORD>(utc & 0xFFFFFFFFu), static_cast<DWORD>(utc >> 32)};
    FILETIME out{};
    if (!::FileTimeToLocalFileTime(&in, &out)) {
        local = 0;
        return false;
    }
    // Widened before the shift, because shifting a 32-bit value by 32 is undefined.
    local = (static_cast<uint64_t>(out.dwHighDateTime) << 32) | out.dwLowDateTime;
    return true;
}

// Wraps to zero after about 49.7 days; unsigned subtraction of two readings still gives the right
// interval across one wrap.
uint32_t Win32System::GetTickCount() const { return ::GetTickCount(); }

void Win32System::Sleep(uint32_t milliseconds) const { ::Sleep(milliseconds); }

void Win32System::DebugOutput(const std::wstring& text) const { ::OutputDebugStringW(text.c_str()); }

std::wstring Win32System::GetWindowsFolder() const {
    return ReadGrowingText([](wchar_t* buffer, DWORD size) { return ::GetWindowsDirectoryW(buffer, size); });
}

std::wstring Win32System::GetSystemFolder() const {
    return ReadGrowingText([](wchar_t* buffer, DWORD size) { return ::GetSystemDirectoryW(buffer, size); });
}

std::wstring Win32System::GetTempFolder() const {
    return ReadGrowingText([](wchar_t* buffer, DWORD size) { return ::GetTempPathW(size, buffer); });
}

std::wstring Win32System::GetExecutablePath() const {
    std::vector<wchar_t> buffer(MAX_PATH);
    // GetModuleFileName gives no length needed: it fills the buffer and truncates, so grow until it fits.
    while (buffer.size() <= 32768) {
        DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), static_cast<DWORD>(buffer.size()));
        if (length == 0) return {};
        // A truncated path returns exactly the buffer size, so equality means "too small". The
        // sizes tried start at 260, 520 and 1040.
        if (length < buffer.size()) return std::wstring(buffer.data(), length);
        buffer.resize(buffer.size() * 2);
    }
    return {};
}

}  // namespace zentu
