// Clients registrations: a client key is listed whole when a value anywhere below it names the install folder
// or a key below it is named after the program; other programs' clients stay.
#include <gtest/gtest.h>

#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

using ClientsTest = StartupVendorTest;

// The result has no root, so it serves both for planting and for comparing with KeyPath; callers
// add the root name when they need the full text.
std::wstring Client(const std::wstring& kind, const std::wstring& client) {
    return std::wstring(kClientsPath) + L"\\" + kind + L"\\" + client;
}

// The match sits three levels below the client key, yet the client is listed from its top,
// including the default value that does not mention the folder. BarBrowser has the same layout
// with a command in another folder and must stay.
TEST_F(ClientsTest, ClientWhoseCommandLiesInTheInstallFolderIsListedThroughTheNestedMatch) {
    const std::wstring foo = Client(L"StartMenuInternet", L"FooBrowser");
    SetText(RootKey::LocalMachine, foo, L"", L"Foo Browser");
    SetText(RootKey::LocalMachine, foo + L"\\shell\\open\\command", L"", L"\"C:\\Program Files\\Foo\\foo.exe\"");
    const std::wstring bar = Client(L"StartMenuInternet", L"BarBrowser");
    SetText(RootKey::LocalMachine, bar + L"\\shell\\open\\command", L"", L"\"C:\\Program Files\\Bar\\bar.exe\"");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanClients(scan);

    const std::wstring key = L"HKEY_LOCAL_MACHINE\\" + foo;
    // Keys come first, parent before child. The values follow in the opposite direction, with the
    // deepest key's value ahead of the client's own.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            key,
                            key + L"\\shell",
                            key + L"\\shell\\open",
                            key + L"\\shell\\open\\command",
                            key + L"\\shell\\open\\command | Default - \"C:\\Program Files\\Foo\\foo.exe\"",
                            key + L" | Default - Foo Browser",
                        }));
    const CategoryList& clients = scan.Category(ScanCategory::Clients);
    ASSERT_EQ(clients.Count(), 1u);
    EXPECT_EQ(clients.NameAt(0), L"StartMenuInternet");
    // The kind is only a label, not a key to be listed, since other programs' clients share it.
    // The found client hangs below it as a subgroup.
    EXPECT_EQ(clients.At(0).IsKey, 0);
    ASSERT_EQ(clients.At(0).SubGroups.Count(), 1u);
    EXPECT_EQ(clients.At(0).SubGroups.NameAt(0), L"FooBrowser");
}

// Every case is a client of the one kind Mail, so hits and misses are scanned side by side. Each
// tests either a value against the folder or a key name against the program name.
TEST_F(ClientsTest, ClientMatchCasesTable) {
    struct ClientCase {
        const wchar_t* client;
        const wchar_t* subKey;  // below the client key
        const wchar_t* valueData;
        bool listed;
    };
    const ClientCase cases[] = {
        // The value is read as a folder: a missing trailing backslash is added before the match.
        {L"FolderValue", L"InstallInfo", L"C:\\Program Files\\Foo", true},
        {L"SiblingFolder", L"InstallInfo", L"C:\\Program Files\\Foo2", false},
        {L"SiblingFile", L"DefaultIcon", L"C:\\Program Files\\Foo2\\foo.exe,0", false},
        {L"ParentFolder", L"InstallInfo", L"C:\\Program Files", false},
        // A key below the client named after the program (ignoring case) claims it.
        {L"NamedKey", L"Capabilities\\FOO", L"", true},
        {L"NamedLikeButLonger", L"Capabilities\\Foo Player", L"", false},
        {L"OtherProgram", L"Protocols\\mailto\\DefaultIcon", L"C:\\Windows\\mail.exe,1", false},
    };
    for (const auto& c : cases) {
        SetText(RootKey::LocalMachine, Client(L"Mail", c.client) + L"\\" + c.subKey, L"", c.valueData);
    }
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanClients(scan);

    // Built in table order and compared as a sequence, so a new case must be placed where the scan
    // will meet it.
    std::vector<std::wstring> expected;
    for (const auto& c : cases) {
        if (c.listed) expected.push_back(c.client);
    }
    const TRegeditItemGroup* mail = scan.Category(ScanCategory::Clients).Find(L"Mail");
    // Find gives a null pointer when the kind has no label, so the test has to end here before
    // mail is used.
    ASSERT_NE(mail, nullptr);
    std::vector<std::wstring> listed;
    for (size_t i = 0; i < mail->SubGroups.Count(); ++i) listed.push_back(mail->SubGroups.NameAt(i));
    EXPECT_EQ(listed, expected);
    // The subgroup check covers only client names; this one makes sure that no key or value of a
    // rejected client reached the item list.
    for (const auto& item : regItems) {
        EXPECT_TRUE(item.KeyPath.find(L"\\FolderValue") != std::wstring::npos ||
                    item.KeyPath.find(L"\\NamedKey") != std::wstring::npos)
            << std::string(item.KeyPath.begin(), item.KeyPath.end());
    }
}

// News has a client that does not match and Calendar has none at all, yet both get a label, so
// labels do not depend on a find. Foo under Media must not keep Foo under Mail from being listed.
TEST_F(ClientsTest, EveryKindGetsItsLabelAndTheSameClientNameIsListedPerKind) {
    SetText(RootKey::LocalMachine, Client(L"Media", L"Foo"), L"Path", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, Client(L"Mail", L"Foo"), L"Path", L"C:\\Program Files\\Foo\\");
    AddKey(RootKey::LocalMachine, Client(L"News", L"Bar"));
    AddKey(RootKey::LocalMachine, std::wstring(kClientsPath) + L"\\Calendar");
    TRegeditScanClasses& scan = ScannerForFoo();

    ScanClients(scan);

    const CategoryList& clients = scan.Category(ScanCategory::Clients);
    ASSERT_EQ(clients.Count(), 4u);
    EXPECT_EQ(clients.NameAt(0), L"Media");
    EXPECT_EQ(clients.NameAt(1), L"Mail");
    EXPECT_EQ(clients.NameAt(2), L"News");
    EXPECT_EQ(clients.NameAt(3), L"Calendar");
    EXPECT_EQ(clients.At(0).SubGroups.Count(), 1u);
    EXPECT_EQ(clients.At(1).SubGroups.Count(), 1u);
    EXPECT_TRUE(clients.At(2).SubGroups.Empty());
    // The data is shown as stored: the backslash added for matching does not appear in Media's
    // value, and Mail's keeps its own.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            L"HKEY_LOCAL_MACHINE\\" + Client(L"Media", L"Foo"),
                            L"HKEY_LOCAL_MACHINE\\" + Client(L"Media", L"Foo") + L" | Path - C:\\Program Files\\Foo",
                            L"HKEY_LOCAL_MACHINE\\" + Client(L"Mail", L"Foo"),
                            L"HKEY_LOCAL_MACHINE\\" + Client(L"Mail", L"Foo") + L" | Path - C:\\Program Files\\Foo\\",
                        }));
}

// A missing root key is a normal case: the rule returns with neither items nor kind labels.
TEST_F(ClientsTest, WithoutTheClientsKeyNothingIsAdded) {
    TRegeditScanClasses& scan = ScannerForFoo();
    ScanClients(scan);
    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(scan.Category(ScanCategory::Clients).Empty());
}

// Both clients name the install folder, so FooTwo can be absent only because of the stop.
TEST_F(ClientsTest, StopIsSeenBeforeTheNextClient) {
    SetText(RootKey::LocalMachine, Client(L"Media", L"FooOne"), L"Path", L"C:\\Program Files\\Foo");
    SetText(RootKey::LocalMachine, Client(L"Media", L"FooTwo"), L"Path", L"C:\\Program Files\\Foo");
    TRegeditScanClasses& scan = ScannerForFoo();
    StopAtPump(4);  // kind, first client, its match, then the second client

    ScanClients(scan);

    // The two items are FooOne's key and its Path value: a client whose match is complete is still
    // listed in full. The size must hold before the first element is read.
    ASSERT_EQ(regItems.size(), 2u);
    EXPECT_EQ(regItems[0].KeyPath, Client(L"Media", L"FooOne"));
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
