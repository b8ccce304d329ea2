/*
 * Runs one restore point request on a worker thread while the calling thread keeps its window
 * alive. CreateRestorePoint builds the worker, starts it and loops on Finished(), pumping messages
 * and moving the dots; Execute stores the answer and then raises the flag that ends the loop. The
 * result is read after that flag and before the worker object is destroyed.
 */
#include "uninstall/restore_point.h"

#include <chrono>
#include <exception>
#include <system_error>

namespace zentu {

RestorePointRequest MakeRestorePointRequest() {
    RestorePointRequest request;
    request.eventType = RestorePointRequest::kBeginSystemChange;
    request.restorePointType = RestorePointRequest::kApplicationInstall;
    request.sequenceNumber = 0;
    request.description = kRestorePointDescription;
    return request;
}

TCreateRestorePointThread::TCreateRestorePointThread(SystemRestore& restore) : restore_(restore) {}

TCreateRestorePointThread::~TCreateRestorePointThread() {
    // Destroying a std::thread that is still joinable ends the process, and Execute uses this
    // object's members until it returns.
    if (thread_.joinable()) thread_.join();
}

void TCreateRestorePointThread::Start() {
    if (thread_.joinable() || finished_.load()) return;
    try {
        thread_ = std::thread([this] { Execute(); });
    } catch (const std::system_error&) {
        // No worker will ever raise the flag, so it is raised here; otherwise the polling loop
        // would not end. result_ keeps its initial kInvalidData, which reads as a failure.
        finished_.store(true);
    }
}

void TCreateRestorePointThread::Execute() noexcept {
    // A real pause, not the seam's clock: the user-interface thread owns that one.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    finished_.store(false);
    try {
        // One BEGIN_SYSTEM_CHANGE call is the whole request; no END_SYSTEM_CHANGE follows.
        result_ = restore_.SetRestorePoint(MakeRestorePointRequest());
    } catch (const std::exception&) {
        result_ = Status(err::kInvalidData);
    }
    // Must come after result_ is written: result_ is a plain field, and this atomic store is what
    // makes it visible to the polling thread.
    finished_.store(true);
}

Status CreateRestorePoint(SystemRestore& restore, const System& system, MessagePump& pump, ProgressLabel* label,
                          const std::wstring& finishedText, const std::wstring& failedText) {
    // Read once before the loop, so that each pass adds its dots to the bare caption and not to
    // the dots of the pass before.
    const std::wstring caption = label ? label->Caption() : std::wstring();
    Status result;
    {
        TCreateRestorePointThread thread(restore);
        thread.Start();
        int counter = 0;
        while (!thread.Finished()) {
            if (label && !caption.empty()) label->SetCaption(caption + ProgressDots(counter, 5));
            pump.PumpMessages();
            system.Sleep(100);
            // Runs 0 to 24 and wraps, so one round of dots takes 25 passes, about 2.5 seconds.
            counter = (counter + 1) % 25;
        }
        result = thread.Result();
    }
    if (label) label->SetCaption(result.ok() ? finishedText : failedText);
    return result;
}

}  // namespace zentu
