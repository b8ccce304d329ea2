// The path forms the file stage accepts, and the folders it never lists or walks.
#include "scan/families/folder_guards.h"

#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// An empty result means the path is refused. Otherwise the letter case is kept, slashes become
// backslashes, doubled ones inside the path are joined, and the result ends in exactly one. A
// single trailing dot in a component is dropped, so C:\Foo Inc.\Foo gives C:\Foo Inc\Foo\, but two
// dots or a blank before a backslash refuse the whole path. A network path needs both a server and
// a share.
TEST(CanonicalFolderTest, ReadsPathsAsWindowsDoesAndRefusesTheOnesThatMoveOrHide) {
    const std::pair<const wchar_t*, const wchar_t*> cases[] = {
        {L"C:\\Program Files\\Foo", L"C:\\Program Files\\Foo\\"},
        {L"C:\\Program Files\\Foo\\", L"C:\\Program Files\\Foo\\"},
        {L"  c:/program files/foo  ", L"c:\\program files\\foo\\"},
        {L"C:\\\\Program Files\\\\\\Foo\\\\", L"C:\\Program Files\\Foo\\"},
        {L"C:\\Foo Inc.\\Foo", L"C:\\Foo Inc\\Foo\\"},
        {L"C:\\...\\Foo", L""},
        {L"C:\\Foo..\\Bar", L""},
        {L"C:\\Foo \\Bar", L""},
        {L"C:\\Foo\\.", L""},
        {L"C:\\Foo\\..\\..", L""},
        {L"C:\\Foo\\.\\Bar", L""},
        {L"C:\\", L"C:\\"},
        {L"C:", L""},
        {L"C:Foo", L""},
        {L"\\Foo", L""},
        {L"Foo\\Bar", L""},
        {L"", L""},
        {L"\\\\?\\C:\\Foo", L""},
        {L"\\\\.\\C:\\Foo", L""},
        {L"\\\\server\\share\\Foo", L"\\\\server\\share\\Foo\\"},
        {L"\\\\server", L""},
        {L"//server/share", L"\\\\server\\share\\"},
    };
    for (const auto& [path, expected] : cases) EXPECT_EQ(CanonicalFolder(path), expected) << path;
}

// The name has to stand for one folder below a known parent. This is stricter than the rule for
// whole paths: CanonicalFolder drops the single trailing dot of a component, while foo. fails
// here, as do separators, wildcards and a drive prefix.
TEST(SingleSafeNameTest, OnlyOnePlainComponentPasses) {
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"{12345678-ABCD-EF01-2345-6789ABCDEF01}", true},
        {L"Foo Bar", true},
        {L"a.b", true},
        {L"", false},
        {L".", false},
        {L"..", false},
        {L"...", false},
        {L"foo.", false},
        {L"foo ", false},
        {L"a\\b", false},
        {L"a/b", false},
        {L"C:", false},
        {L"*", false},
        {L"a?b", false},
    };
    for (const auto& [name, expected] : cases) EXPECT_EQ(IsSingleSafeName(name), expected) << name;
}

using FolderGuardTest = FileStageTest;

// Protection has two depths. The Windows folder is protected together with what lies below it, but
// for Program Files or ProgramData a program's own folder directly below stays free. Whole
// components are compared, so C:\Windows.old is not taken for C:\Windows. A path that is not
// absolute, such as %TEMP%\Foo, or that holds a .. component counts as protected, so doubt ends in
// leaving the folder alone.
TEST_F(FolderGuardTest, SharedAndSystemFoldersAndTheirParentsAreProtectedTheirProgramsFoldersAreNot) {
    const FolderGuard guard(Scanner());
    const std::pair<const wchar_t*, bool> cases[] = {
        {L"C:\\Program Files (x86)\\Foo", false},
        {L"C:\\Program Files\\Foo\\", false},
        {L"C:\\Program Files (x86)\\Common Files\\Foo", false},
        {L"C:\\ProgramData\\Foo", false},
        {L"C:\\Users\\Tester\\AppData\\Roaming\\Foo", false},
        {L"C:\\Users\\Tester\\AppData\\Local\\Programs\\Foo", false},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Foo", false},
        {L"C:\\Users\\Tester\\Desktop\\Foo", false},
        {L"C:\\Windows.old", false},
        {L"C:\\", true},
        {L"D:\\", true},
        {L"C:\\Windows", true},
        {L"C:\\Windows\\Foo", true},
        {L"c:\\windows\\system32\\drivers", true},
        {L"C:\\Program Files (x86)", true},
        {L"C:\\Program Files", true},
        {L"C:\\Program Files\\Common Files", true},
        {L"C:\\Program Files (x86)\\Common Files", true},
        {L"C:\\ProgramData", true},
        {L"C:\\ProgramData\\Microsoft", true},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs", true},
        {L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs\\Startup", true},
        {L"C:\\Users", true},
        {L"C:\\Users\\Public", true},
        {L"C:\\Users\\Public\\Desktop", true},
        {L"C:\\Users\\Tester", true},
        {L"C:\\Users\\Tester\\AppData", true},
        {L"C:\\Users\\Tester\\Desktop", true},
        {L"C:\\Users\\Tester\\Documents", true},
        {L"C:\\Users\\Tester\\AppData\\Local\\Temp", true},
        {L"%TEMP%\\Foo", true},
        {L"C:\\Foo\\..\\Windows", true},
    };
    for (const auto& [folder, expected] : cases) EXPECT_EQ(guard.IsProtected(folder), expected) << folder;
}

}  // namespace
}  // namespace zentu::testing_files
