/*
 * Checks what the program list offers for a selected row, working from the row's texts alone. A
 * row carries its folder, root key, key path, record index and 64-bit flag as sub-item texts.
 * ComputeListMenuStates uses them to look up the key and the folder on a fake machine and decides
 * which commands are enabled, while the small Row functions and SearchOnlineAddress turn the texts
 * into numbers, a key or a web address.
 */
#include "mainview/list_commands.h"

#include <gtest/gtest.h>

#include <string>

#include "native/inventory/uninstall_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using testing_inventory::AddUninstallEntry;
using testing_inventory::Text;

// Builds a row as the commands expect it, where the sub-item positions are fixed: 5 folder, 6
// root, 7 key path, 8 record index, 9 the 64-bit flag as a number in text form.
SoftwareListItem Row(const std::wstring& keyName, const std::wstring& folder, const std::wstring& x64) {
    SoftwareListItem row;
    row.caption = keyName;
    row.subItems[5] = folder;
    row.subItems[6] = L"HKEY_LOCAL_MACHINE";
    row.subItems[7] = testing_inventory::RecordKeyPath(keyName);
    row.subItems[8] = L"0";
    row.subItems[9] = x64;
    return row;
}

// Removing and viewing an entry both need a key whose DisplayName can be read, and removing is
// also off in category 1. Opening the folder depends only on the folder itself: the "gone" row has
// no key but can still open it. Searching online needs just a row.
TEST(ListMenuStatesTest, FollowTheSelectionItsKeyAndItsFolder) {
    FakePlatform machine;
    AddUninstallEntry(machine.registry, RootKey::LocalMachine, L"named", {Text(L"DisplayName", L"Named")});
    AddUninstallEntry(machine.registry, RootKey::LocalMachine, L"nameless", {Text(L"UninstallString", L"u.exe")});
    // Exists in the 64-bit view only, so the lookup succeeds only if the row's flag selects that
    // view.
    AddUninstallEntry(machine.registry, RootKey::LocalMachine, L"wide", {Text(L"DisplayName", L"Wide")},
                      RegView::Wow64_64);
    machine.files.AddFolder(L"C:\\Apps\\Named");

    const SoftwareListItem named = Row(L"named", L"C:\\Apps\\Named", L"0");
    const SoftwareListItem namedNoFolder = Row(L"named", L"C:\\Apps\\Gone", L"0");
    const SoftwareListItem nameless = Row(L"nameless", L"", L"0");
    const SoftwareListItem gone = Row(L"gone", L"C:\\Apps\\Named", L"0");
    const SoftwareListItem wide64 = Row(L"wide", L"", L"-1");
    const SoftwareListItem wideAs32 = Row(L"wide", L"", L"0");  // looked for in the wrong view

    struct Case {
        const char* what;
        const SoftwareListItem* row;
        int category;
        bool removeEntry, openFolder, viewEntry, searchOnline;
    };
    const Case cases[] = {
        {"no selection", nullptr, 0, false, false, false, false},
        {"named, folder there", &named, 0, true, true, true, true},
        {"in the Toolbars view", &named, 1, false, true, true, true},
        {"folder gone", &namedNoFolder, 3, true, false, true, true},
        {"key without DisplayName", &nameless, 0, false, false, false, true},
        {"key gone", &gone, 0, false, true, false, true},
        {"64-bit key", &wide64, 0, true, false, true, true},
        {"64-bit key read as 32-bit", &wideAs32, 0, false, false, false, true},
    };
    for (const Case& c : cases) {
        const ListMenuStates states = ComputeListMenuStates(machine.platform(), c.row, c.category);
        // These three stay on without a selection too, so the null row must not switch them off.
        EXPECT_TRUE(states.uninstall) << c.what;
        EXPECT_TRUE(states.refresh) << c.what;
        EXPECT_TRUE(states.viewStyle) << c.what;
        EXPECT_EQ(states.removeEntry, c.removeEntry) << c.what;
        EXPECT_EQ(states.openFolder, c.openFolder) << c.what;
        EXPECT_EQ(states.viewEntry, c.viewEntry) << c.what;
        EXPECT_EQ(states.searchOnline, c.searchOnline) << c.what;
        EXPECT_FALSE(states.uninstallQuietly) << c.what;
    }
}

TEST(ListMenuStatesTest, UninstallQuietlyShowsInBatchModeOnlyWhateverIsSelected) {
    FakePlatform machine;
    AddUninstallEntry(machine.registry, RootKey::LocalMachine, L"named", {Text(L"DisplayName", L"Named")});
    const SoftwareListItem named = Row(L"named", L"", L"0");
    // The cast gives both elements the same pointer type; with a bare nullptr the type of the list
    // couldn't be deduced.
    for (const SoftwareListItem* row : {static_cast<const SoftwareListItem*>(nullptr), &named}) {
        EXPECT_TRUE(ComputeListMenuStates(machine.platform(), row, 0, /*batchMode=*/true).uninstallQuietly);
        EXPECT_FALSE(ComputeListMenuStates(machine.platform(), row, 0, /*batchMode=*/false).uninstallQuietly);
    }
}

// The whole text must be a number, so "7x" and a number too large for the type both fail. A
// failure gives index -1 but flag false, whereas the text "-1" gives index -1 and flag true, as
// any number other than 0 sets the flag.
TEST(RowFieldsTest, IndexAndX64FlagFromTheirTexts) {
    struct Case {
        const wchar_t* text;
        int index;
        bool x64;
    };
    const Case cases[] = {
        {L"0", 0, false},
        {L"12", 12, true},
        {L"-1", -1, true},
        {L"", -1, false},
        {L"abc", -1, false},
        {L"7x", -1, false},
        {L"99999999999999999999", -1, false},
    };
    for (const Case& c : cases) {
        SoftwareListItem row;
        row.subItems[8] = c.text;
        row.subItems[9] = c.text;
        EXPECT_EQ(RowRecordIndex(row), c.index) << testing::PrintToString(std::wstring(c.text));
        EXPECT_EQ(RowIsX64(row), c.x64) << testing::PrintToString(std::wstring(c.text));
    }
    SoftwareListItem row;
    row.subItems[6] = L"HKEY_CURRENT_USER";
    row.subItems[7] = L"\\Software\\X";
    // Root and path are joined without adding a separator, because the path brings its own leading
    // backslash.
    EXPECT_EQ(RowFullKey(row), L"HKEY_CURRENT_USER\\Software\\X");
}

// Blanks become "+" and brackets stay. An accented letter is encoded byte by byte, so U+00E9 gives
// %C3%A9. "&", "=" and "/" have to be escaped, or a caption such as "A&B=C/D" would end the query
// early and add a parameter of its own.
TEST(SearchOnlineAddressTest, EncodesTheCaptionsUtf8Bytes) {
    struct Case {
        const wchar_t* caption;
        const wchar_t* query;
    };
    const Case cases[] = {
        {L"Foo Bar (x64)", L"Foo+Bar+(x64)"},
        {L"Caf\u00e9", L"Caf%C3%A9"},
        {L"A&B=C/D", L"A%26B%3DC%2FD"},
        {L"", L""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(SearchOnlineAddress(c.caption), std::wstring(L"https://www.google.com/search?source=hp&q=") +
                                                      c.query + L"&meta=&aq=f&aqi=g10&aql=&oq=&gs_rfai=");
    }
}

}  // namespace
}  // namespace zentu
