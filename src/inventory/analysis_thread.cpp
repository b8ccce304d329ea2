/*
 * Runs the analysis of incomplete software records on a worker thread and stores the results
 * through the owner thread. StartPass sets a request, Run picks it up, RunPass copies and analyses
 * one record after another, and PublishResult fills the live record, the cache and the list row.
 * stateMutex_ guards the request and end flags, while publishMutex_ keeps StopPass and a store
 * apart. SetTargets has to come before Resume, and no pass runs until both Resume and StartPass
 * have been called.
 */
#include "inventory/analysis_thread.h"

#include <chrono>
#include <exception>
#include <string>
#include <system_error>

#include "frame/ext_ini_file.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "inventory/software_cache.h"

namespace zentu {

namespace {

constexpr auto kPollInterval = std::chrono::milliseconds(100);
// Pause between two rounds of RunPending in the destructor. The worker may hand over another call
// after a round, and that does not signal finished_, so the wait has to be short.
constexpr auto kDrainInterval = std::chrono::milliseconds(5);

}  // namespace

TAnalysisThread::TAnalysisThread(const Platform& platform, SoftwareRecords& records, UiDispatcher& dispatcher)
    : platform_(platform), records_(records), dispatcher_(dispatcher) {}

TAnalysisThread::~TAnalysisThread() {
    Terminate();
    StopPass();
    if (!worker_.joinable()) return;
    // The worker may be waiting in RunOnOwner for this thread: keep running its calls (they see the
    // stop flag and do nothing) until it has left its loop.
    std::unique_lock lock(stateMutex_);
    while (!workerFinished_) {
        // Released while calls run, because the worker needs stateMutex_ to set workerFinished_.
        lock.unlock();
        dispatcher_.RunPending();
        lock.lock();
        finished_.wait_for(lock, kDrainInterval, [&] { return workerFinished_; });
    }
    lock.unlock();
    worker_.join();
}

// The worker reads both pointers without a lock, which works only because they cannot change once
// it exists.
void TAnalysisThread::SetTargets(SoftwareListSink* listView, AnalysisImageLists* images) {
    if (worker_.joinable()) return;  // targets are fixed once the worker runs
    listView_ = listView;
    images_ = images;
    idle_ = true;
    stop_ = false;
}

void TAnalysisThread::Resume() {
    if (worker_.joinable() || terminated_) return;
    try {
        worker_ = std::thread([this] { Run(); });
    } catch (const std::system_error& error) {
        // No thread: the records keep what the registry and the cache gave them.
        platform_.system.DebugOutput(L"TAnalysisThread: cannot start: " + WideFromUtf8(error.what()));
        std::lock_guard lock(stateMutex_);
        workerFailed_ = true;
        requested_ = false;
        idle_ = true;
    }
}

void TAnalysisThread::StartPass() {
    {
        std::lock_guard lock(stateMutex_);
        // Without a worker no pass would ever end: stay idle so that waiters return.
        if (terminated_ || workerFailed_) return;
        requested_ = true;
        idle_ = false;
    }
    wake_.notify_all();
}

// Does not wait for the pass to end; idle_ turns true later, when Run gets there. publishMutex_ is
// taken before stateMutex_, an order to keep wherever both are needed. It is not recursive, so
// code called from PublishResult, such as UpdateItem, must not call StopPass.
void TAnalysisThread::StopPass() {
    std::lock_guard publishLock(publishMutex_);
    std::lock_guard lock(stateMutex_);
    stop_ = true;
    requested_ = false;
    // Without a worker (not resumed, or one that has ended) nothing is running.
    if (!worker_.joinable() || workerFinished_) idle_ = true;
}

void TAnalysisThread::Terminate() {
    {
        // The flag is atomic, yet it is set under the mutex so that the worker cannot miss the
        // notification between testing its condition and going to sleep.
        std::lock_guard lock(stateMutex_);
        terminated_ = true;
    }
    wake_.notify_all();
}

void TAnalysisThread::Run() noexcept {
    for (;;) {
        {
            std::unique_lock lock(stateMutex_);
            wake_.wait_for(lock, kPollInterval, [&] { return terminated_ || requested_; });
            if (terminated_) break;
            if (!requested_) {
                // A StopPass between request and start leaves nothing to do.
                idle_ = true;
                continue;
            }
            requested_ = false;
            // Cleared together with taking the request, under one lock: a StopPass before this
            // point removes the request, one after it stops the new pass.
            stop_ = false;
        }
        try {
            RunPass();
        } catch (const std::exception& error) {
            platform_.system.DebugOutput(L"TAnalysisThread: pass failed: " + WideFromUtf8(error.what()));
        }
        std::lock_guard lock(stateMutex_);
        // A StartPass during the pass has already set idle_ to false for the next one; setting it
        // to true here would release waiters too early.
        if (!requested_) idle_ = true;
    }
    std::lock_guard lock(stateMutex_);
    workerFinished_ = true;
    idle_ = true;
    finished_.notify_all();
}

void TAnalysisThread::RunPass() {
    const std::wstring cachePath = GetSoftwareCachePath(platform_);
    TExtIniFile cache(platform_.system);
    if (platform_.files.FileExists(cachePath)) cache.LoadFromFile(platform_.files, platform_.system, cachePath);

    const CancelCheck cancelled = [this] { return ShouldStop(); };
    // Fixed at the start: records appended during the pass wait for the next request.
    const size_t count = records_.Count();
    for (size_t index = 0; index < count && !ShouldStop(); ++index) {
        TSoftInfo record;
        if (!records_.Copy(index, record)) break;
        if (record.Hidden || IsAnalysisComplete(record)) continue;

        AnalysisResult result;
        try {
            result = AnalyseRecord(platform_, record, images_, cancelled);
        } catch (const std::exception&) {
            continue;  // the record stays incomplete and is tried again next pass
        }
        // The call borrows result and cache by reference, so it depends on RunOnOwner returning
        // only after the call has run.
        if (!ShouldStop()) dispatcher_.RunOnOwner([&] { PublishResult(index, result, cache); });
        // Releases the icons whether or not the result was published, including when only one of
        // the two sizes was found.
        if (images_ && (result.icons.small || result.icons.large)) images_->DestroyIcons(result.icons);
    }
    // Reached after a stop as well, so results published before it are kept in the file.
    cache.SaveToFile(platform_.files, platform_.system, cachePath);
}

void TAnalysisThread::PublishResult(size_t index, const AnalysisResult& result, TExtIniFile& cache) {
    std::lock_guard publishLock(publishMutex_);
    if (stop_) return;

    int32_t newImage = 0;
    // Both sizes are required, as one index serves both; without them newImage stays 0, the value
    // that marks a record without an image.
    if (images_ && result.icons.small && result.icons.large) newImage = images_->AddIcons(result.icons);

    TSoftInfo shown;
    // Works on the live record and fills only what is still blank, so a value that a refresh
    // stored during the analysis wins over the result.
    bool present = records_.Update(index, [&](TSoftInfo& record) {
        const std::wstring& section = record.DisplayName;
        bool changed = false;
        if (record.Size == 0) {
            record.Size = result.size;
            // Negative sizes are formatted as 0; cast directly, -1 would become a huge unsigned
            // number.
            record.SizeText =
                FormatFileSize(platform_.system, result.size > 0 ? static_cast<uint64_t>(result.size) : 0);
            cache.WriteString(section, cache_key::kSize, std::to_wstring(record.Size));
            cache.WriteString(section, cache_key::kUseSize, record.SizeText);
            changed = true;
        }
        // The index is not written to the cache and does not count as a change.
        if (record.ImageIndex == 0) record.ImageIndex = newImage;
        if (record.InstallLocation.empty()) {
            record.InstallLocation = result.foundFolder;
            cache.WriteString(section, cache_key::kLocation, record.InstallLocation);
            changed = true;
        }
        if (record.DisplayIcon.empty()) {
            record.DisplayIcon = result.icon.path;
            record.IconIndex = result.icon.index;
            cache.WriteString(section, cache_key::kDisplayIcon, record.DisplayIcon);
            cache.WriteInteger(section, cache_key::kIconIndex, record.IconIndex);
            changed = true;
        }
        if (record.InstallDateText.empty()) {
            record.InstallDateText = result.installDate.text;
            record.InstallDate = result.installDate.value;
            cache.WriteString(section, cache_key::kInstallDate, record.InstallDateText);
            cache.WriteDateTime(section, cache_key::kInstallDateT, record.InstallDate);
            changed = true;
        }
        // Unlike the fields above, this one is overwritten when the day differs. It leaves changed
        // alone because the checksum below does not cover it.
        if (DaysBetween(result.lastAccess, record.LastAccessDate) != 0) {
            record.LastAccessDate = result.lastAccess;
            cache.WriteDateTime(section, cache_key::kLastAccessDate, record.LastAccessDate);
        }
        if (changed) {
            // The checksum covers the install date text, which may have just been filled in, so it
            // has to be computed after that block.
            cache.WriteString(section, cache_key::kMd5,
                              CacheChecksum(platform_, record.InstallDateText, record.UninstallString));
        }
        // Copied so that the row can be rewritten after Update has returned.
        shown = record;
    });
    if (!present || !listView_ || stop_) return;
    try {
        listView_->UpdateItem(MakeListItem(shown, index));
    } catch (const std::exception&) {
        // A row that cannot be rewritten shows the new values at the next fill.
    }
}

AnalysisFactory MakeAnalysisFactory(const Platform& platform, UiDispatcher& dispatcher, SoftwareListSink* listView,
                                    AnalysisImageLists* images) {
    // Platform is captured by value, the dispatcher by reference and the two targets as plain
    // pointers. The thread is returned with its targets set but not started; the receiver calls
    // Resume.
    return [platform, &dispatcher, listView, images](SoftwareRecords& records) -> std::unique_ptr<InventoryAnalysis> {
        auto thread = std::make_unique<TAnalysisThread>(platform, records, dispatcher);
        thread->SetTargets(listView, images);
        return thread;
    };
}

}  // namespace zentu
