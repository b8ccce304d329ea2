// The background analysis: a worker that measures, dates and finds icons for the records, handing each
// result to the owner thread, which stores it, rewrites the list row and notes it in "SoftwareCache.ini".
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <thread>

#include "inventory/software_info.h"
#include "inventory/software_records.h"
#include "inventory/ui_dispatcher.h"
#include "inventory/usage_analysis.h"
#include "platform/platform.h"

namespace zentu {

class TExtIniFile;

// One per inventory. Created suspended; Resume starts the worker, which waits for requests (checking
// at least every 100 ms) and runs one pass per request over the records present when the pass began.
//
// The worker never touches a record in place: it copies each record under the list's lock, analyses
// the copy, and hands the result by index to the owner thread through the dispatcher (PublishResult).
// Records only grow and never move, so an index stays valid while a refresh appends; whatever a
// refresh or ApplyCache wrote in the meantime is what PublishResult sees, since it reads and writes
// the live record on the owner thread.
//
// Each pass loads and saves GetSoftwareCachePath(platform); front ends pass that same path as
// InventoryOptions::cachePath so that ApplyCache reads what the passes wrote.
class TAnalysisThread final : public InventoryAnalysis {
public:
    TAnalysisThread(const Platform& platform, SoftwareRecords& records, UiDispatcher& dispatcher);
    // Stops the pass, ends the worker and waits for it, running the dispatcher's waiting calls meanwhile.
    ~TAnalysisThread() override;

    // Before Resume: the list whose rows are rewritten and the image lists icons go to (either may be
    // null). Sets idle and clears stop.
    void SetTargets(SoftwareListSink* listView, AnalysisImageLists* images);

    void Resume() override;
    // A pass begins within 100 ms. A request made while a pass runs starts another pass after it, so
    // that records appended meanwhile are analysed too.
    void StartPass() override;
    // The running pass ends after its record and publishes nothing more; a request not yet begun is dropped.
    void StopPass() override;
    bool IsIdle() const override { return idle_; }
    void Terminate() override;
    void HandlePendingCalls() override { dispatcher_.RunPending(); }

private:
    void Run() noexcept;
    void RunPass();
    bool ShouldStop() const { return stop_ || terminated_; }
    // Owner thread: stores what the record lacks, rewrites its rows, writes the cache keys.
    void PublishResult(size_t index, const AnalysisResult& result, TExtIniFile& cache);

    const Platform platform_;
    SoftwareRecords& records_;
    UiDispatcher& dispatcher_;
    SoftwareListSink* listView_ = nullptr;
    AnalysisImageLists* images_ = nullptr;

    std::mutex stateMutex_;
    std::condition_variable wake_;
    std::condition_variable finished_;
    bool requested_ = false;       // guarded by stateMutex_
    bool workerFinished_ = false;  // guarded by stateMutex_
    bool workerFailed_ = false;    // guarded by stateMutex_: the thread could not be started
    std::atomic<bool> idle_{true};
    std::atomic<bool> stop_{false};
    std::atomic<bool> terminated_{false};
    // Held while a result is stored, so that StopPass returns only when no result is half written
    // (with an inline dispatcher the store runs on the worker).
    std::mutex publishMutex_;
    std::thread worker_;
};

// The analysis the inventory creates (InventoryOptions::analysisFactory): a TAnalysisThread over the
// inventory's records with the front end's list view, image lists and dispatcher, which must outlive
// the inventory. Called by the GUI and the console when they build a TSoftwareInfo.
AnalysisFactory MakeAnalysisFactory(const Platform& platform, UiDispatcher& dispatcher, SoftwareListSink* listView,
                                    AnalysisImageLists* images);

}  // namespace zentu
