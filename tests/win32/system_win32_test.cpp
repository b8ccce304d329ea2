// The system service as a 32-bit process on 64-bit Windows sees it.
#include <gtest/gtest.h>

#include <cwctype>

#include "platform/win32/win32_system.h"

namespace zentu {
namespace {

// Windows file names ignore case, so the tests lower both sides before they compare paths.
std::wstring Lower(std::wstring text) {
    for (auto& ch : text) ch = static_cast<wchar_t>(std::towlower(ch));
    return text;
}

// The size test must come first: with a tail longer than the text the unsigned subtraction would
// wrap round to a huge position.
bool EndsWith(const std::wstring& text, const std::wstring& tail) {
    return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// Passes only in a 32-bit build on 64-bit Windows, since IsWow64 is false for a native process.
// Platform id 2 is the NT family.
TEST(Win32SystemTest, VersionIsNotCappedAndTheMachineIs64Bit) {
    Win32System system;
    OsVersion version = system.GetOsVersion();
    EXPECT_GE(version.major, 6u);
    EXPECT_EQ(version.platformId, 2u);
    EXPECT_NE(version.build, 0u);
    EXPECT_TRUE(version.nativeAmd64);
    EXPECT_TRUE(system.IsWow64());
}

TEST(Win32SystemTest, RedirectionCanBeSwitchedOffAndOn) {
    Win32System system;
    EXPECT_TRUE(system.SetWow64Redirection(false));
    // Also restores the default: Windows keeps this setting per thread, so leaving it off would
    // change which system32 files later tests see.
    EXPECT_TRUE(system.SetWow64Redirection(true));
}

TEST(Win32SystemTest, EnvironmentIsReadAndExpanded) {
    Win32System system;
    EXPECT_FALSE(system.EnvironmentVariable(L"SystemRoot").empty());
    EXPECT_TRUE(system.EnvironmentVariable(L"ZENTU_SURELY_UNSET_VARIABLE").empty());
    EXPECT_TRUE(system.EnvironmentVariable(L"").empty());

    std::wstring expanded;
    ASSERT_TRUE(system.ExpandEnvironment(L"%SystemRoot%\\x", expanded));
    EXPECT_EQ(Lower(expanded), Lower(system.GetWindowsFolder() + L"\\x"));
    // An unset variable is no error; its text stays as written, percent signs included.
    ASSERT_TRUE(system.ExpandEnvironment(L"%ZENTU_SURELY_UNSET_VARIABLE%", expanded));
    EXPECT_EQ(expanded, L"%ZENTU_SURELY_UNSET_VARIABLE%");
    ASSERT_TRUE(system.ExpandEnvironment(L"", expanded));
    EXPECT_TRUE(expanded.empty());
    // Far longer than MAX_PATH, to show that the result is not cut at a fixed buffer size.
    const std::wstring longText(5000, L'a');
    ASSERT_TRUE(system.ExpandEnvironment(longText + L"%SystemRoot%", expanded));
    EXPECT_EQ(expanded.substr(0, longText.size()), longText);
}

TEST(Win32SystemTest, AnsiConversionRoundTripsAndMarksTheUnknown) {
    Win32System system;
    const std::wstring ascii = L"Program Files\\Zentu 1.0";
    EXPECT_EQ(system.FromAnsi(system.ToAnsi(ascii)), ascii);
    // The length 3 is given because a plain literal would end at the null; the conversion must
    // carry the null through.
    EXPECT_EQ(system.ToAnsi(std::wstring(L"a\0b", 3)), std::string("a\0b", 3));
    EXPECT_EQ(system.ToAnsi(L"\u4e16"), "?");  // not in the Western code page of a default prefix
    EXPECT_TRUE(system.ToAnsi(L"").empty());
    EXPECT_TRUE(system.FromAnsi("").empty());
}

TEST(Win32SystemTest, LocaleFormatsAreFilled) {
    LocaleFormats formats = Win32System().GetLocaleFormats();
    EXPECT_FALSE(formats.shortDate.empty());
    EXPECT_FALSE(formats.longTime.empty());
    EXPECT_NE(formats.decimalSeparator, L'\0');
    EXPECT_NE(formats.dateSeparator, L'\0');
    EXPECT_NE(formats.timeSeparator, L'\0');
}

TEST(Win32SystemTest, ClockAndTimes) {
    Win32System system;
    LocalTime now = system.GetLocalTime();
    EXPECT_GE(now.year, 2020);
    EXPECT_GE(now.month, 1);
    EXPECT_LE(now.month, 12);
    FileTime local = 0;
    const FileTime someUtc = 130000000000000000ull;  // in 2012
    ASSERT_TRUE(system.FileTimeToLocal(someUtc, local));
    // Local time lies within a day of UTC.
    const FileTime day = 864000000000ull;
    // The values are unsigned, so the smaller is taken from the larger; the local time may lie on
    // either side of UTC.
    EXPECT_LT(local > someUtc ? local - someUtc : someUtc - local, day);
    // The tick count never runs backwards (the difference stays small even across a wrap).
    uint32_t before = system.GetTickCount();
    system.Sleep(20);
    // Unsigned subtraction survives the wrap: from 0xFFFFFFF0 to 0x10 the difference is 0x20, or
    // 32 ms. The one-hour limit leaves room for a slow machine.
    EXPECT_LT(system.GetTickCount() - before, 60u * 60u * 1000u);
    system.DebugOutput(L"zentu win32 test debug line");
}

TEST(Win32SystemTest, FoldersOfTheSystemAndOfThisProgram) {
    Win32System system;
    const std::wstring windows = Lower(system.GetWindowsFolder());
    EXPECT_FALSE(windows.empty());
    // The system folder is reported as system32 even to a 32-bit process, whose file access there
    // is redirected.
    EXPECT_EQ(Lower(system.GetSystemFolder()), windows + L"\\system32");
    const std::wstring temp = system.GetTempFolder();
    ASSERT_FALSE(temp.empty());
    // Callers can append a name directly, unlike with the Windows folder above, which comes
    // without a backslash.
    EXPECT_EQ(temp.back(), L'\\');
    EXPECT_TRUE(EndsWith(Lower(system.GetExecutablePath()), L"zentu_win32_tests.exe"));
}

}  // namespace
}  // namespace zentu
