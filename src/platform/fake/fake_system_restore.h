// Scripted System Restore: records each request, answers a set status, can hold a request until released.
#pragma once

#include <condition_variable>
#include <mutex>
#include <vector>

#include "platform/system_restore.h"

namespace zentu {

// Requests arrive on the worker thread; everything here is safe between threads.
class FakeSystemRestore final : public SystemRestore {
public:
    FakeSystemRestore() = default;

    // Waits while held (see Hold), records the request, answers the set result.
    Status SetRestorePoint(const RestorePointRequest& request) override;

    // The answer of the next requests: Ok(), restore_err::kNoLibrary, kNoExport, a refusal code.
    void SetResult(Status result);
    // While held, a request waits inside SetRestorePoint until Release.
    void Hold();
    void Release();

    std::vector<RestorePointRequest> requests() const;
    // True once a request has entered SetRestorePoint (also while it is held).
    bool requestStarted() const;

private:
    mutable std::mutex mutex_;
    std::condition_variable released_;
    Status result_;
    bool held_ = false;
    bool started_ = false;
    std::vector<RestorePointRequest> requests_;
};

}  // namespace zentu
