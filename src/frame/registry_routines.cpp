#include "frame/registry_routines.h"

#include <array>
#include <charconv>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

struct RootName {
    RootKey root;
    const wchar_t* name;
};

// Searched in both directions, name to root and root to name; the first match wins.
constexpr std::array<RootName, 5> kRootNames = {{
    {RootKey::ClassesRoot, L"HKEY_CLASSES_ROOT"},
    {RootKey::CurrentUser, L"HKEY_CURRENT_USER"},
    {RootKey::LocalMachine, L"HKEY_LOCAL_MACHINE"},
    {RootKey::Users, L"HKEY_USERS"},
    {RootKey::CurrentConfig, L"HKEY_CURRENT_CONFIG"},
}};

// Paths are always taken from the root, so a leading backslash says nothing more.
std::wstring RelativeToRoot(const std::wstring& keyPath) {
    // A path made only of backslashes comes out empty, which is how RegDeleteKey recognises the
    // root itself.
    size_t first = 0;
    while (first < keyPath.size() && keyPath[first] == L'\\') ++first;
    return keyPath.substr(first);
}

// Only a REG_DWORD holds the 32-bit number these settings are stored as.
bool ReadValue(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
               bool view64, RegValue& value) {
    if (root == RootKey::Invalid) return false;
    auto key = registry.OpenKey(root, RelativeToRoot(keyPath), ViewFor(view64), RegAccess::Read);
    // A null key means that the open failed; the short circuit keeps it from being dereferenced.
    return key && key->ReadValue(valueName, value).ok();
}

}  // namespace

RootKey RootKeyFromName(const std::wstring& name) {
    for (const auto& entry : kRootNames)
        if (EqualsIgnoreCase(name, entry.name)) return entry.root;
    return RootKey::Invalid;
}

std::wstring RootKeyName(RootKey root) {
    for (const auto& entry : kRootNames)
        if (entry.root == root) return entry.name;
    return {};
}

std::wstring RegReadString(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                           bool view64) {
    RegValue value;
    if (!ReadValue(registry, root, keyPath, valueName, view64, value) || !value.IsString()) return {};
    return value.AsString();
}

std::wstring RegReadString(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                           const std::wstring& valueName, bool view64) {
    return RegReadString(registry, RootKeyFromName(rootName), keyPath, valueName, view64);
}

int64_t RegReadInteger(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                       bool view64) {
    RegValue value;
    // The type test comes before the conversion, so a string value "5" gives 0, not 5. A result of
    // 0 can therefore be a stored 0 or a failed read.
    if (!ReadValue(registry, root, keyPath, valueName, view64, value) || value.type != RegType::DWord) return 0;
    return value.AsInteger();
}

int64_t RegReadInteger(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                       const std::wstring& valueName, bool view64) {
    return RegReadInteger(registry, RootKeyFromName(rootName), keyPath, valueName, view64);
}

bool RegValueExists(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                    bool view64) {
    RegValue value;
    // The value's type is not looked at, so this can be true where RegReadInteger gives 0.
    return ReadValue(registry, root, keyPath, valueName, view64, value);
}

bool RegValueExists(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                    const std::wstring& valueName, bool view64) {
    return RegValueExists(registry, RootKeyFromName(rootName), keyPath, valueName, view64);
}

bool RegRemoveKey(Registry& registry, RootKey root, const std::wstring& keyPath, bool view64) {
    const std::wstring path = RelativeToRoot(keyPath);
    // An empty path names the root itself: never delete a whole hive.
    if (root == RootKey::Invalid || path.empty()) return false;
    const RegView view = ViewFor(view64);
    registry.DeleteTree(root, path, view);
    // Whatever the deletion answered, only a key that is gone afterwards counts: a "not found" met on the way
    // (a link naming a missing key) or a deletion that went somewhere else leaves the key in place.
    Status after;
    registry.OpenKey(root, path, view, RegAccess::Read, &after, RegOpen::NoFollow);
    return after.notFound();
}

bool RegRemoveKeyByName(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath, bool view64) {
    return RegRemoveKey(registry, RootKeyFromName(rootName), keyPath, view64);
}

bool RegRemoveValue(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                    bool view64) {
    if (root == RootKey::Invalid) return false;
    Status status;
    auto key = registry.OpenKey(root, RelativeToRoot(keyPath), ViewFor(view64), RegAccess::ReadWrite, &status,
                                RegOpen::NoFollow);
    // A missing key holds no value; a key that exists but refuses writing keeps its value, which is a failure.
    if (!key) return status.notFound();
    // The value would be another key's: deleting through a link is never done.
    if (key->IsLink()) return false;
    status = key->DeleteValue(valueName);
    return status.ok() || status.notFound();
}

int EnumRegistryKeyTree(Registry& registry, const std::wstring& rootName, const std::wstring& startKey,
                        std::vector<std::wstring>& keys, bool view64) {
    const RootKey root = RootKeyFromName(rootName);
    if (root == RootKey::Invalid) return static_cast<int>(keys.size());
    const RegView view = ViewFor(view64);
    // Walk from the start key's own entry, so that entries the caller had already are not expanded again.
    // Below the start key nothing is opened through a link, so the walk stays in the start key's own tree.
    const size_t start = keys.size();
    keys.push_back(startKey);
    std::vector<int> depths{0};  // of keys[start + i]
    std::vector<std::wstring> subKeys;
    for (size_t next = start; next < keys.size(); ++next) {
        const int depth = depths[next - start];
        if (depth >= kMaxRegistryWalkDepth) continue;
        auto key = registry.OpenKey(root, RelativeToRoot(keys[next]), view, RegAccess::Read, nullptr,
                                    depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
        if (!key || key->IsLink()) continue;
        subKeys.clear();
        if (!key->EnumSubKeys(subKeys).ok()) continue;
        const std::wstring prefix = keys[next].empty() || keys[next].back() == L'\\' ? keys[next] : keys[next] + L'\\';
        for (const auto& name : subKeys) {
            keys.push_back(prefix + name);
            depths.push_back(depth + 1);
        }
    }
    return static_cast<int>(keys.size());
}

std::wstring FormatRegistryPath(RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                                const std::wstring& data) {
    std::wstring text = RootKeyName(root) + L"\\" + keyPath;
    if (!valueName.empty() || !data.empty())
        text += L" | " + (valueName.empty() ? L"Default" : valueName) + L" - " + data;
    return text;
}

std::wstring FormatFileSize(uint64_t size, wchar_t decimalSeparator) {
    if (size < 1024) return std::to_wstring(size) + L" Byte";
    static constexpr const wchar_t* kUnits[] = {L" KB", L" MB", L" GB"};
    double amount = static_cast<double>(size) / 1024.0;
    size_t unit = 0;
    // The second condition stops at the last unit, so larger sizes stay in GB instead of running
    // past the table. For 1572864 bytes the amount goes from 1536 to 1.5 in one pass and is shown
    // as "1.50 MB".
    while (amount >= 1024.0 && unit + 1 < std::size(kUnits)) {
        amount /= 1024.0;
        ++unit;
    }
    // to_chars, unlike printf, never follows the C library's locale.
    char digits[64];
    // The largest 64-bit size is about 17179869184.00 GB, so the buffer has room to spare. No
    // terminating NUL is written, which is why the loop below runs to result.ptr.
    const auto result = std::to_chars(digits, digits + sizeof digits, amount, std::chars_format::fixed, 2);
    std::wstring text;
    for (const char* p = digits; p != result.ptr; ++p) text += *p == '.' ? decimalSeparator : static_cast<wchar_t>(*p);
    return text + kUnits[unit];
}

std::wstring FormatFileSize(const System& system, uint64_t size) {
    return FormatFileSize(size, system.GetLocaleFormats().decimalSeparator);
}

bool IsWow64(const System& system) { return system.IsWow64(); }

bool SetWow64Redirection(System& system, bool enable) { return system.SetWow64Redirection(enable); }

}  // namespace zentu
