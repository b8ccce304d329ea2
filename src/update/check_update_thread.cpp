#include "update/check_update_thread.h"

#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <utility>

namespace zentu {

struct TCheckUpdateThread::State {
    std::mutex mutex;
    std::condition_variable changed;
    bool started = false;
    bool finished = false;
    // Set when the owner goes; the worker then leaves everything but its own state alone.
    bool abandoned = false;
    bool offerWaiting = false;
    bool offerDone = false;
    UpdateCheckResult result;
};

TCheckUpdateThread::TCheckUpdateThread(const Platform& platform, std::wstring settingsPath, std::function<void()> wake)
    : platform_(platform),
      settingsPath_(std::move(settingsPath)),
      wake_(std::move(wake)),
      state_(std::make_shared<State>()) {}

TCheckUpdateThread::~TCheckUpdateThread() {
    bool finished = false;
    {
        std::lock_guard lock(state_->mutex);
        state_->abandoned = true;
        finished = state_->finished;
    }
    state_->changed.notify_all();
    if (!thread_.joinable()) return;
    if (finished) {
        thread_.join();
    } else {
        thread_.detach();
    }
}

void TCheckUpdateThread::Start() {
    {
        std::lock_guard lock(state_->mutex);
        if (state_->started) return;
        state_->started = true;
    }
    try {
        thread_ = std::thread(&TCheckUpdateThread::Execute, platform_, settingsPath_, wake_, state_);
    } catch (const std::system_error&) {
        std::lock_guard lock(state_->mutex);
        state_->finished = true;
    }
}

void TCheckUpdateThread::Execute(const Platform& platform, const std::wstring& settingsPath,
                                 const std::function<void()>& wake, const std::shared_ptr<State>& state) noexcept {
    State& shared = *state;
    auto finish = [&shared] {
        {
            std::lock_guard lock(shared.mutex);
            shared.finished = true;
        }
        shared.changed.notify_all();
    };
    try {
        UpdateCheckRequest request;
        Http::Fetch fetch;
        {
            // Under the lock, so that once the owner has abandoned the check no file or setting is read.
            std::lock_guard lock(shared.mutex);
            if (shared.abandoned || !UpdateCheckEnabled(platform, settingsPath)) {
                shared.finished = true;
                return;
            }
            request = PrepareUpdateCheck(platform);
            fetch = platform.http.Fetcher();
        }
        const HttpResponse response = fetch(request.http);
        bool offer = false;
        {
            std::unique_lock lock(shared.mutex);
            if (shared.abandoned) {
                shared.finished = true;
                return;
            }
            shared.result = EvaluateUpdateInformation(platform, request, response);
            offer = shared.result.newer;
            shared.offerWaiting = offer;
        }
        if (offer) {
            if (wake) wake();
            std::unique_lock lock(shared.mutex);
            shared.changed.wait(lock, [&shared] { return shared.offerDone || shared.abandoned; });
        }
    } catch (const std::exception&) {
        // Out of memory and the like: the check ends without an offer.
    }
    finish();
}

bool TCheckUpdateThread::Finished() const {
    std::lock_guard lock(state_->mutex);
    return state_->finished;
}

void TCheckUpdateThread::RunPendingOffer(const Offer& offer) {
    std::wstring page;
    {
        std::lock_guard lock(state_->mutex);
        if (!state_->offerWaiting) return;
        state_->offerWaiting = false;
        page = state_->result.downloadPage;
    }
    // The worker is released however the offer ends.
    struct ReleaseWorker {
        State& state;
        ~ReleaseWorker() {
            {
                std::lock_guard lock(state.mutex);
                state.offerDone = true;
            }
            state.changed.notify_all();
        }
    } release{*state_};
    if (offer) offer(page);
}

UpdateCheckResult TCheckUpdateThread::Result() const {
    std::lock_guard lock(state_->mutex);
    return state_->result;
}

}  // namespace zentu
