// The maker's own products: the table's registry keys are listed unopened, and the company key joins them
// only when the product's key is all it holds.
#include <gtest/gtest.h>

#include "native/scan/families/startup_vendor_fixture.h"

namespace zentu::testing_startup_vendor {
namespace {

class MakerKeysTest : public StartupVendorTest {
protected:
    TRegeditScanClasses& ScannerForMaker(const std::wstring& publisher, const std::wstring& displayName) {
        // No install folder: the rule runs without one.
        return ScannerFor(ProgramRecord(displayName, publisher, L""));
    }
};

TEST_F(MakerKeysTest, TableKeysAreListedAsTheyStandWithTheCompanyKeyWhenItHoldsOnlyTheProduct) {
    filter.AddEntry(L"zentu foo", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", L"", L"");
    AddKey(RootKey::LocalMachine, L"SOFTWARE\\Zentu\\Foo\\Settings");
    TRegeditScanClasses& scan = ScannerForMaker(L"Zentu", L"Foo");

    ScanMakerKeys(scan);

    EXPECT_EQ(Listed(), (std::vector<std::wstring>{L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo",
                                                   L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu"}));
    const CategoryList& maker = scan.Category(ScanCategory::MakerLabel);
    ASSERT_EQ(maker.Count(), 1u);
    EXPECT_EQ(maker.NameAt(0), L"ZentuProgram");
    ASSERT_EQ(maker.At(0).SubGroups.Count(), 1u);
    EXPECT_EQ(maker.At(0).SubGroups.NameAt(0), L"zentu foo");
}

TEST_F(MakerKeysTest, CompanyKeyCasesTable) {
    struct CompanyCase {
        const wchar_t* label;
        std::vector<std::wstring> products;  // sub-keys of SOFTWARE\Zentu on the machine
        const wchar_t* reg;
        bool companyListed;
    };
    const CompanyCase cases[] = {
        {L"only the product", {L"FOO"}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", true},
        {L"another product too", {L"Foo", L"Bar"}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", false},
        {L"only another product", {L"Bar"}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", false},
        {L"no company key", {}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", false},
        // The product's key name runs to the end of the list, so it must come last.
        {L"product key not last",
         {L"Foo"},
         L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo,HKEY_CLASSES_ROOT\\FooFile",
         false},
        {L"company key itself", {L"Foo"}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu", false},
        {L"longer company name", {L"Foo"}, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\ZentuLabs\\Foo", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.label));
        FakePlatform machine;
        for (const auto& product : c.products)
            machine.registry.AddKey(RootKey::LocalMachine, L"SOFTWARE\\Zentu\\" + product);
        TFileterManage table{TFileterManage::EmptyTable{}};
        table.AddEntry(L"zentu foo", c.reg, L"", L"");
        std::vector<TShowRegInfo> items;
        std::vector<TFileInfo> files;
        TRegeditScanClasses scan(machine.platform(), table);
        scan.SetTarget(items, files, ProgramRecord(L"Foo", L"Zentu", L""), images);
        scan.State = scan_state::kScanning;

        ScanMakerKeys(scan);

        // The table's own entries first; the company key, when it comes, after them.
        const size_t entryCount = SplitFilterList(c.reg).size();
        ASSERT_EQ(items.size(), entryCount + (c.companyListed ? 1 : 0));
        if (c.companyListed) {
            EXPECT_EQ(items.back().RootKey, RootKey::LocalMachine);
            EXPECT_EQ(items.back().KeyPath, L"SOFTWARE\\Zentu");
        }
    }
}

TEST_F(MakerKeysTest, EachEntryGetsTheRootItNamesAndEntriesWithoutRootOrPathAreSkipped) {
    filter.AddEntry(L"zentu foo",
                    L"HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\ZentuFoo,"
                    L"HKEY_CURRENT_USER\\Software\\Zentu\\Foo,"
                    L"SOFTWARE\\NoRoot\\Foo,"
                    L"HKEY_USERS\\.DEFAULT\\Software\\Zentu\\Foo,"
                    L"HKEY_LOCAL_MACHINE\\,"
                    L"HKEY_CURRENT_CONFIG\\Software\\Zentu,"
                    L"HKEY_LOCAL_MACHINE,"
                    L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtFoo",
                    L"", L"");
    TRegeditScanClasses& scan = ScannerForMaker(L"Zentu", L"Foo");

    ScanMakerKeys(scan);

    // Unopened: none of these keys exists on the machine, and nothing below them is read.
    EXPECT_EQ(Listed(), (std::vector<std::wstring>{
                            L"HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\ZentuFoo",
                            L"HKEY_CURRENT_USER\\Software\\Zentu\\Foo",
                            L"HKEY_USERS\\.DEFAULT\\Software\\Zentu\\Foo",
                            L"HKEY_CURRENT_CONFIG\\Software\\Zentu",
                            L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtFoo",
                        }));
}

TEST_F(MakerKeysTest, RowIsFoundByItsNameInsideThePublisherAndDisplayName) {
    struct LookupCase {
        const wchar_t* publisher;
        const wchar_t* displayName;
        bool found;
    };
    const LookupCase cases[] = {
        {L"Zentu", L"Foo", true},   {L"Zentu", L"Foo 2", true},  // an edition suffix still finds the row
        {L"ZENTU", L"FOO", true},                                // the key text is lower-cased
        {L" Zentu", L"Foo ", true},                              // and trimmed
        {L"-", L"Foo", false},                                   // a missing publisher reads "-"
        {L"Zentu", L"Bar", false},  {L"Other Corp", L"Zentu Fo", false},
    };
    filter.AddEntry(L"zentu foo", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Foo", L"", L"");
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::wstring(c.publisher) << " / " << std::wstring(c.displayName));
        regItems.clear();
        TRegeditScanClasses& scan = ScannerForMaker(c.publisher, c.displayName);
        ScanMakerKeys(scan);
        EXPECT_EQ(regItems.size(), c.found ? 1u : 0u);
        // The label for the maker's products is there either way; the row's label only with a row.
        ASSERT_EQ(scan.Category(ScanCategory::MakerLabel).Count(), 1u);
        EXPECT_EQ(scan.Category(ScanCategory::MakerLabel).At(0).SubGroups.Count(), c.found ? 1u : 0u);
    }
}

TEST_F(MakerKeysTest, RowWithoutRegistryKeysAddsNothing) {
    filter.AddEntry(L"zentu foo", L"", L"CSIDL_APPDATA\\Zentu\\Foo", L"");
    AddKey(RootKey::LocalMachine, L"SOFTWARE\\Zentu\\Foo");
    TRegeditScanClasses& scan = ScannerForMaker(L"Zentu", L"Foo");

    ScanMakerKeys(scan);

    EXPECT_TRUE(regItems.empty());
    EXPECT_TRUE(scan.Category(ScanCategory::MakerLabel).At(0).SubGroups.Empty());
}

TEST_F(MakerKeysTest, BuiltInRowOfAProductGivesEachOfItsKeys) {
    const TFileterManage builtIn;
    ASSERT_GT(builtIn.EntryCount(), 0);
    // The first row with registry keys, looked up the way a scan of that product looks it up.
    const TFilterData* row = nullptr;
    for (int i = 0; i < builtIn.EntryCount() && !row; ++i) {
        if (!builtIn.Entry(i)->Reg.empty()) row = builtIn.Entry(i);
    }
    ASSERT_NE(row, nullptr);
    std::vector<TShowRegInfo> items;
    std::vector<TFileInfo> files;
    TRegeditScanClasses scan(fake.platform(), builtIn);
    scan.SetTarget(items, files, ProgramRecord(row->Name, L"", L""), images);
    scan.State = scan_state::kScanning;

    ScanMakerKeys(scan);

    const std::vector<std::wstring> entries = SplitFilterList(row->Reg);
    ASSERT_EQ(items.size(), entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(RootKeyName(items[i].RootKey) + L"\\" + items[i].KeyPath, entries[i]);
    }
}

}  // namespace
}  // namespace zentu::testing_startup_vendor
