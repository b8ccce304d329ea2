// The built-in shell types ("*", "directory", "exefile", ...): the program's verbs and the handlers of its
// found classes, listed below label groups named after each type so that ScanClassKeys never lists the type.
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

namespace {

void ScanTypeVerbs(TRegeditScanClasses& scanner, const std::wstring& typePath, TRegeditItemGroup& machineType,
                   TRegeditItemGroup& twinType) {
    ScanKey shell = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(typePath, L"shell"));
    if (!shell) return;
    TRegeditItemGroup& machineShell = AddLabelGroup(machineType.SubGroups, L"shell");
    TRegeditItemGroup& twinShell = AddLabelGroup(twinType.SubGroups, L"shell");
    for (const auto& verb : scanner.SubKeyNames(shell)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const std::wstring verbPath = JoinKeyPath(shell.path, verb);
        std::wstring command = ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(verbPath, L"command"));
        if (TextNamesInstallDir(scanner, command)) {
            scanner.AddKeyItemWithTwin(machineShell.SubGroups, twinShell.SubGroups, verb, verbPath);
        }
    }
}

// A handler belongs to the program when its name, or else its default value, is a found class id.
bool IsFoundClassHandler(TRegeditScanClasses& scanner, const std::wstring& handlerPath,
                         const std::wstring& handlerName) {
    const CategoryList& classIds = scanner.Category(ScanCategory::ClassIds);
    if (classIds.Contains(handlerName)) return true;
    std::wstring classId = ReadDefaultString(scanner, RootKey::LocalMachine, handlerPath);
    return !classId.empty() && classIds.Contains(classId);
}

void ScanTypeHandlers(TRegeditScanClasses& scanner, const std::wstring& typePath, TRegeditItemGroup& machineType,
                      TRegeditItemGroup& twinType) {
    ScanKey shellex = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(typePath, L"shellex"));
    if (!shellex) return;
    TRegeditItemGroup& machineShellex = AddLabelGroup(machineType.SubGroups, L"shellex");
    AddLabelGroup(twinType.SubGroups, L"shellex");
    for (const auto& handlerKind : scanner.SubKeyNames(shellex)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        ScanKey kind = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(shellex.path, handlerKind));
        if (!kind) continue;
        for (const auto& handler : scanner.SubKeyNames(kind)) {
            if (scanner.StopRequested()) return;
            const std::wstring handlerPath = JoinKeyPath(kind.path, handler);
            if (!IsFoundClassHandler(scanner, handlerPath, handler)) continue;
            // The class-root side keeps the kind's label directly below the type, as the machine side
            // keeps it below "shellex"; one handler per kind.
            TRegeditItemGroup& machineKind = AddLabelGroup(machineShellex.SubGroups, handlerKind);
            TRegeditItemGroup& twinKind = AddLabelGroup(twinType.SubGroups, handlerKind);
            scanner.AddKeyItemWithTwin(machineKind.SubGroups, twinKind.SubGroups, handler, handlerPath);
            break;
        }
    }
}

}  // namespace

void ScanShellTypes(TRegeditScanClasses& scanner) {
    for (const wchar_t* type : kBuiltInShellTypes) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        TRegeditItemGroup& twinType = AddLabelGroup(scanner.Category(ScanCategory::ProgIdsTwin), type);
        TRegeditItemGroup& machineType = AddLabelGroup(scanner.Category(ScanCategory::ProgIds), type);
        const std::wstring typePath = JoinKeyPath(L"SOFTWARE\\Classes", type);
        ScanTypeVerbs(scanner, typePath, machineType, twinType);
        if (scanner.StopRequested()) return;
        ScanTypeHandlers(scanner, typePath, machineType, twinType);
    }
}

}  // namespace zentu
