#include "scan/ownership_check.h"

#include <memory>
#include <unordered_set>

#include "frame/text_encoding.h"
#include "scan/families/folder_guards.h"
#include "scan/program_ownership.h"

namespace zentu {

namespace {

constexpr wchar_t kMachineClasses[] = L"SOFTWARE\\CLASSES\\";

// The parts of the class registrations that are not file types or ProgIDs: named by ids, judged as any key.
constexpr const wchar_t* kIdAreas[] = {L"CLSID",  L"INTERFACE", L"TYPELIB", L"APPID", L"INSTALLER",
                                       L"WOW6432NODE", L"RECORD", L"COMPONENT CATEGORIES", L"SOFTWARE", L"MIME"};

// The values of a file type or ProgID that say what it runs or shows: each must be the program's for the
// type to be the program's.
constexpr const wchar_t* kReferenceKeys[] = {L"COMMAND", L"DEFAULTICON", L"INPROCSERVER32", L"LOCALSERVER32",
                                             L"INPROCHANDLER32", L"DROPTARGET"};

std::wstring LastComponent(const std::wstring& path) {
    const size_t backslash = path.find_last_of(L'\\');
    return backslash == std::wstring::npos ? path : path.substr(backslash + 1);
}

bool IsOneOf(const std::wstring& upper, const auto& names) {
    for (const wchar_t* name : names) {
        if (upper == name) return true;
    }
    return false;
}

// The path below the class registrations ("txtfile\shell\open"), upper-cased; empty for a key elsewhere.
std::wstring ClassesRelativePath(RootKey root, const std::wstring& upperPath) {
    if (root == RootKey::ClassesRoot) return upperPath;
    if ((root == RootKey::LocalMachine || root == RootKey::CurrentUser) &&
        upperPath.rfind(kMachineClasses, 0) == 0)
        return upperPath.substr(std::size(kMachineClasses) - 1);
    return {};
}

struct Verdict {
    bool own = false;      // names the program's own folder, codes or registrations
    bool foreign = false;  // names another program, the system, or an id that is not the program's
};

class OwnershipJudge {
public:
    OwnershipJudge(const TRegeditScanClasses& scanner, const ProgramOwnership& ownership)
        : scanner_(scanner), ownership_(ownership), folder_(scanner.InstallDir) {
        uninstallKey_ = UpperCase(WithoutLeadingBackslashes(TrimBlanks(scanner.SoftInfo.KeyPath)));
        uninstallRoot_ = UninstallKeyRoot(scanner.SoftInfo.RootKeyName);
        // The class ids of classes served from the folder, and the type libraries and AppIDs that only
        // the program's classes use, as the class rules found them.
        for (ScanCategory category : {ScanCategory::ClassIds, ScanCategory::ClassIdsUser, ScanCategory::TypeLibs,
                                      ScanCategory::AppIds}) {
            const CategoryList& list = scanner.Category(category);
            for (size_t i = 0; i < list.Count(); ++i) {
                if (list.At(i).IsKey == 1) ownIds_.insert(UpperCase(list.NameAt(i)));
            }
        }
    }

    std::vector<TShowRegInfo> KeepOwned(const std::vector<TShowRegInfo>& items) {
        std::vector<TShowRegInfo> judged;
        judged.reserve(items.size());
        Judge(items, 0, items.size(), false, false, judged);
        return WithoutRepeats(judged);
    }

    bool KeepFile(const TFileInfo& item) const {
        const std::wstring path = LowerCase(item.FilePath);
        if (ownership_.IsInsideWindowsFolder(path)) return false;
        if (item.FileKind == file_kind::kFolder) {
            if (ownership_.IsBroadFolder(path) || ownership_.HoldsOtherProgramsFolder(path)) return false;
            return !ownership_.IsInsideOtherProgramsFolder(path, folder_);
        }
        const size_t backslash = path.find_last_of(L'\\');
        const std::wstring parent = backslash == std::wstring::npos ? path : path.substr(0, backslash + 1);
        return !ownership_.IsInsideOtherProgramsFolder(parent, folder_);
    }

private:
    // Two families may list the same value (a value naming the folder, then the key that holds it as a whole):
    // the review shows each item once, at its first place; deleting the key still takes the value with it.
    static std::vector<TShowRegInfo> WithoutRepeats(const std::vector<TShowRegInfo>& items) {
        std::unordered_set<std::wstring> shown;
        std::vector<TShowRegInfo> kept;
        kept.reserve(items.size());
        for (const auto& item : items) {
            std::wstring identity = std::to_wstring(static_cast<int>(item.RootKey)) + L"|" +
                                    (item.View ? std::to_wstring(static_cast<int>(*item.View)) : L"-") + L"|" +
                                    UpperCase(item.KeyPath);
            if (item.IsValueItem()) identity += L"|V|" + UpperCase(item.ValueName);
            if (shown.insert(std::move(identity)).second) kept.push_back(item);
        }
        return kept;
    }

    // The items after the key item at index begin that lie in its tree: its sub-keys' items and its own values.
    static size_t SubtreeEnd(const std::vector<TShowRegInfo>& items, size_t begin, size_t end) {
        const TShowRegInfo& key = items[begin];
        const std::wstring path = UpperCase(key.KeyPath);
        const std::wstring below = path + L"\\";
        size_t next = begin + 1;
        while (next < end) {
            const TShowRegInfo& item = items[next];
            if (item.RootKey != key.RootKey || item.View != key.View) break;
            const std::wstring itemPath = UpperCase(item.KeyPath);
            const bool inside = itemPath.rfind(below, 0) == 0 || (item.IsValueItem() && itemPath == path);
            if (!inside) break;
            ++next;
        }
        return next;
    }

    // The program's uninstall key and the keys named by its product code are its registration itself.
    bool IsRegistrationKey(const TShowRegInfo& key) const {
        const std::wstring path = UpperCase(key.KeyPath);
        if (key.RootKey == uninstallRoot_ && path == uninstallKey_) return true;
        const std::wstring name = LastComponent(path);
        return (name.size() == 32 || name.size() == 38) && ownership_.ContainsOwnCode(name);
    }

    bool IsOwnId(const std::wstring& text) const {
        if (text.empty()) return false;
        const std::wstring upper = UpperCase(TrimBlanks(text));
        return ownIds_.count(upper) != 0 || ownProgIds_.count(upper) != 0 ||
               ((upper.size() == 32 || upper.size() == 38) && ownership_.ContainsOwnCode(upper));
    }

    // The text names the program's folder (as written, or as a folder without its trailing backslash).
    bool NamesOwnFolder(const std::wstring& lower) const {
        if (folder_.empty() || lower.empty()) return false;
        return ownership_.TextNamesFolder(lower, folder_) ||
               (lower.back() != L'\\' && ownership_.TextNamesFolder(lower + L'\\', folder_));
    }

    bool NamesOthers(const std::wstring& lower) const {
        if (lower.empty()) return false;
        return ownership_.NamesOtherProgramsFolder(lower, folder_) ||
               (lower.back() != L'\\' && ownership_.NamesOtherProgramsFolder(lower + L'\\', folder_)) ||
               ownership_.ContainsOtherCode(lower);
    }

    Verdict JudgeValue(const TShowRegInfo& item, bool idContext) const {
        const std::wstring name = LowerCase(item.ValueName);
        const std::wstring data = LowerCase(item.ValueData);
        Verdict verdict;
        verdict.own = NamesOwnFolder(name) || NamesOwnFolder(data) || ownership_.ContainsOwnCode(name) ||
                      ownership_.ContainsOwnCode(data) || IsOwnId(item.ValueName) || IsOwnId(item.ValueData);
        verdict.foreign = NamesOthers(name) || NamesOthers(data);
        if (!verdict.own && !idContext && (ownership_.NamesSystemPath(name) || ownership_.NamesSystemPath(data)))
            verdict.foreign = true;
        if (!verdict.own && !verdict.foreign) verdict.foreign = IsForeignClassReference(item);
        return verdict;
    }

    // In a file type, ProgID or extension: a command, icon, server or handler that is not the program's, a
    // class or current version that is not one of its own, an extension's type or "open with" entry that
    // names another type.
    bool IsForeignClassReference(const TShowRegInfo& item) const {
        const std::wstring relative = ClassesRelativePath(item.RootKey, UpperCase(item.KeyPath));
        if (relative.empty()) return false;
        const size_t firstEnd = relative.find(L'\\');
        const std::wstring area = relative.substr(0, firstEnd);
        if (IsOneOf(area, kIdAreas)) return false;
        const std::wstring key = LastComponent(relative);
        const bool isDefault = item.ValueName.empty();
        if (area.rfind(L".", 0) == 0) {
            if (firstEnd == std::wstring::npos && isDefault) return !IsOwnId(item.ValueData);
            if (key == L"OPENWITHPROGIDS") return !IsOwnId(item.ValueName);
        }
        if (!isDefault) return false;
        if (IsOneOf(key, kReferenceKeys) || relative.find(L"\\SHELLEX\\") != std::wstring::npos) return true;
        if (key == L"CLSID" || key == L"CURVER") return !IsOwnId(item.ValueData);
        return false;
    }

    Verdict JudgeKey(const TShowRegInfo& item) const {
        Verdict verdict;
        const std::wstring name = LastComponent(item.KeyPath);
        verdict.own = IsOwnId(name);
        if (verdict.own) return verdict;
        const std::wstring upperPath = UpperCase(item.KeyPath);
        const bool machineWide = item.RootKey != RootKey::CurrentUser;
        verdict.foreign =
            ownership_.NameBelongsToOthers(name, machineWide) ||
            ((name.size() == 32 || name.size() == 38) && ownership_.ContainsOtherCode(name)) ||
            (IsVendorLevelKey(item.RootKey, upperPath) && ownership_.IsOtherProgramsPublisher(name, machineWide));
        return verdict;
    }

    // HKLM\SOFTWARE\<vendor>, HKLM\SOFTWARE\Wow6432Node\<vendor>, HKCU\Software\<vendor>.
    static bool IsVendorLevelKey(RootKey root, const std::wstring& upperPath) {
        if (root != RootKey::LocalMachine && root != RootKey::CurrentUser) return false;
        std::wstring rest;
        if (upperPath.rfind(L"SOFTWARE\\WOW6432NODE\\", 0) == 0)
            rest = upperPath.substr(20);
        else if (upperPath.rfind(L"SOFTWARE\\", 0) == 0)
            rest = upperPath.substr(9);
        return !rest.empty() && rest.find(L'\\') == std::wstring::npos;
    }

    Verdict JudgeItem(const TShowRegInfo& item, bool idContext) const {
        return item.IsValueItem() ? JudgeValue(item, idContext) : JudgeKey(item);
    }

    // A key whose tree holds nothing of another program or of the system is kept whole; inside a key that
    // was not (parentSplit), only what names the program itself is kept.
    void Judge(const std::vector<TShowRegInfo>& items, size_t begin, size_t end, bool parentSplit, bool idContext,
               std::vector<TShowRegInfo>& kept) {
        for (size_t i = begin; i < end; ++i) {
            const TShowRegInfo& item = items[i];
            if (item.IsValueItem()) {
                const Verdict verdict = JudgeValue(item, idContext);
                if (!verdict.foreign && (!parentSplit || verdict.own)) kept.push_back(item);
                continue;
            }
            const size_t subtreeEnd = SubtreeEnd(items, i, end);
            if (IsRegistrationKey(item)) {
                kept.insert(kept.end(), items.begin() + static_cast<std::ptrdiff_t>(i),
                            items.begin() + static_cast<std::ptrdiff_t>(subtreeEnd));
                i = subtreeEnd - 1;
                continue;
            }
            const bool namedByOwnId = IsOwnId(LastComponent(item.KeyPath));
            const bool treeIdContext = idContext || namedByOwnId;
            Verdict tree = JudgeKey(item);
            for (size_t k = i + 1; k < subtreeEnd && !tree.foreign; ++k) {
                const Verdict verdict = JudgeItem(items[k], treeIdContext);
                tree.own = tree.own || verdict.own;
                tree.foreign = verdict.foreign;
            }
            if (!tree.foreign && (!parentSplit || tree.own)) {
                kept.insert(kept.end(), items.begin() + static_cast<std::ptrdiff_t>(i),
                            items.begin() + static_cast<std::ptrdiff_t>(subtreeEnd));
                NoteKeptWhole(item);
            } else {
                Judge(items, i + 1, subtreeEnd, true, treeIdContext, kept);
            }
            i = subtreeEnd - 1;
        }
    }

    // A file type or ProgID kept whole is the program's own: extensions and classes naming it are too.
    void NoteKeptWhole(const TShowRegInfo& key) {
        const std::wstring relative = ClassesRelativePath(key.RootKey, UpperCase(key.KeyPath));
        if (relative.empty() || relative.find(L'\\') != std::wstring::npos || relative.rfind(L".", 0) == 0) return;
        if (!IsOneOf(relative, kIdAreas)) ownProgIds_.insert(relative);
    }

    const TRegeditScanClasses& scanner_;
    const ProgramOwnership& ownership_;
    std::wstring folder_;
    std::wstring uninstallKey_;
    RootKey uninstallRoot_ = RootKey::LocalMachine;
    std::unordered_set<std::wstring> ownIds_;      // upper-cased class ids, type libraries, AppIDs
    std::unordered_set<std::wstring> ownProgIds_;  // upper-cased, as kept whole so far
};

}  // namespace

void KeepOwnedItems(const TRegeditScanClasses& scanner, std::vector<TShowRegInfo>& regItems,
                    std::vector<TFileInfo>& fileItems) {
    std::unique_ptr<ProgramOwnership> built;
    const ProgramOwnership* ownership = scanner.Ownership();
    if (!ownership) {
        built = std::make_unique<ProgramOwnership>(scanner.GetPlatform(), scanner.SoftInfo, scanner.SystemFolders);
        ownership = built.get();
    }
    OwnershipJudge judge(scanner, *ownership);
    regItems = judge.KeepOwned(regItems);
    std::erase_if(fileItems, [&judge](const TFileInfo& item) { return !judge.KeepFile(item); });
}

}  // namespace zentu
