// System Restore service: one request to the System Restore client for a restore point.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace zentu {

// The fields of a RESTOREPOINTINFOW request.
struct RestorePointRequest {
    static constexpr uint32_t kBeginSystemChange = 100;
    static constexpr uint32_t kApplicationInstall = 0;
    static constexpr size_t kMaxDescription = 256;  // UTF-16 units, the terminating NUL included

    uint32_t eventType = kBeginSystemChange;
    uint32_t restorePointType = kApplicationInstall;
    int64_t sequenceNumber = 0;
    std::wstring description;  // cut to kMaxDescription - 1 characters
};

// Kept apart for the caller, which ends quietly on any of them.
namespace restore_err {
inline constexpr uint32_t kNoLibrary = 126;  // ERROR_MOD_NOT_FOUND: "SrClient.dll" did not load
inline constexpr uint32_t kNoExport = 127;   // ERROR_PROC_NOT_FOUND: no "SRSetRestorePointW"
}  // namespace restore_err

// Safe to call from a worker thread (the restore point is requested off the user-interface thread).
class SystemRestore {
public:
    virtual ~SystemRestore() = default;
    SystemRestore(const SystemRestore&) = delete;
    SystemRestore& operator=(const SystemRestore&) = delete;

    // Loads the client library, calls "SRSetRestorePointW" once and unloads it. ok() when the call
    // answered nonzero; kNoLibrary, kNoExport, or the status the refusal reported (kInvalidData when it
    // gave none).
    virtual Status SetRestorePoint(const RestorePointRequest& request) = 0;

protected:
    SystemRestore() = default;
};

}  // namespace zentu
