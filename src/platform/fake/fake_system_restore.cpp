/*
 * Records restore point requests and, between Hold and Release, blocks SetRestorePoint so that a
 * test on another thread can act while it is pending.
 */
#include "platform/fake/fake_system_restore.h"

namespace zentu {

Status FakeSystemRestore::SetRestorePoint(const RestorePointRequest& request) {
    std::unique_lock lock(mutex_);
    started_ = true;
    // Waiting gives up the mutex, so SetResult still works meanwhile and decides the answer; the
    // request is listed only after the wait.
    released_.wait(lock, [this] { return !held_; });
    requests_.push_back(request);
    return result_;
}

void FakeSystemRestore::SetResult(Status result) {
    std::lock_guard lock(mutex_);
    result_ = result;
}

void FakeSystemRestore::Hold() {
    std::lock_guard lock(mutex_);
    held_ = true;
}

void FakeSystemRestore::Release() {
    {
        std::lock_guard lock(mutex_);
        held_ = false;
    }
    released_.notify_all();
}

std::vector<RestorePointRequest> FakeSystemRestore::requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

bool FakeSystemRestore::requestStarted() const {
    std::lock_guard lock(mutex_);
    return started_;
}

}  // namespace zentu
