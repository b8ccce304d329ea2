/*
 * Scans records one at a time through a driver set over a fake machine and checks the tree nodes,
 * icons, counts and stop state that a scan leaves behind. The fixture replaces the scan itself
 * with a runner, which notes how the driver prepared the scanner, lets a test step in through
 * onScan and then adds the findings at the front of plan. The driver turns those findings into
 * nodes, so a test must fill records and plan before it calls ScanLeftovers. Caption texts and
 * node building are also tested directly, without a driver.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/scan/scan_test_support.h"
#include "scan/leftover_scan_driver.h"
#include "uninstall/built_in_uninstaller.h"

namespace zentu {
namespace {

using testing_scan::RecordingImageList;
using testing_scan::Text;

// Plants findings through the scanner's primitives, as the rule families would.
struct Planted {
    int keys = 0;  // non-zero: the key Software\Foo with its two values (three items)
    int files = 0;
};

class ScanDriverTest : public testing::Test {
protected:
    ScanDriverTest() : driver(fake.platform(), records, filter) {
        fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"One", L"1"));
        fake.registry.SetValue(RootKey::CurrentUser, L"Software\\Foo", Text(L"Two", L"2"));
        driver.SetScanRunner([this](TRegeditScanClasses& scanner, LeftoverScanKind kind) {
            kinds.push_back(kind);
            displayNames.push_back(scanner.SoftInfo.DisplayName);
            locations.push_back(scanner.SoftInfo.InstallLocation);
            installDirs.push_back(scanner.InstallDir);
            states.push_back(scanner.State);
            // Runs before anything is planted, so a stop requested here comes first, yet the
            // runner still goes on to add its findings. A stopped scan therefore has results that
            // the driver must drop.
            if (onScan) onScan(scanner);
            // Copied out before the erase below, which would leave a reference to the front
            // element dangling. An exhausted plan plants nothing instead of failing.
            const Planted planted = plan.empty() ? Planted{} : plan.front();
            if (!plan.empty()) plan.erase(plan.begin());
            if (planted.keys > 0)
                scanner.AddKeyItem(ScanCategory::SoftwareKeysUser, RootKey::CurrentUser, L"Foo", L"Software\\Foo");
            for (int i = 0; i < planted.files; ++i)
                scanner.AddFileItem(L"c:\\foo\\file" + std::to_wstring(i) + L".txt", file_kind::kFile, 10 + i);
        });
    }

    size_t AddRecord(const std::wstring& name, bool isX64 = false) {
        TSoftInfo record;
        record.DisplayName = name;
        record.UninstallString = L"\"C:\\Foo\\unins000.exe\"";
        record.InstallLocation = L"C:\\Foo";
        record.IsX64 = isX64;
        return records.Append(record);
    }

    // Members are constructed in this order and destroyed in reverse, so fake, records and filter
    // must stay ahead of driver, which is built from them.
    FakePlatform fake;
    SoftwareRecords records;
    TFileterManage filter;
    TLeftoverScanDriver driver;
    ReviewTree tree;
    RecordingImageList images;

    // Used up from the front, one entry per scan that reaches the runner, including a scan that is
    // stopped. A record the driver skips leaves it untouched.
    std::vector<Planted> plan;
    std::function<void(TRegeditScanClasses&)> onScan;
    // These lists grow by one entry per scan and stay parallel. A test that scans in a loop clears
    // the ones it compares, or earlier rounds would still be in them.
    std::vector<LeftoverScanKind> kinds;
    std::vector<std::wstring> displayNames, locations, installDirs;
    std::vector<uint8_t> states;
};

TEST_F(ScanDriverTest, ProgramNodeWithRegistryGroupThenFileGroup) {
    const int index = static_cast<int>(AddRecord(L"Foo", true));
    plan = {Planted{1, 1}};
    // Three registry items for the key and its two values, plus one file. Group and program nodes
    // are not counted.
    EXPECT_EQ(driver.ScanLeftovers(index, tree, L"", images), 4);

    ASSERT_EQ(tree.RootCount(), 1u);
    const ReviewNode& program = tree.Root(0);
    EXPECT_EQ(program.Text, L"Foo(4 items)");
    EXPECT_EQ(program.StateIndex, check_state::kUnchecked);
    EXPECT_FALSE(program.Data.has_value());
    ASSERT_EQ(program.ChildCount(), 2u);

    const ReviewNode& registry = program.Child(0);
    EXPECT_EQ(registry.Text, L"Registry(3 items)");
    EXPECT_EQ(registry.ImageIndex, review_image::kRegistryGroup);
    ASSERT_EQ(registry.ChildCount(), 3u);
    EXPECT_EQ(registry.Child(0).Text, L"HKEY_CURRENT_USER\\Software\\Foo");
    EXPECT_EQ(registry.Child(0).ImageIndex, review_image::kRegistryKey);
    EXPECT_EQ(registry.Child(1).Text, L"HKEY_CURRENT_USER\\Software\\Foo | One - 1");
    EXPECT_EQ(registry.Child(1).ImageIndex, review_image::kRegistryValue);
    EXPECT_EQ(registry.Child(1).SelectedIndex, review_image::kRegistryValue);
    // Leaves keep the order of the findings, key first and then its values, so index 2 is the
    // value Two.
    const TMyTreeData& value = *registry.Child(2).Data;
    EXPECT_EQ(value.Kind, tree_data_kind::kRegistry);
    EXPECT_TRUE(value.IsX64);
    EXPECT_EQ(value.RootKey, 0x80000001u);
    EXPECT_EQ(value.KeyPath, L"Software\\Foo");
    EXPECT_EQ(value.ValueName, L"Two");
    EXPECT_EQ(value.ValueData, L"2");
    EXPECT_EQ(value.FilePath, L"");

    const ReviewNode& file = program.Child(1);
    EXPECT_EQ(file.Text, L"File(1 item)");
    EXPECT_EQ(file.ImageIndex, review_image::kFileGroup);
    ASSERT_EQ(file.ChildCount(), 1u);
    const ReviewNode& item = file.Child(0);
    EXPECT_EQ(item.Text, L"c:\\foo\\file0.txt");
    EXPECT_EQ(item.StateIndex, check_state::kUnchecked);
    EXPECT_EQ(item.ImageIndex, 4);  // its icon, after the four fixed pictures
    const TMyTreeData& data = *item.Data;
    EXPECT_EQ(data.Kind, tree_data_kind::kFile);
    EXPECT_TRUE(data.IsX64);
    EXPECT_EQ(data.RootKey, 0u);
    EXPECT_EQ(data.FileSize, 10);
    EXPECT_EQ(data.FileKind, file_kind::kFile);
    EXPECT_EQ(data.ImageIndex, 4);
    EXPECT_EQ(item.Parent(), &file);

    // The program icon is appended after the file icons and is the list's last picture.
    EXPECT_EQ(program.ImageIndex, images.Count() - 1);
    // The four fixed pictures take 0 to 3 and the file's icon 4, so the program's icon lands on 5.
    EXPECT_EQ(program.ImageIndex, 5);
    EXPECT_FALSE(driver.Scanning());
    // The state was noted on entry to the runner, so this shows that the scanner is handed over
    // idle; RunScanAll is what switches it to scanning.
    EXPECT_EQ(states, (std::vector<uint8_t>{scan_state::kIdle}));
}

TEST_F(ScanDriverTest, FileOnlyProgramHasItsFileGroupFirst) {
    const int index = static_cast<int>(AddRecord(L"Foo"));
    plan = {Planted{0, 2}};
    EXPECT_EQ(driver.ScanLeftovers(index, tree, L"", images), 2);
    const ReviewNode& program = tree.Root(0);
    EXPECT_EQ(program.Text, L"Foo(2 items)");
    // No empty registry group is put in as a placeholder, so a fixed child index does not tell
    // which kind of group a node is.
    ASSERT_EQ(program.ChildCount(), 1u);
    EXPECT_EQ(program.Child(0).Text, L"File(2 items)");
    EXPECT_FALSE(program.Child(0).Child(1).Data->IsX64);
}

TEST_F(ScanDriverTest, NothingFoundAddsNoNodeAndNoIcon) {
    const int index = static_cast<int>(AddRecord(L"Foo"));
    EXPECT_EQ(driver.ScanLeftovers(index, tree, L"", images), 0);
    EXPECT_TRUE(tree.Empty());
    EXPECT_EQ(images.Count(), 4);
}

TEST_F(ScanDriverTest, NodesOfLaterProgramsFollowEarlierOnes) {
    AddRecord(L"First");
    AddRecord(L"Second");
    plan = {Planted{0, 1}, Planted{1, 0}};
    driver.ScanLeftovers(0, tree, L"", images);
    driver.ScanLeftovers(1, tree, L"", images);
    ASSERT_EQ(tree.RootCount(), 2u);
    EXPECT_EQ(tree.Root(0).Text, L"First(1 item)");
    EXPECT_EQ(tree.Root(1).Text, L"Second(3 items)");
}

TEST_F(ScanDriverTest, BrandedToolbarEntryIsNeverScanned) {
    TSoftInfo record;
    record.DisplayName = L"Branded Toolbar";
    record.UninstallString = L"_SPECIAL_ZENTUTOOLBAR_";
    record.IsToolbar = true;
    records.Append(record);
    plan = {Planted{1, 1}};
    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 0);
    EXPECT_TRUE(kinds.empty());
    EXPECT_TRUE(tree.Empty());
}

TEST_F(ScanDriverTest, WhichScanARecordGets) {
    struct Case {
        const char* what;
        bool isToolbar;
        const wchar_t* uninstallString;
        LeftoverScanKind kind;
    };
    // Only a toolbar with an empty uninstall command leaves the full scan; either condition alone
    // is not enough, as rows two and four show.
    const Case cases[] = {
        {"program", false, L"C:\\Foo\\unins.exe", LeftoverScanKind::All},
        {"program without uninstall command", false, L"", LeftoverScanKind::All},
        {"toolbar known only from the browser", true, L"", LeftoverScanKind::ToolbarThenFiles},
        {"toolbar with an uninstall entry", true, L"C:\\Bar\\uninstall.exe", LeftoverScanKind::All},
    };
    for (const Case& c : cases) {
        TSoftInfo record;
        record.DisplayName = L"Bar";
        record.IsToolbar = c.isToolbar;
        record.UninstallString = c.uninstallString;
        kinds.clear();
        driver.ScanLeftovers(static_cast<int>(records.Append(record)), tree, L"", images);
        EXPECT_EQ(kinds, (std::vector<LeftoverScanKind>{c.kind})) << c.what;
    }
}

TEST_F(ScanDriverTest, IndexOutsideTheRecordsScansThePathsFolder) {
    AddRecord(L"Installed");
    for (int index : {-1, 1, 99}) {
        kinds.clear();
        displayNames.clear();
        locations.clear();
        installDirs.clear();
        driver.ScanLeftovers(index, tree, L"C:\\Tools\\Foo\\setup.exe", images);
        EXPECT_EQ(kinds, (std::vector<LeftoverScanKind>{LeftoverScanKind::FilesOnly})) << index;
        // The path is split at its last backslash: the file part becomes the display name and the
        // folder, with its backslash, the install location. InstallDir is the same folder in lower
        // case.
        EXPECT_EQ(displayNames, (std::vector<std::wstring>{L"setup.exe"})) << index;
        EXPECT_EQ(locations, (std::vector<std::wstring>{L"C:\\Tools\\Foo\\"})) << index;
        EXPECT_EQ(installDirs, (std::vector<std::wstring>{L"c:\\tools\\foo\\"})) << index;
    }
}

TEST_F(ScanDriverTest, MissingRecordWithoutAPathNeverRunsTheRegistryRules) {
    driver.ScanLeftovers(-1, tree, L"", images);
    EXPECT_EQ(kinds, (std::vector<LeftoverScanKind>{LeftoverScanKind::FilesOnly}));
    EXPECT_EQ(displayNames, (std::vector<std::wstring>{L""}));
}

TEST_F(ScanDriverTest, StopDuringTheSecondOfThreeProgramsAddsNothingForIt) {
    AddRecord(L"One");
    AddRecord(L"Two");
    AddRecord(L"Three");
    plan = {Planted{1, 1}, Planted{1, 1}, Planted{0, 1}};
    int scan = 0;
    // The Cancel handler runs from the pump, in the middle of the second program's scan.
    driver.SetMessagePump([&] {
        if (scan == 2) driver.StopLeftoverScan();
    });
    // The count rises before the pump runs, so the handler sees 1 in the first scan and lets it
    // finish, then 2 in the second and stops it.
    onScan = [&](TRegeditScanClasses& scanner) {
        ++scan;
        scanner.PumpMessages();
    };
    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 4);
    // The runner still goes on to plant this program's findings after the stop, but the driver
    // reports 0 and builds no node from a stopped scan.
    EXPECT_EQ(driver.ScanLeftovers(1, tree, L"", images), 0);
    EXPECT_TRUE(driver.ScanStopped());
    ASSERT_EQ(tree.RootCount(), 1u);
    EXPECT_EQ(tree.Root(0).Text, L"One(4 items)");
    EXPECT_EQ(fake.shell.iconsLive(), 0u);

    // The next scan starts afresh.
    EXPECT_EQ(driver.ScanLeftovers(2, tree, L"", images), 1);
    // Starting a scan resets the stop flag, so it describes the latest scan only. The stopped scan
    // used up its plan entry, which is why this one finds a single file.
    EXPECT_FALSE(driver.ScanStopped());
    EXPECT_EQ(tree.RootCount(), 2u);
}

TEST_F(ScanDriverTest, StopBetweenScansDoesNothing) {
    AddRecord(L"Foo");
    // A Cancel that arrives while nothing is running is not remembered; otherwise the scan below
    // would end at once with 0.
    driver.StopLeftoverScan();
    EXPECT_FALSE(driver.ScanStopped());
    plan = {Planted{0, 1}};
    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 1);
}

TEST_F(ScanDriverTest, ProgramIconComesFromTheSmallImagesOrTheDisplayIcon) {
    // Three small images make 0 to 2 the valid indexes. ImageIndex 2 is used as it is, while 3 and
    // -1 fall back to 0.
    RecordingImageList small(3);
    small.iconToGive = fake.shell.GetFileIcon(L"C:\\icon.ico", true);
    TLeftoverScanDriver withSmall(fake.platform(), records, filter, &small);
    withSmall.SetScanRunner([](TRegeditScanClasses& scanner, LeftoverScanKind) {
        scanner.AddFileItem(L"c:\\foo\\a.txt", file_kind::kFile, 1);
    });
    struct Case {
        int imageIndex;
        int requested;
    };
    for (const Case& c : {Case{2, 2}, Case{3, 0}, Case{-1, 0}}) {
        TSoftInfo record;
        record.DisplayName = L"Foo";
        record.ImageIndex = c.imageIndex;
        small.requested.clear();
        withSmall.ScanLeftovers(static_cast<int>(records.Append(record)), tree, L"", images);
        EXPECT_EQ(small.requested, (std::vector<int>{c.requested})) << c.imageIndex;
        // GetIcon hands out the same handle for any index, so requested is what proves the index
        // and this line proves the handle's use.
        EXPECT_EQ(images.added.back(), small.iconToGive);
    }

    // Without small images: the large shell icon of the display icon's file.
    TSoftInfo record;
    record.DisplayName = L"Foo";
    record.DisplayIcon = L"C:\\Foo\\foo.exe,0";
    plan = {Planted{0, 1}};
    driver.ScanLeftovers(static_cast<int>(records.Append(record)), tree, L"", images);
    EXPECT_EQ(tree.Root(tree.RootCount() - 1).ImageIndex, images.Count() - 1);
}

TEST(CountTextTest, OneItemAndTheItemsFormat) {
    ScanTreeTexts texts;
    struct Case {
        int count;
        const wchar_t* text;
    };
    // Just the number 1 takes the singular text; 0 goes through the plural format like any larger
    // number.
    for (const Case& c : {Case{1, L"1 item"}, Case{2, L"2 items"}, Case{0, L"0 items"}, Case{12345, L"12345 items"}})
        EXPECT_EQ(CountText(texts, c.count), c.text);
    texts.itemsText = L"%d Eintr\u00e4ge";
    texts.oneItemText = L"1 Eintrag";
    EXPECT_EQ(CountText(texts, 3), L"3 Eintr\u00e4ge");
    EXPECT_EQ(CountText(texts, 1), L"1 Eintrag");
    texts.itemsText = L"%s items %n";  // a broken translation is shown, never formatted
    EXPECT_EQ(CountText(texts, 3), L"%s items %n");
}

TEST(ScanResultNodesTest, TranslatedCaptions) {
    ReviewTree tree;
    ScanTreeTexts texts{L"Registrierung", L"Datei", L"1 Eintrag", L"%d Eintr\u00e4ge"};
    TSoftInfo record;
    record.DisplayName = L"Foo";
    // The 7 is the program's icon index, already settled by the caller. Empty name and data make
    // the registry entry a key, so its caption has no value part.
    AddScanResultNodes(tree, texts, record, 7, {TShowRegInfo{RootKey::LocalMachine, L"SOFTWARE\\Foo", L"", L""}},
                       {TFileInfo{L"c:\\foo\\", 0, file_kind::kFolder, 5}});
    ASSERT_EQ(tree.RootCount(), 1u);
    EXPECT_EQ(tree.Root(0).Text, L"Foo(2 Eintr\u00e4ge)");
    EXPECT_EQ(tree.Root(0).ImageIndex, 7);
    EXPECT_EQ(tree.Root(0).Child(0).Text, L"Registrierung(1 Eintrag)");
    EXPECT_EQ(tree.Root(0).Child(0).Child(0).Text, L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Foo");
    EXPECT_EQ(tree.Root(0).Child(1).Text, L"Datei(1 Eintrag)");
    EXPECT_EQ(tree.Root(0).Child(1).Child(0).ImageIndex, 5);
}

}  // namespace
}  // namespace zentu

namespace zentu {
namespace {

// The uninstall run's Cancel reaches a scan in progress through the uninstaller's hook.
TEST_F(ScanDriverTest, UninstallersStopHookStopsTheScan) {
    NoMessagePump pump;
    NoToolbarCleanup toolbars;
    BuiltInUninstaller uninstaller(fake.platform(), records, pump, toolbars);
    uninstaller.StopLeftoverScan();  // nothing attached, nothing to stop
    uninstaller.SetLeftoverScanStop([this] { driver.StopLeftoverScan(); });
    AddRecord(L"Foo");
    plan = {Planted{1, 1}};
    onScan = [&](TRegeditScanClasses& scanner) {
        uninstaller.StopLeftoverScan();
        // The request passes straight through uninstaller and driver to this scanner, so it is
        // visible as soon as the call returns.
        EXPECT_TRUE(scanner.StopRequested());
    };
    EXPECT_EQ(driver.ScanLeftovers(0, tree, L"", images), 0);
    EXPECT_TRUE(tree.Empty());
}

}  // namespace
}  // namespace zentu
