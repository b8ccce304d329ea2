// The fake registry's redirection table and its simulated failures.
#include "platform/fake/fake_registry.h"

#include <gtest/gtest.h>

namespace zentu {
namespace {

// One row of the redirection table. Root and path are what a caller passes, and the test compares
// the resolved location with the last field letter for letter, so the spelling of the segments
// counts as well.
struct RedirectCase {
    RootKey root;
    std::wstring path;
    std::wstring native;  // where the 32-bit view's key lives
};

// Resolves each row through RegView::Native, which on the fake's default system stands for the
// 32-bit view. The node goes in right after SOFTWARE, or after Classes for CLSID and Interface.
// The App Paths, TypeLib, AppID, file type and SYSTEM rows expect no change.
TEST(FakeRegistryViews, ThirtyTwoBitViewFollowsTheWow64Table) {
    // The caller's spelling survives: "software\Vendor" becomes
    // "HKLM\software\Wow6432Node\Vendor". A path that already names Wow6432Node must not get a
    // second one. The HKCR rows resolve into HKLM\SOFTWARE\Classes, the rows with the current
    // user's SID into HKCU, and an invalid root gives an empty path.
    const RedirectCase cases[] = {
        {RootKey::LocalMachine, L"SOFTWARE\\Vendor\\App", L"HKLM\\SOFTWARE\\Wow6432Node\\Vendor\\App"},
        {RootKey::LocalMachine, L"software\\Vendor", L"HKLM\\software\\Wow6432Node\\Vendor"},
        {RootKey::LocalMachine, L"SOFTWARE", L"HKLM\\SOFTWARE\\Wow6432Node"},
        {RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\X",
         L"HKLM\\SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\X"},
        {RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe",
         L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\x.exe"},
        {RootKey::LocalMachine, L"SOFTWARE\\Wow6432Node\\Vendor", L"HKLM\\SOFTWARE\\Wow6432Node\\Vendor"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{1}", L"HKLM\\SOFTWARE\\Classes\\Wow6432Node\\CLSID\\{1}"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\Interface\\{2}",
         L"HKLM\\SOFTWARE\\Classes\\Wow6432Node\\Interface\\{2}"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\TypeLib\\{3}", L"HKLM\\SOFTWARE\\Classes\\TypeLib\\{3}"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\AppID\\{4}", L"HKLM\\SOFTWARE\\Classes\\AppID\\{4}"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\.txt", L"HKLM\\SOFTWARE\\Classes\\.txt"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\*\\shellex", L"HKLM\\SOFTWARE\\Classes\\*\\shellex"},
        {RootKey::LocalMachine, L"SOFTWARE\\Classes\\Directory\\shell\\x",
         L"HKLM\\SOFTWARE\\Classes\\Directory\\shell\\x"},
        {RootKey::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\x",
         L"HKLM\\SYSTEM\\CurrentControlSet\\Services\\x"},
        {RootKey::ClassesRoot, L"CLSID\\{1}", L"HKLM\\SOFTWARE\\Classes\\Wow6432Node\\CLSID\\{1}"},
        {RootKey::ClassesRoot, L"txtfile\\shell", L"HKLM\\SOFTWARE\\Classes\\txtfile\\shell"},
        {RootKey::ClassesRoot, L"", L"HKLM\\SOFTWARE\\Classes"},
        {RootKey::CurrentUser, L"Software\\Vendor", L"HKCU\\Software\\Vendor"},
        {RootKey::CurrentUser, L"Software\\Classes\\CLSID\\{5}", L"HKCU\\Software\\Classes\\Wow6432Node\\CLSID\\{5}"},
        {RootKey::CurrentUser, L"Software\\Classes\\.zip", L"HKCU\\Software\\Classes\\.zip"},
        {RootKey::Users, L"S-1-5-18\\Software\\x", L"HKU\\S-1-5-18\\Software\\x"},
        {RootKey::Users, std::wstring(FakeRegistry::kCurrentUserSid) + L"\\Software\\x", L"HKCU\\Software\\x"},
        {RootKey::Users, std::wstring(FakeRegistry::kCurrentUserSid) + L"_Classes\\CLSID\\{6}",
         L"HKCU\\Software\\Classes\\Wow6432Node\\CLSID\\{6}"},
        {RootKey::Invalid, L"SOFTWARE", L""},
    };
    // Left in its default state on purpose: after SetIs64BitSystem(false) nothing is redirected
    // and most of the rows would fail.
    FakeRegistry registry;
    for (const auto& c : cases) {
        EXPECT_EQ(registry.PhysicalPath(c.root, c.path, RegView::Native), c.native) << c.path;
    }
}

// With Wow64_64 no node is inserted, even for the keys that the 32-bit view redirects.
TEST(FakeRegistryViews, SixtyFourBitViewReachesEveryKeyAsNamed) {
    FakeRegistry registry;
    EXPECT_EQ(registry.PhysicalPath(RootKey::LocalMachine, L"SOFTWARE\\Vendor", RegView::Wow64_64),
              L"HKLM\\SOFTWARE\\Vendor");
    EXPECT_EQ(registry.PhysicalPath(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{1}", RegView::Wow64_64),
              L"HKLM\\SOFTWARE\\Classes\\CLSID\\{1}");
    // Mapping HKCR to its real root is separate from the redirection, so it takes place in this
    // view too.
    EXPECT_EQ(registry.PhysicalPath(RootKey::ClassesRoot, L"CLSID", RegView::Wow64_64),
              L"HKLM\\SOFTWARE\\Classes\\CLSID");
    EXPECT_EQ(registry.PhysicalPath(RootKey::CurrentUser, L"Software\\Classes\\CLSID", RegView::Wow64_64),
              L"HKCU\\Software\\Classes\\CLSID");
}

// Writes through one view and reads through the other, which works only when both resolve to the
// same key.
TEST(FakeRegistryViews, OnA32BitSystemBothViewsAreOneTree) {
    FakeRegistry registry;
    // Has to come before the write. On the default 64-bit system the Native write would land in
    // SOFTWARE\Wow6432Node\Vendor, and the Wow64_64 lookup of SOFTWARE\Vendor would miss it.
    registry.SetIs64BitSystem(false);
    registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Vendor", RegValue::FromDWord(L"v", 1), RegView::Native);
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, L"SOFTWARE\\Vendor", L"v", RegView::Wow64_64));
    EXPECT_EQ(registry.PhysicalPath(RootKey::LocalMachine, L"SOFTWARE\\Vendor", RegView::Native),
              L"HKLM\\SOFTWARE\\Vendor");
    // Asked through Wow64_64 so that the node's name is taken literally; no second copy of the key
    // may exist below it.
    EXPECT_FALSE(registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Wow6432Node\\Vendor", RegView::Wow64_64));
}

// Checks that the direct helpers and an opened key work on the same data. HKCU\Software\A is not
// redirected, so the view does not influence the results here.
TEST(FakeRegistryHelpers, SetValueAndGetValueSeeWhatTheInterfaceSees) {
    FakeRegistry registry;
    registry.SetValue(RootKey::CurrentUser, L"Software\\A\\B", RegValue::FromString(L"Name", L"text"));
    // Only Software\A\B was written, so its parent must have been created along the way. Key names
    // match in any case.
    EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, L"software\\a"));
    EXPECT_TRUE(registry.ValueExists(RootKey::CurrentUser, L"Software\\A\\B", L"NAME"));
    // A value belongs to the one key it was set on and is not found through the parent.
    EXPECT_FALSE(registry.ValueExists(RootKey::CurrentUser, L"Software\\A", L"Name"));
    auto key = registry.OpenKey(RootKey::CurrentUser, L"Software\\A\\B", RegView::Native, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    RegValue value;
    ASSERT_TRUE(key->ReadValue(L"name", value).ok());
    EXPECT_EQ(value.AsString(), L"text");
    EXPECT_EQ(registry.GetValue(RootKey::CurrentUser, L"Software\\A\\B", L"Name")->AsString(), L"text");
    registry.AddKey(RootKey::CurrentUser, L"Software\\A\\C");
    // ListTree gives paths relative to the key, without the key itself and in the spelling used
    // when they were created, not the one asked for.
    EXPECT_EQ(registry.ListTree(RootKey::CurrentUser, L"Software\\a"), (std::vector<std::wstring>{L"B", L"C"}));
    // Classes is listed although this test did not add it: a new registry already holds it, and it
    // comes first because it is older. A parent precedes its children, hence A, A\B, A\C.
    EXPECT_EQ(registry.ListTree(RootKey::CurrentUser, L"Software"),
              (std::vector<std::wstring>{L"Classes", L"A", L"A\\B", L"A\\C"}));
    // A missing key gives an empty list, so a caller who has to tell it from a key without subkeys
    // needs KeyExists.
    EXPECT_TRUE(registry.ListTree(RootKey::CurrentUser, L"Software\\Missing").empty());
    EXPECT_FALSE(registry.GetValue(RootKey::CurrentUser, L"Software\\A\\B", L"Other").has_value());
}

// Code that enumerates keys may not rely on sorted names, so the fake keeps creation order unless
// sorting is switched on.
TEST(FakeRegistryHelpers, SubKeysAndValuesEnumerateInInsertionOrder) {
    FakeRegistry registry;
    // The order z, a, M differs from the alphabetical one, so accidental sorting would show.
    for (const wchar_t* name : {L"z", L"a", L"M"}) registry.AddKey(RootKey::CurrentUser, std::wstring(L"K\\") + name);
    for (const wchar_t* name : {L"3", L"1", L"2"})
        registry.SetValue(RootKey::CurrentUser, L"K", RegValue::FromDWord(name, 0));
    auto key = registry.OpenKey(RootKey::CurrentUser, L"K", RegView::Native, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    std::vector<std::wstring> names;
    ASSERT_TRUE(key->EnumSubKeys(names).ok());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"z", L"a", L"M"}));
    // The same vector is passed again: it held z, a, M and must now hold just 3, 1, 2, so
    // enumerating replaces the contents instead of appending.
    ASSERT_TRUE(key->EnumValueNames(names).ok());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"3", L"1", L"2"}));
    // Takes effect on the key that is already open. The sort ignores case: by character code M
    // would come before a.
    registry.SetSortSubKeys(true);
    ASSERT_TRUE(key->EnumSubKeys(names).ok());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"M", L"z"}));
}

// A denied key has to refuse opening, creating below it and deleting, each with the code that was
// set.
TEST(FakeRegistryFailures, AnUnopenableKeyFailsWithItsCodeInBothViews) {
    FakeRegistry registry;
    // Set without naming a view. The Native open below resolves to SOFTWARE\Wow6432Node\Locked,
    // and the Wow64_64 open names that same key directly, so both must run into the denial.
    registry.SetKeyAccessDenied(RootKey::LocalMachine, L"SOFTWARE\\Locked");
    Status status;
    EXPECT_EQ(registry.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Locked", RegView::Native, RegAccess::Read, &status),
              nullptr);
    EXPECT_EQ(status.code(), err::kAccessDenied);
    EXPECT_EQ(registry.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Wow6432Node\\Locked", RegView::Wow64_64,
                               RegAccess::Read, &status),
              nullptr);
    EXPECT_TRUE(status.failed());
    // The denied key is only an ancestor here, yet creation below it fails with the ancestor's
    // code.
    EXPECT_EQ(registry.CreateKey(RootKey::LocalMachine, L"SOFTWARE\\Locked\\Below", RegView::Native, &status), nullptr);
    EXPECT_EQ(status.code(), err::kAccessDenied);
    EXPECT_EQ(registry.DeleteTree(RootKey::LocalMachine, L"SOFTWARE\\Locked", RegView::Native).code(),
              err::kAccessDenied);

    // The general form of the denial: the chosen code is handed to the caller unchanged.
    registry.SetKeyOpenFailure(RootKey::CurrentUser, L"Software\\Odd", err::kInvalidData);
    registry.OpenKey(RootKey::CurrentUser, L"Software\\Odd", RegView::Native, RegAccess::Read, &status);
    EXPECT_EQ(status.code(), err::kInvalidData);
    registry.ClearKeyFailures();
    // The test never adds Software\Odd, yet it opens once the failures are cleared, so setting a
    // failure is enough for the key to exist.
    EXPECT_NE(registry.OpenKey(RootKey::CurrentUser, L"Software\\Odd", RegView::Native, RegAccess::Read), nullptr);
}

// Read-only sits between normal and denied: opening for reading succeeds, while ReadWrite,
// creating below the key and deleting it report access denied.
TEST(FakeRegistryFailures, AReadOnlyKeyReadsButRefusesWritingCreatingAndDeleting) {
    FakeRegistry registry;
    registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner", RegValue::FromDWord(L"v", 1));
    registry.SetKeyReadOnly(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner");
    Status status;
    EXPECT_NE(registry.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner", RegView::Native, RegAccess::Read),
              nullptr);
    EXPECT_EQ(registry.OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner", RegView::Native, RegAccess::ReadWrite,
                               &status),
              nullptr);
    EXPECT_EQ(status.code(), err::kAccessDenied);
    // Two levels are missing, New and Deeper. The check of New further down makes sure that the
    // refused call left no half-built path behind.
    EXPECT_EQ(
        registry.CreateKey(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner\\New\\Deeper", RegView::Native, &status),
        nullptr);
    EXPECT_EQ(status.code(), err::kAccessDenied);
    EXPECT_FALSE(registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner\\New"));

    // Deleting the parent removes what it may and keeps the refused key with its parents.
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Other");
    // The result is an error although part of the tree is gone: Other was deleted and Inner
    // stayed. A caller may not read a failure as "nothing changed".
    EXPECT_EQ(registry.DeleteTree(RootKey::LocalMachine, L"SOFTWARE\\Policy", RegView::Native).code(),
              err::kAccessDenied);
    EXPECT_TRUE(registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Inner"));
    EXPECT_FALSE(registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Policy\\Other"));
}

// Reproduces the race in which another process deletes a key after its name was listed but before
// it is opened.
TEST(FakeRegistryFailures, AKeyCanVanishBetweenEnumerationAndOpening) {
    FakeRegistry registry;
    const std::wstring uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
    registry.AddKey(RootKey::CurrentUser, uninstall + L"\\Stays");
    registry.AddKey(RootKey::CurrentUser, uninstall + L"\\Goes");
    // Opened before the first enumeration, because afterwards the key can no longer be opened.
    // This handle shows what a holder of a deleted key sees.
    auto doomed = registry.OpenKey(RootKey::CurrentUser, uninstall + L"\\Goes", RegView::Native, RegAccess::Read);
    // Arms the removal without carrying it out yet. The name is matched in any case: "goes"
    // removes "Goes".
    registry.VanishAfterEnumeration(RootKey::CurrentUser, uninstall, L"goes");

    auto parent = registry.OpenKey(RootKey::CurrentUser, uninstall, RegView::Native, RegAccess::Read);
    ASSERT_NE(parent, nullptr);
    std::vector<std::wstring> names;
    // This call still lists both names and then lets the key vanish, so the list is out of date as
    // soon as it returns.
    ASSERT_TRUE(parent->EnumSubKeys(names).ok());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"Stays", L"Goes"}));
    Status status;
    EXPECT_EQ(registry.OpenKey(RootKey::CurrentUser, uninstall + L"\\Goes", RegView::Native, RegAccess::Read, &status),
              nullptr);
    EXPECT_TRUE(status.notFound());
    RegValue value;
    // A handle that outlives its key reports kKeyDeleted, whereas a new open reports not found.
    // Callers may have to handle both.
    EXPECT_EQ(doomed->ReadValue(L"", value).code(), err::kKeyDeleted);
    ASSERT_TRUE(parent->EnumSubKeys(names).ok());
    EXPECT_EQ(names, std::vector<std::wstring>{L"Stays"});
}

// An empty path, or a lone backslash that amounts to one, would wipe a whole root, so DeleteTree
// rejects both before it removes anything.
TEST(FakeRegistryFailures, DeletingAWholeRootIsRefused) {
    FakeRegistry registry;
    registry.AddKey(RootKey::CurrentUser, L"Software\\Keep");
    for (RootKey root : {RootKey::CurrentUser, RootKey::LocalMachine, RootKey::ClassesRoot}) {
        EXPECT_EQ(registry.DeleteTree(root, L"", RegView::Native).code(), err::kInvalidParameter);
        EXPECT_EQ(registry.DeleteTree(root, L"\\", RegView::Native).code(), err::kInvalidParameter);
    }
    EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, L"Software\\Keep"));
    // This key comes with a new registry and is also what HKCR resolves to, so it proves that
    // neither the HKLM nor the HKCR call deleted anything.
    EXPECT_TRUE(registry.KeyExists(RootKey::LocalMachine, L"SOFTWARE\\Classes", RegView::Wow64_64));
}

// Lets tests prove that code which should only read did not ask for write access.
TEST(FakeRegistryHelpers, WriteOpensAreCounted) {
    FakeRegistry registry;
    registry.AddKey(RootKey::CurrentUser, L"Software\\X");
    registry.OpenKey(RootKey::CurrentUser, L"Software\\X", RegView::Native, RegAccess::Read);
    EXPECT_EQ(registry.writeOpenCount(), 0);
    registry.OpenKey(RootKey::CurrentUser, L"Software\\X", RegView::Native, RegAccess::ReadWrite);
    // Creating a key counts as a write open too. Both results are dropped at once and the count is
    // still 2, so it adds up opens and does not track the keys held open.
    registry.CreateKey(RootKey::CurrentUser, L"Software\\Y", RegView::Native);
    EXPECT_EQ(registry.writeOpenCount(), 2);
}

}  // namespace
}  // namespace zentu
