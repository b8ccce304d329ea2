// The program's key below its publisher's, SOFTWARE\<Publisher>\<DisplayName>: listed whole below HKLM (both views
// on 64-bit Windows) and HKCU, also by the name without its version; never the publisher's key.
#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "frame/text_encoding.h"
#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

// Runs ScanPublisherKeys against fake registries and compares the exact items it lists. Each test
// plants keys on a FakePlatform, builds a record with ProgramRecord and hands both to
// ScanPublisher, which runs the rule on a fresh scanner and returns item texts and registry views
// side by side. In those texts a value item contains " | " and a key item does not, which is how
// the tests tell the two apart. The expected lists are ordered, HKLM before HKCU and the record's
// own view before the other one.
constexpr wchar_t kWriterFolder[] = L"C:\\Program Files\\Foo Corp\\Foo Writer";

// Index i in both vectors describes the same item. A view is nullopt where the key was found in
// the record's own view.
struct Found {
    std::vector<std::wstring> listed;
    std::vector<std::optional<RegView>> views;
};

// Runs the rule for one record on its own machine.
Found ScanPublisher(FakePlatform& machine, const TSoftInfo& record) {
    TFileterManage filter{TFileterManage::EmptyTable{}};
    std::vector<TShowRegInfo> items;
    std::vector<TFileInfo> files;
    CountingImageList images;
    TRegeditScanClasses scan(machine.platform(), filter);
    scan.SetTarget(items, files, record, images);
    scan.State = scan_state::kScanning;
    ScanPublisherKeys(scan);
    // Both views are searched, so the rule has to leave IsX64 in the scanner's record as it found
    // it; otherwise later reads of the record would go by the wrong view.
    EXPECT_EQ(scan.SoftInfo.IsX64, record.IsX64) << "the record's view comes back";
    Found found;
    for (const auto& item : items) {
        found.listed.push_back(FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData));
        found.views.push_back(item.View);
    }
    return found;
}

std::wstring Hklm(const std::wstring& path) { return L"HKEY_LOCAL_MACHINE\\" + path; }
std::wstring Hkcu(const std::wstring& path) { return L"HKEY_CURRENT_USER\\" + path; }

TEST(PublisherKeysTest, TheProductKeyBelowThePublisherIsListedWholeByEitherName) {
    struct Case {
        const wchar_t* displayName;
        const wchar_t* publisher;
        std::vector<std::wstring> listedKeys;  // below HKLM\SOFTWARE\ and HKCU\Software\, with everything in them
    };
    const std::wstring writer = L"Foo Corp\\Foo Writer";
    // With "Foo Writer version 4.2" the full name is tried first and the name without its version
    // second, so two keys are expected in that order. "Foo Writer 4.2" has no key of its own here,
    // so just the shortened name hits. "4.2" is all version and leaves no name to look for.
    const Case cases[] = {
        {L"Foo Writer", L"Foo Corp", {writer}},
        {L"foo writer", L"FOO CORP", {writer}},  // the registry's names ignore case
        {L"Foo Writer version 4.2", L"Foo Corp", {L"Foo Corp\\Foo Writer version 4.2", writer}},
        {L"Foo Writer 4.2", L"Foo Corp", {writer}},
        {L"Foo Writer v4", L"Foo Corp", {writer}},
        // Near misses: another product of the publisher, a name that only starts alike, the publisher alone.
        {L"Foo", L"Foo Corp", {}},
        {L"Foo Writer Pro", L"Foo Corp", {}},
        {L"Foo Corp", L"Foo Corp", {}},
        // Names that are no single key, or no publisher at all.
        {L"Foo Writer", L"-", {}},
        {L"Foo Writer", L"", {}},
        {L"Foo Writer", L"  ", {}},
        {L"", L"Foo Corp", {}},
        {L"4.2", L"Foo Corp", {}},
        {L"Writer", L"Foo Corp\\Tools", {}},
        {L"Tools\\Writer", L"Foo Corp", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "'" << std::wstring(c.displayName) << "' by '" << std::wstring(c.publisher)
                                        << "'");
        FakePlatform machine;
        for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
            // This value keeps the publisher's key from counting as the program's alone; without
            // it the rule could list the whole of Foo Corp.
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp", Text(L"Shared", L"1"));
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp\\Foo Writer", Text(L"InstallDir", kWriterFolder));
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp\\Foo Writer\\Recent", Text(L"File1", L"a.txt"));
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp\\Foo Writer version 4.2", Text(L"Build", L"7"));
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp\\Foo Sheets", Text(L"InstallDir", L"C:\\Sheets"));
            machine.registry.SetValue(root, L"SOFTWARE\\Foo\\Writer", Text(L"Other", L"x"));
            // Joining "Foo Corp\Tools" with "Writer", or "Foo Corp" with "Tools\Writer", spells
            // exactly this key. The empty results for those rows therefore show that a name with a
            // backslash is refused, not that the key is missing.
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp\\Tools\\Writer", Text(L"Other", L"x"));
        }

        const Found found = ScanPublisher(machine, ProgramRecord(c.displayName, c.publisher, kWriterFolder));

        // Keys show the path as the record spells it.
        std::vector<std::wstring> keys;
        // Value items are dropped, and both sides are put in capitals because the "foo writer" row
        // comes back in the record's spelling.
        for (const auto& text : found.listed) {
            if (text.find(L" | ") == std::wstring::npos) keys.push_back(UpperCase(text));
        }
        std::vector<std::wstring> expected;
        // Hklm and Hkcu have the same signature, so the loop takes them as function pointers and
        // adds each root's prefix in turn.
        for (auto root : {Hklm, Hkcu}) {
            for (const std::wstring& key : c.listedKeys) {
                expected.push_back(UpperCase(root(L"SOFTWARE\\" + key)));
                // Of the planted product keys only Foo Writer has a subkey; its Recent key must
                // follow directly, which shows that the key was listed with its contents.
                if (key == writer) expected.push_back(UpperCase(root(L"SOFTWARE\\" + key + L"\\Recent")));
            }
        }
        EXPECT_EQ(keys, expected);
    }
}

TEST(PublisherKeysTest, ThePublishersOwnKeyAndTheSystemsTreesAreNeverListed) {
    FakePlatform machine;
    // The same keys go into both views, so neither view can come out empty merely because nothing
    // was there to find.
    for (RegView view : {RegView::Native, RegView::Wow64_64}) {
        for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
            machine.registry.SetValue(root, L"SOFTWARE\\Microsoft\\Windows", Text(L"Owner", L"system"), view);
            machine.registry.SetValue(root, L"SOFTWARE\\Classes\\Foo", Text(L"", L"Foo"), view);
            machine.registry.SetValue(root, L"SOFTWARE\\Foo Corp", Text(L"Shared", L"1"), view);
        }
    }
    // Microsoft\Windows and Classes\Foo exist in the fake registry, so a plain lookup would find
    // them. The last pair asks for a key Foo Corp below Foo Corp, which does not exist, and must
    // not fall back to the publisher's key. The literals decay to pointers in std::pair, which
    // gives the four entries one type.
    for (const auto& [name, publisher] : {std::pair{L"Windows", L"Microsoft"}, std::pair{L"Windows", L"microsoft"},
                                          std::pair{L"Foo", L"Classes"}, std::pair{L"Foo Corp", L"Foo Corp"}}) {
        SCOPED_TRACE(testing::Message() << std::wstring(name) << " by " << std::wstring(publisher));
        EXPECT_TRUE(ScanPublisher(machine, ProgramRecord(name, publisher, kWriterFolder)).listed.empty());
    }
}

TEST(PublisherKeysTest, OnSixtyFourBitWindowsBothViewsAreSearchedAndEachItemCarriesItsView) {
    struct Case {
        const char* what;
        bool windows64;
        bool recordX64;
        std::vector<RegView> plantedIn;
        std::vector<std::optional<RegView>> itemViews;  // one per listed key, in order
    };
    // Native is the 32-bit view here, and Wow64_64 the 64-bit one. With both planted, a 32-bit
    // record yields nullopt and then Wow64_64, while a 64-bit record yields nullopt and then
    // Native.
    const Case cases[] = {
        {"32-bit record, key in its own view", true, false, {RegView::Native}, {std::nullopt}},
        {"32-bit record, key in the 64-bit view", true, false, {RegView::Wow64_64}, {RegView::Wow64_64}},
        {"32-bit record, both views",
         true,
         false,
         {RegView::Native, RegView::Wow64_64},
         {std::nullopt, RegView::Wow64_64}},
        {"64-bit record, key in the 32-bit view", true, true, {RegView::Native}, {RegView::Native}},
        {"64-bit record, both views",
         true,
         true,
         {RegView::Native, RegView::Wow64_64},
         {std::nullopt, RegView::Native}},
        {"32-bit Windows", false, false, {RegView::Native}, {std::nullopt}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform machine;
        machine.registry.SetIs64BitSystem(c.windows64);
        machine.system.SetIsWow64(c.windows64);
        for (RegView view : c.plantedIn) {
            machine.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Foo Corp\\Foo Writer",
                                      Text(L"InstallDir", kWriterFolder), view);
            // Another product's key keeps the publisher's key from being the program's alone.
            machine.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Foo Corp\\Foo Draw", view);
        }

        const Found found =
            ScanPublisher(machine, ProgramRecord(L"Foo Writer", L"Foo Corp", kWriterFolder, c.recordX64));

        std::vector<std::optional<RegView>> keyViews;
        for (size_t i = 0; i < found.listed.size(); ++i) {
            // Calling rfind with position 0 tests for a prefix, so value items pass as well and
            // nothing from Foo Draw can.
            EXPECT_EQ(found.listed[i].rfind(Hklm(L"SOFTWARE\\Foo Corp\\Foo Writer"), 0), 0u) << found.listed[i];
            if (found.listed[i].find(L" | ") == std::wstring::npos) keyViews.push_back(found.views[i]);
        }
        EXPECT_EQ(keyViews, c.itemViews);
    }
}

// A publisher's key that holds nothing but the program's key would be left empty: it goes as a whole. One that
// holds a value or another product's key stays.
TEST(PublisherKeysTest, APublisherKeyHoldingOnlyTheProgramsKeyIsListedWhole) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::wstring, std::wstring>> planted;  // key below SOFTWARE\Foo Corp, value name
        std::wstring listedKey;  // below SOFTWARE in the machine's registry
    };
    // The record is named "Foo Writer 4.2", so Foo Writer and Foo Writer 4.2 both count as the
    // program's keys and together still leave Foo Corp with nothing else. The Vendor value or the
    // Foo Draw key is enough to move the result down to the product key.
    const Case cases[] = {
        {"only the product", {{L"Foo Writer", L"InstallDir"}}, L"Foo Corp"},
        {"both names of the product", {{L"Foo Writer", L"InstallDir"}, {L"Foo Writer 4.2", L"Lang"}}, L"Foo Corp"},
        {"a value of the publisher", {{L"Foo Writer", L"InstallDir"}, {L"", L"Vendor"}}, L"Foo Corp\\Foo Writer"},
        {"another product", {{L"Foo Writer", L"InstallDir"}, {L"Foo Draw", L"InstallDir"}}, L"Foo Corp\\Foo Writer"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakePlatform machine;
        machine.system.SetIsWow64(false);
        for (const auto& [key, value] : c.planted) {
            const std::wstring path = key.empty() ? L"SOFTWARE\\Foo Corp" : L"SOFTWARE\\Foo Corp\\" + key;
            machine.registry.SetValue(RootKey::LocalMachine, path, Text(value, kWriterFolder));
        }
        const Found found =
            ScanPublisher(machine, ProgramRecord(L"Foo Writer 4.2", L"Foo Corp", kWriterFolder, false));
        // This has to be an ASSERT, since front() on an empty vector is undefined.
        ASSERT_FALSE(found.listed.empty());
        EXPECT_EQ(found.listed.front(), Hklm(L"SOFTWARE\\" + c.listedKey));
        for (const auto& text : found.listed) EXPECT_EQ(text.rfind(Hklm(L"SOFTWARE\\" + c.listedKey), 0), 0u);
    }
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
