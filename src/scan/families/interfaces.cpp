// Interfaces whose type library was found or has its 32-bit server in the install folder, or whose proxy
// class was found; and the type library search through version and locale levels.
#include <unordered_map>

#include "frame/text_encoding.h"
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

namespace {

// A type library holds a few version and locale levels (1.0\0\win32); these bounds stop a looping or
// enormous tree from stalling the scan.
constexpr int kTypeLibSearchMaxDepth = 8;
constexpr int kTypeLibSearchMaxKeys = 256;

bool SearchTypeLibLevel(TRegeditScanClasses& scanner, const ScanKey& key, int depth, int& budget) {
    std::vector<std::wstring> subKeys = scanner.SubKeyNames(key);
    if (HasSubKeyName(subKeys, L"win32")) {
        return TextNamesInstallDir(scanner,
                                   ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(key.path, L"win32")));
    }
    if (depth >= kTypeLibSearchMaxDepth) return false;
    for (const auto& name : subKeys) {
        if (scanner.StopRequested() || --budget < 0) return false;
        // A link's tree is another library's.
        ScanKey child = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(key.path, name), RegOpen::NoFollow);
        if (!child || child->IsLink()) continue;
        uint32_t childSubKeys = 0;
        uint32_t childValues = 0;
        if (!child->CountSubKeysAndValues(childSubKeys, childValues).ok() || childSubKeys == 0) continue;
        if (SearchTypeLibLevel(scanner, child, depth + 1, budget)) return true;
    }
    return false;
}

}  // namespace

bool TypeLibNamesInstallDir(TRegeditScanClasses& scanner, const std::wstring& typeLibKeyPath) {
    if (scanner.InstallDir.empty()) return false;
    ScanKey typeLib = scanner.OpenKey(RootKey::LocalMachine, typeLibKeyPath);
    if (!typeLib) return false;
    int budget = kTypeLibSearchMaxKeys;
    return SearchTypeLibLevel(scanner, typeLib, 0, budget);
}

void ScanInterfaces(TRegeditScanClasses& scanner) {
    ScanKey interfaces = scanner.OpenKey(RootKey::LocalMachine, L"\\SOFTWARE\\Classes\\Interface");
    if (!interfaces) return;
    // Many interfaces share one type library: search each library once per scan.
    std::unordered_map<std::wstring, bool> typeLibAnswers;
    ClassReferences references(scanner);
    for (const auto& name : scanner.SubKeyNames(interfaces)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        ScanKey interfaceKey = scanner.OpenKey(RootKey::LocalMachine, JoinKeyPath(interfaces.path, name));
        if (!interfaceKey) continue;
        std::vector<std::wstring> subKeys = scanner.SubKeyNames(interfaceKey);
        bool listed = false;
        if (HasSubKeyName(subKeys, L"TypeLib")) {
            std::wstring typeLib =
                ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(interfaceKey.path, L"TypeLib"));
            if (!IsSingleKeyName(typeLib)) continue;
            if (scanner.Category(ScanCategory::TypeLibs).Contains(typeLib)) {
                listed = true;
            } else {
                auto [answer, fresh] = typeLibAnswers.try_emplace(UpperCase(typeLib), false);
                // A library that other programs' classes use describes their interfaces too.
                if (fresh)
                    answer->second = TypeLibNamesInstallDir(scanner, L"\\SOFTWARE\\Classes\\TypeLib\\" + typeLib) &&
                                     references.OnlyOwnClassesUseTypeLib(typeLib);
                listed = answer->second;
            }
        } else if (HasSubKeyName(subKeys, L"ProxyStubClsid32")) {
            std::wstring proxyClass =
                ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(interfaceKey.path, L"ProxyStubClsid32"));
            listed = !proxyClass.empty() && scanner.Category(ScanCategory::ClassIds).Contains(proxyClass);
        }
        if (listed) {
            scanner.AddKeyItemWithTwin(ScanCategory::Interfaces, ScanCategory::InterfacesTwin, name, interfaceKey.path);
        }
    }
}

}  // namespace zentu
