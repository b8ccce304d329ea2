// ProgIDs and class keys below a Classes root that point at found ProgIDs or classes, or whose shell command
// lies in the install folder, and the file extensions that open with those classes.
#include <unordered_set>

#include "frame/text_encoding.h"
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

namespace {

bool StartsWithDot(const std::wstring& name) { return !name.empty() && name.front() == L'.'; }

// Lists root\classPath in target under name, with its class-root twin when the root is the machine's.
void ListClassKey(TRegeditScanClasses& scanner, RootKey root, ScanCategory target, const std::wstring& name,
                  const std::wstring& classPath) {
    if (root == RootKey::LocalMachine) {
        scanner.AddKeyItemWithTwin(target, ScanCategory::ProgIdsTwin, name, classPath);
    } else {
        scanner.AddKeyItem(target, root, name, classPath);
    }
}

// A verb of the class whose command lies in the install folder. Every verb is examined, not only the first: a
// program adds its verb to a type the system owns ("Edit with ..." beside "open"), and the ownership check keeps
// only that verb of such a type.
bool ShellCommandNamesInstallDir(TRegeditScanClasses& scanner, RootKey root, const std::wstring& classPath) {
    // A type has a handful of verbs; the bound keeps an odd registration from costing the whole scan.
    constexpr size_t kMaxVerbs = 64;
    ScanKey shell = scanner.OpenKey(root, JoinKeyPath(classPath, L"shell"));
    if (!shell) return false;
    size_t examined = 0;
    for (const auto& verb : scanner.SubKeyNames(shell)) {
        if (scanner.StopRequested() || ++examined > kMaxVerbs) return false;
        ScanKey command = scanner.OpenKey(root, JoinKeyPath(JoinKeyPath(shell.path, verb), L"command"));
        if (command && TextNamesInstallDir(scanner, ReadStringValue(command, L""))) return true;
    }
    return false;
}

// Steps for one class key N (not an extension); shell-found classes go to shellFound, not to target.
void ScanClassKey(TRegeditScanClasses& scanner, RootKey root, ScanCategory target, const ScanKey& classKey,
                  const std::wstring& name, CategoryList& shellFound) {
    const std::wstring& classPath = classKey.path;
    // Each sub-key is opened by name rather than found in a listing of the class key: the listing of
    // CLSID, Interface or TypeLib alone holds tens of thousands of names.
    if (!scanner.Category(ScanCategory::ProgIds).Empty()) {
        if (ScanKey curVer = scanner.OpenKey(root, JoinKeyPath(classPath, L"CurVer"))) {
            std::wstring current = ReadStringValue(curVer, L"");
            if (!current.empty() && scanner.Category(ScanCategory::ProgIds).Contains(current)) {
                ListClassKey(scanner, root, target, name, classPath);
            }
            return;
        }
    }
    if (!scanner.Category(ScanCategory::ClassIds).Empty()) {
        if (ScanKey classIdKey = scanner.OpenKey(root, JoinKeyPath(classPath, L"CLSID"))) {
            std::wstring classId = ReadStringValue(classIdKey, L"");
            if (!classId.empty() && scanner.Category(ScanCategory::ClassIds).Contains(classId)) {
                ListClassKey(scanner, root, target, name, classPath);
            }
            return;
        }
    }
    if (!IsBuiltInShellType(name) && ShellCommandNamesInstallDir(scanner, root, classPath)) {
        scanner.AddKeyItem(shellFound, root, name, classPath);
    }
}

// The program's own ProgIDs and classes as the class steps found them, upper-cased. The shell types' labels and the
// extensions listed in the same categories name no class of the program.
std::unordered_set<std::wstring> OwnClassNames(TRegeditScanClasses& scanner) {
    std::unordered_set<std::wstring> names;
    for (ScanCategory category : {ScanCategory::ProgIds, ScanCategory::ProgIdsUser}) {
        const CategoryList& list = scanner.Category(category);
        for (size_t i = 0; i < list.Count(); ++i) {
            const std::wstring& name = list.NameAt(i);
            if (StartsWithDot(name) || IsBuiltInShellType(name)) continue;
            names.insert(UpperCase(name));
        }
    }
    return names;
}

// An extension key that holds nothing but its default and "OpenWithProgids": a "Content Type", a
// "PerceivedType" or any other sub-key is shared with whoever reads or registered it.
bool HoldsOnlyClassReferences(const TRegeditScanClasses& scanner, const ScanKey& extension) {
    for (const auto& value : scanner.ValueNames(extension)) {
        if (!value.empty()) return false;
    }
    for (const auto& subKey : scanner.SubKeyNames(extension)) {
        if (!EqualsIgnoreCase(subKey, L"OpenWithProgids")) return false;
    }
    return true;
}

// Lists one value of a machine or user key, with its class-root twin for the machine's.
void ListClassValue(TRegeditScanClasses& scanner, const std::wstring& valueName, const ScanKey& key) {
    scanner.AddValueItem(valueName, key, nullptr);
    if (key.root != RootKey::LocalMachine) return;
    const std::wstring twinPath = TRegeditScanClasses::ClassRootTwinPath(key.path);
    if (!twinPath.empty()) scanner.AddValueItem(valueName, scanner.OpenKey(RootKey::ClassesRoot, twinPath), nullptr);
}

void ScanProgIdExtension(TRegeditScanClasses& scanner, ScanCategory target, const ScanKey& extension,
                         const std::wstring& name, const std::unordered_set<std::wstring>& own) {
    const auto isOwn = [&own](const std::wstring& text) { return !text.empty() && own.count(UpperCase(text)) != 0; };
    const bool ownDefault = isOwn(ReadStringValue(extension, L""));

    std::vector<std::wstring> ownProgIds;
    bool othersOpenWith = false;
    const ScanKey openWith = scanner.OpenKey(extension.root, JoinKeyPath(extension.path, L"OpenWithProgids"));
    if (openWith) {
        for (const auto& value : scanner.ValueNames(openWith)) {
            if (isOwn(value)) {
                ownProgIds.push_back(value);
            } else if (!value.empty() || !scanner.ReadValueAsText(openWith, value).empty()) {
                othersOpenWith = true;
            }
        }
        othersOpenWith = othersOpenWith || !scanner.SubKeyNames(openWith).empty();
    }
    if (!ownDefault && ownProgIds.empty()) return;

    if (ownDefault && !othersOpenWith && HoldsOnlyClassReferences(scanner, extension)) {
        ListClassKey(scanner, extension.root, target, name, extension.path);
        return;
    }
    // The extension is shared (the system's ".txt" with the program added to its list): only the program's
    // references go, the extension stays.
    if (ownDefault) ListClassValue(scanner, L"", extension);
    for (const auto& progId : ownProgIds) ListClassValue(scanner, progId, openWith);
}

}  // namespace

void ScanClassKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target) {
    ScanKey classes = scanner.OpenKey(root, path);
    if (!classes) return;
    CategoryList shellFound;
    for (const auto& name : scanner.SubKeyNames(classes)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        if (StartsWithDot(name)) continue;
        ScanKey classKey = scanner.OpenKey(root, JoinKeyPath(classes.path, name));
        if (!classKey) continue;
        ScanClassKey(scanner, root, target, classKey, name, shellFound);
    }
    if (scanner.StopRequested()) return;
    ScanExtensions(scanner, root, path, target, shellFound);
    scanner.Category(target).AppendAll(shellFound);
}

void ScanExtensions(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target,
                    CategoryList& shellFoundClasses) {
    if (shellFoundClasses.Empty()) return;
    ScanKey classes = scanner.OpenKey(root, path);
    if (!classes) return;
    for (const auto& extension : scanner.SubKeyNames(classes)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        if (!StartsWithDot(extension)) continue;
        const std::wstring extensionPath = JoinKeyPath(classes.path, extension);
        std::wstring className = ReadDefaultString(scanner, root, extensionPath);
        if (!className.empty() && shellFoundClasses.Contains(className)) {
            ListClassKey(scanner, root, target, extension, extensionPath);
        }
    }
}

void ScanProgIdExtensions(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target) {
    const std::unordered_set<std::wstring> own = OwnClassNames(scanner);
    if (own.empty()) return;
    ScanKey classes = scanner.OpenKey(root, path);
    if (!classes) return;
    for (const auto& extension : scanner.SubKeyNames(classes)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        // An extension that opens with a shell-found class is listed whole already.
        if (!StartsWithDot(extension) || scanner.Category(target).Contains(extension)) continue;
        const ScanKey key = scanner.OpenKey(root, JoinKeyPath(classes.path, extension));
        if (key) ScanProgIdExtension(scanner, target, key, extension, own);
    }
}

}  // namespace zentu
