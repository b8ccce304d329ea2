// The real registry from a 32-bit process: the two views, raw value data, enumeration and tree deletion.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_system.h"
#include "test_scratch.h"

namespace zentu {
namespace {

using win32_test::UniqueName;

// The tests write to the real registry under names made unique by UniqueName. A test passes its
// path through Scratch before it creates the key, and TearDown then deletes what was noted, even
// when a failed ASSERT has left the test early.
class Win32RegistryTest : public ::testing::Test {
protected:
    void TearDown() override {
        for (const auto& [root, path] : created_) {
            // A test may have written to either view, so both are cleared. The results are ignored
            // because the key can be absent from one view, or already deleted by the test itself.
            registry_.DeleteTree(root, path, RegView::Native);
            registry_.DeleteTree(root, path, RegView::Wow64_64);
        }
    }
    // Only notes the path for TearDown and creates nothing. It hands the path back so that the
    // call can initialise the variable the test goes on to use.
    std::wstring Scratch(RootKey root, const std::wstring& path) {
        created_.emplace_back(root, path);
        return path;
    }
    // Gives false for every failure to open, not just for a missing key. Tests that care about the
    // reason call OpenKey themselves and look at the status.
    bool Exists(RootKey root, const std::wstring& path, RegView view) {
        Status status;
        return registry_.OpenKey(root, path, view, RegAccess::Read, &status) != nullptr;
    }

    Win32Registry registry_;
    // No view is stored with a path, since TearDown goes through both.
    std::vector<std::pair<RootKey, std::wstring>> created_;
};

TEST_F(Win32RegistryTest, ThisProcessRunsUnderWow64) {
    // The view tests below only mean something when the two views differ.
    ASSERT_TRUE(Win32System().IsWow64());
}

// Windows keeps separate copies of LocalMachine\Software for 32-bit and 64-bit programs. One key
// is created in each view under its own name, then both are looked up in both views, so a mix-up
// in either direction shows.
TEST_F(Win32RegistryTest, KeyWrittenInOneMachineViewIsInvisibleInTheOther) {
    const std::wstring only64 = Scratch(RootKey::LocalMachine, L"Software\\" + UniqueName(L"ZentuOnly64_"));
    const std::wstring only32 = Scratch(RootKey::LocalMachine, L"Software\\" + UniqueName(L"ZentuOnly32_"));
    ASSERT_NE(registry_.CreateKey(RootKey::LocalMachine, only64, RegView::Wow64_64), nullptr);
    ASSERT_NE(registry_.CreateKey(RootKey::LocalMachine, only32, RegView::Native), nullptr);

    EXPECT_TRUE(Exists(RootKey::LocalMachine, only64, RegView::Wow64_64));
    EXPECT_FALSE(Exists(RootKey::LocalMachine, only64, RegView::Native));
    EXPECT_TRUE(Exists(RootKey::LocalMachine, only32, RegView::Native));
    EXPECT_FALSE(Exists(RootKey::LocalMachine, only32, RegView::Wow64_64));

    Status status;
    // Exists treats all failures alike, so this call makes sure that the key is reported as
    // missing, not as refused.
    EXPECT_EQ(registry_.OpenKey(RootKey::LocalMachine, only64, RegView::Native, RegAccess::Read, &status), nullptr);
    EXPECT_TRUE(status.notFound());
}

TEST_F(Win32RegistryTest, Wow6432NodeInThe64BitViewHoldsThe32BitData) {
    const std::wstring name = UniqueName(L"ZentuShared_");
    // The path is noted as the 32-bit view spells it. Deleting it through the native view also
    // removes what the 64-bit view shows below Wow6432Node.
    Scratch(RootKey::LocalMachine, L"Software\\" + name);
    auto key32 = registry_.CreateKey(RootKey::LocalMachine, L"Software\\" + name, RegView::Native);
    ASSERT_NE(key32, nullptr);
    ASSERT_TRUE(key32->WriteValue(RegValue::FromString(L"Where", L"32-bit view")).ok());

    // The 64-bit view is not redirected, so it reaches the same data only when the path names
    // Wow6432Node itself.
    auto seen64 =
        registry_.OpenKey(RootKey::LocalMachine, L"Software\\Wow6432Node\\" + name, RegView::Wow64_64, RegAccess::Read);
    ASSERT_NE(seen64, nullptr);
    RegValue value;
    ASSERT_TRUE(seen64->ReadValue(L"Where", value).ok());
    EXPECT_EQ(value.AsString(), L"32-bit view");
}

// Unlike LocalMachine\Software, this branch has a single copy, so a key created through the native
// view is found through the 64-bit one too.
TEST_F(Win32RegistryTest, CurrentUserSoftwareIsSharedByBothViews) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuUser_"));
    ASSERT_NE(registry_.CreateKey(RootKey::CurrentUser, path, RegView::Native), nullptr);
    EXPECT_TRUE(Exists(RootKey::CurrentUser, path, RegView::Wow64_64));
}

// Builds the same tree in both views, deletes it in the 64-bit view first and checks that the
// native one is still there before deleting that as well.
TEST_F(Win32RegistryTest, DeleteTreeRemovesTheWholeTreeInTheChosenViewOnly) {
    const std::wstring path = Scratch(RootKey::LocalMachine, L"Software\\" + UniqueName(L"ZentuTree_"));
    for (RegView view : {RegView::Native, RegView::Wow64_64}) {
        // Neither the scratch key nor a, b and c below it exist yet, so a single CreateKey call
        // has to create the whole chain.
        auto deep = registry_.CreateKey(RootKey::LocalMachine, path + L"\\a\\b\\c", view);
        ASSERT_NE(deep, nullptr);
        ASSERT_TRUE(deep->WriteValue(RegValue::FromDWord(L"n", 1)).ok());
        // The top key was made only as a step on the way to the deep one, so it is opened here
        // with write access. The empty value name stands for the default value of the key.
        auto top = registry_.OpenKey(RootKey::LocalMachine, path, view, RegAccess::ReadWrite);
        ASSERT_NE(top, nullptr);
        ASSERT_TRUE(top->WriteValue(RegValue::FromString(L"", L"default")).ok());
    }

    EXPECT_TRUE(registry_.DeleteTree(RootKey::LocalMachine, path, RegView::Wow64_64).ok());
    EXPECT_FALSE(Exists(RootKey::LocalMachine, path, RegView::Wow64_64));
    // Looks for the deepest key, so a deletion that had removed only the lower part of the native
    // tree would be noticed.
    EXPECT_TRUE(Exists(RootKey::LocalMachine, path + L"\\a\\b\\c", RegView::Native));

    EXPECT_TRUE(registry_.DeleteTree(RootKey::LocalMachine, path, RegView::Native).ok());
    EXPECT_FALSE(Exists(RootKey::LocalMachine, path, RegView::Native));
}

// Keeps two outcomes apart: a key that is not there is reported as notFound, while a request that
// names no key below a valid root has to fail.
TEST_F(Win32RegistryTest, DeleteTreeReportsMissingKeysAndRefusesRoots) {
    const std::wstring missing = L"Software\\" + UniqueName(L"ZentuMissing_");
    EXPECT_TRUE(registry_.DeleteTree(RootKey::CurrentUser, missing, RegView::Native).notFound());
    EXPECT_TRUE(registry_.DeleteTree(RootKey::CurrentUser, missing, RegView::Wow64_64).notFound());
    // An empty path and a lone backslash both mean the root itself. Carrying out either would
    // delete the whole settings tree of the user, so the call must refuse.
    EXPECT_TRUE(registry_.DeleteTree(RootKey::CurrentUser, L"", RegView::Native).failed());
    EXPECT_TRUE(registry_.DeleteTree(RootKey::CurrentUser, L"\\", RegView::Native).failed());
    EXPECT_TRUE(registry_.DeleteTree(RootKey::Invalid, L"Software", RegView::Native).failed());
    // The Software key is still there, so the refused calls have not emptied the root.
    EXPECT_TRUE(Exists(RootKey::CurrentUser, L"Software", RegView::Native));
}

// Both ways to get a key answer an invalid root with a null pointer and put the failure in the
// status.
TEST_F(Win32RegistryTest, InvalidRootFailsWithoutAKey) {
    Status status;
    EXPECT_EQ(registry_.OpenKey(RootKey::Invalid, L"Software", RegView::Native, RegAccess::Read, &status), nullptr);
    EXPECT_TRUE(status.failed());
    EXPECT_EQ(registry_.CreateKey(RootKey::Invalid, L"Software", RegView::Native, &status), nullptr);
    EXPECT_TRUE(status.failed());
}

TEST_F(Win32RegistryTest, ReadOnlyKeyRefusesWrites) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuReadOnly_"));
    ASSERT_NE(registry_.CreateKey(RootKey::CurrentUser, path, RegView::Native), nullptr);
    // The process has just created this key and may write to it, so the refusal below comes from
    // the Read access asked for here and not from the rights of the user.
    auto key = registry_.OpenKey(RootKey::CurrentUser, path, RegView::Native, RegAccess::Read);
    ASSERT_NE(key, nullptr);
    EXPECT_EQ(key->WriteValue(RegValue::FromDWord(L"x", 1)).code(), err::kAccessDenied);
}

// Raw bytes come back exactly as stored: no expansion, no added terminator, odd sizes kept.
TEST_F(Win32RegistryTest, ValuesKeepTheirRawTypeAndBytes) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuValues_"));
    auto key = registry_.CreateKey(RootKey::CurrentUser, path, RegView::Native);
    ASSERT_NE(key, nullptr);

    std::vector<uint8_t> big(200 * 1024);
    // The pattern i * 7 is cut to one byte: i = 36 gives 252 and i = 37 gives 259, stored as 3. It
    // runs through all 256 byte values before it repeats, so shifted or lost blocks in the 204800
    // bytes would show.
    for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<uint8_t>(i * 7);
    // FromBinary with a string type stores string data that FromString would not produce: without
    // a terminator, with an odd number of bytes, or with no bytes.
    const std::vector<RegValue> cases = {
        RegValue::FromString(L"Expand", L"%SystemRoot%\\x.exe", RegType::ExpandString),
        RegValue::FromBinary(L"NoTerminator", {'a', 0, 'b', 0}, RegType::String),
        RegValue::FromBinary(L"OddSize", {'a', 0, 'b'}, RegType::String),
        RegValue::FromBinary(L"EmptyString", {}, RegType::String),
        RegValue::FromString(L"", L"the default value"),
        RegValue::FromDWord(L"Minus", 0xFFFFFFFFu),
        RegValue::FromQWord(L"Quad", 0x1122334455667788ull),
        RegValue::FromMultiString(L"Multi", {L"one", L"two"}),
        RegValue::FromBinary(L"Big", big),
    };
    // Everything is written before anything is read, so a value that had replaced another under
    // the wrong name would be found below.
    for (const auto& value : cases) ASSERT_TRUE(key->WriteValue(value).ok()) << "writing " << value.data.size();

    for (const auto& expected : cases) {
        RegValue read;
        // The names are plain ASCII, so copying them character by character into a narrow string
        // loses nothing. The default value has an empty name and gives an empty trace text.
        SCOPED_TRACE(std::string(expected.name.begin(), expected.name.end()));
        ASSERT_TRUE(key->ReadValue(expected.name, read).ok());
        EXPECT_EQ(read.name, expected.name);
        EXPECT_EQ(read.type, expected.type);
        EXPECT_EQ(read.data, expected.data);
    }

    RegValue expand;
    ASSERT_TRUE(key->ReadValue(L"Expand", expand).ok());
    // The variable is still in the text: neither ReadValue nor AsString expands it.
    EXPECT_EQ(expand.AsString(), L"%SystemRoot%\\x.exe");
    RegValue odd;
    ASSERT_TRUE(key->ReadValue(L"OddSize", odd).ok());
    // The three bytes hold one full UTF-16 character, 'a' and 0, and half of another. AsString
    // drops the half, while the raw data compared above keeps it.
    EXPECT_EQ(odd.AsString(), L"a");
    RegValue minus;
    ASSERT_TRUE(key->ReadValue(L"Minus", minus).ok());
    // AsInteger reads the 32 bits as a signed number, so 0xFFFFFFFF becomes -1.
    EXPECT_EQ(minus.AsInteger(), -1);
}

TEST_F(Win32RegistryTest, MissingValuesAreNotFound) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuNoValue_"));
    auto key = registry_.CreateKey(RootKey::CurrentUser, path, RegView::Native);
    ASSERT_NE(key, nullptr);
    RegValue value;
    EXPECT_TRUE(key->ReadValue(L"absent", value).notFound());
    EXPECT_TRUE(key->ReadValue(L"", value).notFound());  // no default value set
    // Deleting a value that is absent is reported as notFound, just like reading one, and not
    // passed over as a success.
    EXPECT_TRUE(key->DeleteValue(L"absent").notFound());
    ASSERT_TRUE(key->WriteValue(RegValue::FromDWord(L"present", 3)).ok());
    EXPECT_TRUE(key->DeleteValue(L"present").ok());
    EXPECT_TRUE(key->ReadValue(L"present", value).notFound());
}

TEST_F(Win32RegistryTest, EnumerationListsEveryEntryWithItsData) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuEnum_"));
    auto key = registry_.CreateKey(RootKey::CurrentUser, path, RegView::Native);
    ASSERT_NE(key, nullptr);
    // The registry allows much longer names for values than for keys, whose names end at 255
    // characters. The value therefore uses all 300 characters and the subkey only the first 255.
    const std::wstring longName(300, L'k');  // longer than the usual 255-character buffers
    for (const std::wstring& sub : {std::wstring(L"Beta"), std::wstring(L"alpha"), longName.substr(0, 255)})
        ASSERT_NE(registry_.CreateKey(RootKey::CurrentUser, path + L"\\" + sub, RegView::Native), nullptr);
    ASSERT_TRUE(key->WriteValue(RegValue::FromString(L"z", L"last letter")).ok());
    ASSERT_TRUE(key->WriteValue(RegValue::FromDWord(longName, 42)).ok());
    ASSERT_TRUE(key->WriteValue(RegValue::FromBinary(L"blob", std::vector<uint8_t>(5000, 0xAB))).ok());

    std::vector<std::wstring> subKeys;
    ASSERT_TRUE(key->EnumSubKeys(subKeys).ok());
    std::vector<std::wstring> sorted = subKeys;
    // Sorting makes the check independent of the order in which the registry lists the keys. The
    // comparison goes by character code, so "Beta" (B is 66) comes before "alpha" (a is 97).
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<std::wstring>{L"Beta", L"alpha", longName.substr(0, 255)}));

    std::vector<std::wstring> names;
    ASSERT_TRUE(key->EnumValueNames(names).ok());
    std::vector<RegValue> values;
    ASSERT_TRUE(key->EnumValues(values).ok());
    // Both sizes are asserted before the loop, which uses one index for the two lists.
    ASSERT_EQ(values.size(), 3u);
    ASSERT_EQ(names.size(), 3u);
    for (size_t i = 0; i < values.size(); ++i) {
        EXPECT_EQ(values[i].name, names[i]);  // the same registry order both ways
        RegValue direct;
        // A separate read by name checks that enumeration has paired each name with its own type
        // and data, including the 300-character name and the 5000-byte value.
        ASSERT_TRUE(key->ReadValue(values[i].name, direct).ok());
        EXPECT_EQ(values[i].type, direct.type);
        EXPECT_EQ(values[i].data, direct.data);
    }

    uint32_t subKeyCount = 0;
    uint32_t valueCount = 0;
    // The counts have to agree with the lists above: three subkeys, and the values z, blob and the
    // long name.
    ASSERT_TRUE(key->CountSubKeysAndValues(subKeyCount, valueCount).ok());
    EXPECT_EQ(subKeyCount, 3u);
    EXPECT_EQ(valueCount, 3u);
}

// The key is created with the backslash and found both with and without it, so the two spellings
// name the same key. Scratch notes the plain spelling, which is enough for TearDown.
TEST_F(Win32RegistryTest, LeadingBackslashMeansBelowTheRoot) {
    const std::wstring path = Scratch(RootKey::CurrentUser, L"Software\\" + UniqueName(L"ZentuSlash_"));
    ASSERT_NE(registry_.CreateKey(RootKey::CurrentUser, L"\\" + path, RegView::Native), nullptr);
    EXPECT_TRUE(Exists(RootKey::CurrentUser, path, RegView::Native));
    EXPECT_TRUE(Exists(RootKey::CurrentUser, L"\\" + path, RegView::Native));
}

}  // namespace
}  // namespace zentu
