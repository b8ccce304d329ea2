// Clients registrations: the browser, mail or media client keys that belong to the program.
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kClients[] = L"SOFTWARE\\Clients";

// A value anywhere below the client key names the install folder (read as a folder), or a key below it
// is named after the program. Each key is tested in that order before its sub-keys are; an explicit
// stack keeps a very deep tree from exhausting the call stack. Links below the client key are not
// followed (another program's key would speak for this one) and the walk stops kMaxRegistryWalkDepth
// levels down.
bool ClientBelongsToProgram(const TRegeditScanClasses& scanner, const std::wstring& clientPath) {
    const std::wstring& displayName = scanner.SoftInfo.DisplayName;
    struct Pending {
        std::wstring path;
        int depth = 0;
    };
    std::vector<Pending> pending{{clientPath, 0}};
    while (!pending.empty()) {
        if (PumpAndCheckStop(scanner)) return false;
        const Pending current = std::move(pending.back());
        pending.pop_back();
        const ScanKey key = scanner.OpenKey(RootKey::LocalMachine, current.path,
                                            current.depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
        if (!key || key->IsLink()) continue;
        for (const RegValue& value : ValuesOf(key)) {
            if (FolderTextNamesInstallDir(scanner, scanner.ValueAsText(value))) return true;
        }
        const std::vector<std::wstring> subKeys = scanner.SubKeyNames(key);
        for (const auto& subKey : subKeys) {
            if (!displayName.empty() && EqualsIgnoreCase(subKey, displayName)) return true;
        }
        if (current.depth >= kMaxRegistryWalkDepth) continue;
        for (auto subKey = subKeys.rbegin(); subKey != subKeys.rend(); ++subKey) {
            pending.push_back({SubKeyPath(key, *subKey), current.depth + 1});
        }
    }
    return false;
}

}  // namespace

void ScanClients(TRegeditScanClasses& scanner) {
    const ScanKey clients = scanner.OpenKey(RootKey::LocalMachine, kClients);
    if (!clients) return;
    CategoryList& category = scanner.Category(ScanCategory::Clients);
    for (const auto& kind : scanner.SubKeyNames(clients)) {
        if (PumpAndCheckStop(scanner)) return;
        TRegeditItemGroup& group = AddLabelGroup(category, kind);
        const ScanKey kindKey = scanner.OpenKey(RootKey::LocalMachine, SubKeyPath(clients, kind));
        if (!kindKey) continue;
        for (const auto& client : scanner.SubKeyNames(kindKey)) {
            if (PumpAndCheckStop(scanner)) return;
            const std::wstring clientPath = SubKeyPath(kindKey, client);
            if (ClientBelongsToProgram(scanner, clientPath)) {
                scanner.AddKeyItem(group.SubGroups, RootKey::LocalMachine, client, clientPath);
            }
        }
    }
}

}  // namespace zentu
