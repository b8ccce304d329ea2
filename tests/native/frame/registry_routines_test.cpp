/*
 * Checks the registry helpers against an in-memory registry: reading and probing values, deleting
 * values and keys, walking a key tree, and building display text. A root named by text is first
 * mapped to a RootKey; an unknown name maps to Invalid, and then reads come back empty and
 * deletions fail. The bool argument at the end of the calls picks the registry view, and each call
 * sees only that view. Deleting something already gone counts as success, and neither the deletion
 * nor the walk goes into links below its start key.
 */
#include "frame/registry_routines.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_system.h"

namespace zentu {
namespace {

const std::wstring kKey = L"SOFTWARE\\Zentu Test";

// Apart from case the name must match in full. The short form HKLM, a trailing backslash and a
// leading blank all give Invalid.
TEST(RegistryRoots, NamesMapToRootsIgnoringCase) {
    struct Case {
        const wchar_t* name;
        RootKey root;
    } const cases[] = {
        {L"HKEY_CLASSES_ROOT", RootKey::ClassesRoot},
        {L"HKEY_CURRENT_USER", RootKey::CurrentUser},
        {L"HKEY_LOCAL_MACHINE", RootKey::LocalMachine},
        {L"hkey_local_machine", RootKey::LocalMachine},
        {L"HKEY_USERS", RootKey::Users},
        {L"HKEY_CURRENT_CONFIG", RootKey::CurrentConfig},
        {L"HKLM", RootKey::Invalid},
        {L"HKEY_LOCAL_MACHINE\\", RootKey::Invalid},
        {L" HKEY_USERS", RootKey::Invalid},
        {L"", RootKey::Invalid},
    };
    for (const auto& c : cases) EXPECT_EQ(RootKeyFromName(c.name), c.root) << c.name;
}

TEST(RegistryRoots, RootsGiveBackTheirNames) {
    // Sends each valid root to its name and back, so a root added to one direction only would fail
    // here. Invalid has the empty name, which maps back to Invalid in the table above.
    for (RootKey root :
         {RootKey::ClassesRoot, RootKey::CurrentUser, RootKey::LocalMachine, RootKey::Users, RootKey::CurrentConfig})
        EXPECT_EQ(RootKeyFromName(RootKeyName(root)), root);
    EXPECT_EQ(RootKeyName(RootKey::LocalMachine), L"HKEY_LOCAL_MACHINE");
    EXPECT_EQ(RootKeyName(RootKey::Invalid), L"");
}

class RegistryRoutines : public ::testing::Test {
protected:
    // Holds one value for each distinction the readers must make: plain, expandable and default
    // strings, DWORDs with and without the top bit, a QWORD, a list, binary data, and digits
    // stored as text. "Short" is typed as a DWORD but has two bytes of data instead of four.
    void SetUp() override {
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromString(L"Name", L"Zentu"));
        registry.SetValue(RootKey::LocalMachine, kKey,
                          RegValue::FromString(L"Path", L"%ProgramFiles%\\Zentu", RegType::ExpandString));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromString(L"", L"default text"));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromDWord(L"Size", 42));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromDWord(L"Minus", 0xFFFFFFFFu));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromDWord(L"High", 0x80000000u));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromQWord(L"Big", 7));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromMultiString(L"Multi", {L"a", L"b"}));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromBinary(L"Bin", {1, 2, 3, 4}));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromBinary(L"Short", {1, 2}, RegType::DWord));
        registry.SetValue(RootKey::LocalMachine, kKey, RegValue::FromString(L"Number", L"42"));
    }

    // GoogleTest builds a new fixture for each test, so deletions and key failures do not carry
    // over. The values set above do not count as write opens, and the count starts at 0.
    FakeRegistry registry;
};

TEST_F(RegistryRoutines, ReadStringGivesOnlyStringValues) {
    // A wrong type, a missing value, a missing key and an unknown root all give the same empty
    // text. A caller who must tell them from a stored empty string has to ask RegValueExists.
    struct Case {
        const wchar_t* root;
        std::wstring key;
        const wchar_t* value;
        const wchar_t* expected;
    } const cases[] = {
        {L"HKEY_LOCAL_MACHINE", kKey, L"Name", L"Zentu"},
        {L"hkey_local_machine", kKey, L"NAME", L"Zentu"},
        {L"HKEY_LOCAL_MACHINE", kKey, L"Path", L"%ProgramFiles%\\Zentu"},  // not expanded
        {L"HKEY_LOCAL_MACHINE", kKey, L"", L"default text"},
        {L"HKEY_LOCAL_MACHINE", L"\\" + kKey, L"Name", L"Zentu"},  // a leading backslash means the root
        {L"HKEY_LOCAL_MACHINE", kKey, L"Size", L""},
        {L"HKEY_LOCAL_MACHINE", kKey, L"Multi", L""},
        {L"HKEY_LOCAL_MACHINE", kKey, L"Bin", L""},
        {L"HKEY_LOCAL_MACHINE", kKey, L"Missing", L""},
        {L"HKEY_LOCAL_MACHINE", kKey + L"\\Missing", L"Name", L""},
        {L"HKEY_CURRENT_USER", kKey, L"Name", L""},
        {L"HKLM", kKey, L"Name", L""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegReadString(registry, c.root, c.key, c.value, false), c.expected) << c.root << " " << c.value;
    // A read that asked for write access would fail on keys the user may only read, such as many
    // under HKEY_LOCAL_MACHINE.
    EXPECT_EQ(registry.writeOpenCount(), 0) << "reads open keys read-only";
}

TEST_F(RegistryRoutines, ReadIntegerSignExtendsDWordsAndGivesZeroOtherwise) {
    // The four bytes are taken as a signed 32-bit number and then widened: 0xFFFFFFFF gives -1 and
    // 0x80000000 gives -2147483648, not 4294967295 and 2147483648. Zero stands for every failure,
    // so it cannot be told from a stored 0.
    struct Case {
        const wchar_t* root;
        const wchar_t* value;
        int64_t expected;
    } const cases[] = {
        {L"HKEY_LOCAL_MACHINE", L"Size", 42},
        {L"HKEY_LOCAL_MACHINE", L"Minus", -1},
        {L"HKEY_LOCAL_MACHINE", L"High", -2147483648LL},
        {L"HKEY_LOCAL_MACHINE", L"Big", 0},     // a QWORD is no 32-bit value
        {L"HKEY_LOCAL_MACHINE", L"Number", 0},  // text is not converted
        {L"HKEY_LOCAL_MACHINE", L"Short", 0},   // DWORD with two bytes of data
        {L"HKEY_LOCAL_MACHINE", L"Missing", 0},
        {L"NOT_A_ROOT", L"Size", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RegReadInteger(registry, c.root, kKey, c.value, false), c.expected) << c.value;
    EXPECT_EQ(registry.writeOpenCount(), 0);
}

TEST_F(RegistryRoutines, ValueExistsForAnyTypeWhenTheKeyOpens) {
    EXPECT_TRUE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", kKey, L"Bin", false));
    // An empty name asks for the key's default value, which SetUp has set.
    EXPECT_TRUE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", kKey, L"", false));
    EXPECT_FALSE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", kKey, L"Missing", false));
    EXPECT_FALSE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Nowhere", L"Name", false));
    EXPECT_FALSE(RegValueExists(registry, L"", kKey, L"Name", false));
    // Once the key refuses to open, a value that exists looks just like a missing one: false here
    // and empty text below, with no error raised.
    registry.SetKeyAccessDenied(RootKey::LocalMachine, kKey);
    EXPECT_FALSE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", kKey, L"Name", false));
    EXPECT_EQ(RegReadString(registry, L"HKEY_LOCAL_MACHINE", kKey, L"Name", false), L"");
}

TEST_F(RegistryRoutines, ViewFlagChoosesThe64BitView) {
    const std::wstring key = L"SOFTWARE\\Only64";
    // Both values go into the 64-bit view alone, so each call that passes false must miss them and
    // each that passes true must find them.
    registry.SetValue(RootKey::LocalMachine, key, RegValue::FromString(L"Where", L"64"), RegView::Wow64_64);
    registry.SetValue(RootKey::LocalMachine, key, RegValue::FromDWord(L"Bits", 64), RegView::Wow64_64);
    EXPECT_EQ(RegReadString(registry, L"HKEY_LOCAL_MACHINE", key, L"Where", true), L"64");
    EXPECT_EQ(RegReadString(registry, L"HKEY_LOCAL_MACHINE", key, L"Where", false), L"");
    EXPECT_EQ(RegReadInteger(registry, L"HKEY_LOCAL_MACHINE", key, L"Bits", true), 64);
    EXPECT_EQ(RegReadInteger(registry, L"HKEY_LOCAL_MACHINE", key, L"Bits", false), 0);
    EXPECT_TRUE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", key, L"Where", true));
    EXPECT_FALSE(RegValueExists(registry, L"HKEY_LOCAL_MACHINE", key, L"Where", false));

    // Returns true because a value missing from this view counts as done, yet the 64-bit value
    // must survive. So true means "not there now" in the view asked for, not that something was
    // deleted.
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, key, L"Where", false));
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, key, L"Where", RegView::Wow64_64));
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, key, L"Where", true));
    EXPECT_FALSE(registry.ValueExists(RootKey::LocalMachine, key, L"Where", RegView::Wow64_64));

    // The same rule for whole keys: the first call finds nothing in its view and succeeds, and
    // only the second one removes the key.
    EXPECT_TRUE(RegRemoveKey(registry, RootKey::LocalMachine, key, false));
    EXPECT_TRUE(registry.KeyExists(RootKey::LocalMachine, key, RegView::Wow64_64));
    EXPECT_TRUE(RegRemoveKey(registry, RootKey::LocalMachine, key, true));
    EXPECT_FALSE(registry.KeyExists(RootKey::LocalMachine, key, RegView::Wow64_64));
}

TEST_F(RegistryRoutines, DeleteKeyRemovesTheTreeAndCountsMissingKeysAsDone) {
    registry.AddKey(RootKey::CurrentUser, L"Software\\Gone\\Child\\Grandchild");
    registry.SetValue(RootKey::CurrentUser, L"Software\\Gone", RegValue::FromDWord(L"x", 1));
    // Removes the key with its value and both levels below it, but stops at the key named: the
    // parent Software stays.
    EXPECT_TRUE(RegRemoveKeyByName(registry, L"HKEY_CURRENT_USER", L"Software\\Gone", false));
    EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, L"Software\\Gone"));
    EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, L"Software"));

    EXPECT_TRUE(RegRemoveKeyByName(registry, L"HKEY_CURRENT_USER", L"Software\\Gone", false));  // not there any more
    EXPECT_TRUE(RegRemoveKeyByName(registry, L"HKEY_CURRENT_USER", L"Software\\Never\\Was", false));
    // The key is gone by now, but a missing key counts as done only under a valid root.
    EXPECT_FALSE(RegRemoveKeyByName(registry, L"HKEY_NOWHERE", L"Software\\Gone", false));
    EXPECT_FALSE(RegRemoveKey(registry, RootKey::Invalid, L"Software\\Gone", false));

    registry.AddKey(RootKey::CurrentUser, L"Software\\Locked\\Inner");
    registry.SetKeyReadOnly(RootKey::CurrentUser, L"Software\\Locked");
    EXPECT_FALSE(RegRemoveKey(registry, RootKey::CurrentUser, L"Software\\Locked", false));
    // The refused deletion must not have eaten the subtree first, so Inner is still there as well.
    EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, L"Software\\Locked\\Inner"));
}

TEST_F(RegistryRoutines, DeleteKeyRefusesToEmptyAWholeRoot) {
    // Paths of nothing but backslashes name the root itself, just as the empty path does. They
    // must fail rather than count as done, through both functions and in either view, because
    // going on would delete everything below the root.
    for (const wchar_t* path : {L"", L"\\", L"\\\\"}) {
        EXPECT_FALSE(RegRemoveKeyByName(registry, L"HKEY_LOCAL_MACHINE", path, false)) << path;
        EXPECT_FALSE(RegRemoveKey(registry, RootKey::LocalMachine, path, true)) << path;
    }
    // A value deep below the root shows that nothing was deleted before the refusal.
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, kKey, L"Name"));
}

TEST_F(RegistryRoutines, DeleteValueIsDoneWhenTheValueOrKeyIsGone) {
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, kKey, L"Name", false));
    EXPECT_FALSE(registry.ValueExists(RootKey::LocalMachine, kKey, L"Name"));
    // A neighbour in the same key must outlive the deletion.
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, kKey, L"Size"));
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, kKey, L"", false));  // the default value
    EXPECT_FALSE(registry.ValueExists(RootKey::LocalMachine, kKey, L""));

    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, kKey, L"Name", false));  // already gone
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, L"SOFTWARE\\Nowhere", L"Name", false));
    // Size still exists, but with an invalid root there is no key to look in, so this is a failure
    // and not "already gone".
    EXPECT_FALSE(RegRemoveValue(registry, RootKey::Invalid, kKey, L"Size", false));
}

TEST_F(RegistryRoutines, DeleteValueReportsAKeyThatRefusesWriting) {
    registry.SetKeyReadOnly(RootKey::LocalMachine, kKey);
    // Unlike a missing value, one that is there but cannot be deleted gives false, and it stays in
    // place.
    EXPECT_FALSE(RegRemoveValue(registry, RootKey::LocalMachine, kKey, L"Size", false));
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, kKey, L"Size"));
    // Lifts the read-only mark first, so that the next check meets denied access alone.
    registry.ClearKeyFailures();
    registry.SetKeyAccessDenied(RootKey::LocalMachine, kKey);
    EXPECT_FALSE(RegRemoveValue(registry, RootKey::LocalMachine, kKey, L"Size", false));
}

TEST(RegistryKeyTree, ListsTheStartKeyThenItsSubtreeBreadthFirst) {
    FakeRegistry registry;
    registry.AddKey(RootKey::CurrentUser, L"Software\\Tree\\B\\D");
    registry.AddKey(RootKey::CurrentUser, L"Software\\Tree\\C");
    registry.AddKey(RootKey::CurrentUser, L"Software\\Tree\\B\\E\\F");
    std::vector<std::wstring> keys;
    // The result is the number of entries in the list: the start key, B and C, then D and E, then
    // F, so 1 + 2 + 2 + 1 = 6. Whole levels come first, which puts C before D although D lies
    // below B. Entries are full paths without the name of the root.
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_CURRENT_USER", L"Software\\Tree", keys, false), 6);
    const std::vector<std::wstring> expected = {L"Software\\Tree",       L"Software\\Tree\\B",
                                                L"Software\\Tree\\C",    L"Software\\Tree\\B\\D",
                                                L"Software\\Tree\\B\\E", L"Software\\Tree\\B\\E\\F"};
    EXPECT_EQ(keys, expected);
    EXPECT_EQ(registry.writeOpenCount(), 0);
}

TEST(RegistryKeyTree, EdgeCases) {
    FakeRegistry registry;
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Leaf");
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Tree\\Locked\\Hidden");
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Tree\\Open");
    // Hidden lies below the locked key, so it must never turn up in the list, while its parent
    // Locked does.
    registry.SetKeyAccessDenied(RootKey::LocalMachine, L"SOFTWARE\\Tree\\Locked");

    std::vector<std::wstring> keys;
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Leaf", keys, false), 1);
    EXPECT_EQ(keys, std::vector<std::wstring>{L"SOFTWARE\\Leaf"});

    // Appends to what the list held; the earlier entries are not expanded again.
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Tree", keys, false), 4);
    // The result above counts the whole list, not just what was added: the one old entry plus
    // Tree, Locked and Open make 4.
    const std::vector<std::wstring> expected = {L"SOFTWARE\\Leaf", L"SOFTWARE\\Tree", L"SOFTWARE\\Tree\\Locked",
                                                L"SOFTWARE\\Tree\\Open"};
    EXPECT_EQ(keys, expected) << "a key that cannot be opened stays in the list unexpanded";

    keys.clear();
    // Backslashes around the path do not stop the key from opening.
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"\\SOFTWARE\\Tree\\Open\\", keys, false), 1);
    // A start key that does not exist is listed all the same, which brings the list to 2. An entry
    // is therefore no proof that its key exists.
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Missing", keys, false), 2);
    EXPECT_EQ(keys.back(), L"SOFTWARE\\Missing");
    // With an unknown root nothing is added, not even the start key; the result is the 2 entries
    // already there.
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_BOGUS", L"SOFTWARE\\Tree", keys, false), 2);

    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Slash\\Sub");
    keys.clear();
    EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Slash\\", keys, false);
    // The start key stays as the caller typed it, trailing backslash included, but its children
    // are joined with a single backslash and not with two.
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"SOFTWARE\\Slash\\", L"SOFTWARE\\Slash\\Sub"}));
}

TEST(RegistryKeyTree, KeysThatVanishWhileWalkingStayUnexpanded) {
    FakeRegistry registry;
    registry.AddKey(RootKey::CurrentUser, L"Software\\Walk\\Gone\\Below");
    registry.AddKey(RootKey::CurrentUser, L"Software\\Walk\\Kept\\Below");
    // Gone is still reported when its parent is enumerated and has disappeared by the time the
    // walk tries to open it, as happens when another program deletes keys meanwhile. Its entry
    // stays and its child is not found; the walk then goes on to Kept, which gives 4 entries.
    registry.VanishAfterEnumeration(RootKey::CurrentUser, L"Software\\Walk", L"Gone");
    std::vector<std::wstring> keys;
    EXPECT_EQ(EnumRegistryKeyTree(registry, L"HKEY_CURRENT_USER", L"Software\\Walk", keys, false), 4);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Software\\Walk", L"Software\\Walk\\Gone", L"Software\\Walk\\Kept",
                                               L"Software\\Walk\\Kept\\Below"}));
}

TEST_F(RegistryRoutines, DeleteKeyDeletesALinkInsideAsALinkAndLeavesItsTarget) {
    const std::wstring other = L"Software\\Other Program";
    registry.SetValue(RootKey::CurrentUser, other + L"\\Inner", RegValue::FromDWord(L"kept", 1));
    registry.SetValue(RootKey::CurrentUser, L"Software\\Mine", RegValue::FromDWord(L"x", 1));
    // Sets up three kinds of link: one inside the doomed tree with a live target, one there with
    // no target, and one, Alias, that is itself the key to delete. The dangling one must not make
    // the deletion fail.
    ASSERT_TRUE(registry.AddLink(RootKey::CurrentUser, L"Software\\Mine\\Link", RootKey::CurrentUser, other));
    ASSERT_TRUE(registry.AddLink(RootKey::CurrentUser, L"Software\\Mine\\Dangling", RootKey::CurrentUser,
                                 L"Software\\Never There"));
    ASSERT_TRUE(registry.AddLink(RootKey::CurrentUser, L"Software\\Alias", RootKey::CurrentUser, other));

    EXPECT_TRUE(RegRemoveKey(registry, RootKey::CurrentUser, L"Software\\Mine", false));
    EXPECT_FALSE(registry.KeyExists(RootKey::CurrentUser, L"Software\\Mine"));
    // Here the start key is the link. The link goes, and the key it points to stays.
    EXPECT_TRUE(RegRemoveKey(registry, RootKey::CurrentUser, L"Software\\Alias", false));
    EXPECT_FALSE(registry.IsLink(RootKey::CurrentUser, L"Software\\Alias"));
    // Had either deletion followed a link, this value below the target would be gone.
    EXPECT_TRUE(registry.ValueExists(RootKey::CurrentUser, other + L"\\Inner", L"kept"));
}

TEST_F(RegistryRoutines, DeleteKeyIsDoneOnlyWhenTheKeyIsGoneAfterwards) {
    // Past the walk's bound the deletion cannot reach the bottom: the key stays, so it is no success.
    std::wstring deep = L"Software\\Deep";
    // The <= makes this kMaxRegistryWalkDepth + 1 levels below Deep, one more than the walk
    // reaches.
    for (int level = 0; level <= kMaxRegistryWalkDepth; ++level) deep += L"\\L";
    registry.AddKey(RootKey::CurrentUser, deep);
    EXPECT_FALSE(RegRemoveKey(registry, RootKey::CurrentUser, L"Software\\Deep", false));
    EXPECT_TRUE(registry.KeyExists(RootKey::CurrentUser, deep));
}

TEST_F(RegistryRoutines, DeleteValueRefusesToReachThroughALink) {
    ASSERT_TRUE(registry.AddLink(RootKey::LocalMachine, L"SOFTWARE\\Pointer", RootKey::LocalMachine, kKey));
    // The last key on the path is a link, so the call fails and the value in the link's target is
    // left alone. Reporting success would be wrong too, since the value can still be read through
    // the link.
    EXPECT_FALSE(RegRemoveValue(registry, RootKey::LocalMachine, L"SOFTWARE\\Pointer", L"Name", false));
    EXPECT_TRUE(registry.ValueExists(RootKey::LocalMachine, kKey, L"Name"));
    // A link on the way to the key is followed like any path.
    registry.SetValue(RootKey::LocalMachine, kKey + L"\\Sub", RegValue::FromDWord(L"v", 1));
    // Pointer is only a step on the way here and the last key, Sub, is no link, so the value
    // really goes from the target's tree.
    EXPECT_TRUE(RegRemoveValue(registry, RootKey::LocalMachine, L"SOFTWARE\\Pointer\\Sub", L"v", false));
    EXPECT_FALSE(registry.ValueExists(RootKey::LocalMachine, kKey + L"\\Sub", L"v"));
}

TEST(RegistryKeyTree, ListsLinksWithoutGoingIntoThemAndStopsAtTheBound) {
    FakeRegistry registry;
    registry.AddKey(RootKey::CurrentUser, L"Software\\Tree\\A");
    registry.AddKey(RootKey::CurrentUser, L"Software\\Elsewhere\\Secret");
    // Back points to its own ancestor, so a walk that followed it would go round in a circle until
    // it met the depth bound.
    ASSERT_TRUE(
        registry.AddLink(RootKey::CurrentUser, L"Software\\Tree\\A\\Back", RootKey::CurrentUser, L"Software\\Tree"));
    ASSERT_TRUE(
        registry.AddLink(RootKey::CurrentUser, L"Software\\Tree\\Out", RootKey::CurrentUser, L"Software\\Elsewhere"));
    std::vector<std::wstring> keys;
    EnumRegistryKeyTree(registry, L"HKEY_CURRENT_USER", L"Software\\Tree", keys, false);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Software\\Tree", L"Software\\Tree\\A", L"Software\\Tree\\Out",
                                               L"Software\\Tree\\A\\Back"}));

    // The start key itself may be reached through a link.
    keys.clear();
    // Given as the start key, Out is opened through the link, and its children are listed under
    // the link's path, not under Elsewhere.
    EnumRegistryKeyTree(registry, L"HKEY_CURRENT_USER", L"Software\\Tree\\Out", keys, false);
    EXPECT_EQ(keys, (std::vector<std::wstring>{L"Software\\Tree\\Out", L"Software\\Tree\\Out\\Secret"}));

    std::wstring deep = L"Software\\Deep";
    // The chain has 201 keys, start key included. The walk lists the start key and
    // kMaxRegistryWalkDepth levels below it, so the size expected below holds only while that
    // bound is at most 200; a larger one needs a longer chain here.
    for (int level = 0; level < 200; ++level) deep += L"\\L";
    registry.AddKey(RootKey::CurrentUser, deep);
    keys.clear();
    EnumRegistryKeyTree(registry, L"HKEY_CURRENT_USER", L"Software\\Deep", keys, false);
    EXPECT_EQ(keys.size(), static_cast<size_t>(kMaxRegistryWalkDepth) + 1);
}

TEST(RegistryKeyTree, FollowsTheViewFlag) {
    FakeRegistry registry;
    // Both is created separately in each view with a different child, so a walk that mixed the
    // views would list In64 and In32 together.
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Both\\In64", RegView::Wow64_64);
    registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Both\\In32", RegView::Native);
    std::vector<std::wstring> keys64;
    std::vector<std::wstring> keys32;
    EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Both", keys64, true);
    EnumRegistryKeyTree(registry, L"HKEY_LOCAL_MACHINE", L"SOFTWARE\\Both", keys32, false);
    EXPECT_EQ(keys64, (std::vector<std::wstring>{L"SOFTWARE\\Both", L"SOFTWARE\\Both\\In64"}));
    EXPECT_EQ(keys32, (std::vector<std::wstring>{L"SOFTWARE\\Both", L"SOFTWARE\\Both\\In32"}));
}

// The root name and a backslash always come first, which is why an empty key ends in a backslash
// and an invalid root starts with one. The part after the bar appears when the value name or the
// data is not empty, and an unnamed value shows as Default. An unnamed value without data thus
// looks the same as the bare key.
TEST(RegistryDisplayText, FormatsKeysAndValues) {
    struct Case {
        RootKey root;
        const wchar_t* key;
        const wchar_t* value;
        const wchar_t* data;
        const wchar_t* expected;
    } const cases[] = {
        {RootKey::LocalMachine, L"SOFTWARE\\Foo", L"", L"", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo"},
        {RootKey::CurrentUser, L"Software\\Foo", L"Path", L"C:\\Foo",
         L"HKEY_CURRENT_USER\\Software\\Foo | Path - C:\\Foo"},
        {RootKey::ClassesRoot, L".foo", L"", L"FooFile", L"HKEY_CLASSES_ROOT\\.foo | Default - FooFile"},
        {RootKey::Users, L"S-1-5-18", L"Empty", L"", L"HKEY_USERS\\S-1-5-18 | Empty - "},
        {RootKey::CurrentConfig, L"", L"", L"", L"HKEY_CURRENT_CONFIG\\"},
        {RootKey::Invalid, L"Software\\Foo", L"", L"", L"\\Software\\Foo"},
        {RootKey::LocalMachine, L"SOFTWARE\\Foo\\", L"", L"", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatRegistryPath(c.root, c.key, c.value, c.data), c.expected);
}

// The size is shown in the largest unit, up to GB, of which it holds at least one: 1536 / 1024
// gives 1.50 KB. The unit is chosen before rounding, so 1048575 / 1024 = 1023.999 is printed as
// 1024.00 KB. The largest 64-bit size is just under 2^64 bytes, and 2^64 / 2^30 = 2^34 =
// 17179869184 GB.
TEST(FileSizeText, UsesByteKbMbAndGb) {
    constexpr uint64_t kKB = 1024;
    struct Case {
        uint64_t size;
        wchar_t separator;
        const wchar_t* expected;
    } const cases[] = {
        {0, L'.', L"0 Byte"},
        {1, L'.', L"1 Byte"},
        {1023, L'.', L"1023 Byte"},
        {1024, L'.', L"1.00 KB"},
        {1536, L'.', L"1.50 KB"},
        {1536, L',', L"1,50 KB"},
        {kKB * kKB - 1, L'.', L"1024.00 KB"},  // below 1024 KB stays KB even when it rounds up
        {kKB * kKB, L'.', L"1.00 MB"},
        {kKB * kKB * 5 / 2, L',', L"2,50 MB"},
        {kKB * kKB * kKB, L'.', L"1.00 GB"},
        {kKB * kKB * kKB * kKB * 5, L'.', L"5120.00 GB"},  // no unit above GB
        {~0ULL, L'.', L"17179869184.00 GB"},
    };
    for (const auto& c : cases) EXPECT_EQ(FormatFileSize(c.size, c.separator), c.expected) << c.size;

    FakeSystem system;
    LocaleFormats german;
    german.decimalSeparator = L',';
    system.SetLocaleFormats(german);
    // This overload takes the separator from the system's locale formats; otherwise the text
    // matches the 1536 row above.
    EXPECT_EQ(FormatFileSize(system, 1536), L"1,50 KB");
}

TEST(Wow64Routines, AskTheSystem) {
    FakeSystem system;
    EXPECT_FALSE(IsWow64(system));
    system.SetIsWow64(true);
    EXPECT_TRUE(IsWow64(system));

    // The flag is the state wanted, not a request to disable: false switches redirection off and
    // true switches it back on. The result tells whether the switch worked.
    EXPECT_TRUE(SetWow64Redirection(system, false));
    EXPECT_FALSE(system.wow64RedirectionEnabled());
    EXPECT_TRUE(SetWow64Redirection(system, true));
    EXPECT_TRUE(system.wow64RedirectionEnabled());
    system.SetWow64RedirectionSupported(false);
    // Where redirection is not supported the call gives false, so a caller can notice that paths
    // will not change their meaning.
    EXPECT_FALSE(SetWow64Redirection(system, false));
}

}  // namespace
}  // namespace zentu
