/*
 * Chooses whether a key with one value per product is listed whole or only by this product's
 * value. ListProductEntry asks IsSharedWithOtherProducts first and looks up the stored value name
 * only for a shared key.
 */
#include "scan/families/installer_rule_helpers.h"

#include "frame/text_encoding.h"

namespace zentu::installer_rules {

namespace {

// The stored spelling of the product's value name, for an item that shows it as the registry holds it.
std::wstring StoredValueName(const TRegeditScanClasses& scanner, const ScanKey& key, const std::wstring& name) {
    for (const auto& stored : scanner.ValueNames(key)) {
        if (EqualsIgnoreCase(stored, name)) return stored;
    }
    return {};
}

}  // namespace

// A key without values counts as not shared, so ListProductEntry lists it whole.
bool IsSharedWithOtherProducts(const TRegeditScanClasses& scanner, const ScanKey& key, const std::wstring& packedCode) {
    for (const auto& name : scanner.ValueNames(key)) {
        if (!EqualsIgnoreCase(name, packedCode)) return true;
    }
    return false;
}

void ListProductEntry(TRegeditScanClasses& scanner, TRegeditItemGroup& group, const ScanKey& key,
                      const std::wstring& name, const std::wstring& packedCode) {
    // ScanUserWithoutProduct passes keys on without checking that they opened.
    if (!key) return;
    if (!IsSharedWithOtherProducts(scanner, key, packedCode)) {
        scanner.AddKeyItem(group.SubGroups, key.root, name, key.path);
        return;
    }
    const std::wstring valueName = StoredValueName(scanner, key, packedCode);
    // Empty when a shared key holds no value for this product; nothing is listed then.
    if (!valueName.empty()) scanner.AddValueItem(valueName, key, &group);
}

}  // namespace zentu::installer_rules
