// The protected-items table: the maker's own products with their registry keys, folders and files that must stay.
#pragma once

#include <string>
#include <vector>

#include "platform/shell.h"

namespace zentu {

// One product. Lists are comma-separated without blanks around the commas. Reg entries are a root name,
// a backslash and a key path; Path and Filter entries a prefix (see ExpandFilterPath), a backslash and a
// relative path.
struct TFilterData {
    std::wstring Name;    // lower-case text that occurs in the product's "publisher name" text
    std::wstring Reg;     // the product's registry keys
    std::wstring Path;    // the product's folders and files
    std::wstring Filter;  // files that are never offered for deletion
};

// Created once by whoever starts the program and passed by reference; read-only after construction.
class TFileterManage {
public:
    // Loads the built-in table.
    TFileterManage();
    // An empty table (tests that add their own rows).
    struct EmptyTable {};
    explicit TFileterManage(EmptyTable);
    TFileterManage(const TFileterManage&) = delete;
    TFileterManage& operator=(const TFileterManage&) = delete;

    // Stores the four texts unchanged and appends the row.
    void AddEntry(const std::wstring& name, const std::wstring& reg, const std::wstring& path,
                  const std::wstring& filter);
    void LoadBuiltInTable();
    int EntryCount() const { return static_cast<int>(rows_.size()); }
    // Null when index is below 0 or not below EntryCount.
    const TFilterData* Entry(int index) const;

    // The name of the first row whose name occurs in text (case matters: callers pass text lower-cased).
    bool FindFilterEntry(const std::wstring& text, std::wstring& rowName) const;
    // For the first row whose name equals name lower-cased: its Reg, Path or Filter text for the field
    // "reg", "path" or "filter" (any case); defaultValue for any other field or when no row has the name.
    std::wstring GetFilterField(const std::wstring& name, const std::wstring& field,
                                const std::wstring& defaultValue = L"") const;

private:
    std::vector<TFilterData> rows_;
};

namespace filter_prefix {
inline constexpr wchar_t kCommonPrograms[] = L"CSIDL_COMMON_PROGRAMS";
inline constexpr wchar_t kAppData[] = L"CSIDL_APPDATA";
inline constexpr wchar_t kCommonAppData[] = L"CSIDL_COMMON_APPDATA";
inline constexpr wchar_t kInstallLocation[] = L"CSIDL_LOCAPTION";
}  // namespace filter_prefix

// The folder of the entry's prefix (up to its first backslash, case respected) followed by the rest
// (which starts with that backslash). The install-location prefix gives installLocation without its
// trailing backslash. Empty for another prefix, an entry without a backslash or a folder the system lacks.
std::wstring ExpandFilterPath(const Shell& shell, const std::wstring& entry, const std::wstring& installLocation);

// The comma-separated entries of a table list, untrimmed; empty entries dropped.
std::vector<std::wstring> SplitFilterList(const std::wstring& list);

}  // namespace zentu
