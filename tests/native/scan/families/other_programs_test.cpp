// Folders that other registered programs still use are not the scanned program's leftovers.
#include "frame/app_frame.h"
#include "tests/native/scan/families/file_stage_fixture.h"

namespace zentu::testing_files {
namespace {

// Checks that a scan leaves out folders which other uninstall entries claim as their install
// location. The fixture puts a plugin folder, Bar, inside the program's own folder, and the tests
// register programs under different roots, views and spellings before running the file scan. A
// claimed subfolder is cut out of the listing, a claim on the install folder itself removes that
// whole folder, and a claimed data folder is not walked. Entries of the scanned program itself
// must not count as claims.
constexpr wchar_t kUninstall[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

class OtherProgramsTest : public FileStageTest {
protected:
    OtherProgramsTest() {
        const std::wstring foo = kFoo;
        fake.files.AddFile(foo + L"\\foo.exe");
        fake.files.AddFile(foo + L"\\Plugins\\Bar\\bar.dll");
        // This file lies beside Bar and must stay listed, which shows that a claim on Bar does not
        // spread to its parent.
        fake.files.AddFile(foo + L"\\Plugins\\own.dll");
    }

    void Register(RootKey root, RegView view, const std::wstring& keyName, const std::wstring& name,
                  const std::wstring& location) {
        const std::wstring path = kUninstall + keyName;
        fake.registry.SetValue(root, path, RegValue::FromString(L"DisplayName", name), view);
        fake.registry.SetValue(root, path, RegValue::FromString(L"InstallLocation", location), view);
    }
};

TEST_F(OtherProgramsTest, AnotherProgramsFolderInsideTheInstallFolderIsNeitherListedNorEntered) {
    // The location differs from the file paths in case and ends in a backslash, and still has to
    // match.
    Register(RootKey::LocalMachine, RegView::Wow64_64, L"Bar", L"Bar Plugin",
             L"c:\\PROGRAM FILES (X86)\\Foo\\Plugins\\Bar\\");
    ScanFiles();
    const std::vector<std::wstring> expected = {
        L"D c:\\program files (x86)\\foo\\",
        L"F c:\\program files (x86)\\foo\\foo.exe",
        L"D c:\\program files (x86)\\foo\\Plugins",
        L"F c:\\program files (x86)\\foo\\Plugins\\own.dll",
    };
    EXPECT_EQ(Items(), expected);
}

TEST_F(OtherProgramsTest, EachRegistrationPlaceAndALocationNamingAFileCount) {
    struct Case {
        RootKey root;
        RegView view;
        const wchar_t* location;
    };
    const Case cases[] = {
        {RootKey::LocalMachine, RegView::Native, L"C:\\Program Files (x86)\\Foo\\Plugins\\Bar"},
        {RootKey::CurrentUser, RegView::Native, L"C:\\Program Files (x86)\\Foo\\Plugins\\Bar\\"},
        {RootKey::LocalMachine, RegView::Native, L"C:\\Program Files (x86)\\Foo\\Plugins\\Bar\\bar.dll"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.location);
        // Both roots are cleared because the previous case may have used either; a leftover entry
        // would hide Bar and let the next case pass without its own registration.
        fake.registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstall) + L"Bar", RegView::Native);
        fake.registry.DeleteTree(RootKey::CurrentUser, std::wstring(kUninstall) + L"Bar", RegView::Native);
        Register(c.root, c.view, L"Bar", L"Bar Plugin", c.location);
        // Dropping the scanner and emptying the list keeps the results of one case out of the
        // next.
        scanner.reset();
        fileItems.clear();
        ScanFiles();
        EXPECT_TRUE(ItemsContaining(L"bar").empty());
        EXPECT_EQ(ItemsContaining(L"own.dll").size(), 1u);
    }
}

TEST_F(OtherProgramsTest, AnInstallFolderSharedWithAnotherProgramIsNotListed) {
    fake.files.AddFile(std::wstring(kProgramData) + L"\\Foo Inc\\Foo\\data.bin");
    // The name merely begins with the scanned program's name, so this counts as another program.
    // Its claim covers the install folder, while the data folder is still scanned.
    Register(RootKey::LocalMachine, RegView::Native, L"FooLang", L"Foo Language Pack", kFoo);
    ScanFiles();
    EXPECT_TRUE(ItemsContaining(L"program files").empty());
    EXPECT_EQ(Items(), std::vector<std::wstring>{L"F " + std::wstring(kProgramData) + L"\\Foo Inc\\Foo\\data.bin"});
}

TEST_F(OtherProgramsTest, TheProgramsOwnEntryAndEntriesOfItsNameDoNotCount) {
    Register(RootKey::LocalMachine, RegView::Native, kProductCode, L"Foo", kFoo);        // its own key
    Register(RootKey::CurrentUser, RegView::Native, L"Foo (user)", L"FOO", kFoo);        // the same name
    Register(RootKey::LocalMachine, RegView::Native, L"Empty", L"Empty Location", L"");  // no folder
    ScanFiles();
    // Nothing is held back: the install folder, foo.exe, Plugins, Bar, bar.dll and own.dll make
    // six.
    EXPECT_EQ(Items().size(), 6u);
    EXPECT_EQ(Items().front(), L"D c:\\program files (x86)\\foo\\");
}

TEST_F(OtherProgramsTest, ADataFolderThatIsAnotherProgramsInstallFolderIsNotWalked) {
    const std::wstring portable = std::wstring(kAppData) + L"\\Foo";
    fake.files.AddFile(portable + L"\\portable.exe");
    // The claim has to be registered before the scan, which otherwise could take this folder for
    // the program's own data by its name.
    Register(RootKey::CurrentUser, RegView::Native, L"FooPortable", L"Foo Portable Tools", portable);
    ScanFiles();
    EXPECT_TRUE(ItemsContaining(L"portable").empty());
}

}  // namespace
}  // namespace zentu::testing_files
