// Runs a worker's calls on the thread that owns the inventory (the window's thread or the console's).
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>

namespace zentu {

// The GUI posts each call to its window and waits; the console runs it inline. Workers call
// RunOnOwner; the owner calls RunPending while it waits for a worker, so that a worker blocked in
// RunOnOwner cannot hold up the owner's wait for its end.
class UiDispatcher {
public:
    virtual ~UiDispatcher() = default;
    UiDispatcher(const UiDispatcher&) = delete;
    UiDispatcher& operator=(const UiDispatcher&) = delete;

    // Runs call on the owner thread and returns once it has run (worker side).
    virtual void RunOnOwner(std::function<void()> call) = 0;
    // Runs the calls that workers are waiting for (owner side); nothing for an inline dispatcher.
    virtual void RunPending() {}

protected:
    UiDispatcher() = default;
};

// The console's dispatcher: the call runs at once on the worker. The owner must leave the records
// alone while a pass runs (the console only waits for the pass to end).
class InlineDispatcher final : public UiDispatcher {
public:
    InlineDispatcher() = default;
    void RunOnOwner(std::function<void()> call) override;
};

// A queue of waiting calls that the owner drains: the GUI's window procedure (woken by a posted
// message) or a test's loop call RunPending. wake runs on the worker after each call is queued.
class QueuedDispatcher final : public UiDispatcher {
public:
    explicit QueuedDispatcher(std::function<void()> wake = {});
    void RunOnOwner(std::function<void()> call) override;
    void RunPending() override;
    // Waits up to timeoutMs for a call to be queued; true when one is waiting.
    bool WaitForPending(int timeoutMs);
    // WaitForPending, then runs what is queued; true when a call ran.
    bool WaitAndRunPending(int timeoutMs);

private:
    struct Waiting {
        std::function<void()> call;
        bool done = false;
    };

    std::function<void()> wake_;
    std::mutex mutex_;
    std::condition_variable queued_;
    std::condition_variable finished_;
    std::deque<Waiting*> waiting_;
};

}  // namespace zentu
