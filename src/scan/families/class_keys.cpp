// ProgIDs and class keys below a Classes root that point at found ProgIDs or classes, or whose shell command
// lies in the install folder, and the file extensions that open with those shell-found classes.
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

// The first verb that opens and has a "command" sub-key that opens decides; later verbs are not examined.
bool ShellCommandNamesInstallDir(TRegeditScanClasses& scanner, RootKey root, const std::wstring& classPath) {
    ScanKey shell = scanner.OpenKey(root, JoinKeyPath(classPath, L"shell"));
    if (!shell) return false;
    for (const auto& verb : scanner.SubKeyNames(shell)) {
        if (scanner.StopRequested()) return false;
        const std::wstring verbPath = JoinKeyPath(shell.path, verb);
        if (!scanner.KeyExists(root, verbPath)) continue;
        ScanKey command = scanner.OpenKey(root, JoinKeyPath(verbPath, L"command"));
        if (!command) continue;
        return TextNamesInstallDir(scanner, ReadStringValue(command, L""));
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

}  // namespace zentu
