// Removal of the maker's branded toolbars: their Chrome and Firefox extension folders and their registry keys.
#pragma once

#include <string>

#include "inventory/branded_toolbar_table.h"
#include "toolbars/toolbar_cleanup_context.h"

namespace zentu {

// The row's extension folder in Chrome's default profile, when it is there.
void RemoveChromeExtension(const ToolbarCleanupContext& context, const BrandedToolbarRow& row);
// The row's extension folder in every Firefox profile folder.
void RemoveFirefoxExtension(const ToolbarCleanupContext& context, const BrandedToolbarRow& row);
// The class key, the vendor key and both uninstall keys, each with its tree; a missing key is no error.
void RemoveToolbarRegistration(const ToolbarCleanupContext& context, const BrandedToolbarRow& row);
// All three for the row whose display name matches (ignoring case); another name removes nothing.
void RemoveBrandedToolbar(const ToolbarCleanupContext& context, const std::wstring& displayName);

}  // namespace zentu
