#include "inventory/ui_dispatcher.h"

#include <chrono>
#include <utility>

namespace zentu {

void InlineDispatcher::RunOnOwner(std::function<void()> call) {
    if (call) call();
}

QueuedDispatcher::QueuedDispatcher(std::function<void()> wake) : wake_(std::move(wake)) {}

void QueuedDispatcher::RunOnOwner(std::function<void()> call) {
    if (!call) return;
    Waiting waiting{std::move(call)};
    {
        std::lock_guard lock(mutex_);
        waiting_.push_back(&waiting);
    }
    queued_.notify_all();
    if (wake_) wake_();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return waiting.done; });
}

void QueuedDispatcher::RunPending() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Waiting* next = waiting_.front();
        waiting_.pop_front();
        lock.unlock();
        // The worker waits for done, so the call may not leave by an exception before it is set.
        try {
            next->call();
        } catch (const std::exception&) {
        }
        lock.lock();
        next->done = true;
        finished_.notify_all();
    }
}

bool QueuedDispatcher::WaitForPending(int timeoutMs) {
    std::unique_lock lock(mutex_);
    return queued_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [&] { return !waiting_.empty(); });
}

bool QueuedDispatcher::WaitAndRunPending(int timeoutMs) {
    if (!WaitForPending(timeoutMs)) return false;
    RunPending();
    return true;
}

}  // namespace zentu
