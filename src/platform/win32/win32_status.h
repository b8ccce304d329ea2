// Turning Windows error reports (last error, LSTATUS, HRESULT) into the seam's Status, and run-time function look-up.
#pragma once

#include "platform/status.h"
#include "platform/win32/windows_header.h"

namespace zentu {

inline Status StatusFromError(DWORD code) { return Status(static_cast<uint32_t>(code)); }
inline Status LastErrorStatus() { return StatusFromError(::GetLastError()); }

// Win32 errors wrapped in an HRESULT keep their number; structured-storage "not found" codes mean
// "not found" too; other HRESULTs are passed on as they are.
inline Status StatusFromHResult(HRESULT hr) {
    if (SUCCEEDED(hr)) return Status::Ok();
    if (hr == STG_E_FILENOTFOUND) return Status(err::kFileNotFound);
    if (hr == STG_E_PATHNOTFOUND) return Status(err::kPathNotFound);
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) return Status(static_cast<uint32_t>(HRESULT_CODE(hr)));
    return Status(static_cast<uint32_t>(hr));
}

// A function that older systems lack, looked up in an already loaded module; null when missing.
template <typename Function>
Function LookUpFunction(const wchar_t* module, const char* name) {
    HMODULE handle = ::GetModuleHandleW(module);
    if (!handle) return nullptr;
    FARPROC address = ::GetProcAddress(handle, name);
    // void (*)() converts to any function pointer type without a cast-function-type warning.
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(address));
}

}  // namespace zentu
