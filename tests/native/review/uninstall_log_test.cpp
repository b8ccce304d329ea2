/*
 * Drives the uninstall log on a fake platform and compares the bytes of the day's file after an
 * append. The fixture gives the fake executable a version and builds the log on a fixed data
 * folder, while the fake clock supplies both the file name and the header's date. A day without a
 * file gets the header first; an existing file is extended in the encoding it already has, and a
 * failed append must answer false and leave the earlier text alone. Tests that need translated
 * texts, another folder or an untouched machine build their own log instead of using the
 * fixture's.
 */
#include "review/uninstall_log.h"

#include <gtest/gtest.h>

#include <functional>

#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr wchar_t kDataFolder[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller";
// The date is the fake clock's starting value, which the fixture does not set. Changing that
// default breaks this path and the date line in kHeader together.
constexpr wchar_t kTodaysLog[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Log\\2024-03-15.log";

// The version comes from the fixture's constructor, the system name and date from the fake's
// defaults. The closing blank line is part of the header, so the first section follows it
// directly.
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
    // The version is set after the log has been built, yet the header must show it, so the log has
    // to look it up when it appends and not when it is constructed.
    UninstallLogTest() : log(fake.platform(), kDataFolder) {
        VersionResource own;
        own.strings[L"FileVersion"] = L"1.0.0.1";
        fake.versions.SetVersion(fake_paths::kExecutable, own);
    }

    // A missing file turns into a text that matches no expected content, so a comparison fails
    // with a readable message.
    std::string Content(const std::wstring& path = kTodaysLog) const {
        return fake.files.FileContent(path).value_or("<missing>");
    }

    // Must stay declared before log: members are initialized in declaration order, and log is
    // built from fake.platform().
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
    // Moving to 23:59 keeps the date and therefore the file name. The header keeps the time of the
    // first write, 14:30:00.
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
    // Five seconds past midnight is enough for a new file, and the single-digit fields check the
    // zero padding: 0, 0, 5 must print as 00:00:05.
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
    // A major version that the log has no name for leaves the text after the colon empty; the line
    // itself stays in the header.
    future.major = 12;
    fake.system.SetOsVersion(future);
    log.AppendToLog({});
    EXPECT_NE(Content().find("\r\nOperation System Version:\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, TheHeaderTakesTranslatedTexts) {
    MessageTexts texts = DefaultLogHeaderTexts();
    EXPECT_EQ(texts.Section(), L"Uninstaller_PowerScan_Form_M");
    // Two texts are replaced and the others keep their defaults. The product name before the first
    // and the colon after the second are not part of the translated text, so both must survive.
    texts.Translate(L"M_Log", L"Protokoll");
    texts.Translate(L"M_DateTime", L"Datum");
    UninstallLog translated(fake.platform(), kDataFolder, texts);
    translated.AppendToLog({});
    EXPECT_NE(Content().find("Zentu Uninstaller Protokoll\r\n"), std::string::npos);
    EXPECT_NE(Content().find("Datum:2024-03-15 14:30:00\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, LinesAreWrittenInTheAnsiCodePage) {
    // U+00E9 has a place in the fake's code page and becomes the single byte E9; U+4E2D has none
    // and becomes a question mark.
    log.AppendToLog({L"[Caf\u00e9 \u4e2d]"});
    EXPECT_NE(Content().find("[Caf\xe9 ?]\r\n"), std::string::npos);
}

TEST_F(UninstallLogTest, AnExistingFileIsKeptByteForByteAndItsLineEndsBecomeCrLf) {
    // Covers a lone LF, a lone CR and a last line without an end. That last line must be closed
    // first, or [New] would be glued to "old three". No header is added, because the file already
    // exists.
    fake.files.AddFile(kTodaysLog, "old \xe9 one\nold two\rold three");
    log.AppendToLog({L"[New]"});
    EXPECT_EQ(Content(), "old \xe9 one\r\nold two\r\nold three\r\n[New]\r\n");
}

TEST_F(UninstallLogTest, AWriteErrorLosesTheLinesAndIsReported) {
    fake.files.AddFile(kTodaysLog, "kept\r\n", attr::kReadOnly);
    EXPECT_FALSE(log.AppendToLog({L"[Lost]"}));
    EXPECT_EQ(Content(), "kept\r\n");
}

TEST_F(UninstallLogTest, AnUnreadableLogIsNotReplaced) {
    fake.files.AddFile(kTodaysLog, "earlier sections\r\n");
    // A log that exists but cannot be read must not be taken for a missing one, since starting a
    // new file would wipe the earlier sections.
    fake.files.SetUnreadable(kTodaysLog);
    log.AppendToLog({L"[Lost]"});
    EXPECT_EQ(Content(), "earlier sections\r\n");
}

TEST_F(UninstallLogTest, AFolderThatCannotBeCreatedLosesTheLinesQuietly) {
    UninstallLog nowhere(fake.platform(), L"Q:\\No Drive");
    nowhere.AppendToLog({L"[Lost]"});
    EXPECT_FALSE(fake.files.Exists(L"Q:\\No Drive\\Log"));
}

TEST_F(UninstallLogTest, AWrittenSectionIsReported) {
    EXPECT_TRUE(log.AppendToLog({L"[First]"}));
    EXPECT_TRUE(log.AppendToLog({L"[Second]"}));
    EXPECT_EQ(log.TodaysLogPath(), kTodaysLog);
}

// Each case leaves the earlier sections as they were and answers that the lines were lost.
TEST_F(UninstallLogTest, ALogThatCannotTakeTheSectionKeepsItsContentAndSaysSo) {
    constexpr uint32_t kDiskFull = 112;
    struct Case {
        const char* what;
        std::function<void(FakePlatform&)> arrange;
    } const cases[] = {
        {"read-only", [](FakePlatform& f) { f.files.SetAttributes(kTodaysLog, attr::kReadOnly); }},
        {"locked by another process", [](FakePlatform& f) { f.files.SetLocked(kTodaysLog); }},
        {"unreadable", [](FakePlatform& f) { f.files.SetUnreadable(kTodaysLog); }},
        // A process killed in the middle of the write: what reached the disk is a part of the new text.
        {"a write cut short", [](FakePlatform& f) { f.files.SetWriteFailure(kDiskFull, 40); }},
        {"a write that fails at once", [](FakePlatform& f) { f.files.SetWriteFailure(kDiskFull, 0); }},
    };
    // A platform of its own for each case keeps a lock or write failure from leaking into the next
    // one.
    for (const auto& c : cases) {
        FakePlatform fresh;
        UninstallLog dayLog(fresh.platform(), kDataFolder);
        fresh.files.AddFile(kTodaysLog, kHeader + "[Earlier]\r\n");
        c.arrange(fresh);

        EXPECT_FALSE(dayLog.AppendToLog({L"[Lost]"})) << c.what;

        // The faults are lifted so that the content can be read back; what counts is what the
        // failed append left on disk.
        fresh.files.SetWriteFailure(0);
        fresh.files.SetLocked(kTodaysLog, false);
        fresh.files.SetUnreadable(kTodaysLog, false);
        EXPECT_EQ(fresh.files.FileContent(kTodaysLog), kHeader + "[Earlier]\r\n") << c.what;
        // The folder must hold the log and nothing else, so a temporary file left behind by a
        // failed write fails the case too.
        EXPECT_EQ(fresh.files.ListTree(dayLog.LogFolder()), std::vector<std::wstring>{kTodaysLog}) << c.what;
    }
}

TEST_F(UninstallLogTest, AFolderInTheLogsPlaceIsReportedAndLeft) {
    // Adding a file below the log's path turns that path into a folder.
    fake.files.AddFile(std::wstring(kTodaysLog) + L"\\inside.txt", "x");
    EXPECT_FALSE(log.AppendToLog({L"[Lost]"}));
    EXPECT_EQ(fake.files.FileContent(std::wstring(kTodaysLog) + L"\\inside.txt"), "x");
    EXPECT_FALSE(UninstallLog(fake.platform(), L"Q:\\No Drive").AppendToLog({L"[Lost]"}));
}

// A log that Notepad saved in another encoding gets the section in that encoding, line ends and all.
TEST_F(UninstallLogTest, TheSectionIsWrittenInTheExistingLogsEncoding) {
    // The first two characters do not fit the ANSI code page, so falling back to it would show up
    // as question marks. The bare LF and the unfinished last line must both become CR LF in the
    // file's own encoding.
    const std::wstring earlier = L"\u4E2D\u6587 earlier\nsecond";
    const std::wstring expected = L"\u4E2D\u6587 earlier\r\nsecond\r\n[Caf\u00E9 \u4E2D]\r\n";
    struct Case {
        const char* what;
        std::string before;
        std::string after;
    } const cases[] = {
        {"UTF-16 LE with its mark", "\xFF\xFE" + Utf16LeBytesFromWide(earlier),
         "\xFF\xFE" + Utf16LeBytesFromWide(expected)},
        {"UTF-8 with its mark", "\xEF\xBB\xBF" + Utf8FromWide(earlier), "\xEF\xBB\xBF" + Utf8FromWide(expected)},
        // U+0A0D has the byte 0x0D in it: only a whole UTF-16 unit can end a line.
        {"UTF-16 LE with CR and LF bytes inside characters", "\xFF\xFE" + Utf16LeBytesFromWide(L"\u0A0D\u0D0A"),
         "\xFF\xFE" + Utf16LeBytesFromWide(L"\u0A0D\u0D0A\r\n[Caf\u00E9 \u4E2D]\r\n")},
    };
    for (const auto& c : cases) {
        fake.files.AddFile(kTodaysLog, c.before);
        EXPECT_TRUE(log.AppendToLog({L"[Caf\u00E9 \u4E2D]"})) << c.what;
        EXPECT_EQ(Content(), c.after) << c.what;
    }
}

TEST_F(UninstallLogTest, NamesTheDaysFileInTheLogFolder) {
    EXPECT_EQ(log.LogFolder(), std::wstring(kDataFolder) + L"\\Log\\");
    // Month 7 and day 5 must be padded to 07 and 05.
    EXPECT_EQ(log.LogFilePath({.year = 2012, .month = 7, .day = 5}),
              std::wstring(kDataFolder) + L"\\Log\\2012-07-05.log");
    // A data folder that already ends in a backslash must not lead to a doubled one.
    UninstallLog trailing(fake.platform(), std::wstring(kDataFolder) + L"\\");
    EXPECT_EQ(trailing.LogFolder(), std::wstring(kDataFolder) + L"\\Log\\");
}

}  // namespace
}  // namespace zentu
