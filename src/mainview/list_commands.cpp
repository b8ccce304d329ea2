#include "mainview/list_commands.h"

#include <cwctype>

#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {
namespace {

constexpr int kToolbarsCategory = 1;
constexpr wchar_t kSearchHost[] = L"https://www.google.com";

bool KeyHoldsDisplayName(const Platform& platform, const SoftwareListItem& row) {
    return RegValueExists(platform.registry, row.subItems[6], row.subItems[7], L"DisplayName", RowIsX64(row));
}

// A decimal number with an optional sign, as the text-to-number conversion accepts it.
bool ParseInteger(const std::wstring& text, long long& value) {
    const std::wstring trimmed = TrimBlanks(text);
    size_t position = 0;
    bool negative = false;
    if (position < trimmed.size() && (trimmed[position] == L'-' || trimmed[position] == L'+')) {
        negative = trimmed[position] == L'-';
        ++position;
    }
    // Catches blank text and a lone sign, so "-" fails instead of counting as 0.
    if (position == trimmed.size()) return false;
    long long result = 0;
    for (; position < trimmed.size(); ++position) {
        if (!std::iswdigit(trimmed[position])) return false;
        if (result > 100000000000LL) return false;  // far beyond any index; keeps the sum from overflowing
        result = result * 10 + (trimmed[position] - L'0');
    }
    // Written on success only; after a failure the caller's variable keeps its old value.
    value = negative ? -result : result;
    return true;
}

}  // namespace

bool RowIsX64(const SoftwareListItem& row) {
    long long value = 0;
    return ParseInteger(row.subItems[9], value) && value != 0;
}

int RowRecordIndex(const SoftwareListItem& row) {
    long long value = 0;
    // The upper bound is the largest int, so the cast keeps the value: "2147483647" passes, while
    // "2147483648", "-3" and "12a" give -1.
    if (!ParseInteger(row.subItems[8], value) || value < 0 || value > 0x7FFFFFFF) return -1;
    return static_cast<int>(value);
}

std::wstring RowFullKey(const SoftwareListItem& row) { return row.subItems[6] + row.subItems[7]; }

ListMenuStates ComputeListMenuStates(const Platform& platform, const SoftwareListItem* selected, int categoryIndex,
                                     bool batchMode) {
    ListMenuStates states;
    states.uninstallQuietly = batchMode;  // it takes the check marks, whatever is selected
    if (!selected) return states;
    const bool holdsName = KeyHoldsDisplayName(platform, *selected);
    states.removeEntry = categoryIndex != kToolbarsCategory && holdsName;
    states.viewEntry = holdsName;
    states.openFolder = !selected->subItems[5].empty() && platform.files.FolderExists(selected->subItems[5]);
    states.searchOnline = true;
    return states;
}

std::wstring SearchOnlineAddress(const std::wstring& caption) {
    // The conversion to UTF-8 comes before the escaping, because form encoding works on bytes: "é"
    // is the two bytes C3 A9.
    return std::wstring(kSearchHost) + L"/search?source=hp&q=" + UrlEncodeBytes(Utf8FromWide(caption)) +
           L"&meta=&aq=f&aqi=g10&aql=&oq=&gs_rfai=";
}

}  // namespace zentu
