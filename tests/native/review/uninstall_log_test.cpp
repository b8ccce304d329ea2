/*
 * Runs the uninstall log writer on a fake platform and compares the exact bytes of the day's file
 * with the expected text. Each test appends lines through the fixture's log and reads the result
 * back from the fake file system. The expected header and file name rely on the fake clock
 * starting at 2024-03-15 14:30:00, so a test that moves the clock also changes what it has to look
 * for. Failing writes must neither throw nor alter what the file already holds.
 */
#include "review/uninstall_log.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr wchar_t kDataFolder[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller";
constexpr wchar_t kTodaysLog[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-15.log";

const std::string kHeader =
    "====================================\r\n"
    "Zentu Uninstaller Log\r\n"
    "Application Version:1.0.0.1\r\n"
    "Operation System Version:Windows 10\r\n"
    "Date:2024-03-15 14:30:00\r\n"
    "====================================\r\n"
    "\r\n";

class UninstallLogTest : public ::testing::Test {
protected:
    // The version is registered after the log is built, which works because the log looks it up
    // when it writes the header.
    UninstallLogTest() : log(fake.platform(), kDataFolder) {
        VersionResource own;
        own.strings[L"FileVersion"] = L"1.0.0.1";
        fake.versions.SetVersion(fake_paths::kExecutable, own);
    }

    // A missing file yields a marker text, so a comparison fails with a readable message.
    std::string Content(const std::wstring& path = kTodaysLog) const {
        return fake.files.FileContent(path).value_or("<missing>");
    }

    // Must stay declared before log: members are built in this order, and log takes its platform
    // from fake.
    FakePlatform fake;
    UninstallLog log;
};

TEST_F(UninstallLogTest, TheDaysFirstWriteCreatesFolderAndFileWithTheHeader) {
    log.AppendToLog({L"[Example App]", L"Operation:Standard Uninstall", L"Date:3/15/2024 2:30:00 PM", L""});

    EXPECT_EQ(Content(), kHeader +
                             "[Example App]\r\n"
                             "Operation:Standard Uninstall\r\n"
                             "Date:3/15/2024 2:30:00 PM\r\n"
                             "\r\n");
}

TEST_F(UninstallLogTest, TheSecondWriteOfTheDayAddsBelowWithoutANewHeader) {
    log.AppendToLog({L"[First]", L""});
    // Same date, later time: the file name depends on the date alone, and the header keeps its
    // 14:30:00.
    LocalTime later = fake.system.GetLocalTime();
    later.hour = 23;
    later.minute = 59;
    fake.system.SetLocalTime(later);

    log.AppendToLog({L"[Second]", L""});

    EXPECT_EQ(Content(), kHeader + "[First]\r\n\r\n[Second]\r\n\r\n");
}

TEST_F(UninstallLogTest, AnEmptyListStillCreatesTheDaysFileWithItsHeader) {
    log.AppendToLog({});
    EXPECT_EQ(Content(), kHeader);
}

TEST_F(UninstallLogTest, TheNextDayGetsAFileOfItsOwn) {
    log.AppendToLog({L"[First]"});
    // Five seconds past midnight is enough to change the file, and the single digits show that the
    // header pads its time to 00:00:05.
    fake.system.SetLocalTime(
        {.year = 2024, .month = 3, .dayOfWeek = 6, .day = 16, .hour = 0, .minute = 0, .second = 5});

    log.AppendToLog({L"[Second]"});

    const std::string next =
        Content(L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-16.log");
    EXPECT_NE(next.find("Date:2024-03-16 00:00:05\r\n"), std::string::npos);
    EXPECT_NE(next.find("[Second]\r\n"), std::string::npos);
    EXPECT_EQ(Content().find("[Second]"), std::string::npos);
}

TEST_F(UninstallLogTest, WithoutAVersionResourceTheVersionIsUnknown) {
    fake.versions.Remove(fake_paths::kExecutable);
    log.AppendToLog({});
    EXPECT_NE(Content().find("\r\nApplication Version:Unknown\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, AnUnnamedSystemLeavesTheOsNameEmpty) {
    OsVersion future = fake.system.GetOsVersion();
    // No system name is known for major version 12; the label stays and its value is left empty.
    future.major = 12;
    fake.system.SetOsVersion(future);
    log.AppendToLog({});
    EXPECT_NE(Content().find("\r\nOperation System Version:\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, TheHeaderTakesTranslatedTexts) {
    MessageTexts texts = DefaultLogHeaderTexts();
    EXPECT_EQ(texts.Section(), L"Uninstaller_PowerScan_Form_M");
    // M_Log replaces the last word of the title and M_DateTime the label before the date; the date
    // format itself does not change.
    texts.Translate(L"M_Log", L"Protokoll");
    texts.Translate(L"M_DateTime", L"Datum");
    UninstallLog translated(fake.platform(), kDataFolder, texts);
    translated.AppendToLog({});
    EXPECT_NE(Content().find("Zentu Uninstaller Protokoll\r\n"), std::string::npos);
    EXPECT_NE(Content().find("Datum:2024-03-15 14:30:00\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, LinesAreWrittenInTheAnsiCodePage) {
    // U+00E9 becomes the single byte E9, while U+4E2D has no place in the code page and turns into
    // a question mark.
    log.AppendToLog({L"[Caf\u00e9 \u4e2d]"});
    EXPECT_NE(Content().find("[Caf\xe9 ?]\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, AnExistingFileIsKeptByteForByteAndItsLineEndsBecomeCrLf) {
    // Holds one LF, one lone CR and a last line with no end. Each becomes CRLF, so [New] starts on
    // its own line. No header is added because the file exists.
    fake.files.AddFile(kTodaysLog, "old \xe9 one\nold two\rold three");
    log.AppendToLog({L"[New]"});
    EXPECT_EQ(Content(), "old \xe9 one\r\nold two\r\nold three\r\n[New]\r\n");
}

TEST_F(UninstallLogTest, AWriteErrorIsSwallowed) {
    fake.files.AddFile(kTodaysLog, "kept\r\n", attr::kReadOnly);
    log.AppendToLog({L"[Lost]"});
    EXPECT_EQ(Content(), "kept\r\n");
}

TEST_F(UninstallLogTest, AnUnreadableLogIsNotReplaced) {
    fake.files.AddFile(kTodaysLog, "earlier sections\r\n");
    // Writing only the new lines here would wipe out the earlier sections, so the append has to be
    // dropped.
    fake.files.SetUnreadable(kTodaysLog);
    log.AppendToLog({L"[Lost]"});
    EXPECT_EQ(Content(), "earlier sections\r\n");
}

TEST_F(UninstallLogTest, AFolderThatCannotBeCreatedLosesTheLinesQuietly) {
    UninstallLog nowhere(fake.platform(), L"Q:\\No Drive");
    nowhere.AppendToLog({L"[Lost]"});
    EXPECT_FALSE(fake.files.Exists(L"Q:\\No Drive\\Log"));
}

TEST_F(UninstallLogTest, NamesTheDaysFileInTheLogFolder) {
    EXPECT_EQ(log.LogFolder(), std::wstring(kDataFolder) + L"\\Log\\");
    // The path follows the date passed in, not the clock, and pads month 7 and day 5 to two
    // digits.
    EXPECT_EQ(log.LogFilePath({.year = 2012, .month = 7, .day = 5}),
              std::wstring(kDataFolder) + L"\\Log\\2012-07-05.log");
    // A data folder that already ends in a backslash must not produce a double one.
    UninstallLog trailing(fake.platform(), std::wstring(kDataFolder) + L"\\");
    EXPECT_EQ(trailing.LogFolder(), std::wstring(kDataFolder) + L"\\Log\\");
}

}  // namespace
}  // namespace zentu
