#include "platform/win32/win32_registry.h"

#include <iterator>
#include <utility>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

// Gives null for Invalid and for a value outside the enum; the callers turn that into
// kInvalidHandle before any registry call. The handles are predefined by Windows, so they stay raw
// and are not put in an owner.
HKEY RootHandle(RootKey root) {
    switch (root) {
        case RootKey::ClassesRoot:
            return HKEY_CLASSES_ROOT;
        case RootKey::CurrentUser:
            return HKEY_CURRENT_USER;
        case RootKey::LocalMachine:
            return HKEY_LOCAL_MACHINE;
        case RootKey::Users:
            return HKEY_USERS;
        case RootKey::CurrentConfig:
            return HKEY_CURRENT_CONFIG;
        case RootKey::Invalid:
            break;
    }
    return nullptr;
}

// For other views no flag is added and Windows picks the default: a 32-bit process on 64-bit
// Windows then sees the 32-bit view.
REGSAM ViewFlag(RegView view) { return view == RegView::Wow64_64 ? KEY_WOW64_64KEY : 0; }

// A leading backslash means "below the root", as the registry classes of other languages treat it.
std::wstring SubKeyPath(const std::wstring& path) {
    // "\Software\App" becomes "Software\App". A path made only of backslashes finds no start and
    // becomes empty, which DeleteTree relies on to recognize the root.
    size_t start = path.find_first_not_of(L'\\');
    return start == std::wstring::npos ? std::wstring() : path.substr(start);
}

void SetStatus(Status* status, Status value) {
    if (status) *status = value;
}

DWORD OpenOptions(RegOpen open) { return open == RegOpen::NoFollow ? REG_OPTION_OPEN_LINK : 0; }

// A key opened with REG_OPTION_OPEN_LINK is the link itself when it holds a REG_LINK SymbolicLinkValue.
bool HoldsLinkValue(HKEY key) {
    DWORD type = REG_NONE;
    return ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// RegDeleteKeyEx opens the name it is given, so on a link it would delete the link's target: a link is
// deleted through a handle to the link itself, which only the native call takes.
using NtDeleteKeyFunction = LONG(NTAPI*)(HANDLE);

LSTATUS DeleteOpenKey(HKEY key) {
    static const NtDeleteKeyFunction deleteKey = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        FARPROC found = ntdll ? ::GetProcAddress(ntdll, "NtDeleteKey") : nullptr;
        return reinterpret_cast<NtDeleteKeyFunction>(reinterpret_cast<void (*)()>(found));
    }();
    using RtlNtStatusToDosErrorFunction = ULONG(NTAPI*)(LONG);
    static const RtlNtStatusToDosErrorFunction toError = [] {
        HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
        FARPROC found = ntdll ? ::GetProcAddress(ntdll, "RtlNtStatusToDosError") : nullptr;
        return reinterpret_cast<RtlNtStatusToDosErrorFunction>(reinterpret_cast<void (*)()>(found));
    }();
    if (!deleteKey || !toError) return ERROR_NOT_SUPPORTED;
    const LONG ntStatus = deleteKey(key);
    return ntStatus == 0 ? ERROR_SUCCESS : static_cast<LSTATUS>(toError(ntStatus));
}

// Deletes parent\name and everything below it, never through a link. Like RegDeleteTree, whatever can go
// goes; a key that keeps a refused or unreachable sub-key stays, and the first failure is answered.
LSTATUS DeleteKeyTree(HKEY parent, const std::wstring& name, REGSAM view, int depth) {
    UniqueHKey key;
    LSTATUS result = ::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK,
                                     DELETE | KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | view, key.put());
    if (result != ERROR_SUCCESS) return result;
    if (HoldsLinkValue(key.get())) return DeleteOpenKey(key.get());
    // All names first: deleting while enumerating would shift the indexes.
    std::vector<std::wstring> children;
    for (DWORD index = 0;; ++index) {
        wchar_t child[256];  // key names are at most 255 characters
        DWORD length = static_cast<DWORD>(std::size(child));
        result = ::RegEnumKeyExW(key.get(), index, child, &length, nullptr, nullptr, nullptr, nullptr);
        if (result == ERROR_NO_MORE_ITEMS) break;
        if (result != ERROR_SUCCESS) return result;
        children.emplace_back(child, length);
    }
    if (!children.empty() && depth >= kMaxRegistryWalkDepth) return ERROR_STACK_OVERFLOW;
    LSTATUS first = ERROR_SUCCESS;
    for (const auto& child : children) {
        result = DeleteKeyTree(key.get(), child, view, depth + 1);
        // One removed by someone else meanwhile is gone all the same.
        if (result != ERROR_SUCCESS && result != ERROR_FILE_NOT_FOUND && first == ERROR_SUCCESS) first = result;
    }
    if (first != ERROR_SUCCESS) return first;
    return DeleteOpenKey(key.get());
}

class Win32RegistryKey final : public RegistryKey {
public:
    Win32RegistryKey(UniqueHKey key, bool isLink) : key_(std::move(key)), isLink_(isLink) {}

    Status EnumSubKeys(std::vector<std::wstring>& names) const override { return EnumSubKeyRange(0, MAXDWORD, names); }

    Status EnumSubKeyRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        names.clear();
        DWORD maxLength = 0;
        LSTATUS result = ::RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, &maxLength, nullptr,
                                            nullptr, nullptr, nullptr, nullptr, nullptr);
        if (result != ERROR_SUCCESS) return StatusFromError(result);
        std::vector<wchar_t> name(maxLength + 1);
        for (DWORD index = first; names.size() < count;) {
            DWORD length = static_cast<DWORD>(name.size());
            result = ::RegEnumKeyExW(key_.get(), index, name.data(), &length, nullptr, nullptr, nullptr, nullptr);
            if (result == ERROR_NO_MORE_ITEMS) return Status::Ok();
            if (result == ERROR_MORE_DATA) {  // a longer name was added meanwhile
                name.resize(name.size() * 2);
                continue;
            }
            if (result != ERROR_SUCCESS) return StatusFromError(result);
            names.emplace_back(name.data(), length);
            ++index;
        }
        return Status::Ok();
    }

    Status EnumValueNames(std::vector<std::wstring>& names) const override {
        return EnumValueNameRange(0, MAXDWORD, names);
    }

    Status EnumValueNameRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        names.clear();
        std::vector<RegValue> values;
        Status status = Enumerate(values, false, first, count);
        for (auto& value : values) names.push_back(std::move(value.name));
        return status;
    }

    Status EnumValues(std::vector<RegValue>& values) const override { return Enumerate(values, true, 0, MAXDWORD); }

    Status ReadValue(const std::wstring& name, RegValue& value) const override {
        // Name and type None are set first, so that a failed read doesn't leave an earlier value
        // behind.
        value = RegValue{name, RegType::None, {}};
        DWORD type = REG_NONE;
        DWORD size = 0;
        LSTATUS result = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type, nullptr, &size);
        // The size can grow between the two calls: ask again until the buffer holds the whole value.
        while (result == ERROR_SUCCESS || result == ERROR_MORE_DATA) {
            value.data.resize(size);
            DWORD got = size;
            result = ::RegQueryValueExW(key_.get(), name.c_str(), nullptr, &type,
                                        value.data.empty() ? nullptr : value.data.data(), &got);
            // With an empty buffer the call gets a null pointer, and success then only means that
            // the size was reported. If the value grew from 0 to 12 bytes in between, got is 12,
            // the check against 0 fails, and the next pass reads with 12 bytes.
            if (result == ERROR_SUCCESS && got <= value.data.size()) {
                value.data.resize(got);
                value.type = static_cast<RegType>(type);
                return Status::Ok();
            }
            // Must grow on each pass or the loop could spin: with size 100 and got 300 the next
            // size is 300, with got still 100 it is 356.
            size = got > size ? got : size + 256;
        }
        value.data.clear();
        return StatusFromError(result);
    }

    Status WriteValue(const RegValue& value) override {
        // The API takes a 32-bit byte count; a larger size would be cut short by the cast below.
        // The bytes go out as given, so string data must already carry its terminating NUL.
        if (value.data.size() > MAXDWORD) return Status(err::kInvalidParameter);
        LSTATUS result =
            ::RegSetValueExW(key_.get(), value.name.c_str(), 0, static_cast<DWORD>(value.type),
                             value.data.empty() ? nullptr : value.data.data(), static_cast<DWORD>(value.data.size()));
        return StatusFromError(result);
    }

    Status DeleteValue(const std::wstring& name) override {
        return StatusFromError(::RegDeleteValueW(key_.get(), name.c_str()));
    }

    Status CountSubKeysAndValues(uint32_t& subKeys, uint32_t& values) const override {
        DWORD keyCount = 0;
        DWORD valueCount = 0;
        LSTATUS result = ::RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, &keyCount, nullptr, nullptr,
                                            &valueCount, nullptr, nullptr, nullptr, nullptr);
        // Both counts are zero on failure, so only the status tells an empty key from a failed
        // query.
        subKeys = result == ERROR_SUCCESS ? keyCount : 0;
        values = result == ERROR_SUCCESS ? valueCount : 0;
        return StatusFromError(result);
    }

    bool IsLink() const override { return isLink_; }

private:
    // At most count values from index first on, in registry order, with their data when withData is set.
    Status Enumerate(std::vector<RegValue>& values, bool withData, DWORD first, DWORD count) const {
        values.clear();
        DWORD maxNameLength = 0;
        DWORD maxDataSize = 0;
        LSTATUS result = ::RegQueryInfoKeyW(key_.get(), nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
                                            &maxNameLength, &maxDataSize, nullptr, nullptr);
        if (result != ERROR_SUCCESS) return StatusFromError(result);
        std::vector<wchar_t> name(maxNameLength + 1);
        std::vector<uint8_t> data(withData ? maxDataSize + 2 : 0);
        for (DWORD index = first; values.size() < count;) {
            DWORD nameLength = static_cast<DWORD>(name.size());
            DWORD dataSize = static_cast<DWORD>(data.size());
            DWORD type = REG_NONE;
            result = ::RegEnumValueW(key_.get(), index, name.data(), &nameLength, nullptr, &type,
                                     withData ? data.data() : nullptr, withData ? &dataSize : nullptr);
            if (result == ERROR_NO_MORE_ITEMS) return Status::Ok();
            if (result == ERROR_MORE_DATA) {  // a longer name or larger value was written meanwhile
                name.resize(name.size() * 2);
                if (withData) data.resize(dataSize > data.size() ? dataSize : data.size() * 2 + 16);
                continue;
            }
            if (result != ERROR_SUCCESS) return StatusFromError(result);
            RegValue value{std::wstring(name.data(), nameLength), static_cast<RegType>(type), {}};
            if (withData) value.data.assign(data.begin(), data.begin() + dataSize);
            values.push_back(std::move(value));
            ++index;
        }
        return Status::Ok();
    }

    UniqueHKey key_;
    bool isLink_;
};

}  // namespace

std::unique_ptr<RegistryKey> Win32Registry::OpenKey(RootKey root, const std::wstring& path, RegView view,
                                                    RegAccess access, Status* status, RegOpen open) {
    HKEY rootHandle = RootHandle(root);
    if (!rootHandle) {
        SetStatus(status, Status(err::kInvalidHandle));
        return nullptr;
    }
    REGSAM rights = (access == RegAccess::ReadWrite ? KEY_READ | KEY_WRITE : KEY_READ) | ViewFlag(view);
    UniqueHKey key;
    LSTATUS result = ::RegOpenKeyExW(rootHandle, SubKeyPath(path).c_str(), OpenOptions(open), rights, key.put());
    SetStatus(status, StatusFromError(result));
    if (result != ERROR_SUCCESS) return nullptr;
    const bool isLink = open == RegOpen::NoFollow && HoldsLinkValue(key.get());
    return std::make_unique<Win32RegistryKey>(std::move(key), isLink);
}

std::unique_ptr<RegistryKey> Win32Registry::CreateKey(RootKey root, const std::wstring& path, RegView view,
                                                      Status* status) {
    HKEY rootHandle = RootHandle(root);
    if (!rootHandle) {
        SetStatus(status, Status(err::kInvalidHandle));
        return nullptr;
    }
    UniqueHKey key;
    LSTATUS result = ::RegCreateKeyExW(rootHandle, SubKeyPath(path).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                       KEY_READ | KEY_WRITE | ViewFlag(view), nullptr, key.put(), nullptr);
    SetStatus(status, StatusFromError(result));
    if (result != ERROR_SUCCESS) return nullptr;
    return std::make_unique<Win32RegistryKey>(std::move(key), false);
}

Status Win32Registry::DeleteTree(RootKey root, const std::wstring& path, RegView view) {
    HKEY rootHandle = RootHandle(root);
    if (!rootHandle) return Status(err::kInvalidHandle);
    std::wstring subKey = SubKeyPath(path);
    // An empty path would name the root itself; never empty a whole root.
    if (subKey.empty()) return Status(err::kInvalidParameter);
    // RegDeleteTree follows links: below a link it would empty another program's key.
    return StatusFromError(DeleteKeyTree(rootHandle, subKey, ViewFlag(view), 0));
}

}  // namespace zentu
