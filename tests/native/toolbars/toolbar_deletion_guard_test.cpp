/*
 * Checks which paths and registry keys the deletion guard lets the toolbar cleanups delete on a
 * fake machine. ComparablePath brings the spellings of a path to one upper-case form. The other
 * tests give the guard paths and keys in several spellings and expect the same answer for each
 * spelling of one place. MayDeletePath and MayDeleteKey answer from the text, the refused folders
 * and the protected table, and a refusal covers both a protected item and the folders or keys that
 * hold it.
 */
#include "toolbars/toolbar_deletion_guard.h"

#include "toolbar_fixture.h"

namespace zentu {
namespace {

using toolbar_test::ToolbarTest;

// Dot segments are resolved from the left: in C:\Bar\.\x\..\bar.dll the single dot drops out and
// the double dot cancels x. At the root there is nothing left to cancel, so C:\..\..\Bar stays
// C:\BAR. Blanks and dots at the end of a folder name go too, as Windows ignores them.
TEST_F(ToolbarTest, ComparablePathsReadAPathAsTheSystemDoes) {
    const struct {
        std::wstring written;
        std::wstring comparable;
    } cases[] = {
        {L"", L""},
        {L"   ", L""},
        {L"C:\\Bar\\bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"  \"C:\\Bar\\bar.dll\"  ", L"C:\\BAR\\BAR.DLL"},
        {L"c:/bar//bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"\\\\?\\C:\\Bar\\bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"C:\\Bar\\.\\x\\..\\bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"C:\\..\\..\\Bar\\bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"C:\\Bar. \\bar.dll", L"C:\\BAR\\BAR.DLL"},
        {L"C:\\Bar\\", L"C:\\BAR"},
        {L"C:\\", L"C:\\"},
        {L"C:", L"C:\\"},
        {L"%SystemRoot%\\System32\\x.dll", L"C:\\WINDOWS\\SYSTEM32\\X.DLL"},
        {L"\\\\?\\UNC\\server\\share\\x", L"\\\\SERVER\\SHARE\\X"},
    };
    for (const auto& c : cases) {
        // The narrowing cuts each character to a char, which is enough for a failure message
        // because these paths are plain ASCII.
        EXPECT_EQ(ComparablePath(fake.platform(), c.written), c.comparable)
            << std::string(c.written.begin(), c.written.end());
    }
}

TEST_F(ToolbarTest, NothingInTheWindowsFolderMayBeDeletedHoweverThePathIsWritten) {
    for (const wchar_t* path :
         {L"C:\\Windows\\System32\\shdocvw.dll", L"c:/windows/system32/shdocvw.dll", L"%SystemRoot%\\ieframe.dll",
          L"%windir%\\SysWOW64\\x.dll", L"\\\\?\\C:\\Windows\\x.dll", L"C:\\Windows.\\x.dll", L"C:\\Windows \\x.dll",
          L"C:\\Program Files\\..\\Windows\\x.dll", L"\"C:\\Windows\\x.dll\"", L"C:\\Windows", L"C:\\Windows\\"}) {
        // The message gives the path's length, 10 for C:\Windows, as a hint to the failing
        // spelling.
        EXPECT_TRUE(guard.IsInWindowsFolder(path)) << std::wstring(path).size();
        EXPECT_FALSE(guard.MayDeletePath(path)) << std::wstring(path).size();
    }
    // The match has to end at a whole folder name: this path starts with the letters of C:\Windows
    // but lies in a sibling folder.
    EXPECT_FALSE(guard.IsInWindowsFolder(L"C:\\Windows Toolbar\\bar.dll"));
    EXPECT_TRUE(guard.MayDeletePath(L"C:\\Windows Toolbar\\bar.dll"));
}

// A share is refused though its path is full, and a bare drive is refused with or without its
// backslash.
TEST_F(ToolbarTest, OnlyFullLocalPathsOutsideTheRefusedFoldersMayBeDeleted) {
    const struct {
        std::wstring path;
        bool mayDelete;
    } cases[] = {
        {L"C:\\Program Files (x86)\\V9\\v9.dll", true},
        {L"C:\\Users\\Tester\\AppData\\Local\\Google\\Chrome\\User Data\\Default\\Extensions\\x", true},
        {L"", false},
        {L"v9.dll", false},        // relative: wherever the current folder is
        {L"\\V9\\v9.dll", false},  // the current drive's root
        {L"\\\\server\\share\\v9.dll", false},
        {L"C:\\", false},
        {L"D:", false},
        {L"C:\\Users\\Tester\\Desktop", false},  // a folder IsSafeFolder refuses
        {L"C:\\Users\\Tester\\Desktop\\", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guard.MayDeletePath(c.path), c.mayDelete) << std::string(c.path.begin(), c.path.end());
    }
}

TEST_F(ToolbarTest, TheMakersProductsFoldersAndProtectedFilesAndWhatHoldsThemStay) {
    // From the built-in table: a product's data folder, its protected data file, a licence in an install folder.
    fake.files.AddFile(L"C:\\Program Files (x86)\\Zentu ShieldWall\\license.dat");
    // Deleting a folder takes its contents along, so the refusal climbs from a protected item to
    // its parents. It doesn't spread sideways: Roaming\Zentu is refused because of what it holds,
    // while its neighbour Roaming\Zentu Other may go.
    const struct {
        std::wstring path;
        bool mayDelete;
    } cases[] = {
        {L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller", false},
        {L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini", false},
        {L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu", false},  // holds it
        {L"C:\\ProgramData\\Zentu\\KeyVault\\vault.db", false},
        {L"C:\\ProgramData\\Zentu", false},
        {L"C:\\Program Files (x86)\\Zentu ShieldWall", false},
        {L"C:\\Program Files (x86)\\Zentu ShieldWall\\license.dat", false},
        {L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu Other", true},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guard.MayDeletePath(c.path), c.mayDelete) << std::string(c.path.begin(), c.path.end());
    }
}

// Depth alone doesn't decide. V9.Toolbar is one level deep and may go, while CLSID, just as deep,
// holds the classes of many programs. SOFTWARE\Zentu\toolbar and SOFTWARE\Microsoft\Windows both
// have three levels, yet only the first may go. A trailing backslash or other letter case doesn't
// turn a shared key into a deletable one, and an empty level, as in CLSID\\x, is refused.
TEST_F(ToolbarTest, OnlyKeysOfOneProgramBelowTheTwoRootsMayBeDeleted) {
    const struct {
        RootKey root;
        std::wstring path;
        bool mayDelete;
    } cases[] = {
        {RootKey::ClassesRoot, L"CLSID\\{742E70CF-7770-412d-86CB-230B322E807C}", true},
        {RootKey::ClassesRoot, L"V9.Toolbar", true},
        {RootKey::ClassesRoot, L"", false},
        {RootKey::ClassesRoot, L"\\", false},
        {RootKey::ClassesRoot, L"CLSID", false},
        {RootKey::ClassesRoot, L"clsid\\", false},
        {RootKey::ClassesRoot, L"Interface", false},
        {RootKey::ClassesRoot, L"TypeLib", false},
        {RootKey::ClassesRoot, L"CLSID\\\\x", false},
        {RootKey::LocalMachine, L"SOFTWARE\\Zentu\\toolbar", true},
        {RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\V9Software", true},
        {RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\", false},
        {RootKey::LocalMachine, L"SOFTWARE\\Zentu", false},
        {RootKey::LocalMachine, L"SOFTWARE", false},
        {RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows", false},
        // The maker's products' keys and what holds them.
        {RootKey::LocalMachine, L"SOFTWARE\\Zentu\\ShieldWall", false},
        {RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\services", false},
        {RootKey::ClassesRoot, L"*\\shellex\\ContextMenuHandlers\\ZentuShieldWall", false},
        {RootKey::ClassesRoot, L"Drive\\shellex", false},
        {RootKey::CurrentUser, L"Software\\V9", false},
        {RootKey::Users, L".DEFAULT\\Software\\V9", false},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(guard.MayDeleteKey(c.root, c.path), c.mayDelete) << std::string(c.path.begin(), c.path.end());
    }
}

}  // namespace
}  // namespace zentu
