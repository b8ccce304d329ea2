#include "inventory/uninstall_keys.h"

#include <algorithm>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <utility>

#include "frame/date_time.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"

namespace zentu {

namespace {

constexpr wchar_t kUninstallKey[] = L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall";
constexpr size_t kProductCodeLength = 38;

// The values of one uninstall key, decoded as the registry routines decode them: strings from
// REG_SZ and REG_EXPAND_SZ only, integers from REG_DWORD only; anything else reads as empty or 0.
struct UninstallValues {
    std::wstring displayName;
    std::wstring uninstallString;
    std::wstring publisher;
    int64_t systemComponent = 0;
    std::wstring helpLink;
    std::wstring displayVersion;
    std::wstring urlInfoAbout;
    std::wstring urlUpdateInfo;
    std::wstring installDate;
    std::wstring installLocation;
    std::wstring displayIcon;
    int64_t estimatedSize = 0;
    std::wstring readme;
};

std::wstring* StringSlot(UninstallValues& values, const std::wstring& name) {
    static constexpr std::pair<std::wstring_view, std::wstring UninstallValues::*> kSlots[] = {
        {L"DisplayName", &UninstallValues::displayName},
        {L"UninstallString", &UninstallValues::uninstallString},
        {L"Publisher", &UninstallValues::publisher},
        {L"HelpLink", &UninstallValues::helpLink},
        {L"DisplayVersion", &UninstallValues::displayVersion},
        {L"URLInfoAbout", &UninstallValues::urlInfoAbout},
        {L"URLUpdateInfo", &UninstallValues::urlUpdateInfo},
        {L"InstallDate", &UninstallValues::installDate},
        {L"InstallLocation", &UninstallValues::installLocation},
        {L"DisplayIcon", &UninstallValues::displayIcon},
        {L"Readme", &UninstallValues::readme},
    };
    for (const auto& [slotName, member] : kSlots) {
        if (EqualsIgnoreCase(name, slotName)) return &(values.*member);
    }
    return nullptr;
}

// One pass over the key's values (the key was opened once for them).
UninstallValues DecodeValues(const std::vector<RegValue>& raw) {
    UninstallValues values;
    for (const RegValue& value : raw) {
        if (EqualsIgnoreCase(value.name, L"SystemComponent")) {
            values.systemComponent = value.type == RegType::DWord ? value.AsInteger() : 0;
        } else if (EqualsIgnoreCase(value.name, L"EstimatedSize")) {
            values.estimatedSize = value.type == RegType::DWord ? value.AsInteger() : 0;
        } else if (std::wstring* slot = StringSlot(values, value.name)) {
            *slot = value.IsString() ? value.AsString() : std::wstring();
        }
    }
    return values;
}

bool Contains(const std::wstring& text, const wchar_t* part) { return text.find(part) != std::wstring::npos; }

// Every "MsiExec.exe /I", in any case, becomes "MsiExec.exe /X": an install command stored as the
// uninstall command would offer to repair rather than remove.
std::wstring RepairMsiInstallCommand(const std::wstring& command) {
    static constexpr std::wstring_view kInstall = L"MSIEXEC.EXE /I";
    const std::wstring upper = UpperCase(command);
    if (upper.find(kInstall) == std::wstring::npos) return command;
    std::wstring repaired;
    size_t from = 0;
    for (size_t at = upper.find(kInstall); at != std::wstring::npos; at = upper.find(kInstall, from)) {
        repaired.append(command, from, at - from);
        repaired += L"MsiExec.exe /X";
        from = at + kInstall.size();
    }
    repaired.append(command, from, std::wstring::npos);
    return repaired;
}

// "yyyymmdd" with dashes put before the 7th and then the 5th character, as the date reader expects
// "yyyy-mm-dd"; a shorter text gets the dash at its end, as inserting past the end appends.
std::wstring InsertDateDashes(std::wstring text) {
    text.insert(std::min<size_t>(6, text.size()), 1, L'-');
    text.insert(std::min<size_t>(4, text.size()), 1, L'-');
    return text;
}

bool ParseNumber(std::wstring_view digits, uint32_t& number) {
    if (digits.empty() || digits.size() > 9) return false;
    number = 0;
    for (wchar_t ch : digits) {
        if (ch < L'0' || ch > L'9') return false;
        number = number * 10 + static_cast<uint32_t>(ch - L'0');
    }
    return true;
}

void AppendRecord(const Platform& platform, std::vector<TSoftInfo>& list, UninstallValues&& values, std::wstring name,
                  std::wstring uninstallString, const std::wstring& rootName, const std::wstring& keyPath, bool view64,
                  TDateTime now, const LocaleFormats& formats) {
    TSoftInfo record;
    record.DisplayName = std::move(name);
    record.HelpLink = TrimBlanks(values.helpLink);
    record.Publisher = TrimBlanks(values.publisher);
    record.DisplayVersion = TrimBlanks(values.displayVersion);
    record.URLInfoAbout = std::move(values.urlInfoAbout);
    record.URLUpdateInfo = std::move(values.urlUpdateInfo);
    record.InstallLocation = std::move(values.installLocation);
    record.DisplayIcon = std::move(values.displayIcon);
    record.Readme = std::move(values.readme);
    record.RootKeyName = rootName;
    record.KeyPath = keyPath;
    record.UninstallString = std::move(uninstallString);

    // A DWORD of kilobytes: read unsigned, so that a value with the top bit set is not a negative size.
    record.Size = static_cast<int64_t>(static_cast<uint32_t>(values.estimatedSize)) * 1024;
    record.SizeText = FormatFileSize(static_cast<uint64_t>(record.Size), formats.decimalSeparator);

    const std::wstring upperName = UpperCase(record.DisplayName);
    record.IsWindowsUpdate = Contains(upperName, L"(KB") || (Contains(upperName, L"SERVICE PACK") &&
                                                             Contains(UpperCase(record.Publisher), L"MICROSOFT"));
    record.IsX64 = view64;
    record.IsToolbar = Contains(UpperCase(record.UninstallString), L"V9QZN.EXE");  // the maker's own toolbar
    record.IsSystemComponent = values.systemComponent == 1;
    record.LastAccessDate = now;

    for (std::wstring* text : {&record.HelpLink, &record.Publisher, &record.DisplayVersion}) {
        if (text->empty()) *text = L"-";
    }
    if (!record.InstallLocation.empty() && !platform.files.FolderExists(record.InstallLocation)) {
        record.InstallLocation = ExtractCommandFolder(platform, record.InstallLocation);
    }
    TDateTime installDate = 0;
    if (!values.installDate.empty() && ParseInstallDate(values.installDate, installDate)) {
        record.InstallDate = installDate;
        record.InstallDateText = FormatDateTime(formats.shortDate, installDate, formats);
    }
    list.push_back(std::move(record));
}

// The key pass over one uninstall key: the values are read once, repaired, filtered, and turned
// into a record.
void ScanKey(const Platform& platform, std::vector<TSoftInfo>& list, const std::vector<RegValue>& raw,
             const std::wstring& rootName, const std::wstring& keyPath, bool view64, TDateTime now,
             const LocaleFormats& formats) {
    UninstallValues values = DecodeValues(raw);
    std::wstring name = TrimBlanks(values.displayName);
    if (EqualsIgnoreCase(name, kSurfingProtectionName)) return;

    std::wstring uninstallString = RepairMsiInstallCommand(values.uninstallString);
    // An installer package registered without a command: the key's name is its product code.
    if (uninstallString.empty() && values.systemComponent == 0 && keyPath.size() > kProductCodeLength - 1) {
        const std::wstring code = keyPath.substr(keyPath.size() - kProductCodeLength);
        if (Contains(code, L"{") && Contains(code, L"}")) uninstallString = L"MsiExec.exe /X " + code;
    }
    if (name.empty() || uninstallString.empty()) return;
    // The system's own component registrations, not removable programs.
    if (uninstallString.starts_with(L"regsvr32") && Contains(LowerCase(values.publisher), L"microsoft")) return;

    AppendRecord(platform, list, std::move(values), std::move(name), std::move(uninstallString), rootName, keyPath,
                 view64, now, formats);
}

// Breadth first below the uninstall key, the key itself first; each key is opened once for its
// subkeys and its values. Below the uninstall key no link is followed (a link back to it would list the
// machine's programs again and again) and the walk stops kMaxRegistryWalkDepth levels down.
void ScanRoot(const Platform& platform, std::vector<TSoftInfo>& list, RootKey root, bool view64, TDateTime now,
              const LocaleFormats& formats) {
    struct Pending {
        std::wstring keyPath;
        int depth = 0;
    };
    const std::wstring rootName = RootKeyName(root);
    std::vector<Pending> keys{{kUninstallKey, 0}};
    std::unordered_set<std::wstring> visited;
    std::vector<std::wstring> subKeys;
    std::vector<RegValue> values;
    for (size_t next = 0; next < keys.size(); ++next) {
        // Copied: appending subkeys may move the list.
        const Pending current = keys[next];
        if (!visited.insert(UpperCase(current.keyPath)).second) continue;
        auto key = platform.registry.OpenKey(root, current.keyPath.substr(1), ViewFor(view64), RegAccess::Read,
                                             nullptr, current.depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
        if (!key || key->IsLink()) continue;  // vanished, refused or a link: no values, so no record
        values.clear();
        if (key->EnumValues(values).ok()) {
            ScanKey(platform, list, values, rootName, current.keyPath, view64, now, formats);
        }
        if (current.depth >= kMaxRegistryWalkDepth) continue;
        subKeys.clear();
        if (!key->EnumSubKeys(subKeys).ok()) continue;
        for (const auto& subKey : subKeys) keys.push_back({current.keyPath + L'\\' + subKey, current.depth + 1});
    }
}

// Runs the same-name rule over one group of visible records that share a name, in index order.
void FilterGroup(std::vector<TSoftInfo>& list, const std::vector<size_t>& group) {
    for (size_t qi = 0; qi < group.size(); ++qi) {
        TSoftInfo& q = list[group[qi]];
        if (q.Hidden) continue;
        if (q.IsSystemComponent && Contains(UpperCase(q.UninstallString), L"MSIEXEC.EXE /")) {
            q.Hidden = true;
            continue;
        }
        for (size_t ri = qi + 1; ri < group.size(); ++ri) {
            TSoftInfo& r = list[group[ri]];
            if (r.Hidden) continue;
            if (q.IsSystemComponent) {
                q.Hidden = true;
                MergeSoftInfo(r, q);
                break;
            }
            r.Hidden = true;
            MergeSoftInfo(q, r);
        }
    }
}

}  // namespace

bool ParseInstallDate(const std::wstring& text, TDateTime& date) {
    const std::wstring dashed = InsertDateDashes(text);
    const size_t first = dashed.find(L'-');
    const size_t second = dashed.find(L'-', first + 1);
    if (first == std::wstring::npos || second == std::wstring::npos ||
        dashed.find(L'-', second + 1) != std::wstring::npos) {
        return false;
    }
    const std::wstring_view view(dashed);
    uint32_t year = 0, month = 0, day = 0;
    if (!ParseNumber(view.substr(0, first), year) || !ParseNumber(view.substr(first + 1, second - first - 1), month) ||
        !ParseNumber(view.substr(second + 1), day) || year > 9999 || month > 12 || day > 31) {
        return false;
    }
    LocalTime time;
    time.year = static_cast<uint16_t>(year);
    time.month = static_cast<uint16_t>(month);
    time.day = static_cast<uint16_t>(day);
    return TryEncodeDateTime(time, date);
}

void MergeSoftInfo(TSoftInfo& dest, const TSoftInfo& source) {
    auto fillText = [](std::wstring& to, const std::wstring& from) {
        if (to.empty() && !from.empty()) to = from;
    };
    fillText(dest.HelpLink, source.HelpLink);
    fillText(dest.Publisher, source.Publisher);
    fillText(dest.DisplayVersion, source.DisplayVersion);
    fillText(dest.URLInfoAbout, source.URLInfoAbout);
    fillText(dest.URLUpdateInfo, source.URLUpdateInfo);
    fillText(dest.InstallDateText, source.InstallDateText);
    if (dest.InstallDate == 0 && source.InstallDate != 0) dest.InstallDate = source.InstallDate;
    if (dest.Size == 0 && source.Size != 0) {
        dest.Size = source.Size;
        dest.SizeText = source.SizeText;
    }
    fillText(dest.SizeText, source.SizeText);
    fillText(dest.DisplayIcon, source.DisplayIcon);
    fillText(dest.InstallLocation, source.InstallLocation);
    if (dest.IconIndex == 0 && source.IconIndex != 0) dest.IconIndex = source.IconIndex;
    fillText(dest.Readme, source.Readme);
}

void FilterSameName(std::vector<TSoftInfo>& list) {
    // Only records of one name interact, so grouping by name keeps the rule's outcome and spares
    // comparing every pair of a large list.
    std::unordered_map<std::wstring, std::vector<size_t>> groups;
    std::vector<const std::vector<size_t>*> order;
    for (size_t i = 0; i < list.size(); ++i) {
        if (list[i].Hidden) continue;
        auto [it, added] = groups.try_emplace(UpperCase(list[i].DisplayName));
        it->second.push_back(i);
        if (added) order.push_back(&it->second);
    }
    for (const auto* group : order) FilterGroup(list, *group);
}

int ScanUninstallKeys(const Platform& platform, std::vector<TSoftInfo>* list, bool view64) {
    if (list == nullptr) return -1;
    const TDateTime now = Now(platform.system);
    const LocaleFormats formats = platform.system.GetLocaleFormats();
    for (RootKey root : {RootKey::LocalMachine, RootKey::CurrentUser}) {
        ScanRoot(platform, *list, root, view64, now, formats);
    }
    const int count = static_cast<int>(list->size());
    FilterSameName(*list);
    return count;
}

}  // namespace zentu
