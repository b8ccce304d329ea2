/*
 * Exercises a set of system helpers against a fake platform: file operations put off until
 * restart, the check whether a folder may be touched, Windows names, folder lookups, starting
 * commands, URL encoding, text trimming and icons. A test first sets the state of the fake, such
 * as its OS version, registry or files, then calls the helper and reads either the result or what
 * the fake recorded. The platform id steers the delayed file operations: 2 hands them to the
 * system, 1 writes them to wininit.ini, and 0 refuses them. Many tests are tables, with the row's
 * text in the failure message.
 */
#include "frame/system_routines.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr const wchar_t* kShellFolders = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

class SystemRoutinesTest : public ::testing::Test {
protected:
    FakePlatform fake;
    Platform platform = fake.platform();

    // Reads the current version first and changes one field, so the rest of the fake's version
    // data stays as it was.
    void SetPlatformId(uint32_t id) {
        OsVersion version = fake.system.GetOsVersion();
        version.platformId = id;
        fake.system.SetOsVersion(version);
    }
};

TEST_F(SystemRoutinesTest, DelayDeleteFileRecordsDeletionAndRenameOnNt) {
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\a\\x.dll", L"", kDelayDelete));
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\a\\y.dll", L"C:\\b\\y.dll", kDelayRename));
    // A delete ignores a new path it was given.
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\a\\z.dll", L"C:\\b\\z.dll", kDelayDelete));
    // The fake keeps the requests in call order, and an empty new path marks a deletion.
    const auto& operations = fake.files.RestartOperations();
    ASSERT_EQ(operations.size(), 3u);
    EXPECT_EQ(operations[0].path, L"C:\\a\\x.dll");
    EXPECT_EQ(operations[0].newPath, L"");
    EXPECT_EQ(operations[1].path, L"C:\\a\\y.dll");
    EXPECT_EQ(operations[1].newPath, L"C:\\b\\y.dll");
    EXPECT_EQ(operations[2].newPath, L"");
}

TEST_F(SystemRoutinesTest, DelayDeleteFileReportsTheSystemsRefusal) {
    // The code set here must come back unchanged in the status, so a caller can tell why the
    // system said no.
    fake.files.SetDelayUntilRestartFailure(err::kAccessDenied);
    Status status;
    EXPECT_FALSE(DelayDeleteFile(platform, L"C:\\a\\x.dll", L"", kDelayDelete, &status));
    EXPECT_EQ(status.code(), err::kAccessDenied);
}

TEST_F(SystemRoutinesTest, DelayDeleteFileRejectsBadRequests) {
    struct Case {
        const wchar_t* name;
        const wchar_t* path;
        const wchar_t* newPath;
        int mode;
    };
    // Besides unknown modes, a rename needs a new path and both modes need an existing path. The
    // check comes before the system is asked, which is why nothing may be recorded at the end.
    const Case cases[] = {
        {L"mode 0", L"C:\\x", L"", 0},        {L"mode 3", L"C:\\x", L"C:\\y", 3},
        {L"mode -1", L"C:\\x", L"", -1},      {L"rename without new path", L"C:\\x", L"", kDelayRename},
        {L"no path", L"", L"", kDelayDelete},
    };
    for (const auto& c : cases) {
        Status status;
        EXPECT_FALSE(DelayDeleteFile(platform, c.path, c.newPath, c.mode, &status)) << c.name;
        EXPECT_EQ(status.code(), err::kInvalidParameter) << c.name;
    }
    EXPECT_TRUE(fake.files.RestartOperations().empty());
}

TEST_F(SystemRoutinesTest, DelayDeleteFileIsNotSupportedOnPlatformZero) {
    SetPlatformId(0);
    Status status;
    EXPECT_FALSE(DelayDeleteFile(platform, L"C:\\x.dll", L"", kDelayDelete, &status));
    EXPECT_EQ(status.code(), err::kNotSupported);
    EXPECT_TRUE(fake.files.RestartOperations().empty());
}

TEST_F(SystemRoutinesTest, DelayDeleteFileOnConsumerSystemsWritesWininit) {
    SetPlatformId(1);
    const std::wstring ini = L"C:\\Windows\\wininit.ini";
    // In the [rename] section a line reads new=old, and the name NUL on the left stands for
    // deletion.
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\APP\\OLD.DLL", L"", kDelayDelete));
    EXPECT_EQ(fake.files.FileContent(ini).value_or(""), "[rename]\r\nNUL=C:\\APP\\OLD.DLL\r\n");
    // The newest line goes directly after the header.
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\APP\\A.DLL", L"C:\\APP\\B.DLL", kDelayRename));
    EXPECT_EQ(fake.files.FileContent(ini).value_or(""),
              "[rename]\r\nC:\\APP\\B.DLL=C:\\APP\\A.DLL\r\nNUL=C:\\APP\\OLD.DLL\r\n");
    EXPECT_TRUE(fake.files.RestartOperations().empty());
}

TEST_F(SystemRoutinesTest, DelayDeleteFileKeepsOtherSectionsOfWininit) {
    SetPlatformId(1);
    const std::wstring ini = L"C:\\Windows\\wininit.ini";
    // The section is found whatever the case of its header, and the header keeps its spelling. The
    // new line goes above the entries already there, and the section before it is left alone.
    fake.files.AddFile(ini, "[other]\r\nk=v\r\n[Rename]\r\nNUL=C:\\X\r\n");
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\Y", L"", kDelayDelete));
    EXPECT_EQ(fake.files.FileContent(ini).value_or(""), "[other]\r\nk=v\r\n[Rename]\r\nNUL=C:\\Y\r\nNUL=C:\\X\r\n");

    // With no section to extend, one is added at the end. The missing line break has to be written
    // first, or the header would be glued to k=v.
    fake.files.AddFile(ini, "[other]\r\nk=v");  // no section, no final line break
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\Y", L"", kDelayDelete));
    EXPECT_EQ(fake.files.FileContent(ini).value_or(""), "[other]\r\nk=v\r\n[rename]\r\nNUL=C:\\Y\r\n");
}

TEST_F(SystemRoutinesTest, DelayDeleteFileOnConsumerSystemsNeedsShortNewNames) {
    SetPlatformId(1);
    // New names must fit the 8.3 form: LONGNAME9 has nine characters before the dot and DLLX four
    // after it. A refused request must not create the ini file either. LONGNAM8 with its eight
    // characters and a name without extension pass.
    EXPECT_FALSE(DelayDeleteFile(platform, L"C:\\A.DLL", L"C:\\LONGNAME9.DLL", kDelayRename));
    EXPECT_FALSE(DelayDeleteFile(platform, L"C:\\A.DLL", L"C:\\B.DLLX", kDelayRename));
    EXPECT_FALSE(fake.files.FileContent(L"C:\\Windows\\wininit.ini").has_value());
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\A.DLL", L"C:\\LONGNAM8.DLL", kDelayRename));
    EXPECT_TRUE(DelayDeleteFile(platform, L"C:\\A.DLL", L"C:\\NOEXT", kDelayRename));
}

TEST_F(SystemRoutinesTest, IsSafeFolderRejectsRootsSystemFoldersAndUserShellFolders) {
    fake.registry.SetValue(RootKey::CurrentUser, kShellFolders,
                           RegValue::FromString(L"Desktop", L"C:\\Users\\Tester\\Desktop"));
    // This value ends in a backslash and the path tested against it does not; for Recent it is the
    // other way round. Both must match.
    fake.registry.SetValue(RootKey::CurrentUser, kShellFolders,
                           RegValue::FromString(L"Start Menu", L"C:\\Users\\Tester\\Start Menu\\"));
    fake.registry.SetValue(RootKey::CurrentUser, kShellFolders,
                           RegValue::FromString(L"Recent", L"C:\\Users\\Tester\\Recent"));
    struct Case {
        const wchar_t* path;
        bool safe;
    };
    // The protected folders are refused themselves, but folders below them are accepted, so the
    // comparison has to be for the whole path and not for a prefix. Case and a closing backslash
    // make no difference. A percent sign anywhere refuses the path, even where the expanded form,
    // such as C:\Windows\Temp, would be accepted.
    const Case cases[] = {
        {L"", false},
        {L"C:", false},
        {L"C:\\", false},
        {L"d:\\", false},
        {L"\\\\", false},
        {L"C:\\Windows", false},
        {L"c:\\windows\\", false},
        {L"C:\\Windows\\system32", false},
        {L"C:\\WINDOWS\\SYSTEM32\\", false},
        {L"C:\\Windows\\Temp", true},
        {L"C:\\Windows\\system32\\drivers\\", true},
        {L"%windir%\\Temp", false},
        {L"C:\\100%\\x", false},
        {L"C:\\Users\\Tester\\Desktop", false},
        {L"c:\\users\\tester\\desktop\\", false},
        {L"C:\\Users\\Tester\\Desktop\\Games", true},
        {L"C:\\Users\\Tester\\Start Menu", false},
        {L"C:\\Users\\Tester\\Recent\\", false},
        {L"C:\\Program Files\\App", true},
        {L"C:\\a", true},
    };
    for (const auto& c : cases) EXPECT_EQ(IsSafeFolder(platform, c.path), c.safe) << c.path;
}

TEST_F(SystemRoutinesTest, IsSafeFolderWithoutShellFoldersKey) {
    // Without the key there are no user folders to compare with, but the check against the Windows
    // folder must still work.
    fake.registry.DeleteTree(RootKey::CurrentUser, kShellFolders, RegView::Native);
    EXPECT_TRUE(IsSafeFolder(platform, L"C:\\Users\\Tester\\Desktop\\Games"));
    EXPECT_FALSE(IsSafeFolder(platform, L"C:\\Windows"));
}

TEST_F(SystemRoutinesTest, IsSafeFolderIgnoresEmptyShellFolderValues) {
    // An empty value is a prefix of every path, so a careless comparison would refuse all folders.
    fake.registry.SetValue(RootKey::CurrentUser, kShellFolders, RegValue::FromString(L"Desktop", L""));
    EXPECT_TRUE(IsSafeFolder(platform, L"C:\\Users\\Tester\\Desktop\\Games"));
}

TEST_F(SystemRoutinesTest, OsNames) {
    struct Case {
        uint32_t platformId, major, minor, build;
        uint8_t productType;
        bool amd64;
        const wchar_t* name;
    };
    // Version 5.2 is shared by two products: product type 1 on a native AMD64 system is XP, and
    // the other combinations are 2003 Server. Version 10.0 is split by build, with 21999 still
    // Windows 10 and 22000 already Windows 11. A minor version that is not listed, such as 5.3 or
    // 10.1, gives an empty name and not the nearest known one.
    const Case cases[] = {
        {2, 3, 51, 1057, 1, false, L"Windows NT"},
        {2, 4, 0, 1381, 1, false, L"Windows NT"},
        {2, 5, 0, 2195, 1, false, L"Windows 2000"},
        {2, 5, 1, 2600, 1, false, L"Windows XP"},
        {2, 5, 2, 3790, 1, true, L"Windows XP"},  // XP x64 Edition
        {2, 5, 2, 3790, 1, false, L"Windows 2003 Server"},
        {2, 5, 2, 3790, 3, true, L"Windows 2003 Server"},
        {2, 5, 3, 0, 1, false, L""},
        {2, 6, 0, 6002, 1, false, L"Windows Vista"},
        {2, 6, 1, 7601, 1, true, L"Windows 7"},
        {2, 6, 2, 9200, 1, true, L"Windows 8"},
        {2, 6, 3, 9600, 1, true, L"Windows 8.1"},
        {2, 6, 4, 0, 1, true, L""},
        {2, 10, 0, 19045, 1, true, L"Windows 10"},
        {2, 10, 0, 21999, 1, true, L"Windows 10"},
        {2, 10, 0, 22000, 1, true, L"Windows 11"},
        {2, 10, 0, 26100, 1, true, L"Windows 11"},
        {2, 10, 1, 0, 1, true, L""},
        {2, 11, 0, 0, 1, true, L""},
        {1, 4, 10, 2222, 1, false, L""},  // Windows 98
        {0, 3, 10, 0, 1, false, L""},
    };
    for (const auto& c : cases) {
        OsVersion version;
        version.platformId = c.platformId;
        version.major = c.major;
        version.minor = c.minor;
        version.build = c.build;
        version.productType = c.productType;
        version.nativeAmd64 = c.amd64;
        fake.system.SetOsVersion(version);
        EXPECT_EQ(GetOSName(fake.system), c.name) << c.major << "." << c.minor << "." << c.build;
    }
}

TEST_F(SystemRoutinesTest, FoldersAreCutAt255Characters) {
    // The folder has 303 characters, so the cut falls inside the run of w's, and the system folder
    // loses its last part altogether. The short folder set afterwards comes back whole.
    const std::wstring longFolder = L"C:\\" + std::wstring(300, L'w');
    fake.system.SetWindowsFolder(longFolder);
    fake.system.SetSystemFolder(longFolder + L"\\system32");
    EXPECT_EQ(GetWindowsFolder(fake.system), longFolder.substr(0, 255));
    EXPECT_EQ(GetSystemFolder(fake.system).size(), 255u);
    fake.system.SetWindowsFolder(L"C:\\Windows");
    EXPECT_EQ(GetWindowsFolder(fake.system), L"C:\\Windows");
}

TEST_F(SystemRoutinesTest, SpecialFolderComesFromTheShell) {
    fake.shell.SetSpecialFolder(0x26, L"C:\\Program Files (x86)");
    EXPECT_EQ(GetSpecialFolder(fake.shell, 0x26), L"C:\\Program Files (x86)");
    // No folder was set for this number, so the result is empty.
    EXPECT_EQ(GetSpecialFolder(fake.shell, 0x7F), L"");
}

TEST_F(SystemRoutinesTest, RunCommandExpandsFoldersAndStartsThroughTheShell) {
    fake.system.SetExecutablePath(L"C:\\Program Files (x86)\\Zentu\\zentu.exe");
    struct Case {
        const wchar_t* command;
        const wchar_t* target;
        const wchar_t* parameters;
    };
    // A command that starts with rundll32.exe, in either case, is split: the target gets one fixed
    // spelling and the rest becomes the parameters, in which placeholders are expanded too. Other
    // commands go whole into the target. The slash after %APP% turns into a backslash, while those
    // of a web address must stay.
    const Case cases[] = {
        {L"%WINDOWS%\\notepad.exe", L"C:\\Windows\\notepad.exe", L""},
        {L"%SYSTEM%\\restore\\rstrui.exe", L"C:\\Windows\\system32\\restore\\rstrui.exe", L""},
        {L"%APP%\\help.chm", L"C:\\Program Files (x86)\\Zentu\\help.chm", L""},
        {L"%APP%/readme.txt", L"C:\\Program Files (x86)\\Zentu\\readme.txt", L""},
        {L"https://example.com/a?b=c", L"https://example.com/a?b=c", L""},
        {L"rundll32.exe shell32.dll,Control_RunDLL appwiz.cpl", L"RunDll32.exe",
         L"shell32.dll,Control_RunDLL appwiz.cpl"},
        {L"RUNDLL32.EXE %SYSTEM%\\x.dll,Go", L"RunDll32.exe", L"C:\\Windows\\system32\\x.dll,Go"},
        {L"RUNDLL32.EXE", L"RunDll32.exe", L""},
    };
    for (const auto& c : cases) RunCommand(platform, c.command);
    const auto& calls = fake.shell.executeCalls();
    // The calls are matched to the rows by position, so a missing or extra call has to stop the
    // test before the loop indexes the table.
    ASSERT_EQ(calls.size(), std::size(cases));
    for (size_t i = 0; i < calls.size(); ++i) {
        EXPECT_EQ(calls[i].verb, L"open") << cases[i].command;
        EXPECT_EQ(calls[i].target, cases[i].target) << cases[i].command;
        EXPECT_EQ(calls[i].parameters, cases[i].parameters) << cases[i].command;
        EXPECT_EQ(calls[i].showCommand, show::kNormal) << cases[i].command;
    }
}

TEST_F(SystemRoutinesTest, RunCommandCutsRunDllParametersAt255) {
    RunCommand(platform, L"RUNDLL32.EXE " + std::wstring(400, L'p'));
    ASSERT_EQ(fake.shell.executeCalls().size(), 1u);
    // The limit counts the parameters alone: 255 of the 400 characters remain, and the program
    // name in front takes nothing away from them.
    EXPECT_EQ(fake.shell.executeCalls()[0].parameters.size(), 255u);
}

TEST_F(SystemRoutinesTest, UrlEncode) {
    struct Case {
        const wchar_t* text;
        const wchar_t* encoded;
    };
    // The text is first converted to the ANSI code page and then escaped byte by byte. So U+00E9
    // becomes the single byte E9 and %E9, and a character the page lacks becomes a question mark,
    // which is escaped as %3F. A space turns into a plus sign, so a real plus has to become %2B.
    const Case cases[] = {
        {L"", L""},
        {L"Zentu Uninstaller", L"Zentu+Uninstaller"},
        {L"AZaz09@!$'()*-._", L"AZaz09@!$'()*-._"},
        {L"a&b=c/d?e#f", L"a%26b%3Dc%2Fd%3Fe%23f"},
        {L"~+%\"", L"%7E%2B%25%22"},
        {L"Caf\u00e9", L"Caf%E9"},  // Windows-1252
        {L"\u65e5", L"%3F"},        // not in the code page: '?'
        {L"tab\there", L"tab%09here"},
    };
    for (const auto& c : cases) EXPECT_EQ(UrlEncode(fake.system, c.text), c.encoded) << c.text;
    // This variant takes the bytes as they are, with no code page step: the two UTF-8 bytes of the
    // accented letter give two escapes. A zero byte inside the view is encoded and does not end
    // the text.
    EXPECT_EQ(UrlEncodeBytes("Caf\xc3\xa9 \xff"), L"Caf%C3%A9+%FF");
    EXPECT_EQ(UrlEncodeBytes(std::string_view("a\0b", 3)), L"a%00b");
}

TEST(TextHelpers, BeforeFirstAndAfterLastChar) {
    struct Case {
        const wchar_t* text;
        wchar_t ch;
        const wchar_t* before;
        const wchar_t* afterLast;
    };
    // One helper stops at the first match and the other starts after the last, so a,b,c gives a
    // and c. Without a match both return the whole text.
    const Case cases[] = {
        {L"", L'\\', L"", L""},
        {L"C:\\a\\b.exe", L'\\', L"C:", L"b.exe"},
        {L"name", L'\\', L"name", L"name"},
        {L"a,b,c", L',', L"a", L"c"},
        {L",lead", L',', L"", L"lead"},
        {L"trail,", L',', L"trail", L""},
        {L"A.b", L'a', L"A.b", L"A.b"},  // case matters
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextBeforeChar(c.text, c.ch), c.before) << c.text;
        EXPECT_EQ(TextAfterLastChar(c.text, c.ch), c.afterLast) << c.text;
    }
}

TEST(TextHelpers, TrimQuoteChars) {
    struct Case {
        std::wstring text;
        wchar_t ch;
        std::wstring trimmed;
    };
    // Characters are stripped from both ends as long as their code is not above that of ch. With
    // the quote, 0x22, this takes spaces, tabs, line breaks and the exclamation mark, 0x21, but
    // not #, 0x23. Characters inside the text stay. The table holds std::wstring because one row
    // has zero characters at its ends, which a plain pointer would cut short.
    const Case cases[] = {
        {L"", L'"', L""},
        {L"\"C:\\a b\\x.exe\"", L'"', L"C:\\a b\\x.exe"},
        {L" !\"\t\r\nx\" ! ", L'"', L"x"},
        {L"#x#", L'"', L"#x#"},  // '#' is above the quote
        {L"\"\"\"", L'"', L""},
        {L"  a b  ", L' ', L"a b"},
        {std::wstring(L"\0x\0", 3), L' ', L"x"},
        {L"\u00e9x\u00e9", L'"', L"\u00e9x\u00e9"},  // codes above 127 are never taken for small ones
    };
    for (const auto& c : cases) EXPECT_EQ(TrimQuoteChars(c.text, c.ch), c.trimmed);
}

TEST_F(SystemRoutinesTest, ProcessExeName) {
    fake.processes.SetExeName(1234, L"firefox.exe");
    fake.processes.SetExeName(99, std::wstring(300, L'n'));
    EXPECT_EQ(GetProcessExeName(fake.processes, 1234), L"firefox.exe");
    EXPECT_EQ(GetProcessExeName(fake.processes, 4321), L"");
    // A name of 300 characters is cut to 260, and an unknown process id above gives an empty name.
    EXPECT_EQ(GetProcessExeName(fake.processes, 99).size(), 260u);
}

TEST_F(SystemRoutinesTest, FileIconIsAskedForTheFileBehindTheCommand) {
    // The command has to be reduced to its file: the quotes and the /SILENT argument go, or the
    // shell would be asked for a path that does not exist. The icon belongs to the caller, who
    // destroys it.
    const IconHandle icon = GetFileIcon(platform, L"\"C:\\Program Files\\App\\unins000.exe\" /SILENT", true);
    ASSERT_NE(icon, 0u);
    EXPECT_EQ(fake.shell.IconPath(icon), L"C:\\Program Files\\App\\unins000.exe");
    fake.shell.DestroyIcon(icon);
    fake.shell.SetNoIcon(L"C:\\none.exe");
    EXPECT_EQ(GetFileIcon(platform, L"C:\\none.exe,0", false), 0u);
}

}  // namespace
}  // namespace zentu
