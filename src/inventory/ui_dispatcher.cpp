/*
 * Carries a worker's call to the owner thread and keeps the worker blocked until it has run; the
 * inline variant runs it on the spot. The worker queues a pointer to a Waiting on its own stack,
 * and the owner pops it, runs the call and marks it done. One mutex guards the queue and the done
 * flags.
 */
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
    // Called with the mutex free, so wake may itself end up in RunPending.
    if (wake_) wake_();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [&] { return waiting.done; });
}

void QueuedDispatcher::RunPending() {
    std::unique_lock lock(mutex_);
    while (!waiting_.empty()) {
        Waiting* next = waiting_.front();
        waiting_.pop_front();
        // Released during the call, so other workers can queue meanwhile; the loop then picks
        // those up too.
        lock.unlock();
        {
            // The worker waits for done: it is set however the call ends.
            struct MarkDone {
                QueuedDispatcher& dispatcher;
                Waiting& waiting;
                ~MarkDone() {
                    // Notifying under the lock keeps the worker from returning, and ending the
                    // life of waiting, too early.
                    std::lock_guard doneLock(dispatcher.mutex_);
                    waiting.done = true;
                    dispatcher.finished_.notify_all();
                }
            } markDone{*this, *next};
            try {
                next->call();
            } catch (const std::exception&) {
                // A failed call is the caller's to report; the queue goes on.
            }
        }
        lock.lock();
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
