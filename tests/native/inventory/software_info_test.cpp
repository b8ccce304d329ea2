/*
 * Checks the inventory of installed programs: its constructor reads registry keys into records,
 * and views, searches, removal and refresh then work on those records. A record keeps its index;
 * duplicates, removed and vanished programs are hidden but still counted, which is why Count and
 * the number of shown rows can differ. Registry entries and the Wow64 setting must be in place
 * before Create. Sinks play the list view and keep what a fill hands over, and a scripted analysis
 * logs the calls it gets at start, refresh and shutdown.
 */
#include "inventory/software_info.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/date_time.h"
#include "frame/text_encoding.h"
#include "inventory/software_cache.h"
#include "native/inventory/uninstall_fixture.h"

namespace zentu {
namespace {

using testing_inventory::AddProgram;
using testing_inventory::AddUninstallEntry;
using testing_inventory::DWord;
using testing_inventory::kUninstallPath;
using testing_inventory::RecordKeyPath;
using testing_inventory::Text;

// A list view that keeps its rows and notes its update bracket.
class RecordingSink final : public SoftwareListSink {
public:
    // Together with EndUpdate this proves that updates are not nested and that rows are cleared
    // and added only between the two calls.
    void BeginUpdate(size_t capacity) override {
        ++brackets;
        preparedCapacity = capacity;
        EXPECT_FALSE(open);
        open = true;
    }
    void EndUpdate() override {
        EXPECT_TRUE(open);
        open = false;
    }
    void Clear() override {
        EXPECT_TRUE(open);
        items.clear();
    }
    // This sink does not override AddItems, so the rows have to arrive here one at a time, unlike
    // in RecyclingSink below.
    void AddItem(const SoftwareListItem& item) override {
        EXPECT_TRUE(open);
        items.push_back(item);
    }
    // Keeps the row order, so comparing captions also tests the order of the list.
    std::vector<std::wstring> Captions() const {
        std::vector<std::wstring> captions;
        for (const auto& item : items) captions.push_back(item.caption);
        return captions;
    }

    std::vector<SoftwareListItem> items;
    int brackets = 0;
    size_t preparedCapacity = 0;
    bool open = false;
};

using Names = std::vector<std::wstring>;

class SoftwareInfoTest : public ::testing::Test {
protected:
    // The registry is read during construction; keys added afterwards show up only after
    // RefreshInventory.
    std::unique_ptr<TSoftwareInfo> Create(InventoryOptions options = {}) {
        return std::make_unique<TSoftwareInfo>(fake.platform(), std::move(options));
    }
    // FillView answers -1 with or without a sink, so the outcome has to be read from the rows.
    Names Shown(const TSoftwareInfo& inventory, int viewCode = view::kEverything, const std::wstring& search = L"") {
        RecordingSink sink;
        EXPECT_EQ(inventory.FillView(&sink, viewCode, search), -1);
        return sink.Captions();
    }

    FakePlatform fake;
};

TEST_F(SoftwareInfoTest, AProgramInBothViewsIsListedOnceAsTheNormalViewRecord) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"App", L"Both Views", RegView::Native);
    AddProgram(fake.registry, RootKey::LocalMachine, L"App", L"Both Views", RegView::Wow64_64);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Only64", L"Only 64", RegView::Wow64_64);
    auto inventory = Create();
    // Three records for two programs: the normal-view entry, its 64-bit twin and the program found
    // only in the 64-bit view. The twin is hidden, which leaves two rows.
    ASSERT_EQ(inventory->Count(), 3);
    // The "(x64)" belongs to the caption: the twin checked below has IsX64 set, and its
    // DisplayName carries no suffix.
    EXPECT_EQ(Shown(*inventory), (Names{L"Both Views", L"Only 64(x64)"}));

    TSoftInfo second;
    ASSERT_TRUE(inventory->GetSoftInfo(1, second));
    EXPECT_EQ(second.DisplayName, L"Both Views");
    EXPECT_TRUE(second.IsX64);
    EXPECT_TRUE(second.Hidden);  // kept under its index
}

TEST_F(SoftwareInfoTest, WithoutWow64OnlyTheNormalViewIsRead) {
    // Has to be set before Create, which decides on the views while it reads.
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Only64", L"Only 64", RegView::Wow64_64);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Normal", L"Normal", RegView::Native);
    auto inventory = Create();
    EXPECT_EQ(Shown(*inventory), (Names{L"Normal"}));
}

TEST_F(SoftwareInfoTest, TheUserRootIsSharedByBothViewsAndListedOnce) {
    AddProgram(fake.registry, RootKey::CurrentUser, L"Mine", L"Per User");
    auto inventory = Create();
    // The one key is read through each of the two views and makes two records, one of them hidden.
    EXPECT_EQ(inventory->Count(), 2);
    EXPECT_EQ(Shown(*inventory), (Names{L"Per User"}));
}

TEST_F(SoftwareInfoTest, MachineRecordWinsOverAUserRecordOfTheSameNameAndTakesItsFolder) {
    fake.files.AddFolder(L"C:\\Users\\Tester\\Apps\\Tool");
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Tool",
                      {Text(L"DisplayName", L"Tool"), Text(L"UninstallString", L"C:\\m.exe")});
    // The name differs from the machine entry's only in case, so both count as one program. The
    // machine entry has no folder of its own and takes this one, while its name and root stay.
    AddUninstallEntry(fake.registry, RootKey::CurrentUser, L"Tool",
                      {Text(L"DisplayName", L"TOOL"), Text(L"UninstallString", L"C:\\u.exe"),
                       Text(L"InstallLocation", L"C:\\Users\\Tester\\Apps\\Tool")});
    fake.system.SetIsWow64(false);
    auto inventory = Create();
    RecordingSink sink;
    inventory->FillView(&sink, view::kEverything, L"");
    ASSERT_EQ(sink.items.size(), 1u);
    EXPECT_EQ(sink.items[0].caption, L"Tool");
    EXPECT_EQ(sink.items[0].subItems[6], L"HKEY_LOCAL_MACHINE");
    EXPECT_EQ(sink.items[0].subItems[5], L"C:\\Users\\Tester\\Apps\\Tool");
}

TEST_F(SoftwareInfoTest, FillsTheListItemLayout) {
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"App",
                      {Text(L"DisplayName", L"Wide"), Text(L"UninstallString", L"u.exe"), Text(L"Publisher", L"Acme"),
                       Text(L"HelpLink", L"http://h"), Text(L"DisplayVersion", L"3.0"),
                       Text(L"InstallDate", L"20240301"), DWord(L"EstimatedSize", 1024)},
                      RegView::Wow64_64);
    auto inventory = Create();
    RecordingSink sink;
    inventory->FillView(&sink, view::kEverything, L"");
    ASSERT_EQ(sink.items.size(), 1u);
    const SoftwareListItem& item = sink.items[0];
    EXPECT_EQ(item.caption, L"Wide(x64)");
    EXPECT_EQ(item.imageIndex, 0);
    // The texts are in column order. An EstimatedSize of 1024, counted in KB, shows as 1.00 MB,
    // and the registered 20240301 as 3/1/2024; the empty text is the folder, which this entry does
    // not have.
    const std::array<std::wstring, 10> expected = {
        L"1.00 MB", L"3/1/2024", L"3.0", L"Acme", L"http://h", L"", L"HKEY_LOCAL_MACHINE", RecordKeyPath(L"App"),
        L"0",       L"-1"};
    EXPECT_EQ(item.subItems, expected);
    EXPECT_EQ(item.recordIndex, 0u);
    EXPECT_EQ(sink.brackets, 1);
    // The capacity is announced before the rows are added and is not their number: 5000 here for a
    // single row.
    EXPECT_EQ(sink.preparedCapacity, 5000u);
}

TEST_F(SoftwareInfoTest, SearchTextIgnoresCaseAndEmptyShowsTheWholeView) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Photo Editor");
    AddProgram(fake.registry, RootKey::LocalMachine, L"B", L"Video Player");
    AddProgram(fake.registry, RootKey::LocalMachine, L"C", L"photograph tool");
    AddProgram(fake.registry, RootKey::LocalMachine, L"D", L"\u00c9mile's \u00e9diteur");
    auto inventory = Create();
    struct Case {
        const wchar_t* search;
        Names shown;
    };
    // The text may match anywhere in the name, across a blank too: "o E" hits "Photo Editor".
    // Matches keep the order of the records and are not sorted by how well they fit.
    const Case cases[] = {
        {L"", {L"Photo Editor", L"Video Player", L"photograph tool", L"\u00c9mile's \u00e9diteur"}},
        {L"\u00e9dIT", {L"\u00c9mile's \u00e9diteur"}},  // Latin-1 letters fold too
        {L"pHoTo", {L"Photo Editor", L"photograph tool"}},
        {L"PLAYER", {L"Video Player"}},
        {L"o E", {L"Photo Editor"}},
        {L"nothing", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.search)));
        EXPECT_EQ(Shown(*inventory, view::kEverything, c.search), c.shown);
    }
}

TEST_F(SoftwareInfoTest, FillViewWithoutAListDoesNothingAndAFillReplacesTheRows) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    auto inventory = Create();
    // No sink is allowed and is no error; the answer is the same as for a real fill.
    EXPECT_EQ(inventory->FillView(nullptr, view::kEverything, L""), -1);
    RecordingSink sink;
    inventory->FillView(&sink, view::kEverything, L"");
    // Without a Clear inside the fill, this second call would leave two rows.
    inventory->FillView(&sink, view::kEverything, L"");
    EXPECT_EQ(sink.items.size(), 1u);
}

// A list view that hands back rows it showed before, full of other values, for the fill to write over.
class RecyclingSink final : public SoftwareListSink {
public:
    // Nothing to clear, since AddItems replaces the whole set of rows at once.
    void Clear() override {}
    void AddItem(const SoftwareListItem&) override { ADD_FAILURE() << "rows are handed over at once"; }
    // Takes ownership of the rows. The vector may be longer than count: only the first count rows
    // are to be shown, and those behind them are spares coming back unused.
    void AddItems(std::vector<SoftwareListItem>&& items, size_t count) override {
        handed = std::move(items);
        shownCount = count;
    }
    // The member has to be moved explicitly, as a plain return would copy it. The sink is left
    // without spares, and the fill owns the rows until it hands them to AddItems.
    std::vector<SoftwareListItem> TakeSpareRows() override { return std::move(spare); }

    std::vector<SoftwareListItem> spare;
    std::vector<SoftwareListItem> handed;
    size_t shownCount = 0;
};

TEST_F(SoftwareInfoTest, AFillWritesOverTheSinksSpareRowsAndHandsBackThoseItDidNotNeed) {
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"App",
                      {Text(L"DisplayName", L"Wide"), Text(L"UninstallString", L"u.exe"), Text(L"Publisher", L"Acme"),
                       Text(L"DisplayVersion", L"3.0")},
                      RegView::Wow64_64);
    AddProgram(fake.registry, RootKey::LocalMachine, L"B", L"Beta");
    auto inventory = Create();
    // A sink without spare rows gives the expected contents for the reused ones.
    RecordingSink fresh;
    inventory->FillView(&fresh, view::kEverything, L"");
    ASSERT_EQ(fresh.items.size(), 2u);

    // No, too few, just enough and too many spares for two rows. With 1 spare a second row is
    // made, so 2 come back; with 5 all 5 come back and shownCount says 2.
    for (size_t spareCount : {0u, 1u, 2u, 5u}) {
        SCOPED_TRACE(spareCount);
        RecyclingSink sink;
        SoftwareListItem old;
        // The old texts are longer than the new ones, so a write that replaced only the front
        // would leave a visible tail.
        old.caption = L"An old caption far longer than any of the new ones";
        old.imageIndex = 7;
        old.subItems.fill(L"an old text far longer than any of the new ones");
        old.recordIndex = 99;
        sink.spare.assign(spareCount, old);
        inventory->FillView(&sink, view::kEverything, L"");
        ASSERT_EQ(sink.shownCount, 2u);
        ASSERT_EQ(sink.handed.size(), std::max<size_t>(spareCount, 2));
        for (size_t row = 0; row < 2; ++row) {
            EXPECT_EQ(sink.handed[row].caption, fresh.items[row].caption);
            EXPECT_EQ(sink.handed[row].imageIndex, fresh.items[row].imageIndex);
            EXPECT_EQ(sink.handed[row].subItems, fresh.items[row].subItems);
            EXPECT_EQ(sink.handed[row].recordIndex, fresh.items[row].recordIndex);
        }
        // Rows beyond the two needed come back as they were, with no time spent on emptying them.
        for (size_t row = 2; row < sink.handed.size(); ++row) EXPECT_EQ(sink.handed[row].caption, old.caption);
    }
}

TEST_F(SoftwareInfoTest, GetSoftInfoAnswersOnlyInsideTheList) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    fake.system.SetIsWow64(false);
    auto inventory = Create();
    ASSERT_EQ(inventory->Count(), 1);
    TSoftInfo record;
    record.DisplayName = L"untouched";
    // With one record, index 1 is already the first one past the end. A refused index must leave
    // the caller's record as it was.
    for (int index : {-1, 1, 1000}) {
        EXPECT_FALSE(inventory->GetSoftInfo(index, record)) << index;
        EXPECT_EQ(record.DisplayName, L"untouched");
    }
    ASSERT_TRUE(inventory->GetSoftInfo(0, record));
    EXPECT_EQ(record.DisplayName, L"Alpha");
    EXPECT_EQ(record.Publisher, L"Acme");
}

TEST_F(SoftwareInfoTest, FindByInstallFolderComparesFoldersWithATrailingBackslashIgnoringCase) {
    fake.files.AddFolder(L"C:\\Apps\\One");
    fake.files.AddFolder(L"C:\\Apps\\Two");
    fake.system.SetIsWow64(false);
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"One",
        {Text(L"DisplayName", L"One"), Text(L"UninstallString", L"u.exe"), Text(L"InstallLocation", L"C:\\Apps\\One")});
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Two",
                      {Text(L"DisplayName", L"Two"), Text(L"UninstallString", L"u.exe"),
                       Text(L"InstallLocation", L"C:\\Apps\\Two\\")});
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"NoFolder",
                      {Text(L"DisplayName", L"No Folder"), Text(L"UninstallString", L"u.exe")});
    auto inventory = Create();
    // The file's own folder has to equal the record's: a file in One\\sub or directly in Apps
    // finds nothing. Matches are reported as record indexes in decimal text.
    struct Case {
        const wchar_t* path;
        Names indexes;
    };
    const Case cases[] = {
        {L"C:\\Apps\\One\\one.exe", {L"0"}},
        {L"c:\\apps\\ONE\\one.exe", {L"0"}},
        {L"C:\\Apps\\Two\\bin.exe", {L"1"}},
        {L"C:\\Apps\\One\\sub\\x.exe", {}},
        {L"C:\\Apps\\one.exe", {}},
        {L"one.exe", {}},  // no folder: must not match the record without one
        {L"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(std::wstring(c.path)));
        Names found;
        EXPECT_EQ(inventory->FindByInstallFolder(c.path, &found), static_cast<int>(c.indexes.size()));
        EXPECT_EQ(found, c.indexes);
    }
    Names prefilled{L"x"};
    // The result is the length of the list after the search and not the number of matches: one
    // entry was there and one is added.
    EXPECT_EQ(inventory->FindByInstallFolder(L"C:\\Apps\\One\\a.exe", &prefilled), 2);
    // With no list to fill the answer is 0, although a record would match.
    EXPECT_EQ(inventory->FindByInstallFolder(L"C:\\Apps\\One\\a.exe", nullptr), 0);
}

TEST_F(SoftwareInfoTest, FindByNameSkipsHiddenRecords) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Media Player");
    AddProgram(fake.registry, RootKey::LocalMachine, L"B", L"media converter");
    AddProgram(fake.registry, RootKey::LocalMachine, L"C", L"Office");
    auto inventory = Create();
    Names found;
    EXPECT_EQ(inventory->FindByName(L"MEDIA", &found), 2);
    EXPECT_EQ(found, (Names{L"0", L"1"}));
    // Hides record 0 without moving the others, so the second search still reports the converter
    // as index 1.
    ASSERT_TRUE(inventory->RemoveEntry(0));
    found.clear();
    EXPECT_EQ(inventory->FindByName(L"media", &found), 1);
    EXPECT_EQ(found, (Names{L"1"}));
    EXPECT_EQ(inventory->FindByName(L"media", nullptr), 0);
}

TEST_F(SoftwareInfoTest, RemoveEntryDeletesOnlyThatKeyAndHidesTheRecord) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Keep", L"Keep");
    AddProgram(fake.registry, RootKey::LocalMachine, L"Drop", L"Drop");
    // A subkey below the entry, so that the removal has to delete a whole tree. It is not listed
    // as a program of its own.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Drop\\Child", {Text(L"Note", L"x")});
    auto inventory = Create();
    ASSERT_EQ(Shown(*inventory), (Names{L"Keep", L"Drop"}));

    EXPECT_TRUE(inventory->RemoveEntry(1));
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, std::wstring(kUninstallPath) + L"\\Drop"));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, std::wstring(kUninstallPath) + L"\\Keep"));
    // The shared parent key must survive, or the entries of the other programs would go with it.
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstallPath));
    EXPECT_EQ(Shown(*inventory), (Names{L"Keep"}));
    // Hiding does not shrink the list, so indexes held elsewhere stay valid.
    EXPECT_EQ(inventory->Count(), 2);
    EXPECT_FALSE(inventory->RemoveEntry(1));  // already hidden

    // One index below the range and one equal to Count, just past its end.
    for (int index : {-1, 2}) EXPECT_FALSE(inventory->RemoveEntry(index)) << index;
}

TEST_F(SoftwareInfoTest, RemoveEntryUsesTheRecordsView) {
    // Both entries have the same key name, so the path alone does not tell them apart; deleting in
    // the wrong view would remove the other program.
    AddProgram(fake.registry, RootKey::LocalMachine, L"Same", L"Native Only", RegView::Native);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Same", L"Wide Only", RegView::Wow64_64);
    auto inventory = Create();
    Names found;
    ASSERT_EQ(inventory->FindByName(L"Wide Only", &found), 1);
    // The search gives the index as text, so it is turned back into a number here.
    EXPECT_TRUE(inventory->RemoveEntry(std::stoi(found[0])));
    const std::wstring path = std::wstring(kUninstallPath) + L"\\Same";
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, path, RegView::Wow64_64));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, path, RegView::Native));
}

TEST_F(SoftwareInfoTest, RemoveEntryThatCannotDeleteChangesNothing) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Locked", L"Locked");
    fake.registry.SetKeyReadOnly(RootKey::LocalMachine, std::wstring(kUninstallPath) + L"\\Locked");
    auto inventory = Create();
    EXPECT_FALSE(inventory->RemoveEntry(0));
    // The record may be hidden only once its key is deleted; after a failed delete the program
    // still has to be shown.
    EXPECT_EQ(Shown(*inventory), (Names{L"Locked"}));
}

TEST_F(SoftwareInfoTest, RemoveEntryOfAKeyAlreadyGoneSucceeds) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"Gone", L"Gone");
    auto inventory = Create();
    // Deletes the key behind the inventory's back. What RemoveEntry should reach is then already
    // so, which counts as success and hides the record.
    fake.registry.DeleteTree(RootKey::LocalMachine, std::wstring(kUninstallPath) + L"\\Gone", RegView::Native);
    EXPECT_TRUE(inventory->RemoveEntry(0));
    EXPECT_EQ(Shown(*inventory), Names{});
}

TEST_F(SoftwareInfoTest, RefreshHidesVanishedShowsReturnedAndAppendsNew) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    AddProgram(fake.registry, RootKey::LocalMachine, L"B", L"Beta");
    auto inventory = Create();
    ASSERT_TRUE(inventory->RemoveEntry(0));
    AddProgram(fake.registry, RootKey::LocalMachine, L"C", L"Gamma");

    // Alpha has no key any more and stays hidden at index 0, Beta is kept at 1, and Gamma is
    // appended at 2.
    inventory->RefreshInventory();
    EXPECT_EQ(inventory->Count(), 3);
    EXPECT_EQ(Shown(*inventory), (Names{L"Beta", L"Gamma"}));
    TSoftInfo gamma;
    ASSERT_TRUE(inventory->GetSoftInfo(2, gamma));
    EXPECT_EQ(gamma.DisplayName, L"Gamma");

    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");  // reinstalled with the same command
    inventory->RefreshInventory();
    // Name and command match the hidden record 0, which is shown again instead of being appended,
    // so the count stays 3 and Alpha comes first.
    EXPECT_EQ(inventory->Count(), 3);
    EXPECT_EQ(Shown(*inventory), (Names{L"Alpha", L"Beta", L"Gamma"}));
}

TEST_F(SoftwareInfoTest, RefreshKeepsTheValuesOfHeldRecords) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    auto inventory = Create();
    // These values are set on the record directly and not in the registry, so a refresh that built
    // the record anew would lose them.
    inventory->Records().Update(0, [](TSoftInfo& record) {
        record.Size = 777;
        record.ImageIndex = 4;
    });
    inventory->RefreshInventory();
    TSoftInfo alpha;
    ASSERT_TRUE(inventory->GetSoftInfo(0, alpha));
    EXPECT_FALSE(alpha.Hidden);
    EXPECT_EQ(alpha.Size, 777);
    EXPECT_EQ(alpha.ImageIndex, 4);
    EXPECT_EQ(inventory->Count(), 1);
}

TEST_F(SoftwareInfoTest, RefreshMatchesByNameAndCommandIgnoringCase) {
    fake.system.SetIsWow64(false);
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"A",
                      {Text(L"DisplayName", L"Alpha"), Text(L"UninstallString", L"C:\\A\\u.exe")});
    auto inventory = Create();
    // Writes over the same key with the name and command in other case, which must still match the
    // held record.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"A",
                      {Text(L"DisplayName", L"ALPHA"), Text(L"UninstallString", L"c:\\a\\U.EXE")});
    inventory->RefreshInventory();
    EXPECT_EQ(inventory->Count(), 1);
    // Another folder in the command makes this another program: the old record is hidden and a new
    // one appended, giving two records but one row.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"A",
                      {Text(L"DisplayName", L"Alpha"), Text(L"UninstallString", L"C:\\A2\\u.exe")});
    inventory->RefreshInventory();
    EXPECT_EQ(inventory->Count(), 2);
    EXPECT_EQ(Shown(*inventory), (Names{L"Alpha"}));
}

TEST_F(SoftwareInfoTest, NothingButRemoveEntryWritesTheRegistry) {
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    auto inventory = Create();
    Names found;
    Shown(*inventory, view::kAllPrograms, L"al");
    inventory->FindByName(L"a", &found);
    inventory->FindByInstallFolder(L"C:\\x\\y.exe", &found);
    inventory->RefreshInventory();
    // Filling, searching and refreshing must not even open a key for writing.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

TEST_F(SoftwareInfoTest, CreateMergesAToolbarIntoTheProgramThatInstalledIt) {
    fake.system.SetIsWow64(false);
    const std::wstring classId = L"{0A0B0C0D-1111-2222-3333-444455556666}";
    fake.files.AddFile(L"C:\\Apps\\Finder\\finder.dll");
    // Sets up a toolbar in two steps: the class holds its name and the path of its file, and the
    // Toolbar key below lists the class.
    fake.registry.AddKey(RootKey::ClassesRoot, L"CLSID\\" + classId);
    fake.registry.SetValue(RootKey::ClassesRoot, L"CLSID\\" + classId, Text(L"", L"Finder Bar"));
    fake.registry.SetValue(RootKey::ClassesRoot, L"CLSID\\" + classId + L"\\InprocServer32",
                           Text(L"", L"C:\\Apps\\Finder\\finder.dll"));
    fake.registry.AddKey(RootKey::CurrentUser, L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar");
    // The class ID is the name of the value and not its data.
    fake.registry.SetValue(RootKey::CurrentUser, L"SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
                           RegValue::FromBinary(classId, {0}));
    AddProgram(fake.registry, RootKey::LocalMachine, L"Finder", L"Finder Bar 2.0");
    auto inventory = Create();
    // One record answers in both views. Without the merge the toolbar would be a row of its own
    // beside the program.
    EXPECT_EQ(Shown(*inventory, view::kToolbars), (Names{L"Finder Bar 2.0"}));
    EXPECT_EQ(Shown(*inventory, view::kAllPrograms), (Names{L"Finder Bar 2.0"}));
    TSoftInfo program;
    ASSERT_TRUE(inventory->GetSoftInfo(0, program));
    EXPECT_TRUE(program.IsToolbar);
    EXPECT_EQ(program.ToolbarClassId, classId);
    EXPECT_EQ(program.ToolbarFile, L"C:\\Apps\\Finder\\finder.dll");
}

TEST_F(SoftwareInfoTest, CreateAndRefreshLayTheCacheOverTheRecords) {
    fake.system.SetIsWow64(false);
    AddProgram(fake.registry, RootKey::LocalMachine, L"A", L"Alpha");
    const std::wstring cachePath = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\SoftwareCache.ini";
    // The section below has no InstallDate, so the checksum is taken with an empty date. The
    // command has to be the one AddProgram registers for key A, or the section would be ignored.
    const std::wstring checksum = CacheChecksum(fake.platform(), L"", L"C:\\Apps\\A\\uninst.exe");
    fake.files.AddFile(cachePath, Utf8FromWide(L"[Alpha]\r\nsize=123456\r\nLocation=C:\\Cached\\\r\nMD5=" + checksum +
                                               L"\r\n[Other]\r\nsize=1\r\n"));
    InventoryOptions options;
    options.cachePath = cachePath;
    auto inventory = Create(std::move(options));
    TSoftInfo alpha;
    ASSERT_TRUE(inventory->GetSoftInfo(0, alpha));
    EXPECT_EQ(alpha.Size, 123456);
    EXPECT_EQ(alpha.InstallLocation, L"C:\\Cached\\");

    // Emptied because values already held win over cached ones; otherwise the check after the
    // refresh would pass without the cache being applied again.
    inventory->Records().Update(0, [](TSoftInfo& record) {
        record.Size = 0;
        record.InstallLocation.clear();
    });
    inventory->RefreshInventory();
    ASSERT_TRUE(inventory->GetSoftInfo(0, alpha));
    EXPECT_EQ(alpha.Size, 123456);
    EXPECT_FALSE(alpha.Hidden);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// An analysis that records what the inventory asks of it.
struct AnalysisLog {
    // Kept outside the analysis, so that the calls, "destroyed" included, can still be read when
    // the inventory is gone.
    std::vector<std::string> calls;
    int busyRounds = 0;  // IsIdle answers false this many times after StopPass
};

class ScriptedAnalysis final : public InventoryAnalysis {
public:
    ScriptedAnalysis(AnalysisLog& log, bool busy) : log_(log), busy_(busy) {}
    ~ScriptedAnalysis() override { log_.calls.push_back("destroyed"); }
    void Resume() override { log_.calls.push_back("Resume"); }
    void StartPass() override { log_.calls.push_back("StartPass"); }
    void StopPass() override { log_.calls.push_back("StopPass"); }
    bool IsIdle() const override { return !busy_; }
    void Terminate() override { log_.calls.push_back("Terminate"); }
    // Counts busyRounds down and turns idle when it reaches 0. If it starts at 0, the countdown
    // never begins and a busy analysis stays busy for good.
    void HandlePendingCalls() override {
        log_.calls.push_back("HandlePendingCalls");
        if (log_.busyRounds > 0 && --log_.busyRounds == 0) busy_ = false;
    }

private:
    AnalysisLog& log_;
    bool busy_;
};

TEST_F(SoftwareInfoTest, CreateStartsTheAnalysisAndRefreshRequestsAPass) {
    AnalysisLog log;
    InventoryOptions options;
    SoftwareRecords* seen = nullptr;
    options.analysisFactory = [&](SoftwareRecords& records) {
        // The address is kept to prove that the analysis gets the inventory's own records and not
        // a copy.
        seen = &records;
        return std::make_unique<ScriptedAnalysis>(log, false);
    };
    auto inventory = Create(std::move(options));
    EXPECT_EQ(seen, &inventory->Records());
    inventory->RefreshInventory();
    inventory.reset();
    // The first StartPass comes from construction and the second from the refresh. The analysis is
    // idle at shutdown, so there is no StopPass and no waiting.
    EXPECT_EQ(log.calls, (std::vector<std::string>{"Resume", "StartPass", "StartPass", "Terminate", "destroyed"}));
}

TEST_F(SoftwareInfoTest, DestroyStopsABusyPassAndWaitsAtMostElevenRounds) {
    struct Case {
        int busyRounds;
        int expectedPumps;
    };
    // The first analysis turns idle after three rounds; the second never does, so only the limit
    // of eleven rounds ends the wait.
    for (const Case& c : {Case{3, 3}, Case{0, 11}}) {
        SCOPED_TRACE(c.busyRounds);
        AnalysisLog log;
        log.busyRounds = c.busyRounds;
        InventoryOptions options;
        options.analysisFactory = [&](SoftwareRecords&) { return std::make_unique<ScriptedAnalysis>(log, true); };
        const uint64_t sleptBefore = fake.system.totalSleptMilliseconds();
        // Creates the inventory and destroys it at once, so the log holds just start and shutdown.
        Create(std::move(options)).reset();
        int pumps = 0;
        for (const auto& call : log.calls) pumps += call == "HandlePendingCalls";
        EXPECT_EQ(pumps, c.expectedPumps);
        // Each round sleeps 10 ms: 30 ms for the three rounds and 110 ms for the eleven.
        EXPECT_EQ(fake.system.totalSleptMilliseconds() - sleptBefore, 10u * c.expectedPumps);
        // Guards the fixed positions below; entries 0 and 1 are the Resume and StartPass of
        // construction.
        ASSERT_GE(log.calls.size(), 4u);
        EXPECT_EQ(log.calls[2], "Terminate");
        EXPECT_EQ(log.calls[3], "StopPass");
        // Holds for both cases: an analysis that is still busy after the last round is destroyed
        // all the same.
        EXPECT_EQ(log.calls.back(), "destroyed");
    }
}

TEST_F(SoftwareInfoTest, HandsOverTheCaptionsForTheLeftoverScan) {
    auto inventory = Create();
    EXPECT_EQ(inventory->FileCaption(), L"File");
    EXPECT_EQ(inventory->RegistryCaption(), L"Registry");
    // A format string for the count, with a separate text for the singular.
    EXPECT_EQ(inventory->ItemsText(), L"%d items");
    EXPECT_EQ(inventory->OneItemText(), L"1 item");
    // Replaces the two default captions, so that a scan can show them in the user's language.
    inventory->SetCaptions(L"Datei", L"Registrierung");
    EXPECT_EQ(inventory->FileCaption(), L"Datei");
    EXPECT_EQ(inventory->RegistryCaption(), L"Registrierung");
}

}  // namespace
}  // namespace zentu
