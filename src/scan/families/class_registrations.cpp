// The class-id pass: classes whose server, or a command in their sub-tree, lies in the install folder, and the
// registrations those classes reference (user class, AppID, type library, ProgID, browser add-ons).
#include <deque>
#include <functional>

#include "frame/text_encoding.h"
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

namespace {

constexpr const wchar_t* kMachineClassIds = L"SOFTWARE\\Classes\\CLSID";

// A class's sub-tree is normally a handful of keys; these bounds keep a pathological or looping
// registration from stalling the pass while leaving every real verb within reach.
constexpr size_t kCommandSearchMaxKeys = 2000;
constexpr int kCommandSearchMaxDepth = 16;

// Breadth first from the class key: the first key whose "command" sub-key has a default value naming the
// install folder. Answers that key's path, or empty when none is found within the bounds. A link below the
// class key is not followed: another class's verbs are not this one's.
std::wstring FindCommandKey(const TRegeditScanClasses& scanner, const std::wstring& classPath,
                            std::vector<std::wstring> classSubKeys) {
    struct Pending {
        std::wstring path;
        int depth = 0;
    };
    std::deque<Pending> queue;
    size_t admitted = 1;  // keys ever queued, the class key included
    bool first = true;
    queue.push_back({classPath, 0});
    while (!queue.empty()) {
        if (scanner.StopRequested()) return {};
        Pending current = std::move(queue.front());
        queue.pop_front();
        std::vector<std::wstring> subKeys;
        if (first) {
            subKeys = std::move(classSubKeys);  // the class key is open already
            first = false;
        } else {
            ScanKey key = scanner.OpenKey(RootKey::LocalMachine, current.path, RegOpen::NoFollow);
            if (!key || key->IsLink()) continue;
            subKeys = scanner.SubKeyNames(key);
        }
        if (HasSubKeyName(subKeys, L"command") &&
            TextNamesInstallDir(
                scanner, ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(current.path, L"command")))) {
            return current.path;
        }
        if (current.depth >= kCommandSearchMaxDepth) continue;
        for (const auto& name : subKeys) {
            if (admitted >= kCommandSearchMaxKeys) break;
            queue.push_back({JoinKeyPath(current.path, name), current.depth + 1});
            ++admitted;
        }
    }
    return {};
}

// A value named classId of root + path, listed into the label group.
void ListClassValue(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, const std::wstring& classId,
                    ScanCategory labelCategory, const std::wstring& label) {
    ScanKey key = scanner.OpenKey(root, path);
    if (!key || !scanner.HasValue(key, classId)) return;
    scanner.AddValueItem(classId, key, &LabelGroupIn(scanner.Category(labelCategory), label));
}

// The class key's default reference below subKey ("TypeLib", "ProgID") when it is a usable key name.
std::wstring ReferenceBelow(const TRegeditScanClasses& scanner, const std::wstring& classPath,
                            const std::vector<std::wstring>& classSubKeys, const wchar_t* subKey) {
    if (!HasSubKeyName(classSubKeys, subKey)) return {};
    std::wstring reference = ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(classPath, subKey));
    return IsSingleKeyName(reference) ? reference : std::wstring();
}

// parent + classId listed in the category when that key exists.
void ListClassKeyBelow(TRegeditScanClasses& scanner, RootKey root, const std::wstring& parent,
                       const std::wstring& classId, ScanCategory category) {
    scanner.AddKeyItem(category, root, classId, parent + classId);
}

// Lists the key named by a reference (AppID, TypeLib, ProgID) below the machine's classes and its twin, once.
void ListReferencedKey(TRegeditScanClasses& scanner, const std::wstring& reference, ScanCategory machine,
                       ScanCategory twin, const std::wstring& classesSubFolder) {
    if (reference.empty() || scanner.Category(machine).Contains(reference)) return;
    scanner.AddKeyItem(machine, RootKey::LocalMachine, reference,
                       L"\\SOFTWARE\\Classes\\" + classesSubFolder + reference);
    scanner.AddKeyItem(twin, RootKey::ClassesRoot, reference, L"\\" + classesSubFolder + reference);
}

void ListMatchedClass(TRegeditScanClasses& scanner, const ScanKey& classKey, const std::wstring& classId,
                      const std::vector<std::wstring>& classSubKeys, ClassReferences& references) {
    const std::wstring& classPath = classKey.path;
    // Each follow-up opens its own keys; a stop request is seen before the next one.
    const std::function<void()> followUps[] = {
        [&] { scanner.AddKeyItemWithTwin(ScanCategory::ClassIds, ScanCategory::ClassIdsTwin, classId, classPath); },
        [&] {
            ListClassKeyBelow(scanner, RootKey::CurrentUser, L"\\Software\\Classes\\CLSID\\", classId,
                              ScanCategory::ClassIdsUser);
        },
        [&] {
            std::wstring appId = ReadStringValue(classKey, L"AppID");
            if (!IsSingleKeyName(appId) || !references.OnlyOwnClassesUseAppId(appId)) return;
            ListReferencedKey(scanner, appId, ScanCategory::AppIds, ScanCategory::AppIdsTwin, L"AppID\\");
        },
        [&] {
            const std::wstring typeLib = ReferenceBelow(scanner, classPath, classSubKeys, L"TypeLib");
            if (typeLib.empty() || !references.OnlyOwnClassesUseTypeLib(typeLib)) return;
            ListReferencedKey(scanner, typeLib, ScanCategory::TypeLibs, ScanCategory::TypeLibsTwin, L"TypeLib\\");
        },
        [&] {
            ListReferencedKey(scanner, ReferenceBelow(scanner, classPath, classSubKeys, L"ProgID"),
                              ScanCategory::ProgIds, ScanCategory::ProgIdsTwin, L"");
        },
        [&] {
            ListClassValue(scanner, RootKey::LocalMachine, L"\\SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar",
                           classId, ScanCategory::ToolbarLabel, L"Toolbar");
        },
        [&] {
            const std::wstring extensionPath = L"\\SOFTWARE\\Microsoft\\Internet Explorer\\Extensions\\" + classId;
            if (!scanner.KeyExists(RootKey::LocalMachine, extensionPath)) return;
            TRegeditItemGroup& label = LabelGroupIn(scanner.Category(ScanCategory::ExtensionsLabel), L"Extensions");
            scanner.AddKeyItem(label.SubGroups, RootKey::LocalMachine, classId, extensionPath);
        },
        [&] {
            ListClassKeyBelow(scanner, RootKey::LocalMachine,
                              L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\PreApproved\\", classId,
                              ScanCategory::ExtPreApproved);
        },
        [&] {
            ListClassKeyBelow(scanner, RootKey::LocalMachine,
                              L"\\SOFTWARE\\Classes\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\",
                              classId, ScanCategory::ExtSettingsMachine);
        },
        [&] {
            ListClassKeyBelow(scanner, RootKey::CurrentUser,
                              L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Settings\\", classId,
                              ScanCategory::ExtSettingsUser);
        },
        [&] {
            ListClassKeyBelow(scanner, RootKey::CurrentUser,
                              L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Ext\\Stats\\", classId,
                              ScanCategory::ExtStatsUser);
        },
        [&] {
            ListClassValue(scanner, RootKey::CurrentUser,
                           L"\\Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser", classId,
                           ScanCategory::WebBrowserLabel, L"WebBrowser");
        },
        [&] {
            ListClassKeyBelow(scanner, RootKey::LocalMachine,
                              L"\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Browser Helper Objects\\",
                              classId, ScanCategory::BrowserHelperObjects);
        },
    };
    for (const auto& followUp : followUps) {
        if (scanner.StopRequested()) return;
        followUp();
    }
}

}  // namespace

void ScanClassIdPass(TRegeditScanClasses& scanner) {
    if (scanner.InstallDir.empty()) return;
    ScanKey classIds = scanner.OpenKey(RootKey::LocalMachine, kMachineClassIds);
    if (!classIds) return;
    ClassReferences references(scanner);
    for (const auto& classId : scanner.SubKeyNames(classIds)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        ScanKey classKey = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(kMachineClassIds, classId));
        if (!classKey) continue;
        std::vector<std::wstring> subKeys = scanner.SubKeyNames(classKey);
        if (ServerNamesInstallDir(scanner, classKey.path, subKeys)) {
            ListMatchedClass(scanner, classKey, classId, subKeys, references);
            continue;
        }
        // A class without a matching server belongs to the program only through a verb in its sub-tree: that
        // verb key is listed, and nothing the class references is followed.
        std::wstring verbKey = FindCommandKey(scanner, classKey.path, std::move(subKeys));
        if (!verbKey.empty()) {
            scanner.AddKeyItemWithTwin(ScanCategory::ClassIds, ScanCategory::ClassIdsTwin, classId, verbKey);
        }
    }
}

void ScanAppIds(TRegeditScanClasses& scanner) {
    if (scanner.Category(ScanCategory::AppIds).Empty()) return;
    ScanKey appIds = scanner.OpenKey(RootKey::LocalMachine, L"\\SOFTWARE\\Classes\\AppID");
    if (!appIds) return;
    for (const auto& name : scanner.SubKeyNames(appIds)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const std::wstring path = JoinKeyPath(appIds.path, name);
        std::wstring appId = ReadStringValue(scanner.OpenKey(RootKey::LocalMachine, path), L"AppID");
        // An executable's entry ("foo.exe") that points at a found AppID.
        if (!appId.empty() && scanner.Category(ScanCategory::AppIds).Contains(appId)) {
            scanner.AddKeyItemWithTwin(ScanCategory::AppIds, ScanCategory::AppIdsTwin, name, path);
        }
    }
}

}  // namespace zentu
