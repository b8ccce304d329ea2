// Move-only owners of Windows handles and COM pointers; each kind's close function and invalid value are in its traits.
#pragma once

#include <utility>

#include "platform/win32/windows_header.h"

namespace zentu {

// Holds one value and passes it to Traits::Close when it is replaced, reset or destroyed. Traits
// supplies the pointer type, the value that means empty and the close function; an owner holding
// Invalid() closes nothing. Copying is deleted because two owners would close the same handle
// twice, and moving empties the source.
template <typename Traits>
class UniqueResource {
public:
    using pointer = typename Traits::pointer;

    UniqueResource() noexcept = default;
    explicit UniqueResource(pointer value) noexcept : value_(value) {}
    ~UniqueResource() { reset(); }

    UniqueResource(const UniqueResource&) = delete;
    UniqueResource& operator=(const UniqueResource&) = delete;
    UniqueResource(UniqueResource&& other) noexcept : value_(other.release()) {}
    UniqueResource& operator=(UniqueResource&& other) noexcept {
        // release empties the source first, then reset closes what this object held, so the moved
        // handle has one owner throughout.
        if (this != &other) reset(other.release());
        return *this;
    }

    pointer get() const noexcept { return value_; }
    // Gives up ownership without closing; whoever takes the returned value must close it.
    pointer release() noexcept { return std::exchange(value_, Traits::Invalid()); }
    void reset(pointer value = Traits::Invalid()) noexcept {
        // The new value is stored before the old one is closed, so the member never names a closed
        // handle in between.
        pointer old = std::exchange(value_, value);
        if (old != Traits::Invalid()) Traits::Close(old);
    }
    // For a call that returns a handle through a pointer argument; whatever was held is closed first.
    pointer* put() noexcept {
        reset();
        return &value_;
    }
    explicit operator bool() const noexcept { return value_ != Traits::Invalid(); }

private:
    pointer value_ = Traits::Invalid();
};

namespace handle_traits {

struct RegKey {
    using pointer = HKEY;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer key) noexcept { ::RegCloseKey(key); }
};

// For calls that report failure with null, such as OpenProcess. INVALID_HANDLE_VALUE would count
// as a held handle here, so a CreateFile result belongs in KernelInvalidValue.
struct KernelNull {
    using pointer = HANDLE;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer handle) noexcept { ::CloseHandle(handle); }
};

// CreateFile and CreateToolhelp32Snapshot fail with INVALID_HANDLE_VALUE, which must read as
// empty; null would pass as held here.
struct KernelInvalidValue {
    using pointer = HANDLE;
    static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(pointer handle) noexcept { ::CloseHandle(handle); }
};

// Search handles share the HANDLE type with files but must go to FindClose, not CloseHandle.
struct Find {
    using pointer = HANDLE;
    static pointer Invalid() noexcept { return INVALID_HANDLE_VALUE; }
    static void Close(pointer handle) noexcept { ::FindClose(handle); }
};

// FreeLibrary drops one reference, so own only a handle whose call added one, as LoadLibrary does;
// GetModuleHandle adds none.
struct Module {
    using pointer = HMODULE;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer module) noexcept { ::FreeLibrary(module); }
};

struct Icon {
    using pointer = HICON;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer icon) noexcept { ::DestroyIcon(icon); }
};

// DestroyWindow works only on the thread that created the window, so the owner must be reset or
// destroyed there.
struct Window {
    using pointer = HWND;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer window) noexcept { ::DestroyWindow(window); }
};

}  // namespace handle_traits

using UniqueHKey = UniqueResource<handle_traits::RegKey>;
using UniqueHandle = UniqueResource<handle_traits::KernelNull>;              // processes, threads, jobs
using UniqueFileHandle = UniqueResource<handle_traits::KernelInvalidValue>;  // CreateFile, snapshots
using UniqueFind = UniqueResource<handle_traits::Find>;
using UniqueHModule = UniqueResource<handle_traits::Module>;
using UniqueHIcon = UniqueResource<handle_traits::Icon>;
using UniqueHwnd = UniqueResource<handle_traits::Window>;

// The process and thread handles that CreateProcess returns, closed together.
class UniqueProcessInformation {
public:
    UniqueProcessInformation() noexcept = default;
    ~UniqueProcessInformation() { reset(); }
    UniqueProcessInformation(const UniqueProcessInformation&) = delete;
    UniqueProcessInformation& operator=(const UniqueProcessInformation&) = delete;
    UniqueProcessInformation(UniqueProcessInformation&& other) noexcept : info_(std::exchange(other.info_, {})) {}
    UniqueProcessInformation& operator=(UniqueProcessInformation&& other) noexcept {
        if (this != &other) {
            reset();
            info_ = std::exchange(other.info_, {});
        }
        return *this;
    }

    const PROCESS_INFORMATION& get() const noexcept { return info_; }
    PROCESS_INFORMATION* put() noexcept {
        reset();
        return &info_;
    }
    void reset() noexcept {
        if (info_.hThread) ::CloseHandle(info_.hThread);
        if (info_.hProcess) ::CloseHandle(info_.hProcess);
        // Without zeroing, a later reset or the destructor would close both handles again.
        info_ = {};
    }
    explicit operator bool() const noexcept { return info_.hProcess != nullptr; }

private:
    PROCESS_INFORMATION info_{};
};

// A COM interface pointer that releases its reference; move-only like the handle owners.
template <typename T>
class ComPtr {
public:
    ComPtr() noexcept = default;
    ~ComPtr() { reset(); }
    ComPtr(const ComPtr&) = delete;
    ComPtr& operator=(const ComPtr&) = delete;
    ComPtr(ComPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
    ComPtr& operator=(ComPtr&& other) noexcept {
        if (this != &other) {
            reset();
            ptr_ = std::exchange(other.ptr_, nullptr);
        }
        return *this;
    }

    T* get() const noexcept { return ptr_; }
    T* operator->() const noexcept { return ptr_; }
    void reset() noexcept {
        // The member is nulled before Release runs, so code that Release triggers finds this
        // pointer already empty.
        if (ptr_) std::exchange(ptr_, nullptr)->Release();
    }
    T** put() noexcept {
        reset();
        return &ptr_;
    }
    // For CoCreateInstance and QueryInterface, which take void**.
    void** put_void() noexcept { return reinterpret_cast<void**>(put()); }
    explicit operator bool() const noexcept { return ptr_ != nullptr; }

    // Asks the held object for another interface. On success QueryInterface has added a reference
    // that other then owns, so both pointers release independently. With nothing held, E_POINTER
    // comes back and other keeps what it had.
    template <typename U>
    HRESULT As(REFIID iid, ComPtr<U>& other) const noexcept {
        if (!ptr_) return E_POINTER;
        return ptr_->QueryInterface(iid, other.put_void());
    }

private:
    T* ptr_ = nullptr;
};

// COM for the current thread for as long as the guard lives; uninitialised only if this guard initialised it.
class ComInit {
public:
    ComInit() noexcept : result_(::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE)) {}
    ~ComInit() {
        // S_FALSE, returned when the thread already had COM in the same mode, is a success too and
        // needs its own CoUninitialize. RPC_E_CHANGED_MODE is a failure that added no count, so
        // there is nothing to undo. The guard must end on the thread that made it.
        if (SUCCEEDED(result_)) ::CoUninitialize();
    }
    ComInit(const ComInit&) = delete;
    ComInit& operator=(const ComInit&) = delete;

    // Already initialised in another apartment mode still lets the thread use COM.
    bool usable() const noexcept { return SUCCEEDED(result_) || result_ == RPC_E_CHANGED_MODE; }

private:
    HRESULT result_;
};

}  // namespace zentu
