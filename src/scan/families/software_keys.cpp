// Vendor and product keys below SOFTWARE: the program's own product key, and any value below another
// vendor's key that names the install folder.
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

// The system's own trees, the class registrations, the 32-bit view and keys that many programs share:
// never walked and never listed, whatever the program is called.
constexpr const wchar_t* kNeverWalked[] = {L"classes", L"clients", L"intel",     L"imgBurn",
                                           L"caphyou", L"cddb",    L"Microsoft", L"Wow6432Node"};

bool IsNeverWalked(const std::wstring& name) {
    for (const wchar_t* skipped : kNeverWalked) {
        if (EqualsIgnoreCase(name, skipped)) return true;
    }
    return false;
}

// Every value below the key, its own first and then each sub-key's depth first in registry order, whose
// text read as a folder names the install folder; the values alone are listed, never a key, since a
// vendor key may hold other products. Runs to its end (the stop request is seen between vendor keys); an
// explicit stack keeps a very deep tree from exhausting the call stack. Links below the vendor key are not
// followed (one back to SOFTWARE would never end) and the walk stops kMaxRegistryWalkDepth levels down.
void ListValuesNamingInstallDir(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path) {
    struct Pending {
        std::wstring path;
        int depth = 0;
    };
    std::vector<Pending> pending{{path, 0}};
    while (!pending.empty()) {
        const Pending current = std::move(pending.back());
        pending.pop_back();
        const ScanKey key =
            scanner.OpenKey(root, current.path, current.depth == 0 ? RegOpen::FollowLink : RegOpen::NoFollow);
        if (!key || key->IsLink()) continue;
        for (const RegValue& value : ValuesOf(key)) {
            if (FolderTextNamesInstallDir(scanner, scanner.ValueAsText(value))) {
                scanner.AddValueItem(value.name, key, nullptr);
            }
        }
        if (current.depth >= kMaxRegistryWalkDepth) continue;
        const std::vector<std::wstring> subKeys = scanner.SubKeyNames(key);
        for (auto subKey = subKeys.rbegin(); subKey != subKeys.rend(); ++subKey) {
            pending.push_back({SubKeyPath(key, *subKey), current.depth + 1});
        }
    }
}

}  // namespace

void ScanSoftwareKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory category) {
    const ScanKey software = scanner.OpenKey(root, path);
    if (!software) return;
    for (const auto& name : scanner.SubKeyNames(software)) {
        if (PumpAndCheckStop(scanner)) return;
        if (IsNeverWalked(name)) continue;
        const std::wstring keyPath = SubKeyPath(software, name);
        // Only the exact spelling of the display name marks the key as the product's own: a vendor key that
        // merely resembles it is walked value by value instead of being listed whole.
        if (name == scanner.SoftInfo.DisplayName) {
            scanner.AddKeyItem(category, root, name, keyPath);
        } else {
            ListValuesNamingInstallDir(scanner, root, keyPath);
        }
    }
}

}  // namespace zentu
