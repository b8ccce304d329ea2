// The program's key below its publisher's: SOFTWARE\<Publisher>\<DisplayName>, or the name without its version,
// as installers name it ("Foo version 1.2" writes SOFTWARE\Acme\Foo).
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "scan/families/class_rule_helpers.h"
#include "scan/families/scan_view.h"
#include "scan/program_names.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

// The inventory's placeholder for a record without a publisher.
constexpr wchar_t kNoPublisher[] = L"-";

// The system's own trees below SOFTWARE: a publisher named so is no vendor of its own.
constexpr const wchar_t* kSystemTrees[] = {L"Classes", L"Clients", L"Microsoft", L"Policies", L"Wow6432Node"};

bool IsUsableName(const std::wstring& name) { return class_rules::IsSingleKeyName(name) && !TrimBlanks(name).empty(); }

bool IsUsablePublisher(const std::wstring& publisher) {
    if (!IsUsableName(publisher) || publisher == kNoPublisher) return false;
    for (const wchar_t* tree : kSystemTrees) {
        if (EqualsIgnoreCase(publisher, tree)) return false;
    }
    return true;
}

// The display name as it is, then without a trailing version when that differs.
std::vector<std::wstring> ProductNames(const std::wstring& displayName) {
    std::vector<std::wstring> names;
    if (IsUsableName(displayName)) names.push_back(displayName);
    const std::wstring bare = NameWithoutVersion(displayName);
    if (IsUsableName(bare) && !EqualsIgnoreCase(bare, displayName)) names.push_back(bare);
    return names;
}

// The publisher's key holds nothing but the program's own key (no values, no other product): removing the
// program's key would leave it empty, so it goes as a whole.
bool HoldsOnlyTheProduct(TRegeditScanClasses& scanner, RootKey root, const std::wstring& publisherPath,
                         const std::vector<std::wstring>& names) {
    const ScanKey key = scanner.OpenKey(root, publisherPath);
    if (!key || !scanner.ValueNames(key).empty()) return false;
    const std::vector<std::wstring> subKeys = scanner.SubKeyNames(key);
    if (subKeys.empty()) return false;
    for (const auto& subKey : subKeys) {
        bool own = false;
        for (const auto& name : names) own = own || EqualsIgnoreCase(subKey, name);
        if (!own) return false;
    }
    return true;
}

void ListProductKeys(TRegeditScanClasses& scanner, CategoryList& list, RootKey root, const std::wstring& software,
                     const std::wstring& publisher, const std::vector<std::wstring>& names) {
    const std::wstring publisherPath = software + L"\\" + publisher;
    if (HoldsOnlyTheProduct(scanner, root, publisherPath, names)) {
        scanner.AddKeyItem(list, root, publisher, publisherPath);
        return;
    }
    for (const auto& name : names) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return;
        const std::wstring path = software + L"\\" + publisher + L"\\" + name;
        // The category names the key by publisher and product, apart from SOFTWARE\<DisplayName>.
        if (scanner.KeyExists(root, path)) scanner.AddKeyItem(list, root, publisher + L"\\" + name, path);
    }
}

}  // namespace

void ScanPublisherKeys(TRegeditScanClasses& scanner) {
    const std::wstring& publisher = scanner.SoftInfo.Publisher;
    if (!IsUsablePublisher(publisher)) return;
    const std::vector<std::wstring> names = ProductNames(scanner.SoftInfo.DisplayName);
    if (names.empty()) return;

    CategoryList& machine = scanner.Category(ScanCategory::SoftwareKeysMachine);
    ListProductKeys(scanner, machine, RootKey::LocalMachine, L"SOFTWARE", publisher, names);
    // An installer may write the product's key in the other view than its uninstall entry (a 32-bit setup of a
    // 64-bit program); that view's keys are kept apart so that the name test does not refuse them.
    if (const std::optional<RegView> other = OtherScanView(scanner); other && !scanner.StopRequested()) {
        const ScopedScanView view(scanner, *other);
        ListProductKeys(scanner, AddLabelGroup(machine, L"OtherView").SubGroups, RootKey::LocalMachine, L"SOFTWARE",
                        publisher, names);
    }
    if (scanner.StopRequested()) return;
    ListProductKeys(scanner, scanner.Category(ScanCategory::SoftwareKeysUser), RootKey::CurrentUser, L"Software",
                    publisher, names);
}

}  // namespace zentu
