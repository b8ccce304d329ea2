/*
 * Checks the table of protected entries in three stages: finding the row that claims a program,
 * reading that row's fields, and turning its comma-separated lists and prefixed entries into
 * usable paths. The lookup tests build small tables of their own, so their results do not depend
 * on the built-in rows. The path tests use the folders of the fake platform. The last test runs
 * the built-in table through the same splitting and expanding functions, so a badly written row
 * fails here.
 */
#include "scan/protected_items.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

// Starts from an empty table, so only the given rows can match. They are added in list order,
// which matters where two rows share a name.
std::unique_ptr<TFileterManage> TableOf(std::initializer_list<TFilterData> rows) {
    auto table = std::make_unique<TFileterManage>(TFileterManage::EmptyTable{});
    for (const auto& row : rows) table->AddEntry(row.Name, row.Reg, row.Path, row.Filter);
    return table;
}

// The row's name must occur inside the program's text, not the other way round: "zentu foo" is
// found in "the zentu foo suite", but "- foo" holds only part of it.
TEST(ProtectedItemsLookup, RowNameOccursInTheProgramsKeyText) {
    const auto owner = TableOf({{L"zentu foo", L"r", L"p", L"f"}});
    const TFileterManage& table = *owner;
    struct Case {
        const wchar_t* keyText;
        bool found;
    };
    const Case cases[] = {
        {L"zentu foo 2", true}, {L"zentu foo", true},  {L"the zentu foo suite", true},
        {L"- foo", false},      {L"Zentu Foo", false},  // callers pass the text lower-cased
        {L"", false},
    };
    for (const Case& c : cases) {
        // A non-empty start value shows that a failed lookup clears the output instead of leaving
        // the caller's old text in it.
        std::wstring name = L"stale";
        EXPECT_EQ(table.FindFilterEntry(c.keyText, name), c.found) << c.keyText;
        EXPECT_EQ(name, c.found ? L"zentu foo" : L"") << c.keyText;
    }
}

// An empty string occurs in every text, so a plain substring search would let a nameless row claim
// every program.
TEST(ProtectedItemsLookup, RowWithoutANameClaimsNoProgram) {
    const auto owner = TableOf({{L"", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\X", L"", L""}});
    const TFileterManage& table = *owner;
    std::wstring name;
    EXPECT_FALSE(table.FindFilterEntry(L"anything", name));
}

// Reading a field needs the whole row name, unlike FindFilterEntry: "zentu foo 2" gets the default
// here although the row's name occurs in it. Case is ignored in both the row name and the field
// name, and the first of two equally named rows wins.
TEST(ProtectedItemsLookup, FieldsOfTheFirstRowOfAName) {
    const auto owner =
        TableOf({{L"zentu foo", L"reg1", L"path1", L"filter1"}, {L"zentu foo", L"reg2", L"path2", L"filter2"}});
    const TFileterManage& table = *owner;
    struct Case {
        const wchar_t* name;
        const wchar_t* field;
        const wchar_t* text;
    };
    const Case cases[] = {
        {L"zentu foo", L"reg", L"reg1"},       {L"zentu foo", L"Reg", L"reg1"},
        {L"zentu foo", L"path", L"path1"},     {L"ZENTU FOO", L"PATH", L"path1"},
        {L"zentu foo", L"Filter", L"filter1"}, {L"zentu foo", L"filter", L"filter1"},
        {L"zentu foo", L"name", L"dflt"},      {L"zentu foo 2", L"reg", L"dflt"},
        {L"zentu", L"reg", L"dflt"},           {L"", L"reg", L"dflt"},
    };
    for (const Case& c : cases) EXPECT_EQ(table.GetFilterField(c.name, c.field, L"dflt"), c.text) << c.name << c.field;
    EXPECT_EQ(table.GetFilterField(L"nobody", L"reg"), L"");
    EXPECT_EQ(table.EntryCount(), 2);
    // Indexes outside 0 to EntryCount() - 1 give null; with two rows, 2 is the first one past the
    // end.
    EXPECT_EQ(table.Entry(-1), nullptr);
    EXPECT_EQ(table.Entry(2), nullptr);
    EXPECT_EQ(table.Entry(1)->Reg, L"reg2");
}

// CSIDL_LOCAPTION is replaced by the location argument, joined with exactly one backslash whether
// or not the location ends in one. An unknown prefix, or a prefix with nothing after it, gives an
// empty string.
TEST(ProtectedItemsPaths, PrefixesExpandToTheirFolders) {
    FakePlatform fake;
    const Shell& shell = fake.shell;
    const std::wstring commonPrograms = std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs";
    struct Case {
        const wchar_t* entry;
        const wchar_t* location;
        std::wstring expanded;
    };
    const Case cases[] = {
        {L"CSIDL_LOCAPTION\\key.dat", L"C:\\Program Files\\Foo\\", L"C:\\Program Files\\Foo\\key.dat"},
        {L"CSIDL_LOCAPTION\\key.dat", L"C:\\Program Files\\Foo", L"C:\\Program Files\\Foo\\key.dat"},
        {L"CSIDL_LOCAPTION\\key.dat", L"", L""},  // no install folder: not a path at the drive's root
        {L"CSIDL_APPDATA\\Zentu\\Foo", L"", std::wstring(fake_paths::kAppData) + L"\\Zentu\\Foo"},
        {L"CSIDL_COMMON_APPDATA\\Zentu\\Foo\\a.db", L"",
         std::wstring(fake_paths::kProgramData) + L"\\Zentu\\Foo\\a.db"},
        {L"CSIDL_COMMON_PROGRAMS\\Zentu Foo", L"", commonPrograms + L"\\Zentu Foo"},
        {L"csidl_appdata\\Zentu", L"", L""},  // the prefix respects case
        {L"CSIDL_PROGRAMS\\Zentu", L"", L""},
        {L"CSIDL_APPDATA", L"", L""},
        {L"", L"", L""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ExpandFilterPath(shell, c.entry, c.location), c.expanded) << c.entry << L" in " << c.location;
}

// Empty pieces are dropped, so "a,,b," yields two entries, but blanks stay part of an entry.
TEST(ProtectedItemsPaths, ListsSplitAtEachCommaUntrimmed) {
    EXPECT_EQ(SplitFilterList(L"a,b"), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitFilterList(L"a,,b,"), (std::vector<std::wstring>{L"a", L"b"}));
    EXPECT_EQ(SplitFilterList(L" a"), (std::vector<std::wstring>{L" a"}));
    EXPECT_TRUE(SplitFilterList(L"").empty());
}

// The built-in rows must be usable as the scanner reads them: lower-case names, registry entries under a
// known root, path entries with a known prefix, and the product's own data folder last.
TEST(ProtectedItemsTable, BuiltInRowsAreWellFormed) {
    FakePlatform fake;
    const TFileterManage table;
    // Must stop the test on failure, because Entry(10) is dereferenced further down.
    ASSERT_EQ(table.EntryCount(), 11);
    int withReg = 0, withPath = 0, withFilter = 0;
    for (int i = 0; i < table.EntryCount(); ++i) {
        const TFilterData& row = *table.Entry(i);
        EXPECT_FALSE(row.Name.empty()) << i;
        // FindFilterEntry compares case exactly against lower-cased text, so a capital letter here
        // would keep the row from ever matching.
        EXPECT_EQ(row.Name, LowerCase(row.Name)) << i;
        EXPECT_NE(row.Name.find(L"zentu"), std::wstring::npos) << row.Name;
        for (const auto& entry : SplitFilterList(row.Reg)) {
            const size_t backslash = entry.find(L'\\');
            // Without a backslash the position is npos, and the root name and length checks below
            // would mean nothing.
            ASSERT_NE(backslash, std::wstring::npos) << entry;
            EXPECT_NE(RootKeyFromName(entry.substr(0, backslash)), RootKey::Invalid) << entry;
            // Something must follow the backslash, so no entry can stand for a whole root key.
            EXPECT_GT(entry.size(), backslash + 1) << entry;
        }
        for (const std::wstring* list : {&row.Path, &row.Filter})
            for (const auto& entry : SplitFilterList(*list)) {
                // Splitting does not trim, so a blank after a comma in the table would end up in
                // the path.
                EXPECT_EQ(entry, TrimBlanks(entry)) << entry;
                EXPECT_FALSE(ExpandFilterPath(fake.shell, entry, L"C:\\Program Files\\Zentu\\X\\").empty()) << entry;
            }
        // Counts the first ten rows only; the eleventh, at index 10, is checked by itself below.
        if (i < 10) {
            withReg += !row.Reg.empty();
            withPath += !row.Path.empty();
            withFilter += !row.Filter.empty();
        }
    }
    EXPECT_EQ(withReg, 8);
    EXPECT_EQ(withPath, 9);
    EXPECT_EQ(withFilter, 2);

    const TFilterData& own = *table.Entry(10);
    std::wstring name;
    // The lookup must settle on this last row, even though other rows' names also contain "zentu".
    EXPECT_TRUE(table.FindFilterEntry(L"zentu zentu uninstaller", name));
    EXPECT_EQ(name, own.Name);
    EXPECT_EQ(SplitFilterList(own.Path), (std::vector<std::wstring>{L"CSIDL_APPDATA\\Zentu\\Zentu Uninstaller"}));
    EXPECT_TRUE(own.Reg.empty());
}

}  // namespace
}  // namespace zentu
