/*
 * Asks Windows to set a system restore point by turning the request into the fixed record that the
 * System Restore client expects and calling that client through a function pointer. The client
 * library is loaded inside the call, so a system without it yields an error status and the program
 * still starts. Each stage that can fail has its own status: library, export, then the call
 * itself.
 */
#include "platform/win32/win32_system_restore.h"

// clang-format off
#include "platform/win32/windows_header.h"  // the SDK's restore point header needs it first
#include <srrestoreptapi.h>
// clang-format on

#include <algorithm>
#include <cstring>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

// With 256 characters of two bytes each the record takes 4 + 4 + 8 + 512 = 528 bytes; padding or
// another wchar_t size would stop the build here.
static_assert(sizeof(RESTOREPOINTINFOW) == 4 + 4 + 8 + 2 * RestorePointRequest::kMaxDescription,
              "the request record must keep its published packed layout");
static_assert(MAX_DESC_W == RestorePointRequest::kMaxDescription);

using SetRestorePointFunction = BOOL(WINAPI*)(PRESTOREPOINTINFOW, PSTATEMGRSTATUS);

RESTOREPOINTINFOW MakeRecord(const RestorePointRequest& request) {
    RESTOREPOINTINFOW record;
    std::memset(&record, 0, sizeof(record));  // the description is zero-filled after its text
    record.dwEventType = request.eventType;
    record.dwRestorePtType = request.restorePointType;
    record.llSequenceNumber = request.sequenceNumber;
    // One place is kept for the terminating NUL, which the zero fill supplies: a description of
    // 300 characters is cut to its first 255.
    size_t length = std::min(request.description.size(), size_t{MAX_DESC_W - 1});
    std::copy_n(request.description.data(), length, record.szDescription);
    return record;
}

}  // namespace

Status Win32SystemRestore::SetRestorePoint(const RestorePointRequest& request) {
    RESTOREPOINTINFOW record = MakeRecord(request);
    // The library has to stay loaded until the call below returns, since setRestorePoint points
    // into it.
    UniqueHModule library(::LoadLibraryW(L"SrClient.dll"));
    if (!library) return Status(restore_err::kNoLibrary);
    FARPROC address = ::GetProcAddress(library.get(), "SRSetRestorePointW");
    if (!address) return Status(restore_err::kNoExport);
    // void (*)() converts to any function pointer type without a cast-function-type warning.
    auto setRestorePoint = reinterpret_cast<SetRestorePointFunction>(reinterpret_cast<void (*)()>(address));
    STATEMGRSTATUS status;
    std::memset(&status, 0, sizeof(status));
    if (setRestorePoint(&record, &status)) return Status::Ok();
    // A refused call may leave nStatus at zero; the fallback code keeps such a failure from being
    // reported with a success code.
    return Status(status.nStatus != ERROR_SUCCESS ? static_cast<uint32_t>(status.nStatus) : err::kInvalidData);
}

}  // namespace zentu
