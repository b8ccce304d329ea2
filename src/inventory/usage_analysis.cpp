/*
 * Works out the folder, size, icon and dates of one software record from its uninstall command,
 * the registry and the disk. AnalyseRecord drives the rest: it looks for a folder first because
 * the size walk may depend on it, then for an icon, then for the dates. The record is only read;
 * findings travel back in an AnalysisResult. Lookups that fail leave an empty or zero value,
 * except the last access, which falls back to the current time.
 */
#include "inventory/usage_analysis.h"

#include <algorithm>
#include <deque>
#include <vector>

#include "frame/app_frame.h"
#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "inventory/path_parts.h"

namespace zentu {

namespace {

constexpr size_t kProductCodeLength = 38;  // a braced GUID
constexpr size_t kNamePrefixLength = 5;    // how much of the name an icon's file name must start with

CommandSource CommandSourceOf(const TSoftInfo& record) {
    return CommandSource{record.UninstallString, record.Readme, record.IsToolbar, record.ToolbarFile};
}

// "*" and "?" as FindFirstFile takes them, ignoring case.
bool MatchesWildcard(const std::wstring& nameText, const std::wstring& patternText) {
    const std::wstring name = UpperCase(nameText);
    const std::wstring pattern = UpperCase(patternText);
    // starP is the last star met and starN the name position up to which it has swallowed text. On
    // a mismatch the star takes one more character and matching resumes behind it: for
    // "FOOBA*.EXE" and "FOOBAR.EXE" the star first takes nothing, fails on "R" against ".", takes
    // the "R", and the rest matches.
    size_t n = 0, p = 0, starP = std::wstring::npos, starN = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || pattern[p] == name[n])) {
            ++n;
            ++p;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            starP = p++;
            starN = n;
        } else if (starP != std::wstring::npos) {
            p = starP + 1;
            n = ++starN;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    return p == pattern.size();
}

// A decimal number, possibly signed; 0 when the text is none.
int32_t ParseIconIndex(const std::wstring& text) {
    std::wstring trimmed = TrimQuoteChars(text, L' ');
    if (trimmed.empty()) return 0;
    size_t pos = (trimmed[0] == L'-' || trimmed[0] == L'+') ? 1 : 0;
    if (pos >= trimmed.size()) return 0;
    int64_t value = 0;
    for (; pos < trimmed.size(); ++pos) {
        if (trimmed[pos] < L'0' || trimmed[pos] > L'9') return 0;
        value = value * 10 + (trimmed[pos] - L'0');
        // Tested after each digit, so the 64-bit value cannot overflow however long the text is.
        // The limit applies before the sign: "-2147483648" gives 0 as well.
        if (value > INT32_MAX) return 0;
    }
    return static_cast<int32_t>(trimmed[0] == L'-' ? -value : value);
}

// Searches by the start of the display name: "Foobar Player" gives the pattern "Fooba*.EXE". The
// first match in listing order wins and comes back as a bare file name, so the caller must prepend
// the folder.
std::wstring FindProgramExe(const FileSystem& files, const std::wstring& folder, const std::wstring& displayName) {
    std::wstring withoutBlanks = displayName;
    std::erase(withoutBlanks, L' ');
    std::wstring pattern = displayName.substr(0, std::min(kNamePrefixLength, withoutBlanks.size())) + L"*.EXE";
    std::vector<FileEntry> entries;
    if (!files.ListFolder(folder, entries).ok()) return {};
    for (const FileEntry& entry : entries) {
        if (!entry.IsFolder() && MatchesWildcard(entry.name, pattern)) return entry.name;
    }
    return {};
}

}  // namespace

int64_t GetFolderSize(const FileSystem& files, const std::wstring& folder, const CancelCheck& cancelled) {
    if (folder.empty()) return 0;
    uint64_t total = 0;
    // Each queued path ends in a backslash, so the names of entries can be appended directly.
    std::deque<std::wstring> pending{WithTrailingBackslash(folder)};
    std::vector<FileEntry> entries;
    while (!pending.empty()) {
        // Asked once per folder, not per file: a stop takes effect only after the current listing
        // has been added up.
        if (cancelled && cancelled()) break;
        std::wstring current = std::move(pending.front());
        pending.pop_front();
        entries.clear();
        if (!files.ListFolder(current, entries).ok()) continue;
        for (const FileEntry& entry : entries) {
            // The dot entries lead back to this folder and its parent; queuing them would make the
            // walk repeat itself without end.
            if (entry.name.empty() || entry.name == L"." || entry.name == L"..") continue;
            if (entry.IsFolder()) {
                if (!entry.IsReparsePoint()) pending.push_back(current + entry.name + L"\\");
            } else {
                total += entry.size;
            }
        }
    }
    // The sum is unsigned; capping it keeps a huge total from turning into a negative size.
    return total > static_cast<uint64_t>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(total);
}

IconFile GetIconFile(const Platform& platform, const TSoftInfo& record) {
    IconFile result;
    std::wstring path = record.DisplayIcon;

    // The last 38 characters of the key path are taken as the product code. The length test keeps
    // the subtraction below from wrapping around on a short path.
    if (path.empty() && ContainsText(UpperCase(record.UninstallString), L"MSIEXEC.EXE /") &&
        record.KeyPath.size() > kProductCodeLength) {
        std::wstring packed = MsiPackedGuid(record.KeyPath.substr(record.KeyPath.size() - kProductCodeLength));
        if (!packed.empty()) {
            path = RegReadString(platform.registry, RootKey::ClassesRoot, L"\\Installer\\Products\\" + packed,
                                 L"ProductIcon", false);
            // The machine-wide registration comes first; the per-user one is read only when that
            // gave no icon.
            if (path.empty()) {
                path = RegReadString(platform.registry, RootKey::CurrentUser,
                                     L"\\Software\\Microsoft\\Installer\\Products\\" + packed, L"ProductIcon", false);
            }
            if (path.find(L'%') != std::wstring::npos) path = TAppFrame(platform).ExpandMacros(path);
        }
    }

    if (!path.empty()) {
        path = WithoutQuotes(std::move(path));
        // Splits an icon reference such as "C:\App\app.exe,-3" into the path "C:\App\app.exe" and
        // the index -3. Without a comma the index stays 0.
        if (path.find(L',') != std::wstring::npos) {
            result.index = ParseIconIndex(path.substr(path.rfind(L',') + 1));
            path = path.substr(0, path.find(L','));
        }
        ReplaceAll(path, L"\\\\", L"\\");
    } else {
        std::wstring folder = GetInstallFolderFromCommand(platform, CommandSourceOf(record));
        if (!folder.empty()) {
            std::wstring exe = FindProgramExe(platform.files, folder, record.DisplayName);
            // Without a matching program the whole uninstall command is kept, and
            // CommandToFilePath below has to turn it into a path.
            path = exe.empty() ? record.UninstallString : folder + exe;
        }
    }

    path = CommandToFilePath(platform, path);
    // Callers can rely on the result: a path that names no existing file is cleared, and the index
    // is reset with it.
    if (!path.empty() && !platform.files.FileExists(path)) path.clear();
    result.path = std::move(path);
    if (result.path.empty()) result.index = 0;
    return result;
}

// The value starts from 0, not from the record's InstallDate, so 0 comes back when neither file
// yields a date, while the text still holds what the record had.
InstallDate GetInstallDate(const Platform& platform, const TSoftInfo& record) {
    InstallDate result;
    result.text = record.InstallDateText;
    result.value = GetUninstallerFileDate(platform, CommandSourceOf(record));
    if (result.value != 0) {
        LocaleFormats formats = platform.system.GetLocaleFormats();
        result.text = FormatDateTime(formats.shortDate, result.value, formats);
    } else if (platform.files.FileExists(record.DisplayIcon)) {
        FileEntry info;
        if (platform.files.GetFileInfo(record.DisplayIcon, info).ok()) {
            result.value = FileTimeToDateTime(platform.system, info.creationTime);
        }
    }
    return result;
}

bool IsLastAccessUpdateEnabled(const Platform& platform) {
    auto key = platform.registry.OpenKey(RootKey::LocalMachine, L"\\SYSTEM\\CurrentControlSet\\Control\\FileSystem",
                                         ViewFor(IsWow64(platform.system)), RegAccess::Read);
    if (!key) return false;
    RegValue value;
    // A missing value, another type or any number but 0 counts as disabled, and GetLastAccessDate
    // then does not use the file's time.
    return key->ReadValue(L"NtfsDisableLastAccessUpdate", value).ok() && value.IsInteger() && value.AsInteger() == 0;
}

TDateTime GetLastAccessDate(const Platform& platform, const TSoftInfo& record) {
    if (IsLastAccessUpdateEnabled(platform) && platform.files.FileExists(record.DisplayIcon)) {
        FileEntry info;
        if (platform.files.GetFileInfo(record.DisplayIcon, info).ok()) {
            TDateTime lastAccess = FileTimeToDateTime(platform.system, info.lastAccessTime);
            // A zero time is no usable date, so it falls through to the current time.
            if (lastAccess != 0) return lastAccess;
        }
    }
    return Now(platform.system);
}

bool IsAnalysisComplete(const TSoftInfo& record) {
    // Image number 0 counts as no icon, matching the test for ImageIndex below 1 in AnalyseRecord.
    // A record whose size is still 0 is incomplete too.
    return !record.InstallLocation.empty() && record.Size > 0 && record.ImageIndex > 0 && record.InstallDate != 0;
}

AnalysisResult AnalyseRecord(const Platform& platform, const TSoftInfo& record, AnalysisImageLists* images,
                             const CancelCheck& cancelled) {
    AnalysisResult result;
    if (record.InstallLocation.empty()) {
        result.foundFolder = GetInstallFolderFromCommand(platform, CommandSourceOf(record));
    }

    // The folder to measure is the record's own, else the one found from the command, else the
    // readme's if that exists. foundFolder then holds this choice, even when it is the record's
    // own.
    if (record.Size <= 0) {
        std::wstring folder = record.InstallLocation;
        if (folder.empty()) folder = result.foundFolder;
        if (folder.empty() && !record.Readme.empty()) {
            std::wstring readmeFolder = FolderPartOf(WithoutQuotes(record.Readme));
            if (platform.files.FolderExists(readmeFolder)) folder = readmeFolder;
        }
        result.foundFolder = folder;
        // A folder that IsSafeFolder refuses is not walked and gets size 0, but stays in
        // foundFolder.
        result.size = IsSafeFolder(platform, folder) ? GetFolderSize(platform.files, folder, cancelled) : 0;
    }

    if (record.ImageIndex < 1) {
        result.icon = GetIconFile(platform, record);
        if (images && images->HasLists() && platform.files.FileExists(result.icon.path)) {
            result.icons = images->ExtractIcons(result.icon.path, result.icon.index);
            // Half a pair is released here, so the result carries both icons or none, and whoever
            // receives it has to release a full pair.
            if (!result.icons.small || !result.icons.large) {
                images->DestroyIcons(result.icons);
                result.icons = {};
            }
        }
    }

    // Both dates are looked up on each run, even when the record already has an install date.
    result.installDate = GetInstallDate(platform, record);
    result.lastAccess = GetLastAccessDate(platform, record);
    return result;
}

}  // namespace zentu
