/*
 * Runs the routines that turn an uninstall command, or similar text, into a file date, a folder or
 * a path, and checks them against an in-memory platform. The tests put files, folders and
 * environment variables into the fixture's fake first, then call a routine through the Platform
 * built from it, so a result depends on what was added before the call. Cleaning is tested apart
 * from the routines that build on it, which makes it easier to see which step changed a result.
 * Cutting at an extension and packing a GUID need only text, so those tests run without the
 * fixture.
 */
#include "inventory/command_parsing.h"

#include <gtest/gtest.h>

#include "frame/app_frame.h"
#include "frame/system_routines.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// 2024-01-02 03:04:05 UTC as a FILETIME.
constexpr FileTime kCreated = 133486142450000000ULL;

// GoogleTest builds a new fixture for each TEST_F, so files, variables and failure switches set in
// one test cannot leak into the next.
class CommandParsingTest : public ::testing::Test {
protected:
    // Must stay declared before platform, whose initializer calls into it; members are initialized
    // in declaration order.
    FakePlatform fake;
    Platform platform = fake.platform();

    // All three times get the same value, so an expected date does not depend on which of them a
    // routine reads. A test that must tell two files apart passes its own time for one of them.
    void AddFileCreated(const std::wstring& path, FileTime created = kCreated) {
        FakeFileTimes times;
        times.creation = created;
        times.lastWrite = created;
        times.lastAccess = created;
        fake.files.AddFile(path, "x", attr::kArchive, times);
    }
    // The expected date is converted with the same fake system the tested routine receives, not
    // written out as a number. This is what lets the tests compare with EXPECT_EQ instead of a
    // tolerance.
    TDateTime Created(FileTime created = kCreated) const { return FileTimeToDateTime(fake.system, created); }
    // Builds a frame for each call, so a test may change the fake between two calls.
    std::wstring Clean(const std::wstring& text, LauncherTest test) {
        const TAppFrame frame(platform);
        return CleanCommand(frame, text, test);
    }
};

// -- The shared cleaning -------------------------------------------------------------------------

TEST_F(CommandParsingTest, CleaningStepsCommonToEveryLauncherTest) {
    // Read from the frame instead of being written out, because the expected texts must contain
    // exactly what the macro is replaced with. An empty folder ends the test at once, as the macro
    // rows would then prove nothing.
    const std::wstring programFiles = TAppFrame(platform).GetFolder(15);
    ASSERT_FALSE(programFiles.empty());
    // Holds strings, not pointers, because some rows are joined with programFiles at run time and
    // a pointer into such a temporary would dangle.
    struct Case {
        std::wstring text;
        std::wstring cleaned;
    };
    const Case cases[] = {
        {L"", L""},
        {L"\"C:\\Program Files\\App\\unins000.exe\" /SILENT", L"C:\\Program Files\\App\\unins000.exe /SILENT"},
        {L"\\??\\C:\\Windows\\x.sys", L"C:\\Windows\\x.sys"},
        {L"C:\\\\App\\\\\\u.exe", L"C:\\App\\\\u.exe"},  // pairs collapse once, left to right
        {L"\"\\\\??\\\\C:\\x\"", L"\\C:\\x"},            // quotes go before "\??\" is looked for
        {L"%ProgramFiles%\\App\\u.exe", programFiles + L"\\App\\u.exe"},
        {L"%COMMONFILES%\\x %PROGRAMFILES%\\A\\u.exe",
         L"%COMMONFILES%\\x " + programFiles + L"\\A\\u.exe"},  // one macro: the first of the list
        {L"   C:\\App\\u.exe \t ", L"C:\\App\\u.exe"},
        {L"C:\\WINDOWS\\ST6UNST.EXE -N C:\\APP\\ST6UNST.LOG", L"C:\\APP\\ST6UNST.LOG"},
        {L"C:\\WINDOWS\\st6unst.exe -n C:\\App\\st6unst.log", L"C:\\App\\st6unst.log"},
        {L"ST6UNST.EXE -N", L""},
        {L"ST6UNST.EXE -N ", L""},
        {L"C:\\DRV\\DPINST.EXE /U C:\\DRIVERS\\X.INF /S /D", L"C:\\DRIVERS\\X.INF"},
        {L"C:\\DRV\\DPINST64.EXE /Q /U C:\\D\\Y.INF /SW", L"C:\\D\\Y.INF"},
        {L"C:\\DRV\\DPINST32.EXE /U C:\\D\\NOINF", L"C:\\D\\NOINF"},
        {L"C:\\DRV\\DPINST.EXE /S", L"C:\\DRV\\DPINST.EXE /S"},  // no "/U ": left as it is
    };
    // No row contains a RUNDLL word, so the choice of launcher test must make no difference here.
    // The failure message narrows the text character by character, which is enough for ASCII rows.
    for (const auto& c : cases)
        for (auto test :
             {LauncherTest::AtStartOrBlankAfterFirst, LauncherTest::Anywhere, LauncherTest::AtStartOrBlankAnywhere})
            EXPECT_EQ(Clean(c.text, test), c.cleaned) << std::string(c.text.begin(), c.text.end());
}

// The three launcher tests differ only in where a launcher word counts. In
// C:\WINDOWS\SYSTEM32\RUNDLL32.EXE the word begins at index 20, after a backslash: it is neither
// at the start nor behind a blank, so only Anywhere removes it.
TEST_F(CommandParsingTest, LauncherWordsDependOnTheRoutinesTest) {
    using enum LauncherTest;
    struct Case {
        const wchar_t* text;
        const wchar_t* afterFirst;     // GetUninstallerFileDate
        const wchar_t* anywhere;       // GetInstallFolderFromCommand
        const wchar_t* blankAnywhere;  // ExtractCommandFolder
    };
    // Only the word itself is removed, so "START RUNDLL32 X.DLL" keeps the blanks from both sides
    // of it. Outer blanks are trimmed after the launcher step; trimmed earlier, " RUNDLL32 X.DLL"
    // would begin with the word and lose it under every test. RUNDLL alone is a launcher word too,
    // so the longer spellings have to be taken out first, or "32.EXE" would be left behind.
    const Case cases[] = {
        {L"RUNDLL32.EXE C:\\APP\\X.DLL,UNINSTALL", L"C:\\APP\\X.DLL,UNINSTALL", L"C:\\APP\\X.DLL,UNINSTALL",
         L"C:\\APP\\X.DLL,UNINSTALL"},
        {L"C:\\WINDOWS\\SYSTEM32\\RUNDLL32.EXE C:\\APP\\X.DLL", L"C:\\WINDOWS\\SYSTEM32\\RUNDLL32.EXE C:\\APP\\X.DLL",
         L"C:\\WINDOWS\\SYSTEM32\\ C:\\APP\\X.DLL", L"C:\\WINDOWS\\SYSTEM32\\RUNDLL32.EXE C:\\APP\\X.DLL"},
        {L"START RUNDLL32 X.DLL", L"START  X.DLL", L"START  X.DLL", L"START  X.DLL"},
        // A blank at the very start does not count for the date's test.
        {L" RUNDLL32 X.DLL", L"RUNDLL32 X.DLL", L"X.DLL", L"X.DLL"},
        // Case-sensitive: lower-case launchers stay.
        {L"rundll32.exe x.dll", L"rundll32.exe x.dll", L"rundll32.exe x.dll", L"rundll32.exe x.dll"},
        {L"RUNDLL.EXE X.DLL", L"X.DLL", L"X.DLL", L"X.DLL"},
        {L"RUNDLL X.DLL", L"X.DLL", L"X.DLL", L"X.DLL"},
        {L"RUNDLL32.EXE A RUNDLL32.EXE B", L"A  B", L"A  B", L"A  B"},  // every occurrence
        {L"C:\\MYRUNDLL\\U.EXE", L"C:\\MYRUNDLL\\U.EXE", L"C:\\MY\\U.EXE", L"C:\\MYRUNDLL\\U.EXE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Clean(c.text, AtStartOrBlankAfterFirst), c.afterFirst) << c.text;
        EXPECT_EQ(Clean(c.text, Anywhere), c.anywhere) << c.text;
        EXPECT_EQ(Clean(c.text, AtStartOrBlankAnywhere), c.blankAnywhere) << c.text;
    }
}

// -- GetUninstallerFileDate ----------------------------------------------------------------------

TEST_F(CommandParsingTest, DateOfAQuotedUninstallerWithASwitch) {
    AddFileCreated(L"C:\\Program Files\\App\\unins000.exe");
    CommandSource record;
    record.uninstallString = L"\"C:\\Program Files\\App\\unins000.exe\" /SILENT";
    const TDateTime date = GetUninstallerFileDate(platform, record);
    // Zero is the result for "no date", so this rules out a match in which both sides are merely
    // zero.
    EXPECT_NE(date, 0);
    EXPECT_EQ(date, Created());
}

TEST_F(CommandParsingTest, DateOfAnInstallerPackageComesFromReadme) {
    AddFileCreated(L"C:\\Program Files\\App\\readme.txt");
    CommandSource record;
    // An installer command names a product code and not a file of the program, so the date has to
    // come from the readme.
    record.uninstallString = L"MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    record.readme = L"C:\\Program Files\\App\\readme.txt";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), Created());
    // With no readme there is nothing left to take a date from, and the result is 0.
    record.readme = L"";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), 0);
}

TEST_F(CommandParsingTest, DateOfAToolbarComesFromItsFile) {
    AddFileCreated(L"C:\\Program Files\\Bar\\bar.dll");
    CommandSource record;
    // This file is not in the fake, so a date taken from the command would be 0 and the test would
    // fail.
    record.uninstallString = L"C:\\nothing.exe";
    record.isToolbar = true;
    record.toolbarFile = L"C:\\Program Files\\Bar\\bar.dll";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), Created());
}

TEST_F(CommandParsingTest, DateThroughTheLauncher) {
    AddFileCreated(L"C:\\App\\x.dll", kCreated);
    // Created one day later than x.dll: a FILETIME counts 100 ns steps, so 10,000,000 make a
    // second and 86,400 seconds a day. The two dates show which file the routine ended up with.
    AddFileCreated(L"C:\\Windows\\system32\\rundll32.exe", kCreated + 10'000'000ULL * 86400);
    CommandSource record;
    // The launcher is removed although it is in lower case, because this routine upper-cases the
    // text before cleaning it. What remains is C:\APP\X.DLL,UNINSTALL, which is cut behind .DLL.
    record.uninstallString = L"rundll32.exe C:\\App\\x.dll,Uninstall";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), Created(kCreated));
    // With its folder in front the launcher stays, and the cut at ".exe" leads to it.
    record.uninstallString = L"C:\\Windows\\system32\\rundll32.exe C:\\App\\x.dll,Uninstall";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), Created(kCreated + 10'000'000ULL * 86400));
}

TEST_F(CommandParsingTest, DateIsZeroWhenNothingUsableIsLeft) {
    fake.files.AddFolder(L"C:\\Tools.bin\\App");
    AddFileCreated(L"C:\\Tools.bin\\App\\u.exe");
    // The second command names a file that does exist, so its 0 comes from the cut and not from a
    // missing file. The lone quote turns into empty text once quotes are dropped.
    const wchar_t* commands[] = {
        L"",
        L"C:\\Tools.bin\\App\\u.exe /S",  // cut inside the folder name: "C:\TOOLS.BIN" is a folder
        L"C:\\Missing\\u.exe",
        L"C:\\Program Files",
        L"\"",
    };
    for (const auto* command : commands) {
        CommandSource record;
        record.uninstallString = command;
        EXPECT_EQ(GetUninstallerFileDate(platform, record), 0) << command;
    }
}

TEST_F(CommandParsingTest, DateOfADriverPackage) {
    AddFileCreated(L"C:\\Drivers\\pkg.inf");
    CommandSource record;
    // DPINST.EXE itself is not in the fake, so the date can only come from the .inf path. The
    // lower-case "/u" is found because the text is upper-cased first.
    record.uninstallString = L"C:\\Program Files\\DIFX\\DPINST.EXE /u C:\\Drivers\\pkg.inf /q /d";
    EXPECT_EQ(GetUninstallerFileDate(platform, record), Created());
}

TEST_F(CommandParsingTest, RecordOverloadsReadTheSameFields) {
    AddFileCreated(L"C:\\Program Files\\App\\unins000.exe");
    // The TSoftInfo overloads must give the same answers as a CommandSource with the same
    // uninstall string.
    TSoftInfo info;
    info.UninstallString = L"\"C:\\Program Files\\App\\unins000.exe\" /SILENT";
    EXPECT_EQ(GetUninstallerFileDate(platform, info), Created());
    EXPECT_EQ(GetInstallFolderFromCommand(platform, info), L"C:\\PROGRAM FILES\\APP\\");
}

// -- GetInstallFolderFromCommand -----------------------------------------------------------------

TEST_F(CommandParsingTest, InstallFolderFromTheUninstaller) {
    AddFileCreated(L"C:\\Program Files\\App\\unins000.exe");
    AddFileCreated(L"C:\\App\\x.dll");
    AddFileCreated(L"C:\\Program Files\\Msi App\\readme.txt");
    AddFileCreated(L"C:\\Drivers\\pkg.inf");
    // This file and the two in the Windows folder exist on purpose: their empty results then come
    // from the rule about the folder, not from a missing file.
    AddFileCreated(L"C:\\unins.exe");
    AddFileCreated(L"C:\\Windows\\uninst.exe");
    AddFileCreated(L"C:\\Windows\\SysWOW64\\drvuninst.exe");
    fake.files.AddFolder(L"C:\\Tools.bin\\App");
    struct Case {
        const wchar_t* uninstallString;
        const wchar_t* readme;
        const wchar_t* folder;
    };
    // In the first row the quotes go, the text is cut to C:\PROGRAM FILES\APP\UNINS000.EXE, and
    // everything up to and including the last backslash is returned. A folder taken from the
    // readme keeps the readme's own case, since that path is not upper-cased.
    const Case cases[] = {
        // The working text is upper-cased; the folder keeps that case.
        {L"\"C:\\Program Files\\App\\unins000.exe\" /SILENT", L"", L"C:\\PROGRAM FILES\\APP\\"},
        {L"MsiExec.exe /X{12345678-ABCD-EF01-2345-6789ABCDEF01}", L"C:\\Program Files\\Msi App\\readme.txt",
         L"C:\\Program Files\\Msi App\\"},
        {L"RunDll32.exe C:\\App\\x.dll,Remove", L"", L"C:\\APP\\"},
        // Anywhere: the launcher goes even behind its folder, which leaves nothing usable.
        {L"C:\\Windows\\system32\\rundll32.exe C:\\App\\x.dll", L"", L""},
        {L"C:\\DIFX\\DPINST.EXE /U C:\\Drivers\\pkg.inf /S", L"", L"C:\\DRIVERS\\"},
        {L"C:\\unins.exe", L"", L""},                            // a drive root is never a fallback folder
        {L"C:\\Windows\\uninst.exe", L"", L""},                  // nor the Windows folder
        {L"C:\\WINDOWS\\SysWOW64\\drvuninst.exe /u", L"", L""},  // nor a folder inside it
        {L"C:\\Tools.bin\\App\\u.exe", L"", L""},                // cut at ".bin": "C:\" is left
        {L"C:\\Missing\\u.exe", L"", L""},
        {L"u.exe", L"", L""},
        {L"", L"", L""},
    };
    for (const auto& c : cases) {
        CommandSource record;
        record.uninstallString = c.uninstallString;
        record.readme = c.readme;
        EXPECT_EQ(GetInstallFolderFromCommand(platform, record), c.folder) << c.uninstallString;
    }
}

// Unlike the date, the folder is not taken from the toolbar file: the file exists and isToolbar is
// set, yet the empty uninstall string gives an empty folder.
TEST_F(CommandParsingTest, InstallFolderIgnoresTheToolbarFile) {
    AddFileCreated(L"C:\\Program Files\\Bar\\bar.dll");
    CommandSource record;
    record.isToolbar = true;
    record.toolbarFile = L"C:\\Program Files\\Bar\\bar.dll";
    EXPECT_EQ(GetInstallFolderFromCommand(platform, record), L"");
}

// -- ExtractCommandFolder ------------------------------------------------------------------------

TEST_F(CommandParsingTest, ExtractCommandFolderKeepsCaseAndNeedsAnExistingFolder) {
    fake.files.AddFolder(L"C:\\Program Files\\App");
    const std::wstring programFiles = TAppFrame(platform).GetFolder(15);
    // Created below the folder the macro stands for, because the expanded path must exist to be
    // returned.
    fake.files.AddFolder(programFiles + L"\\Macro App");
    struct Case {
        std::wstring text;
        std::wstring folder;
    };
    // There is no upper-casing here, so the lower-case rundll32 stays in the text and the whole is
    // no existing folder. A path to a file is not shortened to its folder either: the u.exe row
    // gives an empty result although its parent exists. A trailing backslash is returned as it was
    // given.
    const Case cases[] = {
        {L"\"C:\\Program Files\\App\"", L"C:\\Program Files\\App"},
        {L"C:\\Program Files\\App\\", L"C:\\Program Files\\App\\"},
        {L"  C:\\\\Program Files\\\\App  ", L"C:\\Program Files\\App"},
        {L"%ProgramFiles%\\Macro App", programFiles + L"\\Macro App"},
        {L"RUNDLL32 C:\\Program Files\\App", L"C:\\Program Files\\App"},
        {L"rundll32 C:\\Program Files\\App", L""},
        {L"C:\\Program Files\\App\\u.exe", L""},
        {L"C:\\Missing", L""},
        {L"", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ExtractCommandFolder(platform, c.text), c.folder) << std::string(c.text.begin(), c.text.end());
}

// -- CutAtExecutableExtension --------------------------------------------------------------------

TEST(CutAtExecutableExtension, CutsAtTheEarliestExtension) {
    struct Case {
        const wchar_t* text;
        const wchar_t* cut;
    };
    // Position decides, not the kind of extension: in "C:\a.bat then b.exe" the .bat at index 4
    // comes first, so the first 8 characters are kept. What follows the extension is not checked,
    // which is why .dllfoo is cut to .dll and a dot in a folder name can end the path early.
    // Without a known extension the text comes back whole.
    const Case cases[] = {
        {L"", L""},
        {L"C:\\App\\u.exe /S", L"C:\\App\\u.exe"},
        {L"C:\\APP\\U.EXE /S", L"C:\\APP\\U.EXE"},
        {L"C:\\App\\Uninst.Exe", L"C:\\App\\Uninst.Exe"},
        {L"C:\\Tools.bin\\App\\u.exe", L"C:\\Tools.bin"},
        {L"C:\\a.bat then b.exe", L"C:\\a.bat"},
        {L"C:\\x.dllfoo", L"C:\\x.dll"},
        {L"C:\\x.ex", L"C:\\x.ex"},
        {L"no extension at all", L"no extension at all"},
        {L".vxd", L".vxd"},
        {L"a.ocx b.sys c.cpl", L"a.ocx"},
        {L"p.bpl", L"p.bpl"},
        {L"c.cmd", L"c.cmd"},
        {L"v.vbs", L"v.vbs"},
        {L"s.ser", L"s.ser"},
        {L"d.drv", L"d.drv"},
        {L"m.msi", L"m.msi"},
    };
    for (const auto& c : cases) EXPECT_EQ(CutAtExecutableExtension(c.text), c.cut) << c.text;
}

// -- CommandToFilePath ---------------------------------------------------------------------------

TEST_F(CommandParsingTest, CommandToFilePath) {
    // Variables are expanded through the system, so they are set before the first call; the names
    // match in any case.
    fake.system.SetEnvironmentVariable(L"windir", L"C:\\Windows");
    fake.system.SetEnvironmentVariable(L"SystemRoot", L"C:\\Windows");
    fake.system.SetEnvironmentVariable(L"ProgramFiles", L"C:\\Program Files (x86)");
    struct Case {
        const wchar_t* text;
        const wchar_t* path;
    };
    // Icon indexes and arguments are cut off: "\shell32.dll,-21" ends at the comma, and " -remove"
    // goes while the dash in a-b.exe stays. Text in front of a drive letter is dropped, as in "xyz
    // C:\x.dll". A slash ends the path even without a blank before it. The library in the rundll32
    // row is not in the fake, so the launcher is kept in the result.
    const Case cases[] = {
        {L"", L""},
        {L"%SystemRoot%\\system32\\shell32.dll,-21", L"C:\\Windows\\system32\\shell32.dll"},
        {L"%SYSTEMROOT%\\regedit.exe,-100", L"C:\\Windows\\regedit.exe"},
        {L"%systemroot%\\Installer\\{X}\\icon.ico,0", L"C:\\Windows\\Installer\\{X}\\icon.ico"},
        {L"%windir%\\notepad.exe", L"C:\\Windows\\notepad.exe"},
        {L"%ProgramFiles%\\App\\app.exe,0", L"C:\\Program Files (x86)\\App\\app.exe"},
        {L"\\SystemRoot\\System32\\drivers\\x.sys", L"C:\\Windows\\System32\\drivers\\x.sys"},
        {L"\"C:\\App\\a.exe\" /uninstall", L"C:\\App\\a.exe"},
        {L"\"C:\\App\\a.exe\",0", L"C:\\App\\a.exe"},
        {L"C:\\App\\a.exe -remove", L"C:\\App\\a.exe"},
        {L"C:\\App\\a-b.exe", L"C:\\App\\a-b.exe"},
        {L"C:\\App\\a.exe %1", L"C:\\App\\a.exe"},
        {L";C:\\x.dll", L"C:\\x.dll"},
        {L"C:\\a;b.dll", L"C:\\ab.dll"},  // only the first ';' goes
        {L"\\??\\C:\\x.sys", L"C:\\x.sys"},
        {L"@C:\\x.dll", L"C:\\x.dll"},
        {L"xyz C:\\x.dll", L"C:\\x.dll"},
        {L"C:\\App\\a.exe\"junk", L"C:\\App\\a.exe"},
        {L"C:\\a/b", L"C:\\a"},
        {L" \t\"!C:\\x.exe!\" ", L"C:\\x.exe"},
        {L"rundll32.exe missing.dll,Entry", L"rundll32.exe missing.dll"},
        {L"relative.exe", L"relative.exe"},
    };
    for (const auto& c : cases) EXPECT_EQ(CommandToFilePath(platform, c.text), c.path) << c.text;
}

TEST_F(CommandParsingTest, CommandToFilePathLooksForTheRunDllLibrary) {
    // Each library lies in a different folder: a bare name is looked for in both system32 and the
    // Windows folder, while x.dll is given with its full path. A launcher without a library is
    // returned unchanged.
    fake.files.AddFile(L"C:\\Windows\\system32\\shell32.dll");
    fake.files.AddFile(L"C:\\Windows\\win.dll");
    fake.files.AddFile(L"C:\\App\\x.dll");
    EXPECT_EQ(CommandToFilePath(platform, L"rundll32.exe shell32.dll,Control_RunDLL"),
              L"C:\\Windows\\system32\\shell32.dll");
    EXPECT_EQ(CommandToFilePath(platform, L"RunDll32.exe win.dll,Go"), L"C:\\Windows\\win.dll");
    EXPECT_EQ(CommandToFilePath(platform, L"RUNDLL32.EXE C:\\App\\x.dll,Go"), L"C:\\App\\x.dll");
    EXPECT_EQ(CommandToFilePath(platform, L"rundll32.exe"), L"rundll32.exe");
}

TEST_F(CommandParsingTest, CommandToFilePathLeavesVariablesTheSystemCannotExpand) {
    // When expansion fails the text is kept with its variable, so the caller gets the original
    // path and not an empty one.
    fake.system.SetExpandFails(true);
    EXPECT_EQ(CommandToFilePath(platform, L"%windir%\\x.exe"), L"%windir%\\x.exe");
}

// -- MsiPackedGuid -------------------------------------------------------------------------------

TEST(MsiPackedGuid, PacksBracedGuidsOnly) {
    struct Case {
        const wchar_t* guid;
        const wchar_t* packed;
    };
    // The first three groups are reversed as a whole and the digits of the last two are swapped in
    // pairs: 12345678 becomes 87654321, ABCD becomes DCBA, and 2345 becomes 3254. Text without
    // braces or with one digit too many gives an empty result.
    const Case cases[] = {
        {L"{90120000-0030-0000-0000-0000000FF1CE}", L"00002109030000000000000000F01FEC"},
        {L"{12345678-ABCD-EF01-2345-6789ABCDEF01}", L"87654321DCBA10FE32547698BADCFE10"},
        {L"12345678-ABCD-EF01-2345-6789ABCDEF01", L""},  // without braces
        {L"", L""},
        {L"{12345678-ABCD-EF01-2345-6789ABCDEF012}", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(MsiPackedGuid(c.guid), c.packed) << c.guid;
}

}  // namespace
}  // namespace zentu
