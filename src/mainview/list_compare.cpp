/*
 * Orders two rows of the program list by one column, working on the displayed texts.
 * CompareListItems picks the column's comparison, which answers for increasing order, and then
 * applies that column's direction. Dates are converted again on each call, so the caller has to
 * pass the same formats and time throughout one sort.
 */
#include "mainview/list_compare.h"

#include <algorithm>
#include <string_view>

#include "frame/text_encoding.h"
#include "inventory/software_cache.h"

namespace zentu {
namespace {

// The weights only rank the units and are no multipliers. A text without a unit letter, the empty
// one included, ranks lowest.
int UnitWeight(const std::wstring& sizeText) {
    if (sizeText.find(L'K') != std::wstring::npos) return 10;
    if (sizeText.find(L'M') != std::wstring::npos) return 100;
    if (sizeText.find(L'G') != std::wstring::npos) return 1000;
    return 1;
}

int Sign(int64_t value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

double DateValue(const std::wstring& text, const LocaleFormats& formats, TDateTime now) {
    TDateTime date = 0;
    // A failed conversion gives 0 whatever was left in date.
    return TryParseShortDate(text, formats, now, date) ? date : 0;
}

}  // namespace

int CompareCaptions(const std::wstring& a, const std::wstring& b) {
    // A sort compares every row many times: fold plain ASCII in place and copy only from the first
    // other character on, which the full case mapping decides.
    const size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        const auto x = static_cast<unsigned>(a[i]);
        const auto y = static_cast<unsigned>(b[i]);
        if (x >= 0x80 || y >= 0x80) {
            // The characters before i already matched, so the tails decide.
            return Sign(UpperCase(std::wstring_view(a).substr(i)).compare(UpperCase(std::wstring_view(b).substr(i))));
        }
        // Letters fold to capitals, which places "_" (95) after "Z" (90) and thus after "z" too.
        const unsigned upperX = x >= 'a' && x <= 'z' ? x - 32 : x;
        const unsigned upperY = y >= 'a' && y <= 'z' ? y - 32 : y;
        if (upperX != upperY) return upperX < upperY ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int CompareSizes(const std::wstring& a, const std::wstring& b) {
    const int weightA = UnitWeight(a);
    const int weightB = UnitWeight(b);
    if (weightA != weightB) return weightA < weightB ? -1 : 1;
    // With the same unit and number of decimals, a longer text is a larger number: "9.50 MB" (7
    // characters) sorts before "12.00 MB" (8). At equal length, comparing digit by digit gives the
    // numeric order.
    if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
    return CompareCaptions(a, b);
}

int CompareDates(const std::wstring& a, const std::wstring& b, const LocaleFormats& formats, TDateTime now) {
    const std::wstring trimmedA = TrimBlanks(a);
    if (trimmedA.empty()) return -1;
    const std::wstring trimmedB = TrimBlanks(b);
    if (trimmedB.empty()) return 1;
    const double dateA = DateValue(trimmedA, formats, now);
    const double dateB = DateValue(trimmedB, formats, now);
    return dateA < dateB ? -1 : (dateA > dateB ? 1 : 0);
}

int CompareListItems(const SoftwareListItem& a, const SoftwareListItem& b, const ListSortOrder& order,
                     const LocaleFormats& formats, TDateTime now) {
    int result = 0;
    switch (order.column) {
        case list_column::kName:
            result = CompareCaptions(a.caption, b.caption);
            break;
        case list_column::kSize:
            result = CompareSizes(a.subItems[0], b.subItems[0]);
            break;
        case list_column::kInstallDate:
            result = CompareDates(a.subItems[1], b.subItems[1], formats, now);
            break;
        default:
            // Leaves before the lookup below, so an unknown column never indexes the descending
            // array.
            return 0;
    }
    return order.descending[order.column] ? -result : result;
}

}  // namespace zentu
