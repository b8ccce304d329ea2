// A record's stable id: where its registration lives, so that it stays the same while other programs come and go.
#pragma once

#include <string>
#include <string_view>

#include "inventory/soft_info.h"

namespace zentu {

// The id's parts: a root and the registry view the record was read in, then the name below it.
//   an uninstall key        "HKLM64\{90160000-...}", "HKCU32\Foo_is1" (HKLM/HKCU, 64 or 32, then the key's
//                           path below ...\CurrentVersion\Uninstall); a record read without the 64-bit view
//                           (also every record on 32-bit Windows, which has one view) is 32
//   an Internet Explorer toolbar  "TOOLBAR64\{class id}" or "TOOLBAR32\{class id}"
//   a Firefox extension     "FIREFOX\" and its folder's name in the profile's extensions folder
//   the branded toolbar     its command marker, "_SPECIAL_ZENTUTOOLBAR_"
// Empty for a record that names none of these.
std::wstring RecordId(const TSoftInfo& record);

// Ids compare case-insensitively, as the registry's key names do.
bool SameRecordId(std::wstring_view a, std::wstring_view b);

// The record's root as the id spells it ("HKLM", "HKCU", "HKCR"); empty for a record without one.
std::wstring ShortRootName(const TSoftInfo& record);

}  // namespace zentu
