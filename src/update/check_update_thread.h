// TCheckUpdateThread: the update check of one run on its own thread; a newer version is offered on the
// owner's thread, which the worker waits for.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/platform.h"
#include "update/update_check.h"

namespace zentu {

class TCheckUpdateThread {
public:
    // Runs on the owner thread with the page to open when the user accepts (OfferNewVersion).
    using Offer = std::function<void(const std::wstring& downloadPageUrl)>;

    // settingsPath: "Select.ini", whose "CheckForUpdates" = 0 makes the thread end at once. wake runs on
    // the worker when an offer is waiting: the owner then calls RunPendingOffer on its own thread. wake
    // may still run after the owner is gone (the GUI posts a message to its window handle).
    TCheckUpdateThread(const Platform& platform, std::wstring settingsPath, std::function<void()> wake);
    // A finished thread is joined. One still waiting for the network is left to end with the process:
    // from here on it touches neither the platform nor the owner.
    ~TCheckUpdateThread();
    TCheckUpdateThread(const TCheckUpdateThread&) = delete;
    TCheckUpdateThread& operator=(const TCheckUpdateThread&) = delete;

    // Starts the one check of this object; a thread that cannot be started counts as finished.
    void Start();
    bool Finished() const;
    // Owner side: runs offer for a waiting newer version, then lets the worker end. Nothing without one.
    void RunPendingOffer(const Offer& offer);
    // What the check found; complete once Finished() is true.
    UpdateCheckResult Result() const;

private:
    struct State;
    static void Execute(const Platform& platform, const std::wstring& settingsPath, const std::function<void()>& wake,
                        const std::shared_ptr<State>& state) noexcept;

    const Platform platform_;
    const std::wstring settingsPath_;
    const std::function<void()> wake_;
    // Shared with the worker, which may outlive this object.
    std::shared_ptr<State> state_;
    std::thread thread_;
};

}  // namespace zentu
