// The texts of a key's values read in one pass, for the rules that test every value of many keys.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// Each value's name and its text as ReadValueAsText gives it, in registry order; empty when the key
// cannot be read. Strings come from the one enumeration; other types go through ReadValueAsText.
inline std::vector<std::pair<std::wstring, std::wstring>> ReadValueTexts(const TRegeditScanClasses& scanner,
                                                                         const ScanKey& key) {
    std::vector<std::pair<std::wstring, std::wstring>> texts;
    std::vector<RegValue> values;
    if (!key || !key->EnumValues(values).ok()) return texts;
    texts.reserve(values.size());
    for (RegValue& value : values) {
        std::wstring text = value.IsString() ? value.AsString() : scanner.ReadValueAsText(key, value.name);
        texts.emplace_back(std::move(value.name), std::move(text));
    }
    return texts;
}

}  // namespace zentu
