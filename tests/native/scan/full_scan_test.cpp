// The driver over the real rule families: what a program left behind reaches the review tree.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/scan/scan_test_support.h"
#include "scan/leftover_scan_driver.h"

namespace zentu {
namespace {

using testing_scan::RecordingImageList;
using testing_scan::Text;

// The record's uninstall key and install folder are never planted, so the class is reached only
// through its server path below the folder Foo. The class gives three rows: the key, its
// InprocServer32 subkey and that subkey's default value. The same three come again under
// HKEY_CLASSES_ROOT, which makes 6.
TEST(FullScanTest, ClassServedFromTheInstallFolderIsListedWithItsTwin) {
    FakePlatform fake;
    const std::wstring classKey = L"SOFTWARE\\Classes\\CLSID\\{0D5F3C2A-1111-4222-8333-944455556666}";
    fake.registry.SetValue(RootKey::LocalMachine, classKey + L"\\InprocServer32",
                           Text(L"", L"C:\\Program Files (x86)\\Foo\\foo.dll"));
    // A class of another program stays out.
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Classes\\CLSID\\{OTHER}\\InprocServer32",
                           Text(L"", L"C:\\Program Files (x86)\\Foobar\\bar.dll"));

    SoftwareRecords records;
    TSoftInfo record;
    record.DisplayName = L"Foo";
    record.Publisher = L"Foo Inc";
    record.RootKeyName = L"HKEY_LOCAL_MACHINE";
    record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Foo";  // removed by its uninstaller
    // The other class's server lies in Foobar, whose path begins with this same text. A bare
    // prefix comparison would take it in as well and push the count above 6, so the match has to
    // end at a folder boundary.
    record.InstallLocation = L"C:\\Program Files (x86)\\Foo";                            // removed as well
    records.Append(record);
    const TFileterManage filter;
    TLeftoverScanDriver driver(fake.platform(), records, filter);
    ReviewTree tree;
    RecordingImageList images;

    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 6);
    ASSERT_EQ(tree.RootCount(), 1u);
    const ReviewNode& program = tree.Root(0);
    EXPECT_EQ(program.Text, L"Foo(6 items)");
    ASSERT_EQ(program.ChildCount(), 1u);
    const ReviewNode& registry = program.Child(0);
    ASSERT_EQ(registry.ChildCount(), 6u);
    // Rows are compared by position, so the order is part of the check: a key before its subkey,
    // the subkey before its value, and the machine side before the twin. The unnamed value is
    // shown as Default.
    const std::vector<std::wstring> expected = {
        L"HKEY_LOCAL_MACHINE\\" + classKey,
        L"HKEY_LOCAL_MACHINE\\" + classKey + L"\\InprocServer32",
        L"HKEY_LOCAL_MACHINE\\" + classKey + L"\\InprocServer32 | Default - C:\\Program Files (x86)\\Foo\\foo.dll",
        L"HKEY_CLASSES_ROOT\\CLSID\\{0D5F3C2A-1111-4222-8333-944455556666}",
        L"HKEY_CLASSES_ROOT\\CLSID\\{0D5F3C2A-1111-4222-8333-944455556666}\\InprocServer32",
        L"HKEY_CLASSES_ROOT\\CLSID\\{0D5F3C2A-1111-4222-8333-944455556666}\\InprocServer32 | Default - "
        L"C:\\Program Files (x86)\\Foo\\foo.dll",
    };
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(registry.Child(i).Text, expected[i]) << i;
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);  // the scan never writes
    EXPECT_FALSE(driver.Scanning());
}

TEST(FullScanTest, NothingLeftBehindAddsNothing) {
    FakePlatform fake;
    SoftwareRecords records;
    TSoftInfo record;
    record.DisplayName = L"Gone Completely";
    record.Publisher = L"Nobody Ltd";
    record.KeyPath = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Gone";
    record.InstallLocation = L"C:\\Program Files (x86)\\Gone";
    records.Append(record);
    const TFileterManage filter;
    TLeftoverScanDriver driver(fake.platform(), records, filter);
    ReviewTree tree;
    RecordingImageList images;
    // Nothing is planted for this record, so the scan returns 0 and leaves not even a program
    // node. The image list still holds 4 entries, so it is filled whether or not something is
    // found.
    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 0);
    EXPECT_TRUE(tree.Empty());
    EXPECT_EQ(images.Count(), 4);
}

}  // namespace
}  // namespace zentu

namespace zentu {
namespace {

TEST(FullScanTest, ToolbarKnownOnlyFromTheBrowserGetsTheToolbarScan) {
    FakePlatform fake;
    const std::wstring classId = L"{7A1B2C3D-0000-4000-8000-00000000AB01}";
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
                           Text(classId, L""));
    fake.registry.SetValue(RootKey::LocalMachine, L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
                           Text(L"{SOMEONE-ELSE}", L""));
    SoftwareRecords records;
    TSoftInfo record;
    record.DisplayName = L"Bar Toolbar";
    record.IsToolbar = true;
    // The record has no folder, publisher or key path, so this id is its one link to the browser's
    // Toolbar key. It has to equal the value's name; the neighbour {SOMEONE-ELSE} must not raise
    // the count to 2.
    record.ToolbarClassId = classId;
    records.Append(record);
    const TFileterManage filter;
    TLeftoverScanDriver driver(fake.platform(), records, filter);
    ReviewTree tree;
    RecordingImageList images;

    // The value has an empty text: it is listed for its name.
    ASSERT_EQ(driver.ScanLeftovers(0, tree, L"", images), 1);
    // A value row reads key, bar, name, dash, data; with empty data it ends in the dash and a
    // blank.
    EXPECT_EQ(tree.Root(0).Child(0).Child(0).Text,
              L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar | " + classId + L" - ");
}

}  // namespace
}  // namespace zentu
