#include "scan/program_ownership.h"

#include <algorithm>
#include <utility>

#include "frame/app_frame.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "scan/families/folder_guards.h"
#include "scan/program_names.h"

namespace zentu {

namespace {

// The user's own folders that Windows keeps in the profile beside the ones with a folder number.
constexpr const wchar_t* kProfileKnownFolders[] = {
    L"Desktop",  L"Documents", L"Downloads",   L"Pictures",   L"Music",    L"Videos",  L"Favorites",   L"Links",
    L"Contacts", L"Searches",  L"Saved Games", L"3D Objects", L"OneDrive", L"AppData", L"My Documents"};
// The Downloads folder's id in the user's shell folders: it has no folder number.
constexpr wchar_t kDownloadsFolderId[] = L"{374DE290-123F-4565-9164-39C4925E467B}";

std::wstring LastFolderName(const std::wstring& folder) {
    if (folder.size() < 2) return {};
    const size_t end = folder.size() - 1;  // the trailing backslash
    const size_t start = folder.find_last_of(L'\\', end - 1);
    return start == std::wstring::npos ? std::wstring() : folder.substr(start + 1, end - start - 1);
}

void AddCode(std::vector<std::wstring>& codes, const std::wstring& keyName) {
    if (!IsBracedProductCode(keyName)) return;
    codes.push_back(UpperCase(keyName));
    const std::wstring packed = UpperCase(MsiPackedGuid(keyName));
    if (!packed.empty()) codes.push_back(packed);
}

bool ContainsAny(const std::vector<std::wstring>& codes, const std::wstring& text) {
    if (codes.empty() || text.size() < 32) return false;
    const std::wstring upper = UpperCase(text);
    return std::any_of(codes.begin(), codes.end(),
                       [&upper](const std::wstring& code) { return upper.find(code) != std::wstring::npos; });
}

std::wstring ReadShellFolder(const Platform& platform, const wchar_t* name) {
    const auto key = platform.registry.OpenKey(RootKey::CurrentUser,
                                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                               ViewFor(platform.system.IsWow64()), RegAccess::Read);
    RegValue value;
    if (!key || !key->ReadValue(name, value).ok() || !value.IsString()) return {};
    return value.AsString();
}

}  // namespace

ProgramOwnership::ProgramOwnership(const Platform& platform, const TSoftInfo& record,
                                   const std::vector<std::wstring>& guardedFolders)
    : ProgramOwnership(platform, record, guardedFolders, ReadOtherRegisteredPrograms(platform, record)) {}

ProgramOwnership::ProgramOwnership(const Platform& platform, const TSoftInfo& record,
                                   const std::vector<std::wstring>& guardedFolders,
                                   std::vector<RegisteredProgram> others)
    : others_(std::move(others)) {
    const TAppFrame frame(platform);
    for (const auto& folder : guardedFolders) AddBroad(folder);
    for (int kind = 0; kind < kCommonFolderKindCount; ++kind) AddBroad(frame.GetCommonFolder(kind));
    for (int kind = 0; kind <= folder_kind::kLastKind; ++kind) AddBroad(frame.GetFolder(kind));
    for (const wchar_t* variable : {L"ProgramFiles", L"ProgramFiles(x86)", L"ProgramW6432", L"CommonProgramFiles",
                                    L"CommonProgramFiles(x86)", L"CommonProgramW6432", L"ProgramData", L"PUBLIC"}) {
        AddBroad(platform.system.EnvironmentVariable(variable));
    }
    const std::wstring profile = frame.GetFolder(folder_kind::kProfile);
    if (!TrimBlanks(profile).empty()) {
        for (const wchar_t* name : kProfileKnownFolders) AddBroad(WithTrailingBackslash(profile) + name);
    }
    AddBroad(ReadShellFolder(platform, kDownloadsFolderId));
    const std::wstring localAppData = frame.GetFolder(folder_kind::kLocalAppData);
    if (!TrimBlanks(localAppData).empty()) AddBroad(WithTrailingBackslash(localAppData) + L"Programs");
    windows_ = LowerCase(CanonicalFolder(platform.system.GetWindowsFolder()));
    AddBroad(windows_);
    profilesRoot_ = LowerCase(CanonicalFolder(frame.GetProfilesRoot()));
    AddBroad(profilesRoot_);

    displayName_ = UpperCase(TrimBlanks(record.DisplayName));
    baseName_ = UpperCase(NameWithoutVersion(record.DisplayName));
    publisher_ = UpperCase(TrimBlanks(record.Publisher));
    const std::wstring keyPath = TrimBlanks(record.KeyPath);
    const size_t backslash = keyPath.find_last_of(L'\\');
    AddCode(ownCodes_, backslash == std::wstring::npos ? keyPath : keyPath.substr(backslash + 1));
    uninstallerFolder_ = FolderOfCommandFile(platform, record.UninstallString);
    iconFolder_ = FolderOfCommandFile(platform, record.DisplayIcon);

    auto addOtherFolder = [this](const std::wstring& folder) {
        if (folder.empty() || IsBroadFolder(folder)) return false;
        if (std::find(otherFolders_.begin(), otherFolders_.end(), folder) == otherFolders_.end())
            otherFolders_.push_back(folder);
        return true;
    };
    for (const auto& other : others_) {
        const bool located = addOtherFolder(other.installFolder);
        const bool uninstaller = addOtherFolder(other.uninstallerFolder);
        // An icon is often borrowed from another program: it marks a folder only of an entry that names no other.
        if (!located && !uninstaller) addOtherFolder(other.iconFolder);
        AddCode(otherCodes_, other.keyName);
        for (const std::wstring& name :
             {UpperCase(TrimBlanks(other.displayName)), UpperCase(NameWithoutVersion(other.displayName)),
              IsBracedProductCode(other.keyName) ? std::wstring() : UpperCase(other.keyName)}) {
            if (name.empty()) continue;
            otherNames_.insert(name);
            if (!other.perUser) otherMachineNames_.insert(name);
        }
    }
    // The same code under two keys (both views of one product) is still this program's.
    std::erase_if(otherCodes_, [this](const std::wstring& code) {
        return std::find(ownCodes_.begin(), ownCodes_.end(), code) != ownCodes_.end();
    });
}

void ProgramOwnership::AddBroad(const std::wstring& folder) {
    const std::wstring canonical = LowerCase(CanonicalFolder(folder));
    if (canonical.empty() || std::find(broad_.begin(), broad_.end(), canonical) != broad_.end()) return;
    broad_.push_back(canonical);
}

bool ProgramOwnership::IsBroadFolder(const std::wstring& folder) const {
    const std::wstring canonical = LowerCase(CanonicalFolder(folder));
    if (canonical.empty()) return true;
    // A drive root ("c:\") or a share's root ("\\server\share\").
    if (canonical.size() <= 3) return true;
    if (canonical.rfind(L"\\\\", 0) == 0 && std::count(canonical.begin(), canonical.end(), L'\\') <= 4) return true;
    if (!windows_.empty() && IsSameOrBelow(canonical, windows_)) return true;
    // A user's profile: any folder directly inside the profiles folder.
    if (!profilesRoot_.empty() && IsSameOrBelow(canonical, profilesRoot_) &&
        canonical.find(L'\\', profilesRoot_.size()) == canonical.size() - 1)
        return true;
    return std::any_of(broad_.begin(), broad_.end(),
                       [&canonical](const std::wstring& broad) { return IsSameOrBelow(broad, canonical); });
}

bool ProgramOwnership::IsSharedFolder(const std::wstring& folder) const {
    const std::wstring canonical = LowerCase(CanonicalFolder(folder));
    if (canonical.empty()) return false;
    for (const auto& other : others_) {
        if (other.installFolder == canonical || other.uninstallerFolder == canonical) return true;
    }
    const bool holdsOthers = std::any_of(otherFolders_.begin(), otherFolders_.end(), [&canonical](const auto& other) {
        return other != canonical && IsSameOrBelow(other, canonical);
    });
    if (!holdsOthers) return false;
    // A host whose folder is named after it keeps its plugins' folders inside; a folder named after the
    // publisher, or after anything else, is the vendor's, shared by its products.
    const std::wstring name = UpperCase(LastFolderName(canonical));
    const bool namedAfterProgram = !name.empty() && (name == displayName_ || name == baseName_);
    const bool namedAfterPublisher =
        !name.empty() && (name == publisher_ || name == UpperCase(NameWithoutVersion(publisher_)));
    return !namedAfterProgram || namedAfterPublisher;
}

std::wstring ProgramOwnership::ChooseInstallFolder(const std::wstring& locationFolder) const {
    const std::wstring location = LowerCase(CanonicalFolder(locationFolder));
    if (location.empty()) return {};
    if (!IsBroadFolder(location) && !IsSharedFolder(location)) return location;
    for (const std::wstring* fallback : {&uninstallerFolder_, &iconFolder_}) {
        if (!fallback->empty() && !IsBroadFolder(*fallback) && !IsSharedFolder(*fallback)) return *fallback;
    }
    return {};
}

bool ProgramOwnership::TextNamesFolder(const std::wstring& lowerText, const std::wstring& folder) const {
    if (folder.empty()) return false;
    for (size_t at = lowerText.find(folder); at != std::wstring::npos; at = lowerText.find(folder, at + 1)) {
        const bool claimed = std::any_of(otherFolders_.begin(), otherFolders_.end(), [&](const std::wstring& other) {
            return other.size() > folder.size() && IsSameOrBelow(other, folder) &&
                   lowerText.compare(at, other.size(), other) == 0;
        });
        if (!claimed) return true;
    }
    return false;
}

bool ProgramOwnership::NamesOtherProgramsFolder(const std::wstring& lowerText, const std::wstring& ownFolder) const {
    for (const auto& other : otherFolders_) {
        for (size_t at = lowerText.find(other); at != std::wstring::npos; at = lowerText.find(other, at + 1)) {
            const bool ownInside = ownFolder.size() > other.size() && IsSameOrBelow(ownFolder, other) &&
                                   lowerText.compare(at, ownFolder.size(), ownFolder) == 0;
            if (!ownInside) return true;
        }
    }
    return false;
}

bool ProgramOwnership::NamesSystemPath(const std::wstring& lowerText) const {
    if (!windows_.empty() && lowerText.find(windows_) != std::wstring::npos) return true;
    for (const wchar_t* marker : {L"%systemroot%", L"%windir%", L"\\systemroot\\"}) {
        if (lowerText.find(marker) != std::wstring::npos) return true;
    }
    // The folder as a value holds it, without its trailing backslash.
    return !windows_.empty() && lowerText.size() + 1 == windows_.size() &&
           windows_.compare(0, lowerText.size(), lowerText) == 0;
}

bool ProgramOwnership::ContainsOwnCode(const std::wstring& text) const { return ContainsAny(ownCodes_, text); }

bool ProgramOwnership::ContainsOtherCode(const std::wstring& text) const { return ContainsAny(otherCodes_, text); }

bool ProgramOwnership::NameBelongsToOthers(const std::wstring& name, bool machineWide) const {
    const std::wstring upper = UpperCase(TrimBlanks(name));
    if (upper.empty()) return false;
    return (machineWide ? otherMachineNames_ : otherNames_).count(upper) != 0;
}

bool ProgramOwnership::IsOtherProgramsPublisher(const std::wstring& name, bool machineWide) const {
    const std::wstring upper = UpperCase(TrimBlanks(name));
    if (upper.empty()) return false;
    return std::any_of(others_.begin(), others_.end(), [&](const RegisteredProgram& other) {
        if (machineWide && other.perUser) return false;
        const std::wstring publisher = UpperCase(TrimBlanks(other.publisher));
        // "Quill" is the key of the publisher "Quill Software Inc." as much as of "Quill".
        return publisher == upper || publisher.rfind(upper + L" ", 0) == 0;
    });
}

bool ProgramOwnership::IsInsideWindowsFolder(const std::wstring& path) const {
    const std::wstring canonical = LowerCase(CanonicalFolder(path));
    return !windows_.empty() && !canonical.empty() && IsSameOrBelow(canonical, windows_);
}

bool ProgramOwnership::IsInsideOtherProgramsFolder(const std::wstring& path, const std::wstring& ownFolder) const {
    const std::wstring canonical = LowerCase(CanonicalFolder(path));
    if (canonical.empty()) return false;
    return std::any_of(otherFolders_.begin(), otherFolders_.end(), [&](const std::wstring& other) {
        if (!IsSameOrBelow(canonical, other)) return false;
        // The program's own folder inside a vendor folder another entry names keeps what lies in it.
        return !(ownFolder.size() > other.size() && IsSameOrBelow(ownFolder, other) &&
                 IsSameOrBelow(canonical, ownFolder));
    });
}

bool ProgramOwnership::HoldsOtherProgramsFolder(const std::wstring& folder) const {
    const std::wstring canonical = LowerCase(CanonicalFolder(folder));
    if (canonical.empty()) return false;
    return std::any_of(otherFolders_.begin(), otherFolders_.end(),
                       [&canonical](const std::wstring& other) { return IsSameOrBelow(other, canonical); });
}

}  // namespace zentu
