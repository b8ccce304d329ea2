// "SoftwareCache.ini": the analysis results kept per program between runs, tied to the registration by MD5.
#pragma once

#include <string>

#include "frame/date_time.h"
#include "inventory/software_records.h"
#include "platform/platform.h"

namespace zentu {

// Keys of a program's section (the section is named by its DisplayName).
namespace cache_key {
inline constexpr wchar_t kSize[] = L"size";
inline constexpr wchar_t kUseSize[] = L"UseSize";
inline constexpr wchar_t kLocation[] = L"Location";
inline constexpr wchar_t kDisplayIcon[] = L"DisplayIcon";
inline constexpr wchar_t kIconIndex[] = L"IconIndex";
inline constexpr wchar_t kInstallDate[] = L"InstallDate";
inline constexpr wchar_t kInstallDateT[] = L"InstallDateT";
inline constexpr wchar_t kLastAccessDate[] = L"LastAccessDate";
inline constexpr wchar_t kMd5[] = L"MD5";
}  // namespace cache_key

inline constexpr wchar_t kSoftwareCacheFileName[] = L"SoftwareCache.ini";

// The data folder (created when missing) + "\SoftwareCache.ini".
std::wstring GetSoftwareCachePath(const Platform& platform);

// MD5 of the install date text followed by the uninstall command, both in the ANSI code page, as
// 32 lower-case hex digits. A cached section counts only while this still matches.
std::wstring CacheChecksum(const Platform& platform, const std::wstring& installDateText,
                           const std::wstring& uninstallString);

// Lays the cache over every visible record: sizes, dates, icon files and folders show at once.
// A section whose "MD5" does not match the record's registration is ignored. Nothing happens when
// the file does not exist. Called by TSoftwareInfo (creation and RefreshInventory) on its own thread.
void ApplyCache(const Platform& platform, const std::wstring& cachePath, SoftwareRecords& records);

// A date written in the user's short date format ("M/d/yyyy", "dd.MM.yyyy", "yyyy-MM-dd"): numbers
// in the pattern's order, two-digit years within 50 years of now. False for anything else.
bool TryParseShortDate(const std::wstring& text, const LocaleFormats& formats, TDateTime now, TDateTime& date);

}  // namespace zentu
