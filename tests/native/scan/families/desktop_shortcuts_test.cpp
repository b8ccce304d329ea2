// Desktop shortcuts whose target lies in the install folder.
#include "frame/app_frame.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// The tests put shortcuts on fake desktops and check which of them are listed as belonging to the
// install folder. The table of targets covers the path comparison; the tests after it cover what
// else may lie on a desktop, the order of the two desktops and empty input. Most call the search
// for one desktop directly, and one runs the whole file stage to see both.
struct ShortcutCase {
    const wchar_t* target;
    bool listed;
};

class DesktopShortcutTest : public FileStageTest, public ::testing::WithParamInterface<ShortcutCase> {};

TEST_P(DesktopShortcutTest, AShortcutIsListedWhenItsTargetLiesInTheInstallFolder) {
    const std::wstring link = std::wstring(kDesktop) + L"\\Foo.lnk";
    AddLink(link, GetParam().target);
    // The folder is passed in lower case with a trailing backslash, and a target has to begin with
    // it. The backslash keeps out Foo2 and Foobar, and also a target that is the folder itself
    // written without one.
    ScanDesktopShortcuts(Scanner(), kFooLower, csidl::kDesktopDirectory);
    EXPECT_EQ(Items(), GetParam().listed ? std::vector<std::wstring>{L"F " + link} : std::vector<std::wstring>{});
}

INSTANTIATE_TEST_SUITE_P(
    Targets, DesktopShortcutTest,
    ::testing::Values(ShortcutCase{L"C:\\Program Files (x86)\\Foo\\foo.exe", true},
                      ShortcutCase{L"c:\\PROGRAM FILES (X86)\\FOO\\Sub\\x.exe", true},
                      ShortcutCase{L"C:\\Program Files (x86)\\Foo\\", true},
                      ShortcutCase{L"C:\\Program Files (x86)\\Foo", false},
                      ShortcutCase{L"C:\\Program Files (x86)\\Foo2\\x.exe", false},
                      ShortcutCase{L"C:\\Program Files (x86)\\Foobar\\x.exe", false},
                      ShortcutCase{L"C:\\Program Files\\Foo\\foo.exe", false}, ShortcutCase{L"", false},
                      ShortcutCase{L"C:\\Users\\Tester\\Desktop\\Foo.lnk", false},  // a link to itself
                      ShortcutCase{L"unable to resolve link", false}));

using DesktopShortcuts = FileStageTest;

TEST_F(DesktopShortcuts, BrokenLinksFoldersAndDotNamesAreSkippedAndTheDesktopIsNeverListed) {
    const std::wstring desktop = kDesktop;
    fake.files.AddFile(desktop + L"\\broken.lnk", "not a link");
    fake.files.AddFolder(desktop + L"\\Foo Folder");
    // The target lies in the install folder, so the leading dot alone keeps this shortcut out.
    AddLink(desktop + L"\\.Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe");
    AddLink(desktop + L"\\Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe");
    fake.files.AddJunction(desktop + L"\\Loop", desktop);
    ScanDesktopShortcuts(Scanner(), kFooLower, csidl::kDesktopDirectory);
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"F " + desktop + L"\\Foo.lnk"});
    // The check below reads the first item, so the test has to end here if the list is empty.
    ASSERT_EQ(fileItems.size(), 1u);
    uint64_t size = 0;
    FileEntry info;
    ASSERT_TRUE(fake.files.GetFileInfo(desktop + L"\\Foo.lnk", info).ok());
    size = info.size;
    // The size is that of the shortcut file, read back from the fake file system; the target
    // foo.exe does not exist here.
    EXPECT_EQ(fileItems[0].FileSize, static_cast<int64_t>(size));
}

TEST_F(DesktopShortcuts, BothDesktopsAreSearchedUserFirst) {
    // The all-users shortcut is added first, so the expected order, user first, cannot come from
    // the order of adding.
    AddLink(std::wstring(kCommonDesktop) + L"\\Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe");
    AddLink(std::wstring(kDesktop) + L"\\Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe");
    AddLink(std::wstring(kDesktop) + L"\\Other.lnk", L"C:\\Program Files (x86)\\Other\\o.exe");
    ScanFiles();
    const std::vector<std::wstring> expected = {L"F " + std::wstring(kDesktop) + L"\\Foo.lnk",
                                                L"F " + std::wstring(kCommonDesktop) + L"\\Foo.lnk"};
    EXPECT_EQ(Items(), expected);
}

TEST_F(DesktopShortcuts, AnEmptyInstallFolderOrAMissingDesktopListsNothing) {
    AddLink(std::wstring(kDesktop) + L"\\Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe");
    // Every target begins with an empty text, so without a check an empty folder would list all
    // shortcuts. The blank folder in the next call must be refused too.
    ScanDesktopShortcuts(Scanner(), L"", csidl::kDesktopDirectory);
    ScanDesktopShortcuts(Scanner(), L"  ", csidl::kDesktopDirectory);
    // An empty path stands for a desktop the shell cannot name.
    fake.shell.SetSpecialFolder(csidl::kDesktopDirectory, L"");
    ScanDesktopShortcuts(Scanner(), kFooLower, csidl::kDesktopDirectory);
    fake.files.SetUnreadable(kCommonDesktop);
    ScanDesktopShortcuts(Scanner(), kFooLower, csidl::kCommonDesktopDirectory);
    // Nothing clears the items between the four calls, so this one check covers them all.
    EXPECT_TRUE(Items().empty());
}

}  // namespace
}  // namespace zentu::testing_files
