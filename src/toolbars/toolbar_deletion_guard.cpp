#include "toolbars/toolbar_deletion_guard.h"

#include <algorithm>
#include <array>

#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

std::wstring JoinComponents(const std::vector<std::wstring>& parts, size_t count, bool unc) {
    std::wstring joined = unc ? L"\\\\" : L"";
    for (size_t i = 0; i < count; ++i) {
        if (i > 0) joined += L'\\';
        joined += parts[i];
    }
    // "C:" alone is the current folder of that drive; its root is meant.
    if (!unc && count == 1 && joined.size() == 2 && joined[1] == L':') joined += L'\\';
    return joined;
}

bool StartsWith(const std::wstring& text, std::wstring_view prefix) {
    return text.size() >= prefix.size() && text.compare(0, prefix.size(), prefix) == 0;
}

bool IsLocalFullPath(const std::wstring& comparable) {
    return comparable.size() >= 3 && comparable[0] >= L'A' && comparable[0] <= L'Z' && comparable[1] == L':' &&
           comparable[2] == L'\\';
}

std::wstring TrimmedKeyPath(const std::wstring& keyPath) {
    size_t first = keyPath.find_first_not_of(L'\\');
    if (first == std::wstring::npos) return {};
    size_t last = keyPath.find_last_not_of(L'\\');
    return keyPath.substr(first, last - first + 1);
}

// Whole trees of the system that no single program owns, upper-cased.
constexpr std::array<std::wstring_view, 12> kClassesContainers = {L"CLSID",
                                                                  L"INTERFACE",
                                                                  L"TYPELIB",
                                                                  L"APPID",
                                                                  L"WOW6432NODE",
                                                                  L"WOW6432NODE\\CLSID",
                                                                  L"WOW6432NODE\\INTERFACE",
                                                                  L"*",
                                                                  L"DIRECTORY",
                                                                  L"FOLDER",
                                                                  L"DRIVE",
                                                                  L"ALLFILESYSTEMOBJECTS"};
constexpr std::array<std::wstring_view, 11> kMachineContainers = {
    L"SOFTWARE\\CLASSES\\CLSID",
    L"SOFTWARE\\CLASSES\\INTERFACE",
    L"SOFTWARE\\CLASSES\\TYPELIB",
    L"SOFTWARE\\MICROSOFT\\WINDOWS",
    L"SOFTWARE\\MICROSOFT\\INTERNET EXPLORER",
    L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION",
    L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\UNINSTALL",
    L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER",
    L"SOFTWARE\\MICROSOFT\\WINDOWS\\CURRENTVERSION\\EXPLORER\\BROWSER HELPER OBJECTS",
    L"SOFTWARE\\WOW6432NODE\\MICROSOFT",
    L"SOFTWARE\\WOW6432NODE\\CLASSES"};

}  // namespace

std::wstring ComparablePath(const Platform& platform, const std::wstring& path) {
    std::wstring text = TrimBlanks(path);
    if (!text.empty() && text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        text = TrimBlanks(text.substr(1, close == std::wstring::npos ? std::wstring::npos : close - 1));
    }
    if (text.find(L'%') != std::wstring::npos) {
        std::wstring expanded;
        if (platform.system.ExpandEnvironment(text, expanded)) text = expanded;
    }
    std::replace(text.begin(), text.end(), L'/', L'\\');
    if (StartsWith(text, L"\\\\?\\UNC\\")) {
        text = L"\\\\" + text.substr(8);
    } else if (StartsWith(text, L"\\\\?\\") || StartsWith(text, L"\\\\.\\")) {
        text = text.substr(4);
    }
    const bool unc = StartsWith(text, L"\\\\");

    std::vector<std::wstring> parts;
    for (std::wstring part : NonEmptyParts(text, L'\\')) {
        if (part == L".") continue;
        if (part == L"..") {
            if (parts.size() > 1) parts.pop_back();  // never above the drive
            continue;
        }
        // Windows ignores trailing dots and blanks of a component: "Windows. " is "Windows".
        while (!part.empty() && (part.back() == L'.' || part.back() == L' ')) part.pop_back();
        if (!part.empty()) parts.push_back(part);
    }
    if (parts.empty()) return {};

    std::wstring joined = JoinComponents(parts, parts.size(), unc);
    // Short names always hold a tilde; only then is the disk asked for the long form.
    if (joined.find(L'~') != std::wstring::npos) {
        for (size_t count = parts.size(); count > 0; --count) {
            std::wstring longForm;
            if (!platform.files.GetLongPath(JoinComponents(parts, count, unc), longForm).ok()) continue;
            std::vector<std::wstring> rest(parts.begin() + static_cast<std::ptrdiff_t>(count), parts.end());
            joined = longForm;
            for (const auto& part : rest) joined = WithTrailingBackslash(joined) + part;
            break;
        }
    }
    while (joined.size() > 3 && joined.back() == L'\\') joined.pop_back();
    return UpperCase(joined);
}

bool IsSameOrInside(const std::wstring& comparablePath, const std::wstring& comparableFolder) {
    if (comparableFolder.empty() || !StartsWith(comparablePath, comparableFolder)) return false;
    return comparablePath.size() == comparableFolder.size() || comparableFolder.back() == L'\\' ||
           comparablePath[comparableFolder.size()] == L'\\';
}

ToolbarDeletionGuard::ToolbarDeletionGuard(const Platform& platform, const TFileterManage& protectedItems)
    : platform_(platform), windowsFolder_(ComparablePath(platform, GetWindowsFolder(platform.system))) {
    for (int index = 0; index < protectedItems.EntryCount(); ++index) {
        const TFilterData* row = protectedItems.Entry(index);
        for (const auto& key : SplitFilterList(row->Reg)) protectedKeys_.push_back(UpperCase(key));
        for (const std::wstring* list : {&row->Path, &row->Filter}) {
            for (const auto& entry : SplitFilterList(*list)) {
                if (StartsWith(entry, filter_prefix::kInstallLocation) &&
                    entry.size() > std::wstring_view(filter_prefix::kInstallLocation).size()) {
                    installRelative_.push_back(
                        UpperCase(entry.substr(std::wstring_view(filter_prefix::kInstallLocation).size())));
                    continue;
                }
                const std::wstring expanded = ComparablePath(platform, ExpandFilterPath(platform.shell, entry, L""));
                if (!expanded.empty()) protectedPaths_.push_back(expanded);
            }
        }
    }
}

bool ToolbarDeletionGuard::IsInWindowsFolder(const std::wstring& path) const {
    return IsSameOrInside(ComparablePath(platform_, path), windowsFolder_);
}

bool ToolbarDeletionGuard::HoldsProtectedItem(const std::wstring& comparable) const {
    // A product's folder keeps what is in it, and the folders that hold it.
    for (const auto& item : protectedPaths_) {
        if (IsSameOrInside(item, comparable) || IsSameOrInside(comparable, item)) return true;
    }
    // A product's install folder is wherever its protected file lies: the file itself and its folder stay.
    for (const auto& relative : installRelative_) {
        if (comparable.size() > relative.size() &&
            comparable.compare(comparable.size() - relative.size(), relative.size(), relative) == 0) {
            return true;
        }
        if (platform_.files.Exists(comparable + relative)) return true;
    }
    return false;
}

bool ToolbarDeletionGuard::MayDeletePath(const std::wstring& path) const {
    const std::wstring comparable = ComparablePath(platform_, path);
    if (!IsLocalFullPath(comparable) || comparable.size() <= 3) return false;
    if (!IsSafeFolder(platform_, comparable)) return false;
    if (IsSameOrInside(comparable, windowsFolder_)) return false;
    return !HoldsProtectedItem(comparable);
}

bool ToolbarDeletionGuard::MayDeleteKey(RootKey root, const std::wstring& keyPath) const {
    if (root != RootKey::ClassesRoot && root != RootKey::LocalMachine) return false;
    const std::wstring path = UpperCase(TrimmedKeyPath(keyPath));
    if (path.empty() || path.find(L"\\\\") != std::wstring::npos) return false;
    if (root == RootKey::ClassesRoot) {
        if (std::find(kClassesContainers.begin(), kClassesContainers.end(), path) != kClassesContainers.end()) {
            return false;
        }
    } else {
        if (std::count(path.begin(), path.end(), L'\\') < 2) return false;  // SOFTWARE\Vendor at the least
        if (std::find(kMachineContainers.begin(), kMachineContainers.end(), path) != kMachineContainers.end()) {
            return false;
        }
    }
    std::vector<std::wstring> spellings = {UpperCase(RootKeyName(root)) + L"\\" + path};
    if (root == RootKey::ClassesRoot) spellings.push_back(L"HKEY_LOCAL_MACHINE\\SOFTWARE\\CLASSES\\" + path);
    for (const auto& full : spellings) {
        for (const auto& key : protectedKeys_) {
            if (IsSameOrInside(key, full)) return false;
        }
    }
    return true;
}

}  // namespace zentu
