#include "mainview/list_compare.h"

#include <gtest/gtest.h>

#include <string>

#include "frame/date_time.h"

namespace zentu {
namespace {

int Sign(int value) { return value < 0 ? -1 : (value > 0 ? 1 : 0); }

struct PairCase {
    const wchar_t* a;
    const wchar_t* b;
    int expected;  // sign of the comparison in increasing order
};

TEST(CompareSizesTest, UnitThenLengthThenText) {
    const PairCase cases[] = {
        {L"1.00 GB", L"999.00 MB", 1},  // the unit outweighs the number
        {L"10.50 MB", L"9.99 MB", 1},   // within a unit the longer text is the larger number
        {L"0.50 KB", L"512 Byte", 1},
        {L"512 Byte", L"0.50 KB", -1},
        {L"", L"512 Byte", -1},  // an empty size is the smallest
        {L"", L"", 0},
        {L"2.00 MB", L"1.50 MB", 1},   // same length: the text decides
        {L"1.00 kb", L"1.00 KB", -1},  // the units are the capital letters alone
        {L"1.00 KB", L"1000.00 Byte", 1},
        {L"3.00 GB", L"1023.99 MB", 1},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(Sign(CompareSizes(c.a, c.b)), c.expected) << "\"" << testing::PrintToString(std::wstring(c.a))
                                                            << "\" vs " << testing::PrintToString(std::wstring(c.b));
    }
}

TEST(CompareDatesTest, EmptyFirstThenTheDatesOfTheShortFormat) {
    LocaleFormats formats;
    formats.shortDate = L"M/d/yyyy";
    const TDateTime now = EncodeDateTime(LocalTime{2024, 3, 5, 15, 14, 30, 0, 0});
    const PairCase cases[] = {
        {L"", L"1/2/2024", -1},           {L"", L"", -1},  // an empty a always comes first, whatever b is
        {L"  ", L"1/2/2024", -1},         {L"1/2/2024", L"", 1},
        {L"1/2/2024", L" ", 1},           {L"1/2/2024", L"1/3/2024", -1},
        {L"12/31/2023", L"1/1/2024", -1}, {L"3/15/2024", L"3/15/2024", 0},
        {L"not a date", L"1/1/1900", -1},  // does not convert: day 0, older than any date
        {L"not a date", L"also not", 0},  {L" 2/1/2024 ", L"1/31/2024", 1},  // trimmed before conversion
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(Sign(CompareDates(c.a, c.b, formats, now)), c.expected)
            << testing::PrintToString(std::wstring(c.a)) << " vs " << testing::PrintToString(std::wstring(c.b));
    }
}

TEST(CompareDatesTest, FollowsTheUsersPattern) {
    LocaleFormats german;
    german.shortDate = L"dd.MM.yyyy";
    german.dateSeparator = L'.';
    const TDateTime now = EncodeDateTime(LocalTime{2024, 3, 5, 15, 14, 30, 0, 0});
    EXPECT_LT(CompareDates(L"02.01.2024", L"01.02.2024", german, now), 0);  // 2 January before 1 February
    EXPECT_GT(CompareDates(L"31.12.2023", L"12/31/2023", german, now), 0);  // the other pattern does not convert
}

TEST(CompareCaptionsTest, IgnoresCase) {
    EXPECT_EQ(CompareCaptions(L"apple", L"APPLE"), 0);
    EXPECT_LT(CompareCaptions(L"apple", L"Banana"), 0);
    EXPECT_GT(CompareCaptions(L"zebra", L"Apple"), 0);
    EXPECT_LT(CompareCaptions(L"", L"a"), 0);
}

TEST(CompareCaptionsTest, OrdersByTheCapitalLettersAcrossScripts) {
    const PairCase cases[] = {
        {L"a_b", L"aB", 1},  // '_' lies after the capitals, before the small letters
        {L"abc", L"ABCD", -1},
        {L"Item 10", L"item 9", -1},
        {L"\u00e9cole", L"\u00c9COLE", 0},    // accented letters fold as well
        {L"Cafe \u00e9", L"cafe \u00c9", 0},  // a plain start, then an accented letter
        {L"\u00c4rger", L"arger", 1},         // a capital umlaut comes after the plain letters
        {L"Zeta", L"\u0430\u0431", -1},       // Cyrillic after Latin
        {L"\u0444\u0430\u0439\u043b", L"\u0424\u0410\u0419\u041b", 0},
        {L"\u0444\u0430", L"\u0424\u0410\u0419", -1},
    };
    for (const PairCase& c : cases) {
        EXPECT_EQ(Sign(CompareCaptions(c.a, c.b)), c.expected)
            << testing::PrintToString(std::wstring(c.a)) << " vs " << testing::PrintToString(std::wstring(c.b));
        EXPECT_EQ(Sign(CompareCaptions(c.b, c.a)), -c.expected);
    }
}

SoftwareListItem Row(const std::wstring& caption, const std::wstring& size, const std::wstring& date) {
    SoftwareListItem item;
    item.caption = caption;
    item.subItems[0] = size;
    item.subItems[1] = date;
    return item;
}

TEST(CompareListItemsTest, ColumnAndDirection) {
    LocaleFormats formats;
    formats.shortDate = L"M/d/yyyy";
    const TDateTime now = EncodeDateTime(LocalTime{2024, 3, 5, 15, 14, 30, 0, 0});
    const SoftwareListItem big = Row(L"beta", L"2.00 GB", L"");
    const SoftwareListItem small = Row(L"Alpha", L"10.00 KB", L"3/1/2024");

    struct Case {
        int column;
        bool descending;
        int expected;  // sign of Compare(big, small)
    };
    const Case cases[] = {
        {list_column::kName, false, 1},
        {list_column::kName, true, -1},
        {list_column::kSize, false, 1},
        {list_column::kSize, true, -1},
        {list_column::kInstallDate, false, -1},  // no date first...
        {list_column::kInstallDate, true, 1},    // ...and last when decreasing
        {7, false, 0},                           // no such column
    };
    for (const Case& c : cases) {
        ListSortOrder order;
        order.column = c.column;
        if (c.column >= 0 && c.column < list_column::kCount) order.descending[c.column] = c.descending;
        EXPECT_EQ(Sign(CompareListItems(big, small, order, formats, now)), c.expected)
            << "column " << c.column << (c.descending ? " decreasing" : " increasing");
    }
}

}  // namespace
}  // namespace zentu
