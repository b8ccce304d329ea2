/*
 * Looks up products in a compiled-in table and turns its symbolic path entries into real paths.
 * The default constructor copies the table into rows_, which every lookup then walks from the
 * front, so the first matching row wins. The lookups chain: FindFilterEntry gives the row name
 * that GetFilterField takes, SplitFilterList cuts the list it returns, and ExpandFilterPath
 * resolves one path entry against the shell folders or the install location.
 */
#include "scan/protected_items.h"

#include "frame/app_frame.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

// The maker's products: the keys, folders and files each one uses, and the files that must survive an
// uninstall of it. The product's own key below SOFTWARE\Zentu comes last in a list, so the company key
// is offered with it when nothing else is left below the company.

struct BuiltInRow {
    const wchar_t* name;
    // Adjacent literals join into one string, so each literal but the last must end with its own
    // comma; without it two keys would fuse into one wrong entry.
    const wchar_t* reg;
    // Each entry must start with one of the filter_prefix names in exactly that spelling,
    // otherwise ExpandFilterPath returns an empty text for it.
    const wchar_t* path;
    const wchar_t* filter;
};

// Order matters when one name contains another: the longer name has to come first, or the shorter
// one claims its text. A list may be empty, as all three are for "zentu start page"; such a row
// still matches, but yields no entries.
constexpr BuiltInRow kBuiltInRows[] = {
    {L"zentu shieldwall",
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtShieldSvc,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtShieldFlt,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_ZTSHIELDSVC,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_ZTSHIELDFLT,"
     L"HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_CLASSES_ROOT\\Directory\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_CLASSES_ROOT\\Drive\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Drive\\shellex\\ContextMenuHandlers\\ZentuShieldWall,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tracing\\ShieldWall_RASAPI32,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\ShieldWall",
     L"CSIDL_COMMON_PROGRAMS\\Zentu ShieldWall,"
     L"CSIDL_APPDATA\\Microsoft\\Internet Explorer\\Quick Launch\\Zentu ShieldWall.lnk,"
     L"CSIDL_COMMON_APPDATA\\Zentu\\ShieldWall",
     L"CSIDL_LOCAPTION\\license.dat"},
    {L"zentu malware sweeper",
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtSweepSvc,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_ZTSWEEPSVC,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tracing\\MalwareSweeper_RASAPI32,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Malware Sweeper",
     L"CSIDL_COMMON_PROGRAMS\\Zentu Malware Sweeper,CSIDL_APPDATA\\Zentu\\Malware Sweeper", L""},
    {L"zentu pc polish",
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tracing\\PcPolish_RASAPI32,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tracing\\PcPolish_RASMANCS,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\PC Polish",
     L"CSIDL_COMMON_PROGRAMS\\Zentu PC Polish,"
     L"CSIDL_APPDATA\\Microsoft\\Internet Explorer\\Quick Launch\\Zentu PC Polish.lnk,"
     L"CSIDL_APPDATA\\Zentu\\PC Polish",
     L""},
    {L"zentu disk tidy",
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtDiskTidy,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_ZTDISKTIDY,"
     L"HKEY_CLASSES_ROOT\\Drive\\shellex\\ContextMenuHandlers\\ZentuDiskTidy,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Drive\\shellex\\ContextMenuHandlers\\ZentuDiskTidy,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Disk Tidy",
     L"CSIDL_COMMON_PROGRAMS\\Zentu Disk Tidy,CSIDL_COMMON_APPDATA\\Zentu\\Disk Tidy", L""},
    {L"zentu game lift",
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Tracing\\GameLift_RASAPI32,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Game Lift",
     L"CSIDL_COMMON_PROGRAMS\\Zentu Game Lift,CSIDL_APPDATA\\Zentu\\Game Lift", L""},
    {L"zentu keyvault", L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\KeyVault",
     L"CSIDL_COMMON_PROGRAMS\\Zentu KeyVault,CSIDL_APPDATA\\Zentu\\KeyVault",
     L"CSIDL_COMMON_APPDATA\\Zentu\\KeyVault\\vault.db"},
    {L"zentu unlock kit",
     L"HKEY_CLASSES_ROOT\\*\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_CLASSES_ROOT\\Directory\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_CLASSES_ROOT\\Drive\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_CLASSES_ROOT\\lnkfile\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\*\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Drive\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Folder\\shellex\\ContextMenuHandlers\\ZentuUnlockKit,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\lnkfile\\shellex\\ContextMenuHandlers\\ZentuUnlockKit",
     L"CSIDL_COMMON_PROGRAMS\\Zentu Unlock Kit", L""},
    {L"zentu folder warden",
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\services\\ZtWardenFlt,"
     L"HKEY_LOCAL_MACHINE\\SYSTEM\\CurrentControlSet\\Enum\\Root\\LEGACY_ZTWARDENFLT,"
     L"HKEY_CLASSES_ROOT\\Directory\\shellex\\ContextMenuHandlers\\ZentuFolderWarden,"
     L"HKEY_CLASSES_ROOT\\Folder\\shellex\\ContextMenuHandlers\\ZentuFolderWarden,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Classes\\Directory\\shellex\\ContextMenuHandlers\\ZentuFolderWarden,"
     L"HKEY_LOCAL_MACHINE\\SOFTWARE\\Zentu\\Folder Warden",
     L"CSIDL_COMMON_PROGRAMS\\Zentu Folder Warden,CSIDL_COMMON_APPDATA\\Zentu\\Folder Warden", L""},
    {L"zentu search bar", L"", L"CSIDL_APPDATA\\Zentu\\Search Bar", L""},
    {L"zentu start page", L"", L"", L""},
    {L"zentu zentu uninstaller", L"", L"CSIDL_APPDATA\\Zentu\\Zentu Uninstaller", L""},
};

}  // namespace

TFileterManage::TFileterManage() { LoadBuiltInTable(); }

// The tag argument only selects this overload. With no rows, FindFilterEntry returns false and
// GetFilterField its default until AddEntry is called.
TFileterManage::TFileterManage(EmptyTable) {}

void TFileterManage::AddEntry(const std::wstring& name, const std::wstring& reg, const std::wstring& path,
                              const std::wstring& filter) {
    // The name has to arrive in lower case, because GetFilterField compares it with a lower-cased
    // argument and would never find "Zentu X". Growing the vector can move the rows, which
    // invalidates pointers obtained from Entry.
    rows_.push_back(TFilterData{name, reg, path, filter});
}

void TFileterManage::LoadBuiltInTable() {
    // Appends without clearing, so a second call would double the rows; lookups would still stop
    // at the first copy.
    for (const auto& row : kBuiltInRows) AddEntry(LowerCase(row.name), row.reg, row.path, row.filter);
}

const TFilterData* TFileterManage::Entry(int index) const {
    // The range is checked while index is still signed; cast first, -1 would become a huge size_t.
    if (index < 0 || index >= EntryCount()) return nullptr;
    return &rows_[static_cast<size_t>(index)];
}

// Searches for the row name inside the text, not the reverse. "zentu zentu pc polish", a publisher
// followed by a product name, contains "zentu pc polish" from position 6 and so selects that row.
bool TFileterManage::FindFilterEntry(const std::wstring& text, std::wstring& rowName) const {
    // Cleared first, so a failed search never leaves a name from an earlier call in the caller's
    // variable.
    rowName.clear();
    for (const auto& row : rows_) {
        // An empty name occurs in every text: such a row would claim every program.
        if (!row.Name.empty() && text.find(row.Name) != std::wstring::npos) {
            rowName = row.Name;
            return true;
        }
    }
    return false;
}

// Needs the whole row name, unlike FindFilterEntry, which accepts it as part of a longer text. An
// empty list in a found row comes back empty and is not replaced by defaultValue.
std::wstring TFileterManage::GetFilterField(const std::wstring& name, const std::wstring& field,
                                            const std::wstring& defaultValue) const {
    const std::wstring lowerName = LowerCase(name);
    for (const auto& row : rows_) {
        if (row.Name != lowerName) continue;
        const std::wstring lowerField = LowerCase(field);
        if (lowerField == L"reg") return row.Reg;
        if (lowerField == L"path") return row.Path;
        if (lowerField == L"filter") return row.Filter;
        // The first row with the name decides, so an unknown field ends the search here and later
        // rows of the same name are not tried.
        return defaultValue;
    }
    return defaultValue;
}

std::wstring ExpandFilterPath(const Shell& shell, const std::wstring& entry, const std::wstring& installLocation) {
    // Only the first backslash separates prefix and rest. For "CSIDL_APPDATA\Zentu\PC Polish" the
    // prefix is "CSIDL_APPDATA" and the rest is "\Zentu\PC Polish".
    const size_t backslash = entry.find(L'\\');
    if (backslash == std::wstring::npos) return {};
    const std::wstring prefix = entry.substr(0, backslash);
    std::wstring folder;
    if (prefix == filter_prefix::kCommonPrograms) {
        folder = shell.GetSpecialFolder(csidl::kCommonPrograms);
    } else if (prefix == filter_prefix::kAppData) {
        folder = shell.GetSpecialFolder(csidl::kAppData);
    } else if (prefix == filter_prefix::kCommonAppData) {
        folder = shell.GetSpecialFolder(csidl::kCommonAppData);
    } else if (prefix == filter_prefix::kInstallLocation) {
        folder = installLocation;
        // The rest brings its own backslash, so "C:\Tools\" becomes "C:\Tools" and
        // "CSIDL_LOCAPTION\license.dat" expands to "C:\Tools\license.dat". Just one backslash is
        // removed.
        if (!folder.empty() && folder.back() == L'\\') folder.pop_back();
    } else {
        // A path already written out, such as "C:\Tools\a.dat", also ends here, since its prefix
        // "C:" is none of the four.
        return {};
    }
    // Without the folder the rest would name a path at the root of the current drive.
    if (TrimBlanks(folder).empty()) return {};
    return folder + entry.substr(backslash);
}

// An empty list gives an empty vector. The table format has no escape for commas, so an entry
// can't contain one; blanks next to a comma would stay part of the entry.
std::vector<std::wstring> SplitFilterList(const std::wstring& list) { return NonEmptyParts(list, L','); }

}  // namespace zentu
