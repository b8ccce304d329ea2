// The restore point taken before uninstalling: one System Restore request on a worker thread, waited for.
#pragma once

#include <atomic>
#include <string>
#include <thread>

#include "platform/system.h"
#include "platform/system_restore.h"
#include "uninstall/wait_feedback.h"

namespace zentu {

inline constexpr wchar_t kRestorePointDescription[] = L"Zentu Uninstaller restore point";

// BEGIN_SYSTEM_CHANGE, APPLICATION_INSTALL, sequence 0, the program's description.
RestorePointRequest MakeRestorePointRequest();

// One request on its own thread. Made suspended; Start runs it; the destructor waits for the end.
class TCreateRestorePointThread {
public:
    explicit TCreateRestorePointThread(SystemRestore& restore);
    ~TCreateRestorePointThread();
    TCreateRestorePointThread(const TCreateRestorePointThread&) = delete;
    TCreateRestorePointThread& operator=(const TCreateRestorePointThread&) = delete;

    // A thread that cannot be started counts as a finished, failed request.
    void Start();
    // Written by the worker only (false, then true); the user-interface thread polls it.
    bool Finished() const { return finished_.load(); }
    // What the request answered; read it once Finished() is true.
    Status Result() const { return result_; }

private:
    void Execute() noexcept;

    SystemRestore& restore_;
    std::atomic<bool> finished_{false};
    Status result_{err::kInvalidData};
    std::thread thread_;
};

// Requests a restore point and returns the request's answer when it has ended. While it waits, label
// (may be null) shows its caption with one to five dots, the queue is pumped and the finished flag is
// polled every 100 ms; at the end the label shows finishedText when the point was created, else failedText
// (a refusal, System Restore turned off, no client library, a thread that did not start).
Status CreateRestorePoint(SystemRestore& restore, const System& system, MessagePump& pump, ProgressLabel* label,
                          const std::wstring& finishedText, const std::wstring& failedText);

}  // namespace zentu
