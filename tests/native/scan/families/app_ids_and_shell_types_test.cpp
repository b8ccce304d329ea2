// AppID entries of executables that point at a found AppID, and the verbs and handlers of the built-in shell types.
#include "class_scan_fixture.h"

namespace zentu {
namespace {

using testing_support::ClassScanTest;

const std::wstring kClassA = L"{F00A0001-0000-4000-8000-00000000000A}";
const std::wstring kOtherClass = L"{0E0E0E0E-0000-4000-8000-0000000000EE}";
const std::wstring kAppId = L"{F00AA1D0-0000-4000-8000-0000000000A1}";

class AppIdsTest : public ClassScanTest {
protected:
    // Four executable entries, of which only foo.exe points at kAppId. The others hold a different
    // AppID, a binary value and an empty text. The key of the AppID itself is there too, but
    // listing it is not the job of ScanAppIds, so it is missing from the expected items.
    void SetUpEntries() {
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\" + kAppId, L"", L"Foo");
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\foo.exe", L"AppID", kAppId);
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\foo2.exe", L"AppID",
            L"{F00200A1-0000-4000-8000-0000000000A2}");
        // The value has the right name but is not text, so it must not be read as an AppID.
        fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\odd.exe",
                               RegValue::FromBinary(L"AppID", {'{', 0}));
        Str(RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\empty.exe", L"AppID", L"");
    }
};

TEST_F(AppIdsTest, ListsTheExecutableEntriesThatPointAtAFoundAppId) {
    SetUpEntries();
    // Puts the AppID where the class-id pass would have left it. ScanAppIds compares against this
    // category and not against the install folder.
    AddLabelGroup(Scanner().Category(ScanCategory::AppIds), kAppId);

    ScanAppIds(Scanner());

    // The entries were written under HKLM only. The HKCR lines are the twin of the same key,
    // listed right after the machine-wide key and its values.
    EXPECT_EQ(Items(), (std::vector<std::wstring>{
                           L"HKLM\\SOFTWARE\\Classes\\AppID\\foo.exe",
                           L"HKLM\\SOFTWARE\\Classes\\AppID\\foo.exe | AppID = " + kAppId,
                           L"HKCR\\AppID\\foo.exe",
                           L"HKCR\\AppID\\foo.exe | AppID = " + kAppId,
                       }));
}

TEST_F(AppIdsTest, RunsWithoutAnInstallFolderAndDoesNothingWithoutFoundAppIds) {
    SetUpEntries();
    record.InstallLocation = L"";
    // The category is still empty, so nothing can match. The second call uses the same scanner and
    // must find the entry, which shows that the first run leaves nothing behind that blocks it.
    ScanAppIds(Scanner());
    EXPECT_TRUE(regItems.empty());

    AddLabelGroup(Scanner().Category(ScanCategory::AppIds), kAppId);
    ScanAppIds(Scanner());
    EXPECT_EQ(Keys(), (std::vector<std::wstring>{L"HKLM\\SOFTWARE\\Classes\\AppID\\foo.exe", L"HKCR\\AppID\\foo.exe"}));
}

class ShellTypesTest : public ClassScanTest {};

TEST_F(ShellTypesTest, ListsTheProgramsVerbsAndOneFoundHandlerPerKindInTypeOrder) {
    const std::wstring fooCommand = L"\"C:\\Program Files\\Foo\\foo.exe\" scan \"%1\"";
    // Written first and with a capital D, yet expected last and in lower case: order and spelling
    // of the types come from the scanner's own list, not from the registry.
    Classes(L"Directory\\shell\\FooHere\\command", L"\"C:\\Program Files\\Foo\\foo.exe\" \"%V\"");
    // The path begins with the same characters as the program's folder, so a plain prefix
    // comparison would wrongly take it.
    Classes(L"Directory\\shell\\Foo2Here\\command", L"\"C:\\Program Files\\Foo2\\foo2.exe\" \"%V\"");
    // Here the class id is the name of the handler key. Further down, FooMenu has a free name and
    // carries the class id in its default value. Both forms have to be recognised.
    Classes(L"Directory\\shellex\\ContextMenuHandlers\\" + kClassA, L"");
    Classes(L"*\\shell\\Other\\command", L"notepad.exe \"%1\"");
    Classes(L"*\\shell\\FooScan\\command", fooCommand);
    // A verb without a command key names no program, so it is passed over even though its own
    // default value holds text.
    Classes(L"*\\shell\\NoCommand", L"Nothing to run");
    Classes(L"*\\shellex\\ContextMenuHandlers\\Other", kOtherClass);
    Classes(L"*\\shellex\\ContextMenuHandlers\\FooMenu", kClassA);
    Classes(L"*\\shellex\\ContextMenuHandlers\\FooMenuToo", kClassA);  // a second handler of the same kind
    Classes(L"*\\shellex\\PropertySheetHandlers\\Other", kOtherClass);
    Classes(L"lnkfile\\shellex\\PropertySheetHandlers\\" + kOtherClass, L"");
    // Handlers are matched by class id against this category, so without this line only the verbs
    // would be listed.
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);

    ScanShellTypes(Scanner());

    const std::wstring star = L"SOFTWARE\\Classes\\*";
    const std::wstring dir = L"SOFTWARE\\Classes\\directory";
    // Within a type the verbs come before the handlers, and each machine-wide key with its content
    // comes before its HKCR twin. FooMenuToo is absent because one handler per kind is taken. The
    // handler key named by the class id has no value line, as its default text is empty.
    EXPECT_EQ(Items(),
              (std::vector<std::wstring>{
                  L"HKLM\\" + star + L"\\shell\\FooScan",
                  L"HKLM\\" + star + L"\\shell\\FooScan\\command",
                  L"HKLM\\" + star + L"\\shell\\FooScan\\command |  = " + fooCommand,
                  L"HKCR\\*\\shell\\FooScan",
                  L"HKCR\\*\\shell\\FooScan\\command",
                  L"HKCR\\*\\shell\\FooScan\\command |  = " + fooCommand,
                  L"HKLM\\" + star + L"\\shellex\\ContextMenuHandlers\\FooMenu",
                  L"HKLM\\" + star + L"\\shellex\\ContextMenuHandlers\\FooMenu |  = " + kClassA,
                  L"HKCR\\*\\shellex\\ContextMenuHandlers\\FooMenu",
                  L"HKCR\\*\\shellex\\ContextMenuHandlers\\FooMenu |  = " + kClassA,
                  L"HKLM\\" + dir + L"\\shell\\FooHere",
                  L"HKLM\\" + dir + L"\\shell\\FooHere\\command",
                  L"HKLM\\" + dir + L"\\shell\\FooHere\\command |  = \"C:\\Program Files\\Foo\\foo.exe\" \"%V\"",
                  L"HKCR\\directory\\shell\\FooHere",
                  L"HKCR\\directory\\shell\\FooHere\\command",
                  L"HKCR\\directory\\shell\\FooHere\\command |  = \"C:\\Program Files\\Foo\\foo.exe\" \"%V\"",
                  L"HKLM\\" + dir + L"\\shellex\\ContextMenuHandlers\\" + kClassA,
                  L"HKCR\\directory\\shellex\\ContextMenuHandlers\\" + kClassA,
              }));
}

// The registry holds none of these types, so the labels come from the built-in list alone and are
// added even when nothing is found.
TEST_F(ShellTypesTest, EveryTypeBecomesALabelSoThatClassKeysNeverListIt) {
    ScanShellTypes(Scanner());

    EXPECT_TRUE(regItems.empty());
    for (const wchar_t* type : {L"*", L"exefile", L"Paint.Picture", L"TIFImage.Document", L"wmffile"}) {
        const TRegeditItemGroup* machine = Scanner().Category(ScanCategory::ProgIds).Find(type);
        ASSERT_NE(machine, nullptr);
        // Zero sets a label apart from an entry that stands for a key.
        EXPECT_EQ(machine->IsKey, 0);
        EXPECT_TRUE(Scanner().Category(ScanCategory::ProgIdsTwin).Contains(type));
    }
    // Has to change together with the built-in list of types; the loop above samples only five of
    // them.
    EXPECT_EQ(Scanner().Category(ScanCategory::ProgIds).Count(), 16u);
}

TEST_F(ShellTypesTest, HandlersOfOtherProgramsAndVerbsOutsideTheFolderAreNotListed) {
    Classes(L"exefile\\shell\\runas\\command", L"\"%1\" %*");
    Classes(L"folder\\shell\\explore\\command", L"C:\\Windows\\explorer.exe /e,\"%1\"");
    // Same executable name as the program's but in the neighbour folder, so the folder has to
    // decide and not the file name.
    Classes(L"drive\\shell\\Foo2Scan\\command", L"\"C:\\Program Files\\Foo2\\foo.exe\" \"%1\"");
    Classes(L"*\\shellex\\ContextMenuHandlers\\Foo2Menu", kOtherClass);
    Classes(L"*\\shellex\\ContextMenuHandlers\\" + kOtherClass, L"");
    // A handler value that is a number holds no class id and must be skipped without ending the
    // scan.
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\lnkfile\\shellex\\IconHandler",
                           RegValue::FromDWord(L"", 5));
    AddLabelGroup(Scanner().Category(ScanCategory::ClassIds), kClassA);

    ScanShellTypes(Scanner());

    EXPECT_EQ(Items(), std::vector<std::wstring>{});
}

}  // namespace
}  // namespace zentu
