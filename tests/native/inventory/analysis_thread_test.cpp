/*
 * Tests the background analysis that completes software records with size, location, icon and
 * dates. A worker gathers the values of a record and passes the result to a dispatcher, and the
 * owner thread takes it by running the pending calls. Taking it updates the record, rewrites its
 * row in the sink and leads to an entry in the cache file. The tests play the owner: they start a
 * pass, run the dispatcher until the analysis is idle, and then look at records, sink and cache.
 * Others stop or destroy the worker while it waits, or add records during a pass.
 */
#include "inventory/analysis_thread.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <mutex>
#include <set>

#include "frame/ext_ini_file.h"
#include "inventory/software_cache.h"
#include "inventory/software_info.h"
#include "locked_platform.h"
#include "platform/fake/fake_platform.h"
#include "uninstall_fixture.h"

namespace zentu {
namespace {

using testing_inventory::LockedFakePlatform;

constexpr FileTime kJune2020 = 132354864000000000ULL;  // 2020-06-01 12:00 UTC
// Long enough for any pass of these tests on a slow sanitizer build; only a hang reaches it.
constexpr auto kGiveUp = std::chrono::seconds(60);

class RecordingSink final : public SoftwareListSink {
public:
    void Clear() override {}
    void AddItem(const SoftwareListItem&) override {}
    void UpdateItem(const SoftwareListItem& item) override {
        size_t count = 0;
        {
            std::lock_guard lock(mutex_);
            updates_.push_back(item);
            count = updates_.size();
        }
        // Called after the lock is released, because a callback that asks for Updates() would
        // otherwise lock the same mutex twice. The count was taken under the lock and so belongs
        // to this update.
        if (onUpdate) onUpdate(count);
    }
    std::vector<SoftwareListItem> Updates() {
        std::lock_guard lock(mutex_);
        return updates_;
    }

    // Runs on the owner thread while the worker waits for the result to be taken.
    std::function<void(size_t updates)> onUpdate;

private:
    std::mutex mutex_;
    std::vector<SoftwareListItem> updates_;
};

// Image lists that already hold the default icon at 0.
class CountingImageLists final : public AnalysisImageLists {
public:
    bool HasLists() const override { return true; }
    // Hands out two new handles per call and counts them as live. The request is noted even for
    // the failing file, which gets an empty pair and adds nothing to the count.
    IconPair ExtractIcons(const std::wstring& file, int32_t index) override {
        std::lock_guard lock(mutex_);
        extracted.emplace_back(file, index);
        if (file == failingFile) return {};
        IconPair icons{next_, next_ + 1};
        next_ += 2;
        live += 2;
        return icons;
    }
    // Returns the position of the new images, starting at 1 since 0 is taken by the default icon.
    // The handles are not released here: that stays with the caller, and live shows whether it was
    // done.
    int32_t AddIcons(const IconPair&) override {
        std::lock_guard lock(mutex_);
        return count_++;
    }
    void DestroyIcons(const IconPair& icons) override {
        std::lock_guard lock(mutex_);
        // Counts handles that are not zero, so destroying an empty pair changes nothing.
        live -= (icons.small ? 1 : 0) + (icons.large ? 1 : 0);
    }

    std::mutex mutex_;
    std::vector<std::pair<std::wstring, int32_t>> extracted;
    std::wstring failingFile;
    int live = 0;

private:
    IconHandle next_ = 0x100;
    int32_t count_ = 1;
};

// Runs the worker's calls on this thread until the analysis is idle; false when it never gets there.
bool RunUntilIdle(QueuedDispatcher& dispatcher, const InventoryAnalysis& analysis) {
    const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    while (std::chrono::steady_clock::now() < deadline) {
        // The wait is kept short so that the idle state and the deadline are looked at often, even
        // when no call arrives.
        dispatcher.WaitAndRunPending(5);
        if (analysis.IsIdle()) {
            // The worker may have queued a last call between the wait and the idle check, so the
            // queue is emptied once more before the caller looks at the results.
            dispatcher.RunPending();
            return true;
        }
    }
    return false;
}

// The threads are locals of the tests and so end before the records, dispatcher and sink they work
// with, which are members here.
class AnalysisThreadTest : public ::testing::Test {
protected:
    FakePlatform fake;
    Platform platform = fake.platform();
    SoftwareRecords records;
    QueuedDispatcher dispatcher;
    RecordingSink sink;

    std::wstring cachePath() { return GetSoftwareCachePath(platform); }

    // Adds a program with two files of 10 and 90 bytes, so its measured size is 100. The record
    // gets a name and an uninstall command and nothing else, which leaves the remaining values to
    // the analysis. The uninstaller carries the date that later shows up as the install date.
    size_t AddTool(const std::wstring& name = L"Tool") {
        const std::wstring folder = L"C:\\Apps\\" + name + L"\\";
        fake.files.AddFile(folder + L"uninst.exe", std::string(10, 'u'), attr::kArchive,
                           FakeFileTimes{kJune2020, 0, 0});
        fake.files.AddFile(folder + L"data\\payload.bin", std::string(90, 'd'));
        TSoftInfo record;
        record.DisplayName = name;
        record.UninstallString = L"\"" + folder + L"uninst.exe\" /S";
        return records.Append(record);
    }
    TSoftInfo Record(size_t index) {
        TSoftInfo record;
        records.Copy(index, record);
        return record;
    }
    // The targets are set before the worker is let go, so it cannot produce a result before it
    // knows where to send it. Without image lists, no icons are extracted.
    std::unique_ptr<TAnalysisThread> Start(AnalysisImageLists* images = nullptr) {
        auto thread = std::make_unique<TAnalysisThread>(platform, records, dispatcher);
        thread->SetTargets(&sink, images);
        thread->Resume();
        thread->StartPass();
        return thread;
    }
    // Reads the file anew on each call, so the tests see what was really written and not what the
    // worker holds in memory.
    TExtIniFile LoadCache() {
        TExtIniFile cache(fake.system);
        cache.LoadFromFile(fake.files, fake.system, cachePath());
        return cache;
    }
};

TEST_F(AnalysisThreadTest, PassFillsWhatTheRecordLacksRewritesItsRowAndNotesItInTheCache) {
    size_t index = AddTool();
    auto thread = Start();
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));

    TSoftInfo record = Record(index);
    EXPECT_EQ(record.Size, 100);
    EXPECT_EQ(record.SizeText, L"100 Byte");
    // The location is reported in upper case with a closing backslash, while the icon path keeps
    // the case of the command.
    EXPECT_EQ(record.InstallLocation, L"C:\\APPS\\TOOL\\");
    EXPECT_EQ(record.DisplayIcon, L"C:\\Apps\\Tool\\uninst.exe");
    EXPECT_EQ(record.InstallDateText, L"6/1/2020");
    EXPECT_EQ(record.LastAccessDate, Now(fake.system));  // last-access updates are off by default

    std::vector<SoftwareListItem> updates = sink.Updates();
    ASSERT_EQ(updates.size(), 1u);
    EXPECT_EQ(updates[0].recordIndex, index);
    EXPECT_EQ(updates[0].subItems[0], L"100 Byte");
    EXPECT_EQ(updates[0].subItems[1], L"6/1/2020");
    EXPECT_EQ(updates[0].subItems[5], L"C:\\APPS\\TOOL\\");

    TExtIniFile cache = LoadCache();
    EXPECT_EQ(cache.ReadString(L"Tool", L"size", L""), L"100");
    EXPECT_EQ(cache.ReadString(L"Tool", L"UseSize", L""), L"100 Byte");
    EXPECT_EQ(cache.ReadString(L"Tool", L"Location", L""), L"C:\\APPS\\TOOL\\");
    EXPECT_EQ(cache.ReadString(L"Tool", L"DisplayIcon", L""), L"C:\\Apps\\Tool\\uninst.exe");
    EXPECT_EQ(cache.ReadString(L"Tool", L"IconIndex", L""), L"0");
    EXPECT_EQ(cache.ReadString(L"Tool", L"InstallDate", L""), L"6/1/2020");
    EXPECT_TRUE(cache.ValueExists(L"Tool", L"InstallDateT"));
    EXPECT_TRUE(cache.ValueExists(L"Tool", L"LastAccessDate"));
    // The checksum covers the install date text and the uninstall command. It ties the cached
    // values to the command they were found for.
    EXPECT_EQ(cache.ReadString(L"Tool", L"MD5", L""), CacheChecksum(platform, L"6/1/2020", record.UninstallString));
}

TEST_F(AnalysisThreadTest, CacheOfAPassShowsAtTheNextStart) {
    size_t index = AddTool();
    {
        // The inner block destroys the worker before the cache it wrote is read by the second set
        // of records.
        auto thread = Start();
        ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    }
    TSoftInfo analysed = Record(index);

    // Stands for the next start of the program: a record with just the name and command, which the
    // cache has to complete without any analysis.
    SoftwareRecords nextRun;
    TSoftInfo fresh;
    fresh.DisplayName = analysed.DisplayName;
    fresh.UninstallString = analysed.UninstallString;
    nextRun.Append(fresh);
    ApplyCache(platform, cachePath(), nextRun);
    TSoftInfo shown;
    nextRun.Copy(0, shown);
    EXPECT_EQ(shown.Size, analysed.Size);
    EXPECT_EQ(shown.SizeText, analysed.SizeText);
    EXPECT_EQ(shown.InstallLocation, analysed.InstallLocation);
    EXPECT_EQ(shown.DisplayIcon, analysed.DisplayIcon);
    EXPECT_EQ(shown.InstallDateText, analysed.InstallDateText);
    EXPECT_EQ(shown.InstallDate, DateOf(analysed.InstallDate));  // the text keeps the day only
}

TEST_F(AnalysisThreadTest, ChangedCommandGetsNewValuesAndANewChecksum) {
    size_t index = AddTool();
    fake.files.AddFile(cachePath(),
                       "[Tool]\r\nsize=999\r\nInstallDate=1/1/2001\r\nMD5=00000000000000000000000000000000\r\n");
    ApplyCache(platform, cachePath(), records);
    // The stored checksum does not fit the command, so the cached size of 999 is not taken over
    // and the record stays empty for the pass to fill.
    EXPECT_EQ(Record(index).Size, 0);
    auto thread = Start();
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    TExtIniFile cache = LoadCache();
    EXPECT_EQ(cache.ReadString(L"Tool", L"size", L""), L"100");
    EXPECT_EQ(cache.ReadString(L"Tool", L"MD5", L""),
              CacheChecksum(platform, Record(index).InstallDateText, Record(index).UninstallString));
}

TEST_F(AnalysisThreadTest, HiddenAndCompleteRecordsAreSkipped) {
    size_t hidden = AddTool(L"Hidden");
    records.Update(hidden, [](TSoftInfo& record) { record.Hidden = true; });
    size_t complete = AddTool(L"Complete");
    // Location, size, image and install date are all set, so there is nothing left to find out.
    // The size of 5 differs from the 100 bytes on disk, so a record measured by mistake would
    // show.
    records.Update(complete, [](TSoftInfo& record) {
        record.InstallLocation = L"C:\\Apps\\Complete\\";
        record.Size = 5;
        record.ImageIndex = 3;
        record.InstallDate = 40000;
    });
    auto thread = Start();
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    EXPECT_TRUE(sink.Updates().empty());
    EXPECT_EQ(Record(hidden).Size, 0);
    EXPECT_EQ(Record(complete).Size, 5);
    EXPECT_FALSE(LoadCache().SectionExists(L"Hidden"));
}

TEST_F(AnalysisThreadTest, IconsGoToTheImageListsAndAreReleased) {
    size_t index = AddTool();
    // The text after the comma is the icon index. It must be split off before the file is opened,
    // and its minus sign has to survive.
    records.Update(index, [](TSoftInfo& record) { record.DisplayIcon = L"C:\\Apps\\Tool\\uninst.exe,-7"; });
    CountingImageLists images;
    auto thread = Start(&images);
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    ASSERT_EQ(images.extracted.size(), 1u);
    EXPECT_EQ(images.extracted[0].first, L"C:\\Apps\\Tool\\uninst.exe");
    EXPECT_EQ(images.extracted[0].second, -7);
    // The first position the image lists hand out is 1. A live count of zero then shows that both
    // extracted handles were destroyed after they were added.
    EXPECT_EQ(Record(index).ImageIndex, 1);
    EXPECT_EQ(images.live, 0);
    EXPECT_EQ(Record(index).DisplayIcon, L"C:\\Apps\\Tool\\uninst.exe,-7") << "a registered icon stays as written";
}

TEST_F(AnalysisThreadTest, FailedExtractionKeepsTheDefaultImage) {
    size_t index = AddTool();
    CountingImageLists images;
    images.failingFile = L"C:\\Apps\\Tool\\uninst.exe";
    auto thread = Start(&images);
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    // An empty pair must not be added to the lists, so the record keeps index 0, the default icon.
    EXPECT_EQ(Record(index).ImageIndex, 0);
    EXPECT_EQ(images.live, 0);
}

TEST_F(AnalysisThreadTest, AfterStopPassNothingChangesNotEvenTheRecordBeingAnalysed) {
    size_t first = AddTool(L"First");
    size_t second = AddTool(L"Second");
    auto thread = Start();
    // The worker waits for the owner to take the first result.
    ASSERT_TRUE(dispatcher.WaitForPending(static_cast<int>(kGiveUp / std::chrono::milliseconds(1))));
    // The first result is queued but not yet taken. The call that delivers it runs after this,
    // inside RunUntilIdle, and has to notice that the pass was stopped and drop what it carries.
    thread->StopPass();
    ASSERT_TRUE(RunUntilIdle(dispatcher, *thread));
    EXPECT_EQ(Record(first).Size, 0);
    EXPECT_EQ(Record(second).Size, 0);
    EXPECT_TRUE(sink.Updates().empty());
    TExtIniFile cache = LoadCache();
    EXPECT_FALSE(cache.SectionExists(L"First"));
    EXPECT_FALSE(cache.SectionExists(L"Second"));
}

TEST_F(AnalysisThreadTest, StopPassBeforeThePassBeginsDropsTheRequest) {
    AddTool();
    TAnalysisThread thread(platform, records, dispatcher);
    thread.SetTargets(&sink, nullptr);
    thread.StartPass();
    // The thread has not been resumed, so the request is still waiting, which already counts as
    // not idle.
    EXPECT_FALSE(thread.IsIdle());
    thread.StopPass();
    EXPECT_TRUE(thread.IsIdle());
    // The worker starts with the request gone, so it must find nothing to do and leave the sink
    // untouched.
    thread.Resume();
    ASSERT_TRUE(RunUntilIdle(dispatcher, thread));
    EXPECT_TRUE(sink.Updates().empty());
}

TEST_F(AnalysisThreadTest, DestroyingWhileTheWorkerWaitsForTheOwnerEnds) {
    size_t index = AddTool();
    auto thread = Start();
    ASSERT_TRUE(dispatcher.WaitForPending(static_cast<int>(kGiveUp / std::chrono::milliseconds(1))));
    // The test no longer runs the dispatcher, so the destructor itself has to free the worker from
    // its wait. The result that was under way is lost, which is why the record stays empty.
    thread.reset();  // must not wait forever for a call nobody runs
    EXPECT_EQ(Record(index).Size, 0);
    EXPECT_TRUE(sink.Updates().empty());
}

TEST_F(AnalysisThreadTest, NeverResumedThreadIsIdleAndEndsAtOnce) {
    AddTool();
    auto thread = std::make_unique<TAnalysisThread>(platform, records, dispatcher);
    // Without Resume and StartPass there is no work, so both Terminate and the destructor must
    // return without waiting for a worker that never ran.
    EXPECT_TRUE(thread->IsIdle());
    thread->Terminate();
    thread.reset();
}

TEST_F(AnalysisThreadTest, InlineDispatcherRunsThePassOnTheWorker) {
    size_t index = AddTool();
    // Declared before the thread, so it outlives the worker that calls it. It runs calls at once
    // where they are made, so the test has no queue to serve and just polls for the idle state.
    InlineDispatcher inlineDispatcher;
    TAnalysisThread thread(platform, records, inlineDispatcher);
    thread.SetTargets(&sink, nullptr);
    thread.Resume();
    thread.StartPass();
    const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
    while (!thread.IsIdle() && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_TRUE(thread.IsIdle());
    EXPECT_EQ(Record(index).Size, 100);
}

// ---- the inventory growing while a pass runs ----

void AddInstalledProgram(FakePlatform& fake, int number) {
    const std::wstring key = L"Program" + std::to_wstring(number);
    const std::wstring folder = L"C:\\Apps\\" + key + L"\\";
    // Four files of 25 bytes and an uninstaller of 100 make 200 bytes. The junction below leads
    // back to the top folder, so a scan that followed it would count files twice or not end.
    for (int file = 0; file < 4; ++file) {
        fake.files.AddFile(folder + L"part" + std::to_wstring(file) + L"\\file.bin", std::string(25, 'x'));
    }
    fake.files.AddFile(folder + L"uninst.exe", std::string(100, 'u'));
    fake.files.AddJunction(folder + L"part0\\loop", folder);
    testing_inventory::AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, key,
        {testing_inventory::Text(L"DisplayName", L"Program " + std::to_wstring(number)),
         testing_inventory::Text(L"UninstallString", L"\"" + folder + L"uninst.exe\"")});
}

// Refreshes (which append records and lay the cache over them) while the worker measures others;
// meant for the AddressSanitizer and ThreadSanitizer builds as much as for its checks.
TEST(AnalysisDuringRefreshTest, RecordsAppendedDuringAPassAreSafeAndAnalysedToo) {
    // These make 30 + 4 * 10 = 70 programs by the end.
    constexpr int kFirstPrograms = 30;
    constexpr int kRefreshes = 4;
    constexpr int kProgramsPerRefresh = 10;
    // Test and worker use the fake at the same time here, so access goes through a lock, unlike in
    // the tests above.
    LockedFakePlatform env;
    for (int i = 0; i < kFirstPrograms; ++i) AddInstalledProgram(env.fake, i);
    Platform platform = env.platform();

    QueuedDispatcher dispatcher;
    RecordingSink sink;
    // A plain view of the object the factory hands over to the inventory, for asking whether it is
    // idle. It may be used only as long as the inventory lives.
    InventoryAnalysis* analysis = nullptr;
    InventoryOptions options;
    options.cachePath = GetSoftwareCachePath(platform);
    options.analysisFactory = [&](SoftwareRecords& records) {
        auto created = MakeAnalysisFactory(platform, dispatcher, &sink, nullptr)(records);
        analysis = created.get();
        return created;
    };

    {
        // The constructor calls the factory and reads the installed programs, so both the pointer
        // and the count can be checked right away.
        TSoftwareInfo inventory(platform, options);
        ASSERT_NE(analysis, nullptr);
        ASSERT_EQ(inventory.Count(), kFirstPrograms);

        // Refresh from inside a result's publication: the worker is then certainly in the middle of a
        // pass, waiting for this thread. (Counting dispatcher wake-ups does not work: one wake-up may
        // run every result of a pass.)
        int refreshes = 0;
        sink.onUpdate = [&](size_t updates) {
            // The refreshes come at 3, 6, 9 and 12 updates. That is well below the 30 records of
            // the start, so work is still left when new records arrive.
            if (refreshes >= kRefreshes || updates < static_cast<size_t>(3 * (refreshes + 1))) return;
            {
                // The lock covers the changes to the fake and ends before the refresh, which reads
                // the same data through the locked platform.
                auto lock = env.Lock();
                for (int i = 0; i < kProgramsPerRefresh; ++i) {
                    AddInstalledProgram(env.fake, kFirstPrograms + refreshes * kProgramsPerRefresh + i);
                }
            }
            // Counted before the refresh, so that an update arriving during it is held against the
            // next threshold and does not start the same step again.
            ++refreshes;
            inventory.RefreshInventory();
        };
        const auto deadline = std::chrono::steady_clock::now() + kGiveUp;
        while (std::chrono::steady_clock::now() < deadline) {
            dispatcher.WaitAndRunPending(5);
            // Being idle is not enough: the loop ends once the four refreshes have happened and
            // the records they added are done as well.
            if (refreshes == kRefreshes && analysis->IsIdle()) break;
        }
        // The callback refers to the inventory and to locals of this block, while the sink lives
        // on after it, so it is removed here.
        sink.onUpdate = nullptr;
        ASSERT_TRUE(analysis->IsIdle());
        ASSERT_EQ(refreshes, kRefreshes);

        const int total = kFirstPrograms + kRefreshes * kProgramsPerRefresh;
        ASSERT_EQ(inventory.Count(), total);
        for (int index = 0; index < total; ++index) {
            TSoftInfo record;
            ASSERT_TRUE(inventory.GetSoftInfo(index, record));
            EXPECT_FALSE(record.Hidden) << index;
            // 4 parts of 25 bytes and the uninstaller, the junction back to the top not followed.
            EXPECT_EQ(record.Size, 200) << record.DisplayName;
            EXPECT_FALSE(record.InstallLocation.empty()) << record.DisplayName;
        }
        // A record may be reported more than once, so distinct indexes are counted. Reaching the
        // total of 70 shows that the records added during a pass were analysed as well.
        std::set<size_t> rewritten;
        for (const SoftwareListItem& item : sink.Updates()) rewritten.insert(item.recordIndex);
        EXPECT_EQ(rewritten.size(), static_cast<size_t>(total));
    }
    EXPECT_TRUE(analysis != nullptr);
}

}  // namespace
}  // namespace zentu
