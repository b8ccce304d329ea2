// The program list's sort order: the comparisons of the name, size and install-date columns.
#pragma once

#include <string>

#include "frame/date_time.h"
#include "inventory/software_info.h"
#include "platform/system.h"

namespace zentu {

// Columns of the program list.
namespace list_column {
inline constexpr int kName = 0;
inline constexpr int kSize = 1;
inline constexpr int kInstallDate = 2;
inline constexpr int kCount = 3;
}  // namespace list_column

// Negative, zero or positive as a sorts before, with or after b (increasing order).
// Size texts as FormatFileSize writes them: the unit decides ("K" 10, "M" 100, "G" 1000, anything
// else 1, searched in that order), then the length of the text, then the text ignoring case.
int CompareSizes(const std::wstring& a, const std::wstring& b);
// Install-date texts in the user's short date format: an empty (or blank) a comes first, then an
// empty b; otherwise the dates, a text that does not convert counting as day 0.
int CompareDates(const std::wstring& a, const std::wstring& b, const LocaleFormats& formats, TDateTime now);
// Captions ignoring case.
int CompareCaptions(const std::wstring& a, const std::wstring& b);

// How the list is sorted: one column, and per column whether it sorts decreasing.
struct ListSortOrder {
    int column = list_column::kName;
    bool descending[list_column::kCount] = {true, true, true};
};

// The comparison the list sorts with: the order's column, negated when that column is decreasing.
int CompareListItems(const SoftwareListItem& a, const SoftwareListItem& b, const ListSortOrder& order,
                     const LocaleFormats& formats, TDateTime now);

}  // namespace zentu
