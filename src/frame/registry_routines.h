// Registry access by root name with the 64-bit view flag, display texts of registry items, size texts, WOW64.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/system.h"

namespace zentu {

// "HKEY_CLASSES_ROOT" ... "HKEY_CURRENT_CONFIG", ignoring case; RootKey::Invalid for any other name.
RootKey RootKeyFromName(const std::wstring& name);
// The root's name; empty for RootKey::Invalid.
std::wstring RootKeyName(RootKey root);

// Reads open the key read-only. view64 reaches the 64-bit view from a 32-bit process (KEY_WOW64_64KEY).
// A leading backslash in a key path is allowed (paths are always taken from the root).

// The text of a REG_SZ or REG_EXPAND_SZ value (not expanded); empty on an invalid root, a key that
// cannot be opened, a missing value or another type.
std::wstring RegReadString(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                           const std::wstring& valueName, bool view64);
std::wstring RegReadString(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                           bool view64);
// A REG_DWORD sign-extended to 64 bits; 0 when missing, of another type, or on any failure.
int64_t RegReadInteger(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                       const std::wstring& valueName, bool view64);
int64_t RegReadInteger(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                       bool view64);
// True when the key opens and has the value ("" is the default value).
bool RegValueExists(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath,
                    const std::wstring& valueName, bool view64);
bool RegValueExists(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                    bool view64);

// Deletes the key with everything below it, a link as a link (never what it names). True when the key is
// gone afterwards (deleted, or it did not exist); false on an invalid root, an empty key path (that would be
// the whole root) or a key still there.
bool RegRemoveKeyByName(Registry& registry, const std::wstring& rootName, const std::wstring& keyPath, bool view64);
bool RegRemoveKey(Registry& registry, RootKey root, const std::wstring& keyPath, bool view64);
// Deletes one value ("" is the default value). True when deleted, when the value or the key does not
// exist; false on an invalid root, a key that exists but cannot be opened for writing, a key that is a
// link (the value would be another key's), or a failed deletion.
bool RegRemoveValue(Registry& registry, RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                    bool view64);

// Appends the start key and then every key below it, breadth first in registry order, each as a full
// path below the root (entry + "\" + subkey name). Entries that cannot be opened, links (listed, never
// followed) and keys kMaxRegistryWalkDepth below the start stay unexpanded.
// Returns the size of the list afterwards; on an invalid root nothing is appended.
int EnumRegistryKeyTree(Registry& registry, const std::wstring& rootName, const std::wstring& startKey,
                        std::vector<std::wstring>& keys, bool view64);

// Root name (empty for RootKey::Invalid) + "\" + key path; with a value name or data also
// " | " + value name ("Default" when empty) + " - " + data.
std::wstring FormatRegistryPath(RootKey root, const std::wstring& keyPath, const std::wstring& valueName,
                                const std::wstring& data);

// "1023 Byte", "1.00 KB", "1.50 MB", "5120.00 GB": GB is the largest unit.
std::wstring FormatFileSize(uint64_t size, wchar_t decimalSeparator);
// With the user's decimal separator.
std::wstring FormatFileSize(const System& system, uint64_t size);

// True when this process runs under WOW64; false when the system cannot tell.
bool IsWow64(const System& system);
// Turns the file-system redirection of a WOW64 process on or off; false when the system lacks it.
bool SetWow64Redirection(System& system, bool enable);

}  // namespace zentu
