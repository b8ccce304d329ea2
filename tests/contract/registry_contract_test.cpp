// Registry behaviour the logic relies on, checked against the fakes and against Windows alike.
#include <algorithm>
#include <set>

#include "contract/contract_fixture.h"

namespace zentu {
namespace {

using RegistryContract = ContractTest;

// Writes keys and values through the registry interface and reads them back, in three groups:
// plain keys below HKCU, registry links, and the 32-bit and 64-bit views of HKLM. Tests for HKCU
// work below the scratch key path, which the environment removes afterwards; the view tests also
// write elsewhere and keep their own list of keys to delete. Create expects success on the spot,
// while Open hands the status to the caller, because many tests look for a key that should be
// absent. Both return an owned handle that closes when it goes out of scope and is null when the
// key could not be had.
std::unique_ptr<RegistryKey> Create(Registry& registry, const std::wstring& path) {
    Status status;
    auto key = registry.CreateKey(RootKey::CurrentUser, path, RegView::Native, &status);
    EXPECT_TRUE(status.ok()) << status.code();
    return key;
}

// Asks for read access only; a test that writes through a key it opens calls OpenKey itself with
// ReadWrite. No expectation is made here, so a null result is for the caller to judge.
std::unique_ptr<RegistryKey> Open(Registry& registry, const std::wstring& path, Status* status = nullptr,
                                  RootKey root = RootKey::CurrentUser, RegView view = RegView::Native) {
    return registry.OpenKey(root, path, view, RegAccess::Read, status);
}

TEST_F(RegistryContract, NamesMatchWhateverTheCaseAndKeepTheirOwnCase) {
    auto key = Create(registry(), keyPath() + L"\\MixedCase Key");
    ASSERT_NE(key, nullptr);
    ASSERT_TRUE(key->WriteValue(RegValue::FromString(L"DisplayName", L"Value")).ok());

    auto again = Open(registry(), keyPath() + L"\\MIXEDCASE key");
    ASSERT_NE(again, nullptr);
    RegValue value;
    // Both the key and the value are looked up in another case than they were created with.
    ASSERT_TRUE(again->ReadValue(L"DISPLAYNAME", value).ok());
    EXPECT_EQ(value.AsString(), L"Value");

    std::vector<std::wstring> names;
    ASSERT_TRUE(again->EnumValueNames(names).ok());
    // Enumeration gives the name as first written, not as it was spelled in the lookup.
    EXPECT_EQ(names, std::vector<std::wstring>{L"DisplayName"});
    auto parent = Open(registry(), keyPath());
    ASSERT_NE(parent, nullptr);
    // The list still holds the value name from above; the enumeration has to replace it, or two
    // names would be found.
    ASSERT_TRUE(parent->EnumSubKeys(names).ok());
    EXPECT_EQ(names, std::vector<std::wstring>{L"MixedCase Key"});
}

TEST_F(RegistryContract, EnumerationListsEverythingInTheSameOrderEveryTime) {
    const std::vector<std::wstring> subKeys = {L"Zeta", L"alpha", L"Mid", L"{1234}", L"beta 2"};
    const std::vector<std::wstring> valueNames = {L"z", L"", L"Alpha", L"m", L"InstallLocation"};
    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    for (const auto& name : subKeys) ASSERT_NE(Create(registry(), keyPath() + L"\\" + name), nullptr);
    for (const auto& name : valueNames) ASSERT_TRUE(key->WriteValue(RegValue::FromDWord(name, 1)).ok());

    std::vector<std::wstring> first, second, firstValues, secondValues;
    ASSERT_TRUE(key->EnumSubKeys(first).ok());
    ASSERT_TRUE(key->EnumSubKeys(second).ok());
    ASSERT_TRUE(key->EnumValueNames(firstValues).ok());
    ASSERT_TRUE(key->EnumValueNames(secondValues).ok());
    // The order itself belongs to the platform, so it is only compared between two calls; the
    // contents are compared as sets below.
    EXPECT_EQ(first, second);
    EXPECT_EQ(firstValues, secondValues);
    EXPECT_EQ(std::set<std::wstring>(first.begin(), first.end()),
              std::set<std::wstring>(subKeys.begin(), subKeys.end()));
    EXPECT_EQ(std::set<std::wstring>(firstValues.begin(), firstValues.end()),
              std::set<std::wstring>(valueNames.begin(), valueNames.end()));

    std::vector<RegValue> values;
    ASSERT_TRUE(key->EnumValues(values).ok());
    ASSERT_EQ(values.size(), firstValues.size());
    // EnumValues and EnumValueNames must agree on the order, so that an index means the same value
    // in both.
    for (size_t i = 0; i < values.size(); ++i) EXPECT_EQ(values[i].name, firstValues[i]);
    // The counts are asked for separately and must match what was created, without any
    // enumeration.
    uint32_t subKeyCount = 0, valueCount = 0;
    ASSERT_TRUE(key->CountSubKeysAndValues(subKeyCount, valueCount).ok());
    EXPECT_EQ(subKeyCount, subKeys.size());
    EXPECT_EQ(valueCount, valueNames.size());
}

// Long enumerations are read in ranges, with the message pump run between them.
TEST_F(RegistryContract, RangesOfAnEnumerationGiveTheWholeEnumerationInOrder) {
    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    // Keys are created from "Key 7" down to "Key 1", and values as 0.0, 1.1, 2.2, 0.3 and so on,
    // so the order of creation differs from the sorted one. Ranges that used another order than
    // the whole enumeration would be noticed.
    for (int i = 0; i < 7; ++i) {
        ASSERT_NE(Create(registry(), keyPath() + L"\\Key " + std::to_wstring(7 - i)), nullptr);
        const std::wstring valueName = L"value " + std::to_wstring(i % 3) + L"." + std::to_wstring(i);
        ASSERT_TRUE(key->WriteValue(RegValue::FromDWord(valueName, 1)).ok());
    }
    std::vector<std::wstring> wholeKeys, wholeValues;
    ASSERT_TRUE(key->EnumSubKeys(wholeKeys).ok());
    ASSERT_TRUE(key->EnumValueNames(wholeValues).ok());

    struct Case {
        uint32_t rangeSize;
    };
    // Seven entries are read in steps of one, in an uneven step, in a step of exactly the total,
    // and in a step larger than the total.
    for (const Case& c : {Case{1}, Case{3}, Case{7}, Case{100}}) {
        std::vector<std::wstring> keys, values, range;
        // A range shorter than asked for marks the end. With steps of 3 the ranges hold 3, 3 and 1
        // entries; with steps of 7 the first is full, so a second call at 7 returns none and ends
        // the loop.
        for (uint32_t first = 0;; first += c.rangeSize) {
            // The range list is reused from call to call, so each call must replace its contents;
            // names left over from the previous range would be appended twice.
            ASSERT_TRUE(key->EnumSubKeyRange(first, c.rangeSize, range).ok());
            ASSERT_LE(range.size(), c.rangeSize);
            keys.insert(keys.end(), range.begin(), range.end());
            if (range.size() < c.rangeSize) break;
        }
        for (uint32_t first = 0;; first += c.rangeSize) {
            ASSERT_TRUE(key->EnumValueNameRange(first, c.rangeSize, range).ok());
            ASSERT_LE(range.size(), c.rangeSize);
            values.insert(values.end(), range.begin(), range.end());
            if (range.size() < c.rangeSize) break;
        }
        EXPECT_EQ(keys, wholeKeys) << c.rangeSize;
        EXPECT_EQ(values, wholeValues) << c.rangeSize;
    }
    // Seven keys have the indexes 0 to 6, so 7 is the first one past the end. Starting there is a
    // success with an empty list, which the loops above rely on, and old contents must go.
    std::vector<std::wstring> pastTheEnd{L"stale"};
    EXPECT_TRUE(key->EnumSubKeyRange(7, 5, pastTheEnd).ok());
    EXPECT_TRUE(pastTheEnd.empty());
    pastTheEnd = {L"stale"};
    EXPECT_TRUE(key->EnumValueNameRange(100, 5, pastTheEnd).ok());
    EXPECT_TRUE(pastTheEnd.empty());
}

TEST_F(RegistryContract, OverwritingAValueKeepsItsPlace) {
    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    for (const wchar_t* name : {L"first", L"second", L"third"}) {
        ASSERT_TRUE(key->WriteValue(RegValue::FromDWord(name, 1)).ok());
    }
    std::vector<std::wstring> before, after;
    ASSERT_TRUE(key->EnumValueNames(before).ok());
    // The type changes along with the data, which must not turn the overwrite into a deletion and
    // a new value at another place.
    ASSERT_TRUE(key->WriteValue(RegValue::FromString(L"second", L"now a string")).ok());
    ASSERT_TRUE(key->EnumValueNames(after).ok());
    EXPECT_EQ(before, after);
    RegValue value;
    ASSERT_TRUE(key->ReadValue(L"second", value).ok());
    EXPECT_EQ(value.type, RegType::String);
    EXPECT_EQ(value.AsString(), L"now a string");
}

TEST_F(RegistryContract, AbsentKeysAndValuesAreNotFoundRatherThanFailures) {
    // Starts out as a different error, so the not-found result below can only come from the call.
    Status status = Status(err::kAccessDenied);
    EXPECT_EQ(Open(registry(), keyPath() + L"\\Missing", &status), nullptr);
    EXPECT_TRUE(status.notFound()) << status.code();
    EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, keyPath() + L"\\Missing", RegView::Native).notFound());
    // Here the parent is missing too, which must be the same outcome as a missing last key.
    EXPECT_TRUE(
        registry().DeleteTree(RootKey::CurrentUser, keyPath() + L"\\Missing\\Deeper", RegView::Native).notFound());

    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    RegValue value;
    // Reading and deleting a missing value give the same outcome as a missing key, so callers can
    // treat absence alike everywhere.
    EXPECT_TRUE(key->ReadValue(L"Missing", value).notFound());
    EXPECT_TRUE(key->ReadValue(L"", value).notFound());  // a key without default value
    EXPECT_TRUE(key->DeleteValue(L"Missing").notFound());
}

TEST_F(RegistryContract, TheInvalidRootFailsWithInvalidHandle) {
    Status status;
    // Opening and creating both return null and set the status, and DeleteTree returns the same
    // code directly. An unusable root is thus a failure and cannot be mistaken for a missing key.
    EXPECT_EQ(registry().OpenKey(RootKey::Invalid, L"Software", RegView::Native, RegAccess::Read, &status), nullptr);
    EXPECT_EQ(status.code(), err::kInvalidHandle);
    EXPECT_EQ(registry().CreateKey(RootKey::Invalid, L"Software", RegView::Native, &status), nullptr);
    EXPECT_EQ(status.code(), err::kInvalidHandle);
    EXPECT_EQ(registry().DeleteTree(RootKey::Invalid, L"Software", RegView::Native).code(), err::kInvalidHandle);
}

TEST_F(RegistryContract, AKeyOpenedForReadingRefusesWrites) {
    ASSERT_NE(Create(registry(), keyPath()), nullptr);
    auto key = Open(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    // The access asked for at opening decides, not the rights of the user: the same key takes the
    // same value through a ReadWrite handle below.
    EXPECT_EQ(key->WriteValue(RegValue::FromDWord(L"x", 1)).code(), err::kAccessDenied);
    auto writable = registry().OpenKey(RootKey::CurrentUser, keyPath(), RegView::Native, RegAccess::ReadWrite);
    ASSERT_NE(writable, nullptr);
    EXPECT_TRUE(writable->WriteValue(RegValue::FromDWord(L"x", 1)).ok());
    // The value was written as x and is deleted as X, so deletion ignores case as reading does.
    EXPECT_TRUE(writable->DeleteValue(L"X").ok());
}

TEST_F(RegistryContract, DeleteTreeRemovesTheKeyAndEverythingBelowIt) {
    // Creating a\b\c also creates its parents. The tree gets a deep and a flat branch, and Kept
    // stands beside it to show that deletion stays inside.
    for (const wchar_t* sub : {L"\\Doomed\\a\\b\\c", L"\\Doomed\\d", L"\\Kept"}) {
        auto key = Create(registry(), keyPath() + sub);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->WriteValue(RegValue::FromString(L"v", L"data")).ok());
    }
    // This handle is held open across the deletion on purpose; it is used again at the end of the
    // test.
    auto doomed =
        registry().OpenKey(RootKey::CurrentUser, keyPath() + L"\\Doomed", RegView::Native, RegAccess::ReadWrite);
    ASSERT_NE(doomed, nullptr);
    ASSERT_TRUE(doomed->WriteValue(RegValue::FromDWord(L"top", 7)).ok());

    // The key is named in another case than it was created with.
    EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, keyPath() + L"\\doomed", RegView::Native).ok());
    Status status;
    // The deepest key and the top are both checked, as a key that survived below would keep its
    // parents in place.
    EXPECT_EQ(Open(registry(), keyPath() + L"\\Doomed\\a\\b\\c", &status), nullptr);
    EXPECT_TRUE(status.notFound());
    EXPECT_EQ(Open(registry(), keyPath() + L"\\Doomed", &status), nullptr);
    EXPECT_TRUE(status.notFound());
    EXPECT_NE(Open(registry(), keyPath() + L"\\Kept"), nullptr);
    // A handle still open on the deleted key sees that it is gone.
    std::vector<std::wstring> names;
    EXPECT_EQ(doomed->EnumSubKeys(names).code(), err::kKeyDeleted);
    EXPECT_TRUE(names.empty());
}

// Links: an uninstall entry may hold a link to another program's key, or one back up its own tree.
class RegistryLinkContract : public ContractTest {
protected:
    // The base part must run first, since the key path comes from the environment it makes. The
    // two programs get different DisplayName values, so a test that reads one can tell whose key
    // it reached. The link is made last, inside an entry that already exists.
    void SetUp() override {
        ContractTest::SetUp();
        target_ = keyPath() + L"\\Other Program";
        entry_ = keyPath() + L"\\Entry";
        link_ = entry_ + L"\\Link";
        // Creating the sub-key already creates the target above it; the next Create opens that
        // existing key so that the value can be written.
        auto inner = Create(registry(), target_ + L"\\Inner");
        ASSERT_NE(inner, nullptr);
        auto target = Create(registry(), target_);
        ASSERT_NE(target, nullptr);
        ASSERT_TRUE(target->WriteValue(RegValue::FromString(L"DisplayName", L"Other")).ok());
        auto entry = Create(registry(), entry_);
        ASSERT_NE(entry, nullptr);
        ASSERT_TRUE(entry->WriteValue(RegValue::FromString(L"DisplayName", L"Mine")).ok());
        ASSERT_TRUE(env_->createRegistryLink(link_, target_));
    }

    // Opens the key at the end of the path as itself, even if it is a link. Open would follow it
    // and answer for the target, so checks of whether a link still exists go through here.
    std::unique_ptr<RegistryKey> OpenAsLink(const std::wstring& path, Status* status = nullptr) {
        return registry().OpenKey(RootKey::CurrentUser, path, RegView::Native, RegAccess::Read, status,
                                  RegOpen::NoFollow);
    }
    // The other program's key is whole: its value and its sub-key.
    void ExpectTargetIntact() {
        auto target = Open(registry(), target_);
        ASSERT_NE(target, nullptr);
        // The value and the sub-key are checked separately, because a deletion that went through
        // the link could have taken one and left the other.
        RegValue value;
        EXPECT_TRUE(target->ReadValue(L"DisplayName", value).ok());
        EXPECT_EQ(value.AsString(), L"Other");
        EXPECT_NE(Open(registry(), target_ + L"\\Inner"), nullptr);
    }

    // Paths below the scratch key: target_ stands for another program's key, entry_ for the key
    // being uninstalled, and link_ lies inside entry_ and points to target_.
    std::wstring target_, entry_, link_;
};

TEST_F(RegistryLinkContract, OpeningALinkOpensItsTargetUnlessAskedForTheLinkItself) {
    auto followed = Open(registry(), link_);
    ASSERT_NE(followed, nullptr);
    // A followed link yields a handle to the target, which is an ordinary key. IsLink therefore
    // tells about the key that was opened, not about the path used to reach it.
    EXPECT_FALSE(followed->IsLink());
    RegValue value;
    EXPECT_TRUE(followed->ReadValue(L"DisplayName", value).ok());
    std::vector<std::wstring> names;
    ASSERT_TRUE(followed->EnumSubKeys(names).ok());
    EXPECT_EQ(names, std::vector<std::wstring>{L"Inner"});
    // A link on the way is followed even when the last key is opened as itself.
    EXPECT_NE(OpenAsLink(link_ + L"\\Inner"), nullptr);

    auto link = OpenAsLink(link_);
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsLink());
    // The link has no sub-keys of its own, so a walk that opens keys this way ends at a link
    // instead of descending into the target.
    ASSERT_TRUE(link->EnumSubKeys(names).ok());
    EXPECT_TRUE(names.empty());
    // The link keeps its destination in a value of the type Link; the target's own values, such as
    // DisplayName, are not visible through this handle.
    ASSERT_TRUE(link->ReadValue(L"SymbolicLinkValue", value).ok());
    EXPECT_EQ(value.type, RegType::Link);
    EXPECT_TRUE(link->ReadValue(L"DisplayName", value).notFound());

    // An ordinary key opened as itself is no link.
    auto entry = OpenAsLink(entry_);
    ASSERT_NE(entry, nullptr);
    EXPECT_FALSE(entry->IsLink());
    ASSERT_TRUE(entry->EnumSubKeys(names).ok());
    EXPECT_EQ(names, std::vector<std::wstring>{L"Link"});  // enumeration shows the link's own name
}

TEST_F(RegistryLinkContract, ALinkToAMissingKeyIsNotFoundUnlessOpenedAsItself) {
    ASSERT_TRUE(env_->createRegistryLink(entry_ + L"\\Dangling", keyPath() + L"\\Uninstalled"));
    Status status;
    EXPECT_EQ(Open(registry(), entry_ + L"\\Dangling", &status), nullptr);
    // Followed, a dangling link looks just like a missing key. Only the opening as itself below
    // shows that something is there.
    EXPECT_TRUE(status.notFound()) << status.code();
    auto link = OpenAsLink(entry_ + L"\\Dangling", &status);
    ASSERT_NE(link, nullptr) << status.code();
    EXPECT_TRUE(link->IsLink());

    // Creating through it creates the key it names.
    ASSERT_NE(Create(registry(), entry_ + L"\\Dangling\\Below"), nullptr);
    EXPECT_NE(Open(registry(), keyPath() + L"\\Uninstalled\\Below"), nullptr);
    // The creation must have gone through the link without replacing it by an ordinary key.
    auto still = OpenAsLink(entry_ + L"\\Dangling");
    ASSERT_NE(still, nullptr);
    EXPECT_TRUE(still->IsLink());
}

TEST_F(RegistryLinkContract, ALinkThatNamesItselfFailsToOpenRatherThanLoop) {
    // The link names its own path, so following it never arrives at a key.
    ASSERT_TRUE(env_->createRegistryLink(entry_ + L"\\Self", entry_ + L"\\Self"));
    Status status;
    EXPECT_EQ(Open(registry(), entry_ + L"\\Self", &status), nullptr);
    // This is a failure and not an absence, unlike the dangling link: the path exists but cannot
    // be resolved.
    EXPECT_TRUE(status.failed()) << status.code();
    EXPECT_NE(OpenAsLink(entry_ + L"\\Self"), nullptr);
    // The entry now holds this link and the one from the set-up. Deletion must remove both without
    // following either.
    EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, entry_, RegView::Native).ok());
}

TEST_F(RegistryLinkContract, DeleteTreeDeletesALinkAsALinkNeverItsTarget) {
    struct Case {
        const char* what;
        std::wstring deleted;
    };
    // Deletion meets the link in two ways: as the key it was asked to delete, and as a sub-key
    // found on the way.
    const Case cases[] = {
        {"the link itself", link_},
        {"a key holding the link", entry_},
    };
    for (const auto& c : cases) {
        // Rebuilds what the previous case removed. After the first case the entry is still there
        // and only the link has to be made again.
        if (!Open(registry(), entry_)) {
            ASSERT_NE(Create(registry(), entry_), nullptr) << c.what;
        }
        // Asked through OpenAsLink, because Open would report on the target and not on the link.
        if (!OpenAsLink(link_)) {
            ASSERT_TRUE(env_->createRegistryLink(link_, target_)) << c.what;
        }
        EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, c.deleted, RegView::Native).ok()) << c.what;
        Status status;
        EXPECT_EQ(OpenAsLink(c.deleted, &status), nullptr) << c.what;
        EXPECT_TRUE(status.notFound()) << c.what << " " << status.code();
        // In both cases the link must be gone, while the target keeps its value and its sub-key.
        EXPECT_EQ(OpenAsLink(link_, &status), nullptr) << c.what;
        ExpectTargetIntact();
    }
}

TEST_F(RegistryLinkContract, DeleteTreeEndsOnLinksBackUpTheTreeAndOnMissingTargets) {
    // Three more hazards beside the link from the set-up: one leads back to the entry itself, one
    // to the scratch key above it, and one to nothing. Following the first would never end, and
    // following the second would delete the other program's key too.
    ASSERT_TRUE(env_->createRegistryLink(entry_ + L"\\Loop", entry_));
    ASSERT_TRUE(env_->createRegistryLink(entry_ + L"\\Up", keyPath()));
    ASSERT_TRUE(env_->createRegistryLink(entry_ + L"\\Dangling", keyPath() + L"\\Uninstalled"));
    EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, entry_, RegView::Native).ok());
    Status status;
    EXPECT_EQ(OpenAsLink(entry_, &status), nullptr);
    EXPECT_TRUE(status.notFound()) << status.code();
    // The key that Up pointed to must still exist, which shows that the link was removed without
    // being followed.
    EXPECT_NE(Open(registry(), keyPath()), nullptr);
    ExpectTargetIntact();
}

TEST_F(RegistryLinkContract, DeleteTreeRefusesATreeDeeperThanTheWalkBoundAndKeepsIt) {
    std::wstring deepest = keyPath() + L"\\Deep";
    // Counts up to and including the bound, which puts one level more than the bound below Deep.
    // If the bound were 3, the keys would be 0\1\2\3, four levels.
    for (int level = 0; level <= kMaxRegistryWalkDepth; ++level) deepest += L"\\" + std::to_wstring(level);
    ASSERT_NE(Create(registry(), deepest), nullptr);
    EXPECT_EQ(registry().DeleteTree(RootKey::CurrentUser, keyPath() + L"\\Deep", RegView::Native).code(),
              err::kStackOverflow);
    // The deepest key is still there, and so is every key above it: a tree that is too deep is
    // refused whole, not deleted in part.
    EXPECT_NE(Open(registry(), deepest), nullptr);
    // One level less is within the bound.
    EXPECT_TRUE(registry().DeleteTree(RootKey::CurrentUser, keyPath() + L"\\Deep\\0", RegView::Native).ok());
    // Starting one key lower leaves exactly the allowed number of levels below the start, so the
    // bound itself is still accepted.
    EXPECT_EQ(Open(registry(), keyPath() + L"\\Deep\\0"), nullptr);
}

// Each value carries its own name, so all cases fit into one key; the text only serves the failure
// messages.
struct ValueCase {
    const char* what;
    RegValue value;
};

TEST_F(RegistryContract, ValuesComeBackWithTheTypeAndBytesWritten) {
    const std::vector<uint8_t> binary = {0x00, 0xFF, 0x10, 0x00, 0x7F};
    const ValueCase cases[] = {
        {"string", RegValue::FromString(L"sz", L"C:\\Program Files (x86)\\App\\uninst.exe")},
        {"empty string", RegValue::FromString(L"empty", L"")},
        {"expandable string stays unexpanded",
         RegValue::FromString(L"expand", L"%SystemRoot%\\system32\\msiexec.exe", RegType::ExpandString)},
        {"dword", RegValue::FromDWord(L"dword", 0xFFFFFFFFu)},
        {"qword", RegValue::FromQWord(L"qword", 0x0123456789ABCDEFull)},
        {"multi string", RegValue::FromMultiString(L"multi", {L"one", L"two words", L"3"})},
        {"binary with zero bytes", RegValue::FromBinary(L"binary", binary)},
        {"empty binary", RegValue::FromBinary(L"nothing", {})},
        {"none type", RegValue::FromBinary(L"none", {1, 2}, RegType::None)},
        {"default value", RegValue::FromString(L"", L"default")},
        {"non-ASCII text", RegValue::FromString(L"text", L"Gr\u00FC\u00DFe \u65E5\u672C")},
    };
    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    // All values are written before the first is read, so a value that disturbed another would be
    // noticed.
    for (const auto& c : cases) ASSERT_TRUE(key->WriteValue(c.value).ok()) << c.what;
    // Reading goes through a second handle, so the data has to come from the registry and not from
    // anything the writing handle kept.
    auto reader = Open(registry(), keyPath());
    ASSERT_NE(reader, nullptr);
    for (const auto& c : cases) {
        RegValue read;
        ASSERT_TRUE(reader->ReadValue(c.value.name, read).ok()) << c.what;
        EXPECT_EQ(read.type, c.value.type) << c.what;
        // The raw bytes are compared as well as the type, so a terminator added or cut, or a zero
        // byte taken as the end, counts as a difference.
        EXPECT_EQ(read.data, c.value.data) << c.what;
    }
    RegValue read;
    ASSERT_TRUE(reader->ReadValue(L"dword", read).ok());
    // All 32 bits are set, and AsInteger reads them as a signed number: 0xFFFFFFFF gives -1 and
    // not 4294967295.
    EXPECT_EQ(read.AsInteger(), -1);
    ASSERT_TRUE(reader->ReadValue(L"expand", read).ok());
    EXPECT_EQ(read.AsString(), L"%SystemRoot%\\system32\\msiexec.exe");
}

TEST_F(RegistryContract, StringsWithoutTerminatorOrWithOddSizeStillRead) {
    struct RawCase {
        const char* what;
        std::vector<uint8_t> bytes;
        std::wstring text;
    };
    // Text is stored as two bytes per character. In the odd case five bytes make two whole
    // characters, a and b, and the spare byte is dropped. With a NUL inside, the text ends there,
    // so b is not reached.
    const RawCase cases[] = {
        {"no terminating NUL", {'a', 0, 'b', 0}, L"ab"},
        {"odd size", {'a', 0, 'b', 0, 'c'}, L"ab"},
        {"NUL inside", {'a', 0, 0, 0, 'b', 0, 0, 0}, L"a"},
    };
    auto key = Create(registry(), keyPath());
    ASSERT_NE(key, nullptr);
    for (const auto& c : cases) {
        // FromBinary with the string type stores the bytes exactly as given, which makes it
        // possible to write malformed strings.
        RegValue raw = RegValue::FromBinary(L"raw", c.bytes, RegType::String);
        // Each case overwrites the same value, so the data read must also have the new length.
        ASSERT_TRUE(key->WriteValue(raw).ok()) << c.what;
        RegValue read;
        ASSERT_TRUE(key->ReadValue(L"raw", read).ok()) << c.what;
        EXPECT_EQ(read.AsString(), c.text) << c.what;
    }
}

// The view tests write below HKLM\SOFTWARE; they need a 64-bit system and a writable HKLM.
class RegistryViewContract : public ContractTest {
protected:
    // The skip returns from here before leaf_ is set, and the test body then does not run.
    // TearDown still does, with nothing in its list.
    void SetUp() override {
        ContractTest::SetUp();
        machineKey_ = env_->scratchMachineKeyPath();
        if (!env_->is64BitSystem() || machineKey_.empty()) GTEST_SKIP() << "needs a writable 64-bit registry";
        // The last part of the path, for example ZentuContract1234 from
        // SOFTWARE\ZentuContract1234. Tests build their names outside the scratch key from it, so
        // those names are as distinctive as the key itself.
        leaf_ = machineKey_.substr(machineKey_.find_last_of(L'\\') + 1);
    }
    // The keys must go before the base part drops the environment, because the registry is reached
    // through it. Results are ignored: a test may have deleted a key itself or stopped before
    // creating it.
    void TearDown() override {
        for (const auto& path : cleanup_) {
            // All deletions use the 64-bit view, from which the 32-bit copies can be reached as
            // well, under their Wow6432Node paths.
            registry().DeleteTree(RootKey::LocalMachine, path, RegView::Wow64_64);
        }
        ContractTest::TearDown();
    }

    // The handle closes on return, so a later Read opens the key anew in the view it names.
    void Write(const std::wstring& path, RegView view, const std::wstring& name, const std::wstring& data) {
        auto key = registry().CreateKey(RootKey::LocalMachine, path, view);
        ASSERT_NE(key, nullptr);
        ASSERT_TRUE(key->WriteValue(RegValue::FromString(name, data)).ok());
    }
    // The data of the value, or "(absent)" when the key or value is missing.
    std::wstring Read(const std::wstring& path, RegView view, const std::wstring& name) {
        auto key = registry().OpenKey(RootKey::LocalMachine, path, view, RegAccess::Read);
        RegValue value;
        // A missing key and a missing value give the same marker, because the view tests only ask
        // whether the data can be seen.
        if (!key || !key->ReadValue(name, value).ok()) return L"(absent)";
        return value.AsString();
    }
    // Takes the path as the 64-bit view sees it. Tests call this before they write, so the keys
    // are removed even if a check stops the test early.
    void CleanUp(const std::wstring& path64) { cleanup_.push_back(path64); }

    std::wstring machineKey_;
    std::wstring leaf_;
    // Paths in HKLM for TearDown to delete, each spelled for the 64-bit view.
    std::vector<std::wstring> cleanup_;
};

TEST_F(RegistryViewContract, SoftwareWrittenInOneViewIsInvisibleInTheOther) {
    // The same path leads to two separate keys, one in each view, so both have to be listed.
    CleanUp(machineKey_);
    CleanUp(L"SOFTWARE\\Wow6432Node\\" + leaf_);
    Write(machineKey_, RegView::Wow64_64, L"where", L"64");
    // The native view is the 32-bit one in these tests, so data written in the 64-bit view must
    // not appear here.
    EXPECT_EQ(Read(machineKey_, RegView::Native, L"where"), L"(absent)");
    Write(machineKey_, RegView::Native, L"mine", L"32");
    // The key exists in the 64-bit view by now, so it is the value that must be missing: the two
    // keys are not merged.
    EXPECT_EQ(Read(machineKey_, RegView::Wow64_64, L"mine"), L"(absent)");
    // The second write must not have disturbed the first; each view still returns its own data.
    EXPECT_EQ(Read(machineKey_, RegView::Native, L"mine"), L"32");
    EXPECT_EQ(Read(machineKey_, RegView::Wow64_64, L"where"), L"64");
}

TEST_F(RegistryViewContract, TheNativeViewIsWow6432NodeSeenFromThe64BitView) {
    CleanUp(L"SOFTWARE\\Wow6432Node\\" + leaf_);
    Write(machineKey_, RegView::Native, L"DisplayName", L"Thirty-two");
    EXPECT_EQ(Read(L"SOFTWARE\\Wow6432Node\\" + leaf_, RegView::Wow64_64, L"DisplayName"), L"Thirty-two");

    // The same in the other direction: data written under the Wow6432Node path appears at the
    // plain path in the native view.
    Write(L"SOFTWARE\\Wow6432Node\\" + leaf_, RegView::Wow64_64, L"Back", L"from 64");
    EXPECT_EQ(Read(machineKey_, RegView::Native, L"Back"), L"from 64");
    // Deleting through the native view must remove the key that the 64-bit view sees below
    // Wow6432Node, not leave a second copy there.
    EXPECT_TRUE(registry().DeleteTree(RootKey::LocalMachine, machineKey_, RegView::Native).ok());
    auto gone = registry().OpenKey(RootKey::LocalMachine, L"SOFTWARE\\Wow6432Node\\" + leaf_, RegView::Wow64_64,
                                   RegAccess::Read);
    EXPECT_EQ(gone, nullptr);
}

TEST_F(RegistryViewContract, SharedKeysAreTheSameInBothViews) {
    struct SharedCase {
        const char* what;
        RootKey root;
        std::wstring path;
    };
    // These places are common to both views. The two in HKLM lie outside the scratch key, so they
    // are named after leaf_.
    const SharedCase cases[] = {
        {"HKCU\\Software", RootKey::CurrentUser, keyPath() + L"\\Shared"},
        {"App Paths", RootKey::LocalMachine,
         L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\App Paths\\" + leaf_ + L".exe"},
        {"a file extension below Classes", RootKey::LocalMachine, L"SOFTWARE\\Classes\\." + leaf_},
    };
    for (const auto& c : cases) {
        // The HKCU key lies below the scratch key path, which the environment removes; only keys
        // in HKLM have to be listed here.
        if (c.root == RootKey::LocalMachine) CleanUp(c.path);
        auto key = registry().CreateKey(c.root, c.path, RegView::Native);
        ASSERT_NE(key, nullptr) << c.what;
        ASSERT_TRUE(key->WriteValue(RegValue::FromString(L"", L"shared")).ok()) << c.what;
        // Written in the native view and read in the 64-bit one: a redirected key would be missing
        // here.
        auto other = registry().OpenKey(c.root, c.path, RegView::Wow64_64, RegAccess::Read);
        ASSERT_NE(other, nullptr) << c.what;
        RegValue value;
        ASSERT_TRUE(other->ReadValue(L"", value).ok()) << c.what;
        EXPECT_EQ(value.AsString(), L"shared") << c.what;
    }
}

TEST_F(RegistryViewContract, ClassIdsOfThe32BitViewLiveBelowClassesWow6432Node) {
    const std::wstring clsid = L"SOFTWARE\\Classes\\CLSID\\{" + leaf_ + L"}";
    // Other keys below Classes are shared, but CLSID is kept separately for each view, and the
    // 32-bit copy has Wow6432Node below Classes and not directly below SOFTWARE.
    const std::wstring redirected = L"SOFTWARE\\Classes\\Wow6432Node\\CLSID\\{" + leaf_ + L"}";
    CleanUp(clsid);
    CleanUp(redirected);
    Write(clsid, RegView::Native, L"", L"32-bit server");
    EXPECT_EQ(Read(redirected, RegView::Wow64_64, L""), L"32-bit server");
    // The plain path in the 64-bit view must stay empty; otherwise the class would look registered
    // for 64-bit programs too.
    EXPECT_EQ(Read(clsid, RegView::Wow64_64, L""), L"(absent)");
    // HKCR shows the classes of HKLM, so the native view must find the same class id through this
    // root without naming Wow6432Node.
    auto viaRoot =
        registry().OpenKey(RootKey::ClassesRoot, L"CLSID\\{" + leaf_ + L"}", RegView::Native, RegAccess::Read);
    ASSERT_NE(viaRoot, nullptr);
}

}  // namespace
}  // namespace zentu
