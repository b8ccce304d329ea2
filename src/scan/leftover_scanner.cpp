#include "scan/leftover_scanner.h"

#include <algorithm>
#include <iterator>

#include "frame/app_frame.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "scan/families/folder_guards.h"

namespace zentu {

namespace {

// The lower-cased extension of a path's file name ("" without one): what the shell's icon by
// attributes depends on.
std::wstring IconExtension(const std::wstring& path) {
    // A dot counts only in the last path component: in "c:\app.v2\readme" the dot is at 6 and the
    // last separator at 9, so the answer is empty.
    const size_t nameStart = path.find_last_of(L"\\/");
    const size_t dot = path.find_last_of(L'.');
    if (dot == std::wstring::npos || (nameStart != std::wstring::npos && dot < nameStart)) return {};
    return LowerCase(path.substr(dot));
}

}  // namespace

namespace {

// TAppFrame folder kinds in the order SystemFolders holds them (14 has no folder).
constexpr int kGuardedFolderKinds[] = {0,  1,  2,  3,  4,  5,  6,  7,  12, 8,  9,  10, 13, 15, 16, 11, 17, 18,
                                       19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35};

constexpr size_t kClassesPrefixLength = 17;  // "SOFTWARE\Classes\"

// A path naming no key below the root would list (and later delete) the whole root.
bool NamesKeyBelowRoot(const std::wstring& path) { return path.find_first_not_of(L"\\ ") != std::wstring::npos; }

}  // namespace

std::wstring WithoutLeadingBackslashes(const std::wstring& path) {
    size_t first = 0;
    while (first < path.size() && path[first] == L'\\') ++first;
    return path.substr(first);
}

// InstallDir and the guarded folders all take this form, so plain string comparison is enough:
// "C:\Tools" becomes "c:\tools\". Empty input stays empty instead of turning into "\", and callers
// test for that.
std::wstring NormaliseFolder(const std::wstring& path) {
    std::wstring folder = LowerCase(TrimBlanks(path));
    if (!folder.empty() && folder.back() != L'\\') folder += L'\\';
    return folder;
}

TRegeditScanClasses::TRegeditScanClasses(const Platform& platform, const TFileterManage& filter)
    : platform_(platform), filter_(filter) {
    const TAppFrame frame(platform_);
    for (int kind : kGuardedFolderKinds) SystemFolders.push_back(NormaliseFolder(frame.GetFolder(kind)));
    SystemFolders.push_back(
        NormaliseFolder(platform_.system.EnvironmentVariable(L"SYSTEMDRIVE") + L"\\WINDOWS\\SysWOW64"));
    // A 32-bit process is shown the 32-bit program folders only; the 64-bit ones are as shared.
    for (const wchar_t* variable : {L"ProgramW6432", L"CommonProgramW6432"}) {
        const std::wstring folder = NormaliseFolder(platform_.system.EnvironmentVariable(variable));
        if (!folder.empty()) SystemFolders.push_back(folder);
    }
}

// The result lists are the caller's and may already be gone: only the scanner's own lists are emptied.
TRegeditScanClasses::~TRegeditScanClasses() {
    for (auto& category : categories_) category.Clear();
}

CategoryList& TRegeditScanClasses::Category(ScanCategory category) { return Category(static_cast<int>(category)); }

// Numbers start at 1 and the array at 0, so 41 maps to slot 40. scratch_ is emptied on each
// out-of-range call, so names left there by one call cannot make AddKeyItem refuse a key after the
// next.
CategoryList& TRegeditScanClasses::Category(int number) {
    if (number < 1 || number > kScanCategoryCount) {
        scratch_.Clear();
        return scratch_;
    }
    return categories_[static_cast<size_t>(number - 1)];
}

void TRegeditScanClasses::SetTarget(std::vector<TShowRegInfo>& regItems, std::vector<TFileInfo>& fileItems,
                                    const TSoftInfo& record, ImageList& images) {
    const std::wstring location = FolderOfLocation(platform_, record.InstallLocation);
    InstallDir = NormaliseFolder(location);
    SoftInfo = record;
    ownership_ = std::make_unique<ProgramOwnership>(platform_, record, SystemFolders);
    // Every rule that matches "names the install folder" would take what the system or other programs keep in
    // a drive root, Program Files or a vendor's folder: only a folder that is the program's own is matched.
    if (!InstallDir.empty()) {
        const std::wstring canonical = LowerCase(CanonicalFolder(location));
        const std::wstring chosen = ownership_->ChooseInstallFolder(location);
        // A relative or odd location would match its text anywhere: it names no folder at all.
        if (canonical.empty()) {
            InstallDir.clear();
        } else if (chosen != canonical) {
            InstallDir = chosen;
            // The file stage walks the folder that serves instead; without one it keeps the location, which its
            // own guard refuses.
            if (!chosen.empty()) SoftInfo.InstallLocation = chosen;
        }
    }
    UninstallKeyPath = record.KeyPath;
    UninstallRootName = TrimBlanks(record.RootKeyName);
    RegItems = &regItems;
    FileItems = &fileItems;
    Images = &images;
    iconIndexByExtension_.clear();
}

ScanKey TRegeditScanClasses::OpenKey(RootKey root, const std::wstring& path, RegOpen open) const {
    ScanKey opened;
    if (root == RootKey::Invalid) return opened;
    opened.path = WithoutLeadingBackslashes(path);
    opened.key = platform_.registry.OpenKey(root, opened.path, View(), RegAccess::Read, nullptr, open);
    if (opened.key) opened.root = root;
    return opened;
}

std::vector<std::wstring> TRegeditScanClasses::SubKeyNames(const ScanKey& key) const {
    std::vector<std::wstring> names;
    if (!key) return names;
    // Read in pages with the pump between them: CLSID and Interface hold tens of thousands of keys, and one
    // enumeration of them would hold the window (and a stop) for a tenth of a second or more.
    std::vector<std::wstring> page;
    for (uint32_t first = 0;; first += kSubKeyPage) {
        if (!key->EnumSubKeyRange(first, kSubKeyPage, page).ok()) return {};
        names.insert(names.end(), std::make_move_iterator(page.begin()), std::make_move_iterator(page.end()));
        if (page.size() < kSubKeyPage || StopRequested()) return names;
        PumpMessages();
    }
}

std::vector<std::wstring> TRegeditScanClasses::ValueNames(const ScanKey& key) const {
    std::vector<std::wstring> names;
    if (key && !key->EnumValueNames(names).ok()) names.clear();
    return names;
}

bool TRegeditScanClasses::HasValue(const ScanKey& key, const std::wstring& valueName) const {
    RegValue value;
    return key && key->ReadValue(valueName, value).ok();
}

bool TRegeditScanClasses::AddKeyItem(CategoryList& list, RootKey root, const std::wstring& name,
                                     const std::wstring& keyPath) {
    return AddKeyTree(list, root, name, keyPath, 0);
}

bool TRegeditScanClasses::AddKeyTree(CategoryList& list, RootKey root, const std::wstring& name,
                                     const std::wstring& keyPath, int depth) {
    if (list.Contains(name) || !NamesKeyBelowRoot(keyPath)) return false;
    // The key a rule names may be reached through a link; below it, a link is listed as itself (deleting it
    // deletes the link) and never followed into another program's tree or back up into this one.
    const ScanKey key = OpenKey(root, keyPath, depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
    if (!key) return false;
    const bool isLink = key->IsLink();
    const std::vector<std::wstring> subKeys =
        !isLink && depth < kMaxRegistryWalkDepth ? SubKeyNames(key) : std::vector<std::wstring>();
    // A link's one value only says where it points.
    const std::vector<std::wstring> values = !isLink ? ValueNames(key) : std::vector<std::wstring>();

    auto group = std::make_unique<TRegeditItemGroup>();
    group->IsKey = 1;
    group->KeyPath = key.path;
    group->RootKey = root;
    TRegeditItemGroup& added = list.Add(name, std::move(group));
    if (RegItems) RegItems->push_back(TShowRegInfo{root, key.path, {}, {}, viewOverride_});

    for (const auto& subKey : subKeys) {
        PumpMessages();
        AddKeyTree(added.SubGroups, root, subKey, key.path + L"\\" + subKey, depth + 1);
    }
    for (const auto& value : values) AddValueItem(value, key, &added, key.path);
    return true;
}

void TRegeditScanClasses::AddValueItem(const std::wstring& valueName, const ScanKey& key, TRegeditItemGroup* group,
                                       const std::wstring& keyPath) {
    if (!key) return;
    std::wstring data = ReadValueAsText(*key, valueName);
    if (valueName.empty() && data.empty()) return;
    if (group)
        group->Values.Add(valueName,
                          std::make_unique<TRegeditItemInfo>(TRegeditItemInfo{valueName, data, keyPath, key.root}));
    if (RegItems) RegItems->push_back(TShowRegInfo{key.root, keyPath, valueName, std::move(data), viewOverride_});
}

void TRegeditScanClasses::AddUnopenedKeyItem(RootKey root, const std::wstring& keyPath) {
    if (root == RootKey::Invalid || !NamesKeyBelowRoot(keyPath) || !RegItems) return;
    RegItems->push_back(TShowRegInfo{root, keyPath, {}, {}, viewOverride_});
}

void TRegeditScanClasses::AddFileItem(const std::wstring& path, int32_t kind, int64_t size) {
    TFileInfo item{path, size, kind, 0};
    const std::wstring iconPath = CommandToFilePath(platform_, path);
    const std::wstring extension = IconExtension(iconPath);
    // Paths without an extension share the entry under the empty key. When the shell gives no
    // icon, nothing is cached, the item keeps index 0 and the next such path asks again.
    if (auto cached = iconIndexByExtension_.find(extension); Images && cached != iconIndexByExtension_.end()) {
        item.ImageIndex = cached->second;
    } else if (const IconHandle icon = platform_.shell.GetFileIcon(iconPath, true); icon != 0) {
        if (Images) {
            Images->AddIcon(icon);
            // The new icon is the last one: a count of 5 after adding gives index 4. The lower
            // bound keeps the index at 0 should the list still be empty.
            item.ImageIndex = std::max(Images->Count() - 1, 0);
            iconIndexByExtension_.emplace(extension, item.ImageIndex);
        }
        platform_.shell.DestroyIcon(icon);
    }
    if (FileItems) FileItems->push_back(std::move(item));
}

// A failed read and an empty string give the same answer; HasValue tells them apart.
std::wstring TRegeditScanClasses::ReadValueAsText(const RegistryKey& key, const std::wstring& valueName) const {
    RegValue value;
    if (!key.ReadValue(valueName, value).ok()) return {};
    return ValueAsText(value);
}

std::wstring TRegeditScanClasses::ValueAsText(const RegValue& value) const {
    if (value.IsString()) return value.AsString();
    if (value.type == RegType::DWord) {
        if (value.data.size() != sizeof(uint32_t)) return {};
        // The number is shown as signed, so 0xFFFFFFFF reads "-1".
        return std::to_wstring(static_cast<int32_t>(value.AsInteger()));
    }
    // Bytes 41 42 00 43 give "AB"; without a zero byte the whole data is taken.
    const auto zero = std::find(value.data.begin(), value.data.end(), uint8_t{0});
    const std::string bytes(value.data.begin(), zero);
    return bytes.empty() ? std::wstring() : platform_.system.FromAnsi(bytes);
}

// Only an exact match counts: a folder below a guarded one is guarded only if it is listed itself.
bool TRegeditScanClasses::IsSystemFolder(const std::wstring& path) const {
    const std::wstring folder = NormaliseFolder(path);
    if (folder.empty()) return false;
    return std::find(SystemFolders.begin(), SystemFolders.end(), folder) != SystemFolders.end();
}

void TRegeditScanClasses::Clear() {
    for (auto& category : categories_) category.Clear();
    scratch_.Clear();
    ComponentFolders.clear();
    if (RegItems) RegItems->clear();
    if (FileItems) FileItems->clear();
}

bool TRegeditScanClasses::NamesInstallDir(const std::wstring& text) const {
    if (InstallDir.empty()) return false;
    const std::wstring lower = LowerCase(text);
    return ownership_ ? ownership_->TextNamesFolder(lower, InstallDir) : lower.find(InstallDir) != std::wstring::npos;
}

// The 17 characters are cut by count without comparing them, so the caller must pass a path below
// that prefix: "SOFTWARE\Classes\.foo" gives ".foo".
std::wstring TRegeditScanClasses::ClassRootTwinPath(const std::wstring& foundKeyPath) {
    const std::wstring path = WithoutLeadingBackslashes(foundKeyPath);
    return path.size() > kClassesPrefixLength ? path.substr(kClassesPrefixLength) : std::wstring();
}

// The twin is tried even when the machine key was not listed, and its own outcome is not reported.
bool TRegeditScanClasses::AddKeyItemWithTwin(CategoryList& machineList, CategoryList& twinList,
                                             const std::wstring& name, const std::wstring& machineKeyPath) {
    const bool listed = AddKeyItem(machineList, RootKey::LocalMachine, name, machineKeyPath);
    const std::wstring twinPath = ClassRootTwinPath(machineKeyPath);
    if (!twinPath.empty()) AddKeyItem(twinList, RootKey::ClassesRoot, name, twinPath);
    return listed;
}

// The qualifier is needed because this member hides the free function of the same name.
std::wstring TRegeditScanClasses::ExpandFilterPath(const std::wstring& entry) const {
    return zentu::ExpandFilterPath(platform_.shell, entry, SoftInfo.InstallLocation);
}

}  // namespace zentu
