/*
 * Runs the V9 cleanup through ToolbarRemoval and checks what it does to a desktop shortcut whose
 * arguments open the toolbar's home page. The arguments are cleared when their host is the
 * configured one and left alone otherwise.
 */
#include "toolbars/toolbar_removal.h"

#include "toolbar_fixture.h"
#include "toolbars/v9_toolbar_cleanup.h"

namespace zentu {
namespace {

using toolbar_test::ToolbarTest;

constexpr wchar_t kDesktopLink[] = L"C:\\Users\\Tester\\Desktop\\App.lnk";

TEST_F(ToolbarTest, TheV9CleanupRepairsTheShortcutsEvenWhenNothingOfTheToolbarIsLeft) {
    fake.files.AddFile(L"C:\\Program Files (x86)\\App\\app.exe");
    ShellLink link;
    link.targetPath = L"C:\\Program Files (x86)\\App\\app.exe";
    link.arguments = L"http://www.v9.com/";
    fake.shell.AddShellLink(kDesktopLink, link);
    // Taken before the cleanup, so that the comparison at the end shows a run that finds no
    // toolbar leaves SOFTWARE as it was.
    const std::vector<std::wstring> before = fake.registry.ListTree(RootKey::LocalMachine, L"SOFTWARE");

    ToolbarRemoval(fake.platform(), pump).CleanV9ToolbarLeftovers();

    ShellLink read;
    ASSERT_TRUE(fake.shell.ReadShellLink(kDesktopLink, read).ok());
    EXPECT_EQ(read.arguments, L"");
    EXPECT_EQ(fake.registry.ListTree(RootKey::LocalMachine, L"SOFTWARE"), before);
}

TEST_F(ToolbarTest, TheHomeHostIsABuildSettingThatDefaultsToTheToolbarsOwn) {
    EXPECT_EQ(ToolbarRemovalOptions{}.homeHost, kV9HomeHost);
    fake.files.AddFile(L"C:\\Program Files (x86)\\App\\app.exe");
    ShellLink link;
    link.targetPath = L"C:\\Program Files (x86)\\App\\app.exe";
    link.arguments = L"http://www.v9.com/";
    fake.shell.AddShellLink(kDesktopLink, link);
    ToolbarRemoval(fake.platform(), pump, table, {.pauseMilliseconds = 0, .homeHost = L"other.example"})
        .CleanV9ToolbarLeftovers();
    ShellLink read;
    ASSERT_TRUE(fake.shell.ReadShellLink(kDesktopLink, read).ok());
    EXPECT_EQ(read.arguments, L"http://www.v9.com/");
}

}  // namespace
}  // namespace zentu
