/*
 * Checks how sizes, folders, icons and dates cached in an INI file are laid over software records.
 * A test writes the cache text into the fake file system, appends records, runs ApplyCache and
 * reads a copy of the record back. A section is found by the program's display name and counts
 * only if its MD5 value matches the checksum of its own InstallDate text and the record's
 * uninstall command. The helpers can build sections with a matching checksum, so that a test can
 * look at how single values are treated.
 */
#include "inventory/software_cache.h"

#include <gtest/gtest.h>

#include <cctype>

#include "frame/date_time.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// Serves both as the place where the tests put the cache and as the path GetSoftwareCachePath must
// return.
constexpr wchar_t kCachePath[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\SoftwareCache.ini";
constexpr wchar_t kCommand[] = L"\"C:\\Apps\\Tool\\uninst.exe\"";

TDateTime Day(uint16_t year, uint16_t month, uint16_t day) { return EncodeDateTime(LocalTime{year, month, 0, day}); }

class SoftwareCacheTest : public ::testing::Test {
protected:
    FakePlatform fake;
    Platform platform = fake.platform();
    SoftwareRecords records;

    void WriteCache(const std::string& text) { fake.files.AddFile(kCachePath, text); }

    // A section whose checksum matches the record with kCommand and the given install date.
    std::string MatchingSection(const std::wstring& name, const std::string& date, const std::string& extra) {
        // The checksum covers the date text as written, so text that is no date gives a matching
        // section too. Widening and narrowing character by character is right for ASCII only.
        std::wstring sum = CacheChecksum(platform, std::wstring(date.begin(), date.end()), kCommand);
        return "[" + std::string(name.begin(), name.end()) + "]\r\nInstallDate=" + date +
               "\r\nMD5=" + std::string(sum.begin(), sum.end()) + "\r\n" + extra;
    }

    // Returns the record's index. Tests take an unchanged LastAccessDate of 123.0 as the sign that
    // no section was applied.
    size_t AddRecord(const std::wstring& name, const std::wstring& command = kCommand) {
        TSoftInfo record;
        record.DisplayName = name;
        record.UninstallString = command;
        record.LastAccessDate = 123.0;  // the enumeration's time, as a marker
        return records.Append(record);
    }

    // A copy made at the time of the call, so call it after ApplyCache to see the result.
    TSoftInfo Record(size_t index) {
        TSoftInfo record;
        records.Copy(index, record);
        return record;
    }
};

TEST_F(SoftwareCacheTest, ChecksumIsMd5OfDateAndCommandInTheAnsiCodePage) {
    // The accented letter would be two bytes in UTF-8, so the last case fails if the encoding
    // changes.
    struct Case {
        std::wstring date;
        std::wstring command;
        std::wstring expected;
    } cases[] = {
        {L"", L"", L"d41d8cd98f00b204e9800998ecf8427e"},
        {L"3/1/2024", kCommand, L"3754567091f8a9d41c07a832c0019524"},
        {L"Caf", L"\u00e9", L"355c5442233eb033103eb7e1255a17db"},  // é is one byte (0xE9) in Windows-1252
    };
    for (const Case& c : cases) EXPECT_EQ(CacheChecksum(platform, c.date, c.command), c.expected) << c.expected;
}

TEST_F(SoftwareCacheTest, ShortDatesParseInThePatternsOrder) {
    // Two-digit years are read against this date: with 2024 as the present, 24 becomes 2024 and 80
    // becomes 1980.
    const TDateTime now = Day(2024, 3, 15);
    // The pattern alone decides the field order: "15/3/2024" is a date under d/M/yyyy but fails
    // under M/d/yyyy, where 15 would be the month. Blanks around a date are allowed, while a time
    // after it, a missing part or a trailing NUL is not. The last case passes 10 characters, nine
    // of text and the NUL.
    struct Case {
        std::wstring pattern;
        wchar_t separator;
        std::wstring text;
        bool parses;
        TDateTime expected;
    } cases[] = {
        {L"M/d/yyyy", L'/', L"3/15/2024", true, Day(2024, 3, 15)},
        {L"M/d/yyyy", L'/', L"03/05/2024", true, Day(2024, 3, 5)},
        {L"M/d/yyyy", L'/', L" 3/15/2024 ", true, Day(2024, 3, 15)},
        {L"dd.MM.yyyy", L'.', L"15.03.2024", true, Day(2024, 3, 15)},
        {L"yyyy-MM-dd", L'-', L"2024-03-15", true, Day(2024, 3, 15)},
        {L"d/M/yyyy", L'/', L"15/3/2024", true, Day(2024, 3, 15)},
        {L"M/d/yy", L'/', L"3/15/24", true, Day(2024, 3, 15)},
        {L"M/d/yy", L'/', L"3/15/80", true, Day(1980, 3, 15)},
        {L"M/d/yyyy", L'/', L"2/30/2024", false, 0},
        {L"M/d/yyyy", L'/', L"15/3/2024", false, 0},
        {L"M/d/yyyy", L'/', L"", false, 0},
        {L"M/d/yyyy", L'/', L"garbage", false, 0},
        {L"M/d/yyyy", L'/', L"3/15", false, 0},
        {L"M/d/yyyy", L'/', L"3/15/2024 10:30", false, 0},
        {L"M/d/yyyy", L'/', L"3/15/123456", false, 0},
        {L"M/d/yyyy", L'/', L"3//2024", false, 0},
        {L"M/d/yyyy", L'/', std::wstring(L"3/15/2024\0", 10), false, 0},
    };
    for (const Case& c : cases) {
        LocaleFormats formats;
        formats.shortDate = c.pattern;
        formats.dateSeparator = c.separator;
        TDateTime date = -1;
        EXPECT_EQ(TryParseShortDate(c.text, formats, now, date), c.parses) << c.pattern << " " << c.text;
        // After a failure the date is not looked at, so the tests promise nothing about what the
        // output then holds.
        if (c.parses) {
            EXPECT_EQ(date, c.expected) << c.text;
        }
    }
}

TEST_F(SoftwareCacheTest, MissingFileLeavesRecordsAlone) {
    size_t index = AddRecord(L"Tool");
    ApplyCache(platform, kCachePath, records);
    EXPECT_EQ(Record(index).LastAccessDate, 123.0);
    // Still empty and not "0 Byte", which is what an applied section without a usable size leaves.
    EXPECT_EQ(Record(index).SizeText, L"");
}

TEST_F(SoftwareCacheTest, MatchingSectionFillsWhatTheRecordLacks) {
    WriteCache(MatchingSection(L"Tool", "3/1/2024",
                               "size=2048\r\nUseSize=2.00 KB\r\nLocation=C:\\Apps\\Tool\\\r\n"
                               "DisplayIcon=C:\\Apps\\Tool\\tool.exe\r\nIconIndex=-101\r\nLastAccessDate=45000.5\r\n"));
    // This record has no install date, yet the section matches, because the checksum uses the date
    // written in the section.
    size_t index = AddRecord(L"Tool");
    ApplyCache(platform, kCachePath, records);
    TSoftInfo record = Record(index);
    EXPECT_EQ(record.Size, 2048);
    EXPECT_EQ(record.SizeText, L"2.00 KB");
    EXPECT_EQ(record.InstallLocation, L"C:\\Apps\\Tool\\");
    EXPECT_EQ(record.DisplayIcon, L"C:\\Apps\\Tool\\tool.exe");
    EXPECT_EQ(record.IconIndex, -101);
    EXPECT_EQ(record.InstallDateText, L"3/1/2024");
    EXPECT_EQ(record.InstallDate, Day(2024, 3, 1));
    EXPECT_EQ(record.LastAccessDate, 45000.5);
}

TEST_F(SoftwareCacheTest, RegisteredValuesWinOverCachedOnes) {
    WriteCache(MatchingSection(L"Tool", "3/1/2024",
                               "size=2048\r\nLocation=C:\\Cached\\\r\nDisplayIcon=C:\\cached.exe\r\nIconIndex=4\r\n"));
    TSoftInfo registered;
    registered.DisplayName = L"Tool";
    registered.UninstallString = kCommand;
    registered.Size = 5;
    registered.InstallLocation = L"C:\\Registered\\";
    registered.DisplayIcon = L"C:\\registered.exe";
    registered.IconIndex = 1;
    // Differs from the section's 3/1/2024 without breaking the match, since the record's own date
    // takes no part in the checksum.
    registered.InstallDateText = L"2/2/2022";
    size_t index = records.Append(registered);
    ApplyCache(platform, kCachePath, records);
    TSoftInfo record = Record(index);
    EXPECT_EQ(record.Size, 5);
    // The text is formed from the size that won, 5, and not from the cached 2048.
    EXPECT_EQ(record.SizeText, L"5 Byte");
    EXPECT_EQ(record.InstallLocation, L"C:\\Registered\\");
    EXPECT_EQ(record.DisplayIcon, L"C:\\registered.exe");
    EXPECT_EQ(record.IconIndex, 1);
    // The record's own text stays and is parsed into the value.
    EXPECT_EQ(record.InstallDateText, L"2/2/2022");
    EXPECT_EQ(record.InstallDate, Day(2022, 2, 2));
}

TEST_F(SoftwareCacheTest, SectionWithAnotherChecksumIsIgnored) {
    // The last value is the right checksum for this date and command with a blank put inside, so
    // it shows that blanks are not squeezed out before the comparison.
    struct Case {
        const char* what;
        std::string md5Line;
    } cases[] = {
        {"checksum of another command", "MD5=00000000000000000000000000000000"},
        {"no checksum", ""},
        {"empty checksum", "MD5="},
        {"checksum with blanks inside", "MD5=3754567091f8a9d4 1c07a832c0019524"},
    };
    for (const Case& c : cases) {
        // A new list in each round, so that index 0 is this round's record.
        SoftwareRecords local;
        TSoftInfo record;
        record.DisplayName = L"Tool";
        record.UninstallString = kCommand;
        record.LastAccessDate = 123.0;
        local.Append(record);
        fake.files.AddFile(kCachePath, "[Tool]\r\nInstallDate=3/1/2024\r\nsize=99\r\n" + c.md5Line + "\r\n");
        ApplyCache(platform, kCachePath, local);
        TSoftInfo after;
        local.Copy(0, after);
        EXPECT_EQ(after.Size, 0) << c.what;
        EXPECT_EQ(after.LastAccessDate, 123.0) << c.what;
        EXPECT_EQ(after.InstallDateText, L"") << c.what;
    }
}

TEST_F(SoftwareCacheTest, ChecksumComparisonIgnoresCase) {
    std::wstring sum = CacheChecksum(platform, L"3/1/2024", kCommand);
    std::string upper;
    for (wchar_t ch : sum) upper.push_back(static_cast<char>(std::toupper(static_cast<int>(ch))));
    WriteCache("[Tool]\r\nInstallDate=3/1/2024\r\nMD5=" + upper + "\r\nsize=7\r\n");
    size_t index = AddRecord(L"Tool");
    ApplyCache(platform, kCachePath, records);
    EXPECT_EQ(Record(index).Size, 7);
}

TEST_F(SoftwareCacheTest, TwoProgramsOfOneNameShareTheSectionButOnlyTheMatchingOneTakesIt) {
    WriteCache(MatchingSection(L"Tool", "3/1/2024", "size=2048\r\n"));
    size_t matching = AddRecord(L"Tool");
    // The name leads to the same section, but the other command gives another checksum.
    size_t other = AddRecord(L"Tool", L"\"C:\\Other\\uninst.exe\"");
    ApplyCache(platform, kCachePath, records);
    EXPECT_EQ(Record(matching).Size, 2048);
    EXPECT_EQ(Record(other).Size, 0);
    EXPECT_EQ(Record(other).LastAccessDate, 123.0);
}

TEST_F(SoftwareCacheTest, HiddenRecordsAreLeftAlone) {
    WriteCache(MatchingSection(L"Tool", "3/1/2024", "size=2048\r\n"));
    size_t index = AddRecord(L"Tool");
    // The section would match, so the Hidden flag alone keeps the size out.
    records.Update(index, [](TSoftInfo& record) { record.Hidden = true; });
    ApplyCache(platform, kCachePath, records);
    EXPECT_EQ(Record(index).Size, 0);
}

TEST_F(SoftwareCacheTest, ValuesOfTheWrongFormReadAsTheirDefaults) {
    const TDateTime now = Now(fake.system);
    // The section is accepted, and each value is then judged by itself: a malformed number becomes
    // 0, a malformed access date becomes the current time, and the well-formed icon path is still
    // taken.
    WriteCache(MatchingSection(L"Tool", "not a date",
                               "size=12abc\r\nIconIndex=x\r\nDisplayIcon=C:\\a.exe\r\nLastAccessDate=yesterday\r\n"));
    size_t index = AddRecord(L"Tool");
    ApplyCache(platform, kCachePath, records);
    TSoftInfo record = Record(index);
    EXPECT_EQ(record.Size, 0);
    EXPECT_EQ(record.SizeText, L"0 Byte");
    EXPECT_EQ(record.IconIndex, 0);
    EXPECT_EQ(record.DisplayIcon, L"C:\\a.exe");
    EXPECT_EQ(record.InstallDateText, L"");  // an install date that does not parse is dropped
    EXPECT_EQ(record.InstallDate, 0);
    EXPECT_NEAR(record.LastAccessDate, now, 1e-9);
}

TEST_F(SoftwareCacheTest, SizesOutOfRangeReadAsZero) {
    // A number too big for 64 bits, a sign without digits, nothing at all, and a hex form that
    // must not read as 16. The checksum is right in each round, so the zero comes from reading the
    // size.
    for (const char* size : {"99999999999999999999", "-", "", "0x10"}) {
        SoftwareRecords local;
        TSoftInfo record;
        record.DisplayName = L"Tool";
        record.UninstallString = kCommand;
        local.Append(record);
        fake.files.AddFile(kCachePath, MatchingSection(L"Tool", "3/1/2024", std::string("size=") + size + "\r\n"));
        ApplyCache(platform, kCachePath, local);
        TSoftInfo after;
        local.Copy(0, after);
        EXPECT_EQ(after.Size, 0) << size;
    }
}

TEST_F(SoftwareCacheTest, MalformedFilesNeverFail) {
    // None of these texts has an MD5 line with a value, so no section can match. Stray bytes, an
    // unclosed bracket, an empty section name or a run of 100000 brackets must neither stop the
    // call nor change the record.
    const std::string files[] = {
        std::string("\0\0\xFF\xFE[\0", 6),
        "no section at all\r\nsize=5\r\n",
        "[Tool\r\nsize=5\r\n",
        "[]\r\n=\r\n==\r\n[Tool]\r\n=value\r\nMD5\r\n",
        std::string(100000, '['),
        "\xEF\xBB\xBF[Tool]\r\nInstallDate=\xC3\r\n",
    };
    for (const std::string& text : files) {
        SoftwareRecords local;
        TSoftInfo record;
        record.DisplayName = L"Tool";
        record.UninstallString = kCommand;
        record.LastAccessDate = 123.0;
        local.Append(record);
        fake.files.AddFile(kCachePath, text);
        ApplyCache(platform, kCachePath, local);
        TSoftInfo after;
        local.Copy(0, after);
        EXPECT_EQ(after.Size, 0);
        EXPECT_EQ(after.LastAccessDate, 123.0);
    }
}

TEST_F(SoftwareCacheTest, CachePathLiesInTheDataFolderWhichIsCreated) {
    // Asking for the path is what creates the folder, so the check below has to follow this call.
    EXPECT_EQ(GetSoftwareCachePath(platform), kCachePath);
    EXPECT_TRUE(fake.files.FolderExists(L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller"));
}

}  // namespace
}  // namespace zentu
