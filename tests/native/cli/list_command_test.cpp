/*
 * Runs the list command on a fake platform and checks its JSON and its text table, then feeds
 * FormatListingTable hand-made rows for the cases that need extreme names. The ListCommandTest
 * fixture fills the fake with the sample programs, ListJson runs the command and parses its
 * output, and Named and Names look up the records in it. The remaining tests build their own
 * FakePlatform or none, so they start without the sample programs unless they add them.
 */
#include "cli/list_command.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"

namespace zentu {
namespace {

using testing_cli::AddPrograms;
using testing_cli::CliOutcome;
using testing_cli::Lines;
using testing_cli::RunCliOn;

// GoogleTest constructs the fixture anew for each test, so a test gets its own fake with the
// programs already added.
class ListCommandTest : public ::testing::Test {
protected:
    ListCommandTest() { AddPrograms(fake); }

    // Puts "list --json" before the given arguments and also expects exit code 0 and an empty
    // error stream. The checks are EXPECT, since ASSERT cannot be used in a function that returns
    // a value; on bad output it therefore returns an empty array that callers can still iterate.
    // The parsed type sorts object keys, so field order cannot be tested through this method.
    nlohmann::json ListJson(std::vector<std::wstring> args = {}) {
        args.insert(args.begin(), {L"list", L"--json"});
        const CliOutcome outcome = RunCliOn(fake, args);
        EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
        EXPECT_EQ(outcome.err, L"");
        nlohmann::json list = nlohmann::json::parse(Utf8FromWide(outcome.out), nullptr, false);
        EXPECT_TRUE(list.is_array()) << Utf8FromWide(outcome.out);
        return list.is_array() ? list : nlohmann::json::array();
    }

    // Returns a pointer into list, or null when no entry has the name. The list must outlive the
    // pointer, so callers keep it in a variable instead of passing the temporary from ListJson.
    static const nlohmann::json* Named(const nlohmann::json& list, const std::string& name) {
        for (const auto& entry : list)
            if (entry.value("DisplayName", "") == name) return &entry;
        return nullptr;
    }

    // A set merges equal names, so a record listed twice goes unnoticed here; a test that cares
    // must also compare the list's size.
    static std::set<std::string> Names(const nlohmann::json& list) {
        std::set<std::string> names;
        for (const auto& entry : list) names.insert(entry.value("DisplayName", ""));
        return names;
    }

    FakePlatform fake;
};

TEST_F(ListCommandTest, JsonHasIndexThenEveryRecordFieldInRecordOrder) {
    const std::vector<std::string> expected = {"Index",
                                               "DisplayName",
                                               "HelpLink",
                                               "Publisher",
                                               "DisplayVersion",
                                               "URLInfoAbout",
                                               "URLUpdateInfo",
                                               "InstallDateText",
                                               "SizeText",
                                               "RootKeyName",
                                               "KeyPath",
                                               "UninstallString",
                                               "DisplayIcon",
                                               "InstallLocation",
                                               "IconIndex",
                                               "ImageIndex",
                                               "Size",
                                               "InstallDate",
                                               "LastAccessDate",
                                               "LastAccessDateText",
                                               "IsX64",
                                               "IsWindowsUpdate",
                                               "IsToolbar",
                                               "Hidden",
                                               "IsSystemComponent",
                                               "ToolbarClassId",
                                               "ToolbarFile",
                                               "Readme",
                                               "Id",
                                               "Root",
                                               "View",
                                               "InstallDateIso"};
    const CliOutcome outcome = RunCliOn(fake, {L"list", L"--json"});
    // ordered_json keeps the keys in the order of the text, where plain json would sort them and
    // hide a wrong order.
    const auto list = nlohmann::ordered_json::parse(Utf8FromWide(outcome.out), nullptr, false);
    ASSERT_TRUE(list.is_array());
    // With an empty list the loop below would pass without checking a single record.
    ASSERT_FALSE(list.empty());
    for (const auto& entry : list) {
        std::vector<std::string> keys;
        for (const auto& item : entry.items()) keys.push_back(item.key());
        // Comparing whole vectors catches a missing, an extra and a misplaced field alike.
        EXPECT_EQ(keys, expected);
    }
}

TEST_F(ListCommandTest, JsonCarriesTheRegistrationsValuesWithTypes) {
    const nlohmann::json list = ListJson();
    const nlohmann::json* alpha = Named(list, "Alpha Editor");
    ASSERT_NE(alpha, nullptr);
    EXPECT_EQ((*alpha)["DisplayVersion"], "2.1");
    EXPECT_EQ((*alpha)["Publisher"], "Alpha Soft");
    EXPECT_EQ((*alpha)["HelpLink"], "-");
    EXPECT_EQ((*alpha)["RootKeyName"], "HKEY_LOCAL_MACHINE");
    EXPECT_EQ((*alpha)["KeyPath"], "\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha");
    EXPECT_EQ((*alpha)["UninstallString"], "\"C:\\Program Files (x86)\\Alpha\\uninst.exe\"");
    EXPECT_EQ((*alpha)["InstallLocation"], "C:\\Program Files (x86)\\Alpha");
    // The type needs its own check because json compares numbers by value: an integer would equal
    // a float of the same amount.
    ASSERT_TRUE((*alpha)["Size"].is_number_integer());
    // 2048 * 1024 is 2097152 bytes, the amount the text shows as 2.00 MB.
    EXPECT_EQ((*alpha)["Size"], 2048 * 1024);
    EXPECT_EQ((*alpha)["SizeText"], "2.00 MB");
    ASSERT_TRUE((*alpha)["InstallDate"].is_number_float());
    // The whole part counts days from 1899-12-30 and the fraction is the time of day.
    EXPECT_DOUBLE_EQ((*alpha)["InstallDate"].get<double>(), 45352.0);  // 2024-03-01
    EXPECT_EQ((*alpha)["InstallDateText"], "3/1/2024");
    // Without an analysis the last use is the time of the listing.
    EXPECT_NEAR((*alpha)["LastAccessDate"].get<double>(), 45366.0 + 14.5 / 24, 1e-6);
    // 45366 lies 14 days after the 45352 of March 1, and 14.5 / 24 of a day is 2:30 PM.
    EXPECT_EQ((*alpha)["LastAccessDateText"], "3/15/2024 2:30:00 PM");
    EXPECT_EQ((*alpha)["IsX64"], false);
    EXPECT_EQ((*alpha)["Hidden"], false);
    ASSERT_TRUE((*alpha)["Index"].is_number_integer());

    const nlohmann::json* gamma = Named(list, "Gamma Runtime");
    ASSERT_NE(gamma, nullptr);
    EXPECT_EQ((*gamma)["UninstallString"], std::string("MsiExec.exe /X") + Utf8FromWide(testing_cli::kMsiCode));
    // A zero date has an empty text, unlike a zero size, which is spelled out as "0 Byte".
    EXPECT_EQ((*gamma)["InstallDate"], 0.0);
    EXPECT_EQ((*gamma)["InstallDateText"], "");
    EXPECT_EQ((*gamma)["SizeText"], "0 Byte");

    const nlohmann::json* update = Named(list, "Security Update for Windows (KB123456)");
    ASSERT_NE(update, nullptr);
    EXPECT_EQ((*update)["IsWindowsUpdate"], true);
    EXPECT_EQ((*update)["DisplayVersion"], "-");

    const nlohmann::json* beta = Named(list, "Beta Tool");
    ASSERT_NE(beta, nullptr);
    EXPECT_EQ((*beta)["IsX64"], true);
}

TEST_F(ListCommandTest, JsonListsVisibleRecordsOnceInIndexOrder) {
    const nlohmann::json list = ListJson();
    EXPECT_EQ(Names(list),
              (std::set<std::string>{"Alpha Editor", "Gamma Runtime", "Security Update for Windows (KB123456)",
                                     "Delta Sync", "Epsilon Player", "Beta Tool"}));
    // The set comparison above cannot see duplicates, so the count has to match as well.
    EXPECT_EQ(list.size(), 6u) << "a name listed twice";
    // Indexes must rise strictly but may leave gaps, so nothing here relies on them being
    // consecutive.
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LT(list[i - 1]["Index"], list[i]["Index"]);

    // The program registered in both views shows as its normal-view record with the other's link.
    const nlohmann::json* delta = Named(list, "Delta Sync");
    ASSERT_NE(delta, nullptr);
    EXPECT_EQ((*delta)["IsX64"], false);
    EXPECT_EQ((*delta)["UninstallString"], "C:\\Delta\\uninst.exe");
    EXPECT_EQ((*delta)["URLInfoAbout"], "https://delta.example/about");
}

// One run of the command: args follow "list --json", and names is the exact set of display names
// expected back, not a subset.
struct ViewCase {
    std::vector<std::wstring> args;
    std::set<std::string> names;
};

TEST_F(ListCommandTest, ViewCodeAndSearchTextChooseTheRecords) {
    const std::set<std::string> all = {"Alpha Editor", "Gamma Runtime",  "Security Update for Windows (KB123456)",
                                       "Delta Sync",   "Epsilon Player", "Beta Tool"};
    // The sample data has one Windows update; view 1 is expected to show everything but it, and
    // view 3 nothing else.
    std::set<std::string> programs = all;
    programs.erase("Security Update for Windows (KB123456)");
    // The search ignores case in both directions: "eDiToR" finds Alpha Editor and "(kb" finds
    // (KB123456). Each sample name contains an "a", so that search returns all six. View and
    // search both have to match: "(KB" within view 1 finds nothing, as that view leaves the update
    // out. An empty search text filters nothing.
    const ViewCase cases[] = {
        {{}, all},
        {{L"--view", L"0"}, all},
        {{L"--view", L"1"}, programs},
        {{L"--view", L"2"}, {}},
        {{L"--view", L"3"}, {"Security Update for Windows (KB123456)"}},
        {{L"--search", L"eDiToR"}, {"Alpha Editor"}},
        {{L"--search", L"a"},
         {"Alpha Editor", "Gamma Runtime", "Security Update for Windows (KB123456)", "Delta Sync", "Epsilon Player",
          "Beta Tool"}},
        {{L"--search", L"(kb"}, {"Security Update for Windows (KB123456)"}},
        {{L"--view", L"1", L"--search", L"(KB"}, {}},
        {{L"--search", L""}, all},
        {{L"--search", L"no such program"}, {}},
    };
    for (const ViewCase& c : cases) {
        // The joined arguments serve the failure message, to tell which case went wrong.
        std::wstring shown;
        for (const auto& arg : c.args) shown += arg + L" ";
        EXPECT_EQ(Names(ListJson(c.args)), c.names) << Utf8FromWide(shown);
    }
}

TEST_F(ListCommandTest, TableAlignsNameVersionPublisherSizeAndDate) {
    const CliOutcome outcome = RunCliOn(fake, {L"list"});
    ASSERT_EQ(outcome.exitCode, 0) << outcome.err;
    const std::vector<std::wstring> lines = Lines(outcome.out);
    ASSERT_EQ(lines.size(), 7u) << "a header and six rows";
    const std::wstring& header = lines[0];
    const std::vector<std::wstring> columns = {L"Name", L"Version", L"Publisher", L"Size", L"Installed"};
    // Column positions are read from the header rather than fixed, so the test checks alignment
    // without depending on particular widths.
    std::vector<size_t> starts;
    for (const auto& column : columns) {
        starts.push_back(header.find(column));
        ASSERT_NE(starts.back(), std::wstring::npos) << Utf8FromWide(column);
    }
    EXPECT_TRUE(std::is_sorted(starts.begin(), starts.end()));

    // Cuts a cell from its column's start to the start of the next column, or to the end of the
    // line for the last one, and strips trailing blanks. Text that overran its column would show
    // up in the neighbouring cell and fail the comparison.
    auto cellAt = [&](const std::wstring& line, size_t column) {
        const size_t start = starts[column];
        const size_t end = column + 1 < starts.size() ? starts[column + 1] : line.size();
        // A row may end before this column; substr would throw for a start beyond the end of the
        // line.
        if (start >= line.size()) return std::wstring();
        std::wstring cell = line.substr(start, end - start);
        // For an all-blank cell find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole
        // cell is erased.
        return cell.erase(cell.find_last_not_of(L' ') + 1);
    };
    bool sawAlpha = false, sawBeta = false;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::wstring& line = lines[i];
        ASSERT_GT(line.size(), starts[0]);
        // The index stands to the left of the name, and a blank must separate the two.
        EXPECT_EQ(line[starts[0] - 1], L' ') << Utf8FromWide(line);
        if (cellAt(line, 0) == L"Alpha Editor") {
            sawAlpha = true;
            EXPECT_EQ(cellAt(line, 1), L"2.1");
            EXPECT_EQ(cellAt(line, 2), L"Alpha Soft");
            EXPECT_EQ(cellAt(line, 3), L"2.00 MB");
            EXPECT_EQ(cellAt(line, 4), L"3/1/2024");
        }
        // The table adds the (x64) mark to the name, whereas the JSON has plain "Beta Tool" and a
        // separate IsX64 field.
        if (cellAt(line, 0) == L"Beta Tool(x64)") {
            sawBeta = true;
            EXPECT_EQ(cellAt(line, 2), L"Beta Corp");
        }
    }
    // The cell checks run just for rows that are found, so without these flags a missing row would
    // pass.
    EXPECT_TRUE(sawAlpha);
    EXPECT_TRUE(sawBeta) << "a 64-bit registration carries (x64) directly after its name";
}

TEST_F(ListCommandTest, TableRowsStartWithTheIndexThatRemoveEntryTakes) {
    const nlohmann::json list = ListJson();
    const std::vector<std::wstring> lines = Lines(RunCliOn(fake, {L"list"}).out);
    // The loop reads lines[i + 1] for each JSON record, so the table must have exactly one row per
    // record below its header.
    ASSERT_EQ(lines.size(), list.size() + 1);
    for (size_t i = 0; i < list.size(); ++i) {
        const std::wstring index = std::to_wstring(list[i]["Index"].get<int>());
        const size_t first = lines[i + 1].find_first_not_of(L' ');
        // Comparing one character beyond the index keeps a longer number from matching: for index
        // 1, a row starting with "12" yields "12", not "1 ".
        EXPECT_EQ(lines[i + 1].substr(first, index.size() + 1), index + L" ");
    }
}

TEST(ListCommandEmptyTest, EmptyMachineGivesAnEmptyArrayAndOnlyTheHeader) {
    FakePlatform fake;
    const CliOutcome json = RunCliOn(fake, {L"list", L"--json"});
    EXPECT_EQ(json.exitCode, 0);
    // Output that fails to parse becomes a discarded value, which does not equal an empty array,
    // so printing nothing at all fails too.
    EXPECT_EQ(nlohmann::json::parse(Utf8FromWide(json.out), nullptr, false), nlohmann::json::array());
    const CliOutcome table = RunCliOn(fake, {L"list"});
    EXPECT_EQ(table.exitCode, 0);
    EXPECT_EQ(Lines(table.out).size(), 1u);
}

TEST(ListCommandEmptyTest, ListingWritesNothingToTheRegistry) {
    FakePlatform fake;
    AddPrograms(fake);
    // Both output forms run on the same fake before the count is read, so it covers the two
    // together.
    RunCliOn(fake, {L"list", L"--json"});
    RunCliOn(fake, {L"list"});
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
}

// Builds a row with just the fields these tests need: subItems[3] holds the publisher, and
// subItems[8] the index as text, the same number as recordIndex. The other fields keep their
// defaults.
SoftwareListItem ListRow(size_t index, const std::wstring& name, const std::wstring& publisher = L"") {
    SoftwareListItem item;
    item.caption = name;
    item.subItems[3] = publisher;
    item.subItems[8] = std::to_wstring(index);
    item.recordIndex = index;
    return item;
}

TEST(ListingTableTest, AHugeNameIsCutAndTheOtherRowsKeepTheirWidth) {
    std::vector<SoftwareListItem> items;
    for (size_t i = 0; i < 5000; ++i) items.push_back(ListRow(i, L"Program " + std::to_wstring(i)));
    // The oversized row comes last, behind 5000 ordinary ones, so lines.back() finds it and the
    // width limit is tested on all the others too.
    items.push_back(ListRow(5000, std::wstring(60000, L'N'), std::wstring(5000, L'P')));

    const std::vector<std::wstring> lines = Lines(FormatListingTable(items));

    ASSERT_EQ(lines.size(), items.size() + 1);
    // The header is held to the same limit, as the loop covers each line. Had the long name set
    // the column width, the ordinary rows would be padded far beyond it.
    for (const std::wstring& line : lines) EXPECT_LE(line.size(), 200u);
    const std::wstring& huge = lines.back();
    // The name is cut to 59 characters plus the ellipsis, 60 in all; the next check, that no run
    // of 60 N exists, proves that no more of it is left.
    EXPECT_NE(huge.find(std::wstring(59, L'N') + L"\u2026"), std::wstring::npos);
    EXPECT_EQ(huge.find(std::wstring(60, L'N')), std::wstring::npos);
    EXPECT_NE(huge.find(L"P\u2026"), std::wstring::npos);
}

TEST(ListingTableTest, ControlCharactersNeverSplitARowNorReachTheTerminal) {
    // Carriage return, line feed and tab each become one blank, so "\r\n" gives two. Escape, NUL,
    // bell, delete and the C1 character become "?", while printable characters beyond ASCII stay.
    // The NUL case passes its length of 9, since a plain literal would end at the NUL. The blank
    // after \x7f ends that escape, as the C behind it is a hex digit.
    const struct {
        std::wstring name;
        std::wstring shown;
    } cases[] = {
        {L"Two\r\nLines", L"Two  Lines"},    {L"Tab\there", L"Tab here"},
        {L"Esc\x1b[31mRed", L"Esc?[31mRed"}, {std::wstring(L"Nul\0Bell\a", 9), L"Nul?Bell?"},
        {L"Del\x7f C1\x9b", L"Del? C1?"},    {L"Caf\u00e9 \u2014 fine", L"Caf\u00e9 \u2014 fine"},
    };
    for (const auto& c : cases) {
        const std::wstring table = FormatListingTable({ListRow(0, c.name)});
        const std::vector<std::wstring> lines = Lines(table);
        // A line break that got through would add a third line to the header and the row.
        ASSERT_EQ(lines.size(), 2u) << Utf8FromWide(table);
        EXPECT_NE(lines[1].find(c.shown), std::wstring::npos) << Utf8FromWide(lines[1]);
        // Covers the ranges 0x00 to 0x1F and 0x7F to 0x9F; the character is printed as a number,
        // because it may be unprintable.
        for (const wchar_t ch : lines[1]) EXPECT_FALSE(ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) << int(ch);
    }
}

TEST(ListingTableTest, TheJsonKeepsTheFullName) {
    FakePlatform fake;
    // 70 letters exceed the 60 characters a table cell keeps, and the line feed is one the table
    // would replace, so both kinds of change would show here.
    const std::wstring name = std::wstring(70, L'L') + L"\nend";
    testing_inventory::AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"Long",
        {testing_inventory::Text(L"DisplayName", name), testing_inventory::Text(L"UninstallString", L"C:\\l\\un.exe")});
    // Unlike the other parses, this one throws on malformed output, which GoogleTest reports as a
    // failure of the test.
    const auto list = nlohmann::json::parse(Utf8FromWide(RunCliOn(fake, {L"list", L"--json"}).out));
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0]["DisplayName"], Utf8FromWide(name));
}

}  // namespace
}  // namespace zentu
