/*
 * Pins the text export of the software list: the file name, the time stamp, the lines and the
 * bytes written. ExportFileName, FormatExportTime and ExportListLines are first checked on their
 * own; the last two tests run ExportApplicationList as a whole against a fake platform. Program
 * supplies the records and RecordLines the lines expected for one, so a change of layout has to be
 * made there, in Header and in the literal text of the ANSI test.
 */
#include "mainview/export_list.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "mainview/main_window_texts.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using Lines = std::vector<std::wstring>;

// KeyPath begins with a backslash because the export joins it to RootKeyName with nothing between.
// Hidden keeps its default, and the tests count on such a record being exported.
TSoftInfo Program(const std::wstring& name, const std::wstring& publisher) {
    TSoftInfo record;
    record.DisplayName = name;
    record.DisplayVersion = L"1.0";
    record.Publisher = publisher;
    record.InstallDateText = L"3/15/2024";
    record.SizeText = L"12.50 MB";
    record.HelpLink = L"-";
    record.RootKeyName = L"HKEY_LOCAL_MACHINE";
    record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
    record.UninstallString = L"\"C:\\Program Files\\" + name + L"\\uninst.exe\" /S";
    return record;
}

Lines RecordLines(const TSoftInfo& r) {
    return {L"Software Name: " + r.DisplayName,
            L"Version: " + r.DisplayVersion,
            L"Publisher: " + r.Publisher,
            L"Install Time: " + r.InstallDateText,
            L"Size: " + r.SizeText,
            L"Help info: " + r.HelpLink,
            L"Registry Key: " + r.RootKeyName + r.KeyPath,
            L"Uninstall Command: " + r.UninstallString,
            L"----------------------------------------------",
            L""};
}

// The search for .txt ignores case and position but needs the dot: listtxt gets the ending,
// my.txt.bak does not.
TEST(ExportFileName, TxtIsAppendedUnlessTheNameHoldsItAnywhere) {
    struct Case {
        const wchar_t* chosen;
        const wchar_t* written;
    } cases[] = {
        {L"C:\\Out\\Software List", L"C:\\Out\\Software List.txt"},
        {L"C:\\Out\\list.txt", L"C:\\Out\\list.txt"},
        {L"C:\\Out\\LIST.TXT", L"C:\\Out\\LIST.TXT"},
        {L"C:\\Out\\my.txt.bak", L"C:\\Out\\my.txt.bak"},
        {L"C:\\Out.TxT\\list", L"C:\\Out.TxT\\list"},  // found in the folder's name too
        {L"C:\\Out\\list.csv", L"C:\\Out\\list.csv.txt"},
        {L"C:\\Out\\listtxt", L"C:\\Out\\listtxt.txt"},
    };
    for (const Case& c : cases) EXPECT_EQ(ExportFileName(c.chosen), c.written) << c.chosen;
}

TEST(ExportTime, MonthDayYearOnATwentyFourHourClock) {
    LocalTime time;
    time.year = 2024;
    time.month = 3;
    time.day = 5;
    time.hour = 21;
    time.minute = 7;
    time.second = 9;
    EXPECT_EQ(FormatExportTime(time), L"03-05-2024 21:07:09");
    // Minute and second carry over from above, so the midnight hour must come out as 00, padded to
    // two digits like the other parts.
    time.hour = 0;
    time.month = 12;
    time.day = 31;
    EXPECT_EQ(FormatExportTime(time), L"12-31-2024 00:07:09");
}

class ExportListTest : public ::testing::Test {
protected:
    ExportListTest() : messages(DefaultMainMessages()) {
        header.appVersion = L"2.3.0.0";
        header.osName = L"Windows 10";
        header.time.year = 2024;
        header.time.month = 3;
        header.time.day = 15;
        header.time.hour = 14;
        header.time.minute = 30;
    }

    // Seven lines, the empty last one included, so the first record starts at index 7. The 00
    // seconds rest on LocalTime's default, as the constructor sets none.
    Lines Header() const {
        return {L"====================================",
                L"Software List",
                L"Application Version:2.3.0.0",
                L"Windows 10",
                L"Exported Time:03-15-2024 14:30:00",
                L"====================================",
                L""};
    }

    MessageTexts messages;
    ExportHeader header;
    SoftwareRecords records;
};

TEST_F(ExportListTest, TheHeaderThenTenLinesPerShownRecordInInventoryOrder) {
    const TSoftInfo zeta = Program(L"Zeta Tool", L"Zeta Inc");
    TSoftInfo removed = Program(L"Removed Entry", L"Gone");
    // The hidden record stands between the two others, so the test shows both that it is skipped
    // and that the rest keep the order they were appended in.
    removed.Hidden = true;
    TSoftInfo alpha = Program(L"Alpha App", L"");  // no publisher: nothing after the blank
    alpha.HelpLink = L"https://alpha.example/help";
    records.Append(zeta);
    records.Append(removed);
    records.Append(alpha);

    Lines expected = Header();
    for (const TSoftInfo* record : std::vector<const TSoftInfo*>{&zeta, &alpha}) {
        const Lines lines = RecordLines(*record);
        expected.insert(expected.end(), lines.begin(), lines.end());
    }
    const Lines lines = ExportListLines(messages, header, records);
    EXPECT_EQ(lines, expected);
    // Index 19: 7 header lines, 10 for Zeta Tool, then the third line of Alpha App. The label
    // keeps its trailing blank when the value is empty.
    EXPECT_EQ(lines[7 + 10 + 2], L"Publisher: ");
}

TEST_F(ExportListTest, AnEmptyInventoryGivesTheHeaderAloneWithItsUnknownParts) {
    header.appVersion = L"Unknown";
    header.osName = L"";
    Lines expected = Header();
    expected[2] = L"Application Version:Unknown";
    // An empty system name still takes up its line; dropping it would shift the lines after it.
    expected[3] = L"";
    EXPECT_EQ(ExportListLines(messages, header, records), expected);
}

TEST_F(ExportListTest, TranslatedTextsReplaceTheEnglishOnes) {
    messages.Translate(main_message::kSoftwareList, L"Softwareliste");
    messages.Translate(main_message::kAppVersion, L"Programmversion");
    messages.Translate(main_message::kSaveName, L"Name");
    messages.Translate(main_message::kSaveUninstallCmd, L"Befehl");
    records.Append(Program(L"Beta", L"B"));
    const Lines lines = ExportListLines(messages, header, records);
    // 7 header lines and 10 for the one record. On a mismatch the assertion ends the test here,
    // before the indexing below could run past the end.
    ASSERT_EQ(lines.size(), 17u);
    EXPECT_EQ(lines[1], L"Softwareliste");
    EXPECT_EQ(lines[2], L"Programmversion:2.3.0.0");
    EXPECT_EQ(lines[7], L"Name: Beta");
    EXPECT_EQ(lines[14], L"Befehl: \"C:\\Program Files\\Beta\\uninst.exe\" /S");
}

TEST(ExportApplicationList, WritesTheProgramsOwnHeaderInAnsiWithCrLf) {
    FakePlatform fake;
    VersionResource resource;
    resource.language = 0x0409;
    resource.codePage = 1200;
    resource.strings[L"FileVersion"] = L"2.3.0.0";
    fake.versions.SetVersion(fake_paths::kExecutable, resource);
    // The folder has to exist first: the export creates none, as the next test shows with
    // C:\Missing.
    fake.files.AddFolder(L"C:\\Out");
    SoftwareRecords records;
    records.Append(Program(L"Caf\u00e9 Player", L"M\u00fcller"));

    const std::wstring written =
        ExportApplicationList(fake.platform(), DefaultMainMessages(), records, L"C:\\Out\\Software List");
    EXPECT_EQ(written, L"C:\\Out\\Software List.txt");
    const auto content = fake.files.FileContent(written);
    ASSERT_TRUE(content.has_value());
    // Each accented letter is one byte here, E9 and FC, where UTF-8 would take two. A hex escape
    // runs on over any hex digits that follow it; the blank and the l end these two, but a letter
    // from a to f would need the literal split. The system name and the time are the fake
    // platform's defaults.
    const std::string expected =
        "====================================\r\n"
        "Software List\r\n"
        "Application Version:2.3.0.0\r\n"
        "Windows 10\r\n"
        "Exported Time:03-15-2024 14:30:00\r\n"
        "====================================\r\n"
        "\r\n"
        "Software Name: Caf\xe9 Player\r\n"
        "Version: 1.0\r\n"
        "Publisher: M\xfcller\r\n"
        "Install Time: 3/15/2024\r\n"
        "Size: 12.50 MB\r\n"
        "Help info: -\r\n"
        "Registry Key: HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Caf\xe9 Player\r\n"
        "Uninstall Command: \"C:\\Program Files\\Caf\xe9 Player\\uninst.exe\" /S\r\n"
        "----------------------------------------------\r\n"
        "\r\n";
    EXPECT_EQ(*content, expected);
}

TEST(ExportApplicationList, AFileThatCannotBeWrittenOrNoNameAnswersNothing) {
    FakePlatform fake;
    SoftwareRecords records;
    // The folder does not exist.
    EXPECT_EQ(ExportApplicationList(fake.platform(), DefaultMainMessages(), records, L"C:\\Missing\\list"), L"");
    EXPECT_FALSE(fake.files.FileContent(L"C:\\Missing\\list.txt").has_value());
    // A read-only file stays as it was.
    fake.files.AddFile(L"C:\\Out\\old.txt", "old", attr::kReadOnly);
    // The name holds .txt already, so the export aims at this very file rather than at a new one.
    EXPECT_EQ(ExportApplicationList(fake.platform(), DefaultMainMessages(), records, L"C:\\Out\\old.txt"), L"");
    EXPECT_EQ(fake.files.FileContent(L"C:\\Out\\old.txt"), std::optional<std::string>("old"));
    EXPECT_EQ(ExportApplicationList(fake.platform(), DefaultMainMessages(), records, L""), L"");
}

}  // namespace
}  // namespace zentu
