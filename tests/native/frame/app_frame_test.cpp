/*
 * Checks how TAppFrame turns folder numbers and path macros into real folders, against an
 * in-memory platform. A test first changes the special folders, system paths, environment or files
 * of the fake where it needs to, and then builds the frame from fake.platform(). Tables of inputs
 * and results cover the mappings, and the macro tables go through the ExpandMacros overload that
 * rewrites the path in place and also fills an all-users variant. A folder that is not known is
 * expected as empty text, not as an error.
 */
#include "frame/app_frame.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// Google Test builds a new fixture for each test, so a folder changed in one test cannot reach the
// next.
class AppFrameTest : public ::testing::Test {
protected:
    FakePlatform fake;
};

TEST_F(AppFrameTest, ConstructorFillsTheThreeFolders) {
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.AppDataDir, fake_paths::kAppData);
    EXPECT_EQ(frame.CommonAppDataDir, fake_paths::kProgramData);
    // ExeDir is expected with its trailing backslash, so a file name can be appended directly; the
    // two data folders above are compared as the fake defines them.
    EXPECT_EQ(frame.ExeDir, L"C:\\Program Files (x86)\\Zentu\\");
}

TEST_F(AppFrameTest, ExeDirOfAnUnknownExecutableIsEmpty) {
    // Without an executable path there is no folder to cut out, and the result must be empty
    // rather than a lone backslash.
    fake.system.SetExecutablePath(L"");
    EXPECT_EQ(TAppFrame(fake.platform()).ExeDir, L"");
}

TEST_F(AppFrameTest, FolderKindsMapToTheirSpecialFolders) {
    // kind -> CSIDL, the numbers other code passes.
    const std::pair<int, int> kinds[] = {
        {3, 0x20},  {4, 0x21},  {5, 0x22},  {6, 0x08},  {7, 0x10},  {8, 0x02},  {9, 0x06},  {10, 0x07},
        {11, 0x28}, {12, 0x1A}, {13, 0x1C}, {15, 0x26}, {16, 0x2B}, {17, 0x0B}, {18, 0x23}, {19, 0x1C},
        {20, 0x14}, {21, 0x15}, {22, 0x13}, {23, 0x09}, {24, 0x0D}, {25, 0x0E}, {26, 0x1B}, {27, 0x27},
        {28, 0x29}, {29, 0x2A}, {30, 0x2B}, {31, 0x2C}, {32, 0x30}, {33, 0x38}, {34, 0x3B}, {35, 0x05},
    };
    // Gives each number below 0x40 a folder that carries the number in decimal, so a wrong mapping
    // shows where it went: kind 3 maps to 0x20 and must give X:\csidl32. The range has to cover
    // the largest number in the table, 0x3B. Kinds 13 and 19 share 0x1C, and 16 and 30 share 0x2B,
    // so the mapping cannot be reversed.
    for (int csidl = 0; csidl < 0x40; ++csidl) fake.shell.SetSpecialFolder(csidl, L"X:\\csidl" + std::to_wstring(csidl));
    const TAppFrame frame(fake.platform());
    for (const auto& [kind, csidl] : kinds)
        EXPECT_EQ(frame.GetFolder(kind), L"X:\\csidl" + std::to_wstring(csidl)) << "kind " << kind;
}

TEST_F(AppFrameTest, FolderKindsFromTheSystemAndKindsWithoutFolder) {
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.GetFolder(0), fake_paths::kWindows);
    EXPECT_EQ(frame.GetFolder(1), fake_paths::kSystem);
    EXPECT_EQ(frame.GetFolder(2), fake_paths::kTemp);  // with its trailing separator
    // Kind 14 lies inside the range but has no folder, 36 is the first number past the end, and
    // the negative ones must not be used as an index. All of them give empty text.
    for (int kind : {14, 36, 100, -1, -100}) EXPECT_EQ(frame.GetFolder(kind), L"") << kind;
    // These two use the folders the fake starts with, where the table test above replaces them
    // with numbered ones.
    EXPECT_EQ(frame.GetFolder(12), fake_paths::kAppData);
    EXPECT_EQ(frame.GetFolder(15), fake_paths::kProgramFiles);
}

TEST_F(AppFrameTest, CommonFolderKindsMapToAllUsersFolders) {
    // The position is the kind, so the order matters; kinds 2 and 5 share 0x17. The array takes
    // its size from the constant: a smaller count does not compile with these 13 values, and a
    // larger one leaves zeros at the end, for which the loop would expect csidl0.
    const int csidls[kCommonFolderKindCount] = {0x23, 0x19, 0x17, 0x16, 0x1F, 0x17, 0x18,
                                                0x2D, 0x2E, 0x2F, 0x35, 0x36, 0x37};
    for (int csidl = 0; csidl < 0x40; ++csidl) fake.shell.SetSpecialFolder(csidl, L"X:\\csidl" + std::to_wstring(csidl));
    const TAppFrame frame(fake.platform());
    for (int kind = 0; kind < kCommonFolderKindCount; ++kind)
        EXPECT_EQ(frame.GetCommonFolder(kind), L"X:\\csidl" + std::to_wstring(csidls[kind])) << "kind " << kind;
    // 13 is the first number past the end. 35 is a valid kind for GetFolder but not here, as the
    // two methods number their folders separately.
    for (int kind : {13, -1, 35}) EXPECT_EQ(frame.GetCommonFolder(kind), L"") << kind;
}

TEST_F(AppFrameTest, MissingFoldersAreEmpty) {
    fake.shell.SetSpecialFolder(csidl::kCdBurnArea, L"");
    // Kind 2 normally ends in a separator. With no temp path the result must be empty, not just
    // that separator.
    fake.system.SetTempPath(L"");
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.GetFolder(34), L"");
    EXPECT_EQ(frame.GetFolder(2), L"");
}

TEST_F(AppFrameTest, LongFoldersAreCutToTheQueryBuffers) {
    // 3 + 400 = 403 characters, more than either buffer holds. A path that is too long is cut
    // without an error, and the two limits differ, so one shared buffer size would fail one of the
    // checks below.
    const std::wstring longPath = L"C:\\" + std::wstring(400, L'a');
    fake.shell.SetSpecialFolder(csidl::kFonts, longPath);
    fake.system.SetWindowsFolder(longPath);
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.GetFolder(20), longPath.substr(0, 259));  // 260 with the terminator
    EXPECT_EQ(frame.GetFolder(0), longPath.substr(0, 254));   // 255 with the terminator
}

TEST_F(AppFrameTest, ProfilesRootIsTheFirstComponentAfterTheDrive) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Users\\Ann\\AppData\\Roaming", L"C:\\Users"},
        {L"C:\\Documents and Settings\\Ann\\Application Data", L"C:\\Documents and Settings"},
        {L"D:\\Profiles\\Ann", L"D:\\Profiles"},
        {L"D:\\Profiles", L"D:\\Profiles"},
        {L"D:\\", L"D:\\"},
        {L"", L""},
        {L"nobackslash", L""},
    };
    for (const auto& [appData, root] : cases) {
        fake.shell.SetSpecialFolder(csidl::kAppData, appData);
        // Builds a new frame for each case, so the changed folder counts whether it is read on
        // construction or on the call.
        EXPECT_EQ(TAppFrame(fake.platform()).GetProfilesRoot(), root) << appData;
    }
}

// One row of the macro tables: the path given to ExpandMacros and the two texts expected from it.
struct MacroCase {
    const wchar_t* path;
    const wchar_t* expanded;
    // The same path with the all-users folder in place of the user's own; empty where the macro
    // has no such variant.
    const wchar_t* allUsers;
};

TEST_F(AppFrameTest, EveryMacroExpandsToItsFolder) {
    // Similar names can lead to different folders, so each spelling has its own row:
    // %COMMON_PROGRAMS% gives Common Files, while COMMONPROGRAMS+ gives the all-users Programs
    // menu. Only six macros fill the third column: DESKTOP, APPDATA, PROGRAMS, STARTMENU, STARTUP
    // and FAVORITES.
    const MacroCase cases[] = {
        {L"%SYSDIR%\\x", L"C:\\Windows\\system32\\x", L""},
        {L"%WINDIR%\\x", L"C:\\Windows\\x", L""},
        {L"%DESKTOP%\\x", L"C:\\Users\\Tester\\Desktop\\x", L"C:\\Users\\Public\\Desktop\\x"},
        {L"%TEMP%\\x", L"C:\\Windows\\temp\\x", L""},  // the Windows folder's temp, not the user's
        {L"%ROOTDRIVE%\\x", L"C:\\x", L""},
        {L"%APPDATA%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\x", L"C:\\ProgramData\\x"},
        {L"%PROGRAMFILES%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"%USERROOT%\\x", L"C:\\Users\\Tester\\x", L""},
        {L"%PROGRAMS%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\x",
         L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\x"},
        {L"%STARTMENU%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\x",
         L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\x"},
        {L"%STARTUP%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\x",
         L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\x"},
        {L"%QUICKLAUNCH%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Internet Explorer\\Quick Launch\\x", L""},
        {L"%COMMONFILES%\\x", L"C:\\Program Files (x86)\\Common Files\\x", L""},
        {L"%FAVORITES%\\x", L"C:\\Users\\Tester\\Favorites\\x", L"X:\\CommonFavorites\\x"},
        {L"%DAS%\\x", L"C:\\Users\\x", L""},
        {L"%RECYCLE%\\x", L"C:\\Recycler\\x", L""},
        {L"%WINDOWS%\\x", L"C:\\Windows\\x", L""},
        {L"%SYSTEM%\\x", L"C:\\Windows\\system32\\x", L""},
        {L"%COMMON_PROGRAMS%\\x", L"C:\\Program Files (x86)\\Common Files\\x", L""},
        {L"%COMMON_STARTMENU%\\x", L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\x", L""},
        {L"%COMMON_DESKTOP%\\x", L"C:\\Users\\Public\\Desktop\\x", L""},
        {L"%COMMON_FAVORITES%\\x", L"X:\\CommonFavorites\\x", L""},
        {L"%COMMON_DATAPATH%\\x", L"C:\\ProgramData\\x", L""},
        {L"%DATAPATH%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\x", L""},
        {L"%PROGRAM_FILES%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"PROGRAMFILESDIR+\\x", L"C:\\Program Files (x86)\\x", L""},  // the "+" goes with the macro
        {L"%SYSTEMDRIVE%\\boot.ini", L"C:\\Windows\\system32\\boot.ini", L""},  // the whole folder
        {L"SYSTEMROOT+\\x", L"C:\\Windows\\system32\\x", L""},
        {L"COMMONPROGRAMS+\\x", L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\x", L""},
        {L"%DESKTOPDIRECTORY%\\x", L"C:\\Users\\Tester\\Desktop\\x", L""},
        {L"DESKTOPDIR+\\x", L"C:\\Users\\Tester\\Desktop\\x", L""},
        {L"%COMMON_DESKTOPDIRECTORY%\\x", L"C:\\Users\\Public\\Desktop\\x", L""},
        {L"STARTUPFOLDER+\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs\\Startup\\x", L""},
        {L"%ALLUSERS_APPDATA%\\x", L"C:\\ProgramData\\x", L""},
        {L"%START_MENU%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\x", L""},
        {L"%START_MENUALL%\\x", L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\x", L""},
        {L"%START_PROGRAMSALL%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"%START_PROGRAMS%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"%SYSTEMDISKROOT%\\x", L"C:\\x", L""},
        {L"%USERPROFILE%\\x", L"C:\\Users\\Tester\\x", L""},
        {L"%DOWNLOADEDPROGRAMFILES%\\x", L"C:\\Windows\\Downloaded Program Files\\x", L""},
        {L"%USERDOCUMENTS%\\x", L"C:\\Users\\x", L""},
        {L"%%LOCALAPPDATA%%\\x", L"C:\\Users\\x", L""},  // not the same as %LOCALAPPDATA%
        {L"%LOCALAPPDATA%\\x", L"C:\\Users\\Tester\\AppData\\Local\\x", L""},
    };
    // Stops the build when a row is lost or added without changing the number, so a macro cannot
    // drop out of the test unnoticed.
    static_assert(std::size(cases) == 44);
    // A distinct all-users favourites folder, so that the variant is seen to come from there.
    fake.shell.SetSpecialFolder(csidl::kCommonFavorites, L"X:\\CommonFavorites");
    // %USERPROFILE% and %USERROOT% both take their folder from this variable, not from a special
    // folder.
    fake.system.SetEnvironmentVariable(L"USERPROFILE", L"C:\\Users\\Tester");
    const TAppFrame frame(fake.platform());
    for (const auto& c : cases) {
        std::wstring path = c.path;
        // Starts with leftover text, because most rows expect an empty variant: ExpandMacros has
        // to clear the output even when it has nothing to put there.
        std::wstring allUsers = L"stale";
        frame.ExpandMacros(path, allUsers);
        EXPECT_EQ(path, c.expanded) << c.path;
        EXPECT_EQ(allUsers, c.allUsers) << c.path;
        // The overload that returns the path must agree with the one that changes it in place.
        EXPECT_EQ(frame.ExpandMacros(std::wstring(c.path)), c.expanded) << c.path;
    }
}

TEST_F(AppFrameTest, MacroMatchingRules) {
    // Case is ignored, and one call expands a single macro. Which one is decided by the order of
    // the macro list, not by the position in the path: %WINDIR% comes before %APPDATA% in that
    // list, so it wins although it stands second in the text, and %APPDATA% stays as written. The
    // all-users variant replaces every occurrence as well.
    const MacroCase cases[] = {
        {L"%programfiles%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"%ProgramFiles%\\x", L"C:\\Program Files (x86)\\x", L""},
        {L"programfilesdir+\\x", L"C:\\Program Files (x86)\\x", L""},
        // Only the first macro of the list is expanded, every occurrence of it.
        {L"%APPDATA%\\a;%WINDIR%\\b", L"%APPDATA%\\a;C:\\Windows\\b", L""},
        {L"%WinDir%\\a;%WINDIR%\\b", L"C:\\Windows\\a;C:\\Windows\\b", L""},
        {L"%APPDATA%\\a;%appdata%\\b", L"C:\\Users\\Tester\\AppData\\Roaming\\a;C:\\Users\\Tester\\AppData\\Roaming\\b",
         L"C:\\ProgramData\\a;C:\\ProgramData\\b"},
        // No separator is added or removed around a replacement.
        {L"%WINDIR%notepad.exe", L"C:\\Windowsnotepad.exe", L""},
        {L"\"%SYSDIR%\\msiexec.exe\" /x", L"\"C:\\Windows\\system32\\msiexec.exe\" /x", L""},
        {L"C:\\Program Files\\Foo\\unins000.exe", L"C:\\Program Files\\Foo\\unins000.exe", L""},
        {L"%UNKNOWN%\\x", L"%UNKNOWN%\\x", L""},
        {L"", L"", L""},
        {L"%WINDIR", L"%WINDIR", L""},
    };
    const TAppFrame frame(fake.platform());
    for (const auto& c : cases) {
        std::wstring path = c.path;
        // Paths without a known macro, such as %UNKNOWN%\x, must clear this text too, although the
        // path itself stays as it was.
        std::wstring allUsers = L"stale";
        frame.ExpandMacros(path, allUsers);
        EXPECT_EQ(path, c.expanded) << c.path;
        EXPECT_EQ(allUsers, c.allUsers) << c.path;
    }
}

// A known macro whose folder is missing is replaced by empty text, so %USERPROFILE%\x becomes \x.
// This differs from an unknown macro, which stays in the path.
TEST_F(AppFrameTest, MacrosWithoutFolderAreRemoved) {
    fake.system.SetEnvironmentVariable(L"USERPROFILE", L"");
    fake.shell.SetSpecialFolder(csidl::kLocalAppData, L"");
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.ExpandMacros(L"%USERPROFILE%\\x"), L"\\x");
    EXPECT_EQ(frame.ExpandMacros(L"%USERROOT%\\x"), L"\\x");
    EXPECT_EQ(frame.ExpandMacros(L"%LOCALAPPDATA%\\x"), L"\\x");
}

TEST_F(AppFrameTest, RecycleMacroPrefersAnExistingRecycledFolder) {
    // The choice depends on the disk: with this folder present %RECYCLE% gives C:\Recycled, and
    // without it C:\Recycler, as in the big table.
    fake.files.AddFolder(L"C:\\Recycled");
    EXPECT_EQ(TAppFrame(fake.platform()).ExpandMacros(L"%RECYCLE%\\x"), L"C:\\Recycled\\x");
}

TEST_F(AppFrameTest, DriveMacrosFollowTheSystemFolder) {
    // Moves the system folder to another drive, so a drive letter fixed in the code would show.
    // %ROOTDRIVE% becomes D: without a backslash, since the path brings its own, while
    // %SYSTEMDRIVE% becomes the whole folder.
    fake.system.SetSystemFolder(L"D:\\WINNT\\system32");
    const TAppFrame frame(fake.platform());
    EXPECT_EQ(frame.ExpandMacros(L"%ROOTDRIVE%\\boot.ini"), L"D:\\boot.ini");
    EXPECT_EQ(frame.ExpandMacros(L"%SYSTEMDISKROOT%\\boot.ini"), L"D:\\boot.ini");
    EXPECT_EQ(frame.ExpandMacros(L"%SYSTEMDRIVE%\\boot.ini"), L"D:\\WINNT\\system32\\boot.ini");
    // No D:\Recycled was added, so the fallback name is used, now on the drive of the system
    // folder.
    EXPECT_EQ(frame.ExpandMacros(L"%RECYCLE%"), L"D:\\Recycler");
}

}  // namespace
}  // namespace zentu
