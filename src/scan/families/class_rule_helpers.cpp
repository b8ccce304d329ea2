/*
 * Turns registry lookups and name comparisons into plain results: a failed read ends as an empty
 * string and an empty text matches no install folder, so callers can chain these helpers without
 * checking each step.
 */
#include "scan/families/class_rule_helpers.h"

#include "frame/text_encoding.h"

namespace zentu::class_rules {

bool IsBuiltInShellType(const std::wstring& name) {
    for (const wchar_t* type : kBuiltInShellTypes) {
        if (EqualsIgnoreCase(name, type)) return true;
    }
    return false;
}

std::wstring ReadStringValue(const ScanKey& key, const std::wstring& valueName) {
    if (!key) return {};
    RegValue value;
    if (!key->ReadValue(valueName, value).ok() || !value.IsString()) return {};
    return value.AsString();
}

std::wstring ReadDefaultString(const TRegeditScanClasses& scanner, RootKey root, const std::wstring& path) {
    // The empty value name addresses the key's default value.
    return ReadStringValue(scanner.OpenKey(root, path), L"");
}

bool IsSingleKeyName(const std::wstring& name) { return !name.empty() && name.find(L'\\') == std::wstring::npos; }

bool HasSubKeyName(const std::vector<std::wstring>& names, std::wstring_view name) {
    for (const auto& candidate : names) {
        if (EqualsIgnoreCase(candidate, name)) return true;
    }
    return false;
}

std::wstring JoinKeyPath(const std::wstring& parent, const std::wstring& name) {
    // Every leading backslash goes, but at most one is added at the join: "\CLSID\" and "{X}" give
    // "CLSID\{X}", and an empty parent gives the name alone.
    size_t start = 0;
    while (start < parent.size() && parent[start] == L'\\') ++start;
    std::wstring path = parent.substr(start);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + name;
}

bool TextNamesInstallDir(const TRegeditScanClasses& scanner, const std::wstring& text) {
    return !text.empty() && scanner.NamesInstallDir(LowerCase(text));
}

TRegeditItemGroup& LabelGroupIn(CategoryList& list, const std::wstring& name) {
    // Looking first keeps repeated calls with one name on the same group.
    if (TRegeditItemGroup* group = list.Find(name)) return *group;
    return AddLabelGroup(list, name);
}

}  // namespace zentu::class_rules
