// Shortcuts anywhere in both Start menus whose stored target lies in the install folder.
#include <memory>

#include "frame/app_frame.h"
#include "scan/families/file_stage.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// Plants links in a fake Start menu and checks which ones are listed for a program's install
// folder. Most tests call the shortcut rule directly through ScanBothMenus, while the last one
// runs the whole file stage with ScanFiles to check how the rule fits in with the menu folders and
// the desktop. Results are compared as texts with "F " before each file path, in the order the
// walk found them.
const std::wstring kUserMenu = fake_paths::kStartMenu;
const std::wstring kCommonMenu = fake_paths::kCommonStartMenu;
const std::wstring kFooExe = std::wstring(kFoo) + L"\\foo.exe";

class StartMenuShortcutsTest : public FileStageTest {
protected:
    // Both Start menus, the user's first, over one walk state and seen list.
    void ScanBothMenus() {
        SeenPaths seen;
        FileWalk walk(Scanner(), seen);
        // Expected lists depend on this order, with the user's links ahead of the common menu's.
        ScanStartMenuShortcuts(walk, csidl::kStartMenu);
        ScanStartMenuShortcuts(walk, csidl::kCommonStartMenu);
    }
};

TEST_F(StartMenuShortcutsTest, AShortcutIsListedWhenItsStoredTargetLiesInTheInstallFolder) {
    struct Case {
        const wchar_t* name;
        const wchar_t* target;
        bool listed;
    };
    // The target must begin with the folder and its closing backslash, whatever the capitals.
    // "...\Foo" without the backslash is therefore not a match, unlike in the registry value walk,
    // and "...\Foo2\foo2.exe" fails at the 2. The extension may be in capitals, but a file named
    // just ".lnk" does not count.
    const Case cases[] = {
        {L"Foo.lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe", true},
        {L"Mixed.lnk", L"c:\\PROGRAM FILES (X86)\\FOO\\Sub\\x.exe", true},
        {L"Upper.LNK", L"C:\\Program Files (x86)\\Foo\\foo.exe", true},
        {L"Folder.lnk", L"C:\\Program Files (x86)\\Foo\\", true},
        {L"FolderNoSlash.lnk", L"C:\\Program Files (x86)\\Foo", false},
        {L"Neighbour.lnk", L"C:\\Program Files (x86)\\Foo2\\foo2.exe", false},
        {L"Longer.lnk", L"C:\\Program Files (x86)\\Foobar\\x.exe", false},
        {L"OtherView.lnk", L"C:\\Program Files\\Foo\\foo.exe", false},
        {L"Empty.lnk", L"", false},
        // Only shortcut files are read: a link stored under another name is left alone.
        {L"Foo.url", L"C:\\Program Files (x86)\\Foo\\foo.exe", false},
        {L".lnk", L"C:\\Program Files (x86)\\Foo\\foo.exe", false},
    };
    const std::wstring folder = kUserMenu + L"\\Programs\\Tools\\";
    std::vector<std::wstring> expected;
    for (const Case& c : cases) {
        AddLink(folder + c.name, c.target);
        if (c.listed) expected.push_back(L"F " + folder + c.name);
    }
    // It has the right extension but no link inside, so it must be passed over without ending the
    // walk.
    fake.files.AddFile(folder + L"broken.lnk", "not a link");

    ScanBothMenus();

    EXPECT_EQ(Items(), expected);
}

TEST_F(StartMenuShortcutsTest, BothMenusAreWalkedToAnyUsualDepthButNeverThroughJunctions) {
    AddLink(kUserMenu + L"\\Foo.lnk", kFooExe);
    AddLink(kUserMenu + L"\\Programs\\Vendor\\Foo\\Tools\\Settings.lnk", kFooExe);
    AddLink(kCommonMenu + L"\\Programs\\Foo Suite\\Foo.lnk", kFooExe);
    // A loop back up to the menu itself, and a junction into a folder that is not the menu's.
    fake.files.AddJunction(kUserMenu + L"\\Programs\\Loop", kUserMenu);
    // The target matches, so this link could be missing from the result only because the junction
    // was not followed.
    AddLink(L"C:\\Elsewhere\\Foo.lnk", kFooExe);
    fake.files.AddJunction(kUserMenu + L"\\Programs\\Elsewhere", L"C:\\Elsewhere");
    // Far below anything an installer writes.
    std::wstring deep = kUserMenu + L"\\Programs";
    // This adds 30 levels below Programs, L0 to L29. Deep.lnk has a matching target too, so its
    // absence shows that the walk has a depth limit.
    for (int level = 0; level < 30; ++level) deep += L"\\L" + std::to_wstring(level);
    AddLink(deep + L"\\Deep.lnk", kFooExe);

    ScanBothMenus();

    const std::vector<std::wstring> expected = {
        L"F " + kUserMenu + L"\\Foo.lnk",
        L"F " + kUserMenu + L"\\Programs\\Vendor\\Foo\\Tools\\Settings.lnk",
        L"F " + kCommonMenu + L"\\Programs\\Foo Suite\\Foo.lnk",
    };
    EXPECT_EQ(Items(), expected);
    // The streamed message is evaluated only on failure, so front() is not called on an empty
    // list.
    EXPECT_TRUE(ListedTwice().empty()) << ListedTwice().front();
}

TEST_F(StartMenuShortcutsTest, NothingIsReadWithoutAnInstallFolderOrAMenu) {
    AddLink(kUserMenu + L"\\Foo.lnk", kFooExe);
    AddLink(kCommonMenu + L"\\Foo.lnk", kFooExe);
    const struct {
        const char* what;
        const wchar_t* location;
        bool userMenu;
        bool commonMenuReadable;
    } cases[] = {
        {"no install folder", L"", true, true},
        {"no user menu, unreadable common menu", kFoo, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fileItems.clear();
        // The old scanner is dropped before the record changes, and ScanBothMenus asks for one
        // only after that.
        scanner.reset();
        record.InstallLocation = c.location;
        fake.shell.SetSpecialFolder(csidl::kStartMenu, c.userMenu ? kUserMenu : L"");
        fake.files.SetUnreadable(kCommonMenu, !c.commonMenuReadable);
        ScanBothMenus();
        EXPECT_TRUE(Items().empty());
    }
}

TEST_F(StartMenuShortcutsTest, AStopEndsTheWalk) {
    AddLink(kUserMenu + L"\\Programs\\A\\Foo.lnk", kFooExe);
    AddLink(kUserMenu + L"\\Programs\\B\\Foo.lnk", kFooExe);
    AddLink(kCommonMenu + L"\\Foo.lnk", kFooExe);
    Scanner().SetMessagePump([this] {
        if (!fileItems.empty()) Scanner().Stop();
    });

    ScanBothMenus();

    // The stop also holds for the second call in ScanBothMenus, so the common menu adds nothing
    // after it.
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"F " + kUserMenu + L"\\Programs\\A\\Foo.lnk"});
}

// In the whole file stage the shortcuts come after the Start menu folders found by name: a shortcut the walk of
// the program's own menu folder listed is not listed again.
TEST_F(StartMenuShortcutsTest, TheFileStageListsEachShortcutOnceAfterTheMenuFolders) {
    AddLink(std::wstring(kCommonPrograms) + L"\\Foo\\Foo.lnk", kFooExe);
    AddLink(std::wstring(kCommonPrograms) + L"\\Foo Inc Tools\\Foo Settings.lnk", kFooExe);
    // Its target lies elsewhere, so its absence shows that Foo Inc Tools was searched link by link
    // and not listed as a folder of the program.
    AddLink(std::wstring(kCommonPrograms) + L"\\Foo Inc Tools\\Bar.lnk", L"C:\\Program Files (x86)\\Bar\\bar.exe");
    AddLink(std::wstring(kDesktop) + L"\\Foo.lnk", kFooExe);

    ScanFiles();

    const std::vector<std::wstring> expected = {
        L"F " + std::wstring(kCommonPrograms) + L"\\Foo\\Foo.lnk",
        L"F " + std::wstring(kCommonPrograms) + L"\\Foo Inc Tools\\Foo Settings.lnk",
        L"F " + std::wstring(kDesktop) + L"\\Foo.lnk",
    };
    // The file stage may list other items as well, so only the shortcuts are compared.
    EXPECT_EQ(ItemsContaining(L".lnk"), expected);
    EXPECT_TRUE(ListedTwice().empty()) << ListedTwice().front();
}

}  // namespace
}  // namespace zentu::testing_files
