/*
 * Checks the analysis that follows the registry scan: how large a program's folder is, which file
 * supplies its icon, and when it was installed and last used. Each test lays out files and
 * registry values in a FakePlatform, fills only those record fields that matter and calls one
 * function. The functions build on each other: dates fall back to the icon file, and AnalyseRecord
 * combines folder, size and icon. Many tests add a file or value and call again, so the order of
 * steps within a test is part of what it checks.
 */
#include "inventory/usage_analysis.h"

#include <gtest/gtest.h>

#include "frame/date_time.h"
#include "frame/registry_routines.h"
#include "inventory/command_parsing.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// 2020-06-01 12:00 UTC as a FILETIME.
constexpr FileTime kJune2020 = 132354864000000000ULL;
// 2023-01-10 08:00 UTC as a FILETIME.
constexpr FileTime kJanuary2023 = 133178112000000000ULL;

// Gives each test a fresh fake and the Platform made from it.
class UsageAnalysisTest : public ::testing::Test {
protected:
    // Must stay declared before platform, since members are initialised in the order of their
    // declaration and platform is made from fake. Files added to fake later are still seen through
    // platform.
    FakePlatform fake;
    Platform platform = fake.platform();

    // The value passed in decides the setting, and a DWORD 0 is what turns the updates on. It is
    // written to the 64-bit view of the registry.
    void EnableLastAccessUpdates(RegValue value) {
        fake.registry.SetValue(RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem", value,
                               RegView::Wow64_64);
    }
};

// ---- GetFolderSize ----

TEST_F(UsageAnalysisTest, FolderSizeAddsEveryFileBelowTheFolder) {
    // The sizes 100, 20 and 3 give a different sum for every subset, so a wrong total shows which
    // file was missed. From the top the result is 123, from "sub" 20 + 3 = 23. The hidden system
    // file counts like the others.
    fake.files.AddFile(L"C:\\App\\a.bin", std::string(100, 'a'));
    fake.files.AddFile(L"C:\\App\\sub\\b.bin", std::string(20, 'b'));
    fake.files.AddFile(L"C:\\App\\sub\\deeper\\c.bin", std::string(3, 'c'), attr::kHidden | attr::kSystem);
    fake.files.AddFolder(L"C:\\App\\empty");
    // A trailing backslash and the case of the path make no difference. An empty path, a missing
    // folder and a path that names a file all give 0 instead of an error.
    struct Case {
        std::wstring folder;
        int64_t expected;
    } cases[] = {
        {L"C:\\App", 123}, {L"C:\\App\\", 123},    {L"c:\\app\\SUB", 23}, {L"C:\\App\\empty", 0}, {L"C:\\Missing", 0},
        {L"", 0},          {L"C:\\App\\a.bin", 0},
    };
    for (const Case& c : cases) EXPECT_EQ(GetFolderSize(fake.files, c.folder), c.expected) << c.folder;
}

// Only the real files count: 100 + 20 = 120. Following "loop" would never end, following "again"
// would count b.bin twice and give 140, and following "outside" would add 5000 bytes that belong
// to another folder.
TEST_F(UsageAnalysisTest, FolderSizeEndsOnJunctionCyclesAndCountsTheirTargetsOnce) {
    fake.files.AddFile(L"C:\\App\\a.bin", std::string(100, 'a'));
    fake.files.AddFile(L"C:\\App\\sub\\b.bin", std::string(20, 'b'));
    fake.files.AddJunction(L"C:\\App\\sub\\loop", L"C:\\App");   // back up the tree: a cycle
    fake.files.AddJunction(L"C:\\App\\again", L"C:\\App\\sub");  // a second way into the tree
    fake.files.AddFile(L"C:\\Elsewhere\\big.bin", std::string(5000, 'x'));
    fake.files.AddJunction(L"C:\\App\\outside", L"C:\\Elsewhere");  // a link out of the tree
    EXPECT_EQ(GetFolderSize(fake.files, L"C:\\App"), 120);
}

TEST_F(UsageAnalysisTest, FolderThatCannotBeListedAddsNothing) {
    fake.files.AddFile(L"C:\\App\\a.bin", std::string(100, 'a'));
    fake.files.AddFile(L"C:\\App\\locked\\b.bin", std::string(20, 'b'));
    fake.files.AddFile(L"C:\\App\\open\\c.bin", std::string(3, 'c'));
    fake.files.SetUnreadable(L"C:\\App\\locked");
    // The locked folder's 20 bytes are missing, but its neighbour is still measured: 100 + 3 =
    // 103. A size can therefore be too low without any sign of it.
    EXPECT_EQ(GetFolderSize(fake.files, L"C:\\App"), 103);
    fake.files.SetUnreadable(L"C:\\App");
    EXPECT_EQ(GetFolderSize(fake.files, L"C:\\App"), 0);
}

// Ten folders of five bytes would give 50. The callback agrees to stop on its fourth call, and the
// count of exactly 4 shows that the walk does not ask again after that. The partial sum is still
// returned, so the caller has to know that it cancelled.
TEST_F(UsageAnalysisTest, CancelledWalkStopsEarly) {
    for (int i = 0; i < 10; ++i) fake.files.AddFile(L"C:\\App\\f" + std::to_wstring(i) + L"\\x.bin", "12345");
    int asked = 0;
    int64_t size = GetFolderSize(fake.files, L"C:\\App", [&] { return ++asked > 3; });
    EXPECT_LT(size, 50);
    EXPECT_EQ(asked, 4);
}

// ---- GetIconFile ----

TEST_F(UsageAnalysisTest, IconFileFromDisplayIcon) {
    fake.files.AddFile(L"C:\\Apps\\Tool\\tool.exe", "MZ");
    struct Case {
        std::wstring displayIcon;
        std::wstring path;
        int32_t index;
    } cases[] = {
        {L"C:\\Apps\\Tool\\tool.exe", L"C:\\Apps\\Tool\\tool.exe", 0},
        {L"C:\\Apps\\Tool\\tool.exe,3", L"C:\\Apps\\Tool\\tool.exe", 3},
        {L"\"C:\\Apps\\Tool\\tool.exe\",-101", L"C:\\Apps\\Tool\\tool.exe", -101},  // a resource id, passed on
        {L"C:\\Apps\\Tool\\tool.exe, 2 ", L"C:\\Apps\\Tool\\tool.exe", 2},
        {L"C:\\Apps\\Tool\\tool.exe,x", L"C:\\Apps\\Tool\\tool.exe", 0},
        {L"C:\\Apps\\Tool\\tool.exe,1,7", L"C:\\Apps\\Tool\\tool.exe", 7},  // number after the last comma
        {L"C:\\\\Apps\\\\Tool\\\\tool.exe", L"C:\\Apps\\Tool\\tool.exe", 0},
        {L"C:\\Apps\\Tool\\gone.exe,4", L"", 0},
    };
    for (const Case& c : cases) {
        TSoftInfo record;
        record.DisplayIcon = c.displayIcon;
        IconFile icon = GetIconFile(platform, record);
        EXPECT_EQ(icon.path, c.path) << c.displayIcon;
        EXPECT_EQ(icon.index, c.index) << c.displayIcon;
    }
}

TEST_F(UsageAnalysisTest, IconFileOfAnInstallerProductComesFromItsProductIcon) {
    const std::wstring code = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    const std::wstring packed = MsiPackedGuid(code);
    // The packed form has no braces and no dashes: 38 characters less 2 and 4 leave 32. The
    // registry paths below are built from it, so a wrong length would make the later checks
    // meaningless.
    ASSERT_EQ(packed.size(), 32u);
    fake.files.AddFile(L"C:\\Windows\\Installer\\" + code + L"\\icon.ico", "ICO");
    TSoftInfo record;
    record.UninstallString = L"MsiExec.exe /X" + code;
    record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code;

    // The icon file already exists on disk at this point, so this shows that it is not found
    // without a ProductIcon value that names it.
    EXPECT_EQ(GetIconFile(platform, record).path, L"") << "no ProductIcon anywhere";

    // The path holds a variable, which has to be expanded before the file can be found.
    fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Microsoft\\Installer\\Products\\" + packed,
                           RegValue::FromString(L"ProductIcon", L"%WINDIR%\\Installer\\" + code + L"\\icon.ico"));
    EXPECT_EQ(GetIconFile(platform, record).path, L"C:\\Windows\\Installer\\" + code + L"\\icon.ico");

    fake.files.AddFile(L"C:\\Machine\\icon.ico", "ICO");
    fake.registry.SetValue(RootKey::ClassesRoot, L"Installer\\Products\\" + packed,
                           RegValue::FromString(L"ProductIcon", L"C:\\Machine\\icon.ico,1"));
    // The user's entry from the step above is still there, so this also shows that the entry below
    // ClassesRoot wins over it. The ",1" is split off as in a DisplayIcon.
    IconFile machine = GetIconFile(platform, record);
    EXPECT_EQ(machine.path, L"C:\\Machine\\icon.ico");
    EXPECT_EQ(machine.index, 1);
}

TEST_F(UsageAnalysisTest, IconFileFallsBackToAProgramInTheUninstallersFolder) {
    fake.files.AddFile(L"C:\\Apps\\Tool\\uninst.exe", "MZ");
    fake.files.AddFolder(L"C:\\Apps\\Tool\\Toolbox.exe");  // a folder never counts
    fake.files.AddFile(L"C:\\Apps\\Tool\\readme.txt", "");
    TSoftInfo record;
    record.DisplayName = L"Toolbox Deluxe";
    record.UninstallString = L"\"C:\\Apps\\Tool\\uninst.exe\" /S";
    // With no DisplayIcon and no program named like the record, the uninstaller itself supplies
    // the icon. The folder "Toolbox.exe" would match by name if folders counted.
    EXPECT_EQ(GetIconFile(platform, record).path, L"C:\\Apps\\Tool\\uninst.exe") << "nothing named like it";

    // The uninstaller's folder comes upper-cased from the command routines.
    fake.files.AddFile(L"C:\\Apps\\Tool\\toolbox64.exe", "MZ");
    // The new file matches the start of "Toolbox Deluxe" without regard to case and now wins over
    // the uninstaller.
    EXPECT_EQ(GetIconFile(platform, record).path, L"C:\\APPS\\TOOL\\toolbox64.exe");

    // Without blanks the name is "To", two characters, so the first two of the name as written are
    // compared: "T" and a blank. "T ohelper.exe" starts with these and toolbox64.exe does not.
    record.DisplayName = L"T o";  // fewer than five characters without blanks: only "T o"[0..2) counts
    fake.files.AddFile(L"C:\\Apps\\Tool\\T ohelper.exe", "MZ");
    EXPECT_EQ(GetIconFile(platform, record).path, L"C:\\APPS\\TOOL\\T ohelper.exe");
}

// A command whose file does not exist helps no more than a missing command, and the path stays
// empty in both cases.
TEST_F(UsageAnalysisTest, IconFileIsEmptyWithoutAnyHint) {
    TSoftInfo record;
    record.DisplayName = L"Ghost";
    EXPECT_EQ(GetIconFile(platform, record).path, L"");
    record.UninstallString = L"C:\\Nowhere\\uninst.exe";
    EXPECT_EQ(GetIconFile(platform, record).path, L"");
}

// ---- GetInstallDate and GetLastAccessDate ----

TEST_F(UsageAnalysisTest, InstallDateIsTheUninstallersCreation) {
    // The first of the three times is the creation, the second the last access.
    fake.files.AddFile(L"C:\\Apps\\Tool\\uninst.exe", "MZ", attr::kArchive, FakeFileTimes{kJune2020, 0, 0});
    TSoftInfo record;
    record.UninstallString = L"\"C:\\Apps\\Tool\\uninst.exe\"";
    record.InstallDateText = L"1/1/1999";
    InstallDate date = GetInstallDate(platform, record);
    EXPECT_EQ(date.value, FileTimeToDateTime(fake.system, kJune2020));
    // The date text is made anew from the file's time and replaces the registered one from 1999,
    // so value and text describe the same day.
    EXPECT_EQ(date.text, L"6/1/2020");
}

TEST_F(UsageAnalysisTest, InstallDateFallsBackToTheIconFileAndKeepsTheText) {
    fake.files.AddFile(L"C:\\Apps\\Tool\\tool.exe", "MZ", attr::kArchive, FakeFileTimes{kJune2020, 0, 0});
    TSoftInfo record;
    record.UninstallString = L"C:\\Nowhere\\uninst.exe";
    record.DisplayIcon = L"C:\\Apps\\Tool\\tool.exe";
    InstallDate date = GetInstallDate(platform, record);
    EXPECT_EQ(date.value, FileTimeToDateTime(fake.system, kJune2020));
    // The record has no date text, and the fallback to the icon file makes none. The result then
    // has a value but an empty text, so a caller cannot take the text as proof of a date.
    EXPECT_EQ(date.text, L"");

    record.DisplayIcon = L"C:\\Apps\\Tool\\tool.exe,0";  // a reference, not a file name
    EXPECT_EQ(GetInstallDate(platform, record).value, 0);
}

// Updates count as on only for a DWORD 0. A missing value, a number with further bits set and the
// text "0" all count as off, and access times are then not used.
TEST_F(UsageAnalysisTest, LastAccessUpdatesCountOnlyWhenTheValueIsAnIntegerZero) {
    struct Case {
        const char* what;
        bool set;
        RegValue value;
        bool enabled;
    } cases[] = {
        {"missing (the usual setting)", false, {}, false},
        {"DWORD 0", true, RegValue::FromDWord(L"NtfsDisableLastAccessUpdate", 0), true},
        {"DWORD 1", true, RegValue::FromDWord(L"NtfsDisableLastAccessUpdate", 1), false},
        {"system managed", true, RegValue::FromDWord(L"NtfsDisableLastAccessUpdate", 0x80000003u), false},
        {"text 0", true, RegValue::FromString(L"NtfsDisableLastAccessUpdate", L"0"), false},
    };
    for (const Case& c : cases) {
        FakePlatform local;
        if (c.set) {
            local.registry.SetValue(RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\FileSystem", c.value,
                                    RegView::Wow64_64);
        }
        EXPECT_EQ(IsLastAccessUpdateEnabled(local.platform()), c.enabled) << c.what;
    }
}

TEST_F(UsageAnalysisTest, LastAccessIsTheIconFilesWhenKeptElseNow) {
    fake.files.AddFile(L"C:\\Apps\\Tool\\tool.exe", "MZ", attr::kArchive, FakeFileTimes{kJune2020, kJanuary2023, 0});
    TSoftInfo record;
    record.DisplayIcon = L"C:\\Apps\\Tool\\tool.exe";
    // The file has an access time, but no registry value is set yet, so that time is not trusted
    // and the current time is returned.
    EXPECT_EQ(GetLastAccessDate(platform, record), Now(fake.system)) << "updates disabled";

    EnableLastAccessUpdates(RegValue::FromDWord(L"NtfsDisableLastAccessUpdate", 0));
    EXPECT_EQ(GetLastAccessDate(platform, record), FileTimeToDateTime(fake.system, kJanuary2023));

    record.DisplayIcon = L"C:\\Apps\\Tool\\gone.exe";
    // The updates are still switched on here, so it is the missing file alone that leads back to
    // the current time.
    EXPECT_EQ(GetLastAccessDate(platform, record), Now(fake.system));
}

// ---- AnalyseRecord ----

TEST_F(UsageAnalysisTest, AnalysisMeasuresTheUninstallersFolderWhenNoneIsRegistered) {
    fake.files.AddFile(L"C:\\Apps\\Tool\\uninst.exe", std::string(10, 'u'));
    fake.files.AddFile(L"C:\\Apps\\Tool\\data\\big.bin", std::string(90, 'd'));
    TSoftInfo record;
    record.DisplayName = L"Tool";
    record.UninstallString = L"\"C:\\Apps\\Tool\\uninst.exe\" /S";
    AnalysisResult result = AnalyseRecord(platform, record, nullptr);
    // The folder is taken from the command, upper-cased and with a trailing backslash, while the
    // icon path below keeps the spelling of the command. Compare such paths without regard to
    // case.
    EXPECT_EQ(result.foundFolder, L"C:\\APPS\\TOOL\\");
    EXPECT_EQ(result.size, 100);
    EXPECT_EQ(result.icon.path, L"C:\\Apps\\Tool\\uninst.exe");
}

// Measuring the Windows folder or a whole drive would charge a program with files that are not its
// own. Both places hold files here, so a refusal that failed would show as a size above 0.
TEST_F(UsageAnalysisTest, RefusedFoldersAreNeverMeasured) {
    fake.files.AddFile(L"C:\\Windows\\uninst_tool.exe", std::string(10, 'u'));
    fake.files.AddFile(L"C:\\big.bin", std::string(1000, 'x'));
    struct Case {
        const char* what;
        std::wstring location;
        std::wstring command;
    } cases[] = {
        {"uninstaller in the Windows folder", L"", L"C:\\Windows\\uninst_tool.exe"},
        {"registered drive root", L"C:\\", L""},
        {"registered folder with a variable", L"%ProgramFiles%\\Tool", L""},
    };
    for (const Case& c : cases) {
        TSoftInfo record;
        record.InstallLocation = c.location;
        record.UninstallString = c.command;
        EXPECT_EQ(AnalyseRecord(platform, record, nullptr).size, 0) << c.what;
    }
}

// The readme's folder is the last resort, after the registered location and the uninstaller. The
// quotes are removed first, and a readme that does not exist names no folder.
TEST_F(UsageAnalysisTest, ReadmeFolderIsMeasuredWhenNothingElseNamesOne) {
    fake.files.AddFile(L"C:\\Apps\\Docs\\readme.txt", std::string(42, 'r'));
    TSoftInfo record;
    record.Readme = L"\"C:\\Apps\\Docs\\readme.txt\"";
    AnalysisResult result = AnalyseRecord(platform, record, nullptr);
    EXPECT_EQ(result.foundFolder, L"C:\\Apps\\Docs\\");
    EXPECT_EQ(result.size, 42);

    record.Readme = L"C:\\Gone\\readme.txt";
    EXPECT_EQ(AnalyseRecord(platform, record, nullptr).foundFolder, L"");
}

// All four parts are required together. The size must be above 0, so -1 fails like 0 does, and an
// ImageIndex of 0, which the scan leaves in a new record, means that no icon was assigned yet.
TEST_F(UsageAnalysisTest, CompleteMeansFolderSizeIconAndDate) {
    TSoftInfo complete;
    complete.InstallLocation = L"C:\\A\\";
    complete.Size = 1;
    complete.ImageIndex = 1;
    complete.InstallDate = 1.0;
    EXPECT_TRUE(IsAnalysisComplete(complete));
    // Each change is made on a copy of the complete record, so exactly one part is missing in each
    // check and the checks do not affect each other.
    auto without = [&](auto change) {
        TSoftInfo record = complete;
        change(record);
        return IsAnalysisComplete(record);
    };
    EXPECT_FALSE(without([](TSoftInfo& r) { r.InstallLocation.clear(); }));
    EXPECT_FALSE(without([](TSoftInfo& r) { r.Size = 0; }));
    EXPECT_FALSE(without([](TSoftInfo& r) { r.Size = -1; }));
    EXPECT_FALSE(without([](TSoftInfo& r) { r.ImageIndex = 0; }));
    EXPECT_FALSE(without([](TSoftInfo& r) { r.InstallDate = 0; }));
}

}  // namespace
}  // namespace zentu
