// The maker's own products: the registry keys the protected-items table names for the scanned program, and
// the company key when that product's key is all it holds.
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/startup_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

struct TableRoot {
    const wchar_t* name;
    RootKey root;
};

// Tested in this order; the first name that occurs in an entry gives its root.
constexpr TableRoot kTableRoots[] = {
    {L"HKEY_CLASSES_ROOT", RootKey::ClassesRoot},     {L"HKEY_CURRENT_USER", RootKey::CurrentUser},
    {L"HKEY_LOCAL_MACHINE", RootKey::LocalMachine},   {L"HKEY_USERS", RootKey::Users},
    {L"HKEY_CURRENT_CONFIG", RootKey::CurrentConfig},
};

constexpr wchar_t kCompanyKey[] = L"SOFTWARE\\Zentu";
constexpr wchar_t kCompanyMarker[] = L"\\software\\zentu";
constexpr wchar_t kCompanyPrefix[] = L"\\software\\zentu\\";

// The root and the key path after the root's name and its backslash; false without a root name.
bool SplitTableEntry(const std::wstring& entry, RootKey& root, std::wstring& keyPath) {
    for (const auto& candidate : kTableRoots) {
        const std::wstring name = candidate.name;
        const size_t at = entry.find(name);
        if (at == std::wstring::npos) continue;
        const size_t pathStart = at + name.size() + 1;
        root = candidate.root;
        keyPath = pathStart < entry.size() ? entry.substr(pathStart) : std::wstring();
        return true;
    }
    return false;
}

// Removing the product's key would leave the company key empty: list it too when the table's list ends
// with the product's key below SOFTWARE\Zentu and that key is the company key's only sub-key.
void AddCompanyKeyWhenOnlyProduct(TRegeditScanClasses& scanner, const std::wstring& regList) {
    const std::wstring lowerList = LowerCase(regList);
    if (lowerList.find(kCompanyMarker) == std::wstring::npos) return;
    const size_t prefix = lowerList.find(kCompanyPrefix);
    if (prefix == std::wstring::npos) return;
    const std::wstring productKey = lowerList.substr(prefix + std::wstring(kCompanyPrefix).size());
    if (productKey.empty()) return;
    const ScanKey company = scanner.OpenKey(RootKey::LocalMachine, kCompanyKey);
    if (!company) return;
    const std::vector<std::wstring> products = scanner.SubKeyNames(company);
    if (products.size() == 1 && LowerCase(products.front()) == productKey) {
        scanner.AddUnopenedKeyItem(RootKey::LocalMachine, kCompanyKey);
    }
}

}  // namespace

void ScanMakerKeys(TRegeditScanClasses& scanner) {
    TRegeditItemGroup& maker = AddLabelGroup(scanner.Category(ScanCategory::MakerLabel), L"ZentuProgram");
    const std::wstring keyText =
        LowerCase(TrimBlanks(scanner.SoftInfo.Publisher + L" " + scanner.SoftInfo.DisplayName));
    std::wstring rowName;
    if (!scanner.Filter().FindFilterEntry(keyText, rowName)) return;
    const std::wstring regList = scanner.Filter().GetFilterField(rowName, L"reg");
    if (regList.empty()) return;
    AddLabelGroup(maker.SubGroups, keyText);
    // The table's keys are listed as they stand, unopened: they are known to be the product's.
    for (const auto& entry : SplitFilterList(regList)) {
        if (PumpAndCheckStop(scanner)) return;
        RootKey root = RootKey::Invalid;
        std::wstring keyPath;
        if (SplitTableEntry(entry, root, keyPath) && !keyPath.empty()) scanner.AddUnopenedKeyItem(root, keyPath);
    }
    AddCompanyKeyWhenOnlyProduct(scanner, regList);
}

}  // namespace zentu
