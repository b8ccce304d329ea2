// The other programs registered on the machine, as the leftover scan needs to know them: what they are called
// and which folders they live in, so that nothing of theirs is taken for the scanned program's.
#pragma once

#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

struct RegisteredProgram {
    std::wstring keyName;  // the uninstall key's name
    std::wstring displayName;
    std::wstring publisher;
    bool perUser = false;  // registered for the user alone: it keeps nothing machine-wide
    // Lower-cased CanonicalFolder forms (trailing backslash) of the folders the entry names: its install
    // location and the folders of its uninstaller and icon; empty when the entry names no such folder.
    std::wstring installFolder;
    std::wstring uninstallerFolder;
    std::wstring iconFolder;
};

// Every uninstall entry of the machine (both registry views) and of the user, except the scanned program's
// own entry (the record's key, also when the other view shows the same key again).
std::vector<RegisteredProgram> ReadOtherRegisteredPrograms(const Platform& platform, const TSoftInfo& record);

// The folder of a file named by a command or icon reference, lower-cased with a trailing backslash; empty
// when the text names no absolute path.
std::wstring FolderOfCommandFile(const Platform& platform, const std::wstring& command);

// A location naming an existing file stands for that file's folder (with its backslash); any other text is
// returned as it is.
std::wstring FolderOfLocation(const Platform& platform, const std::wstring& location);
// An install location as the scan takes it: FolderOfLocation in lower-cased CanonicalFolder form, empty when
// unusable.
std::wstring InstallLocationFolder(const Platform& platform, const std::wstring& location);

// The root a record's uninstall key lies below, by the record's root name: HKEY_CLASSES_ROOT and
// HKEY_CURRENT_USER as named, anything else the machine.
RootKey UninstallKeyRoot(const std::wstring& rootName);

// "{12345678-ABCD-EF01-2345-6789ABCDEF01}": an uninstall key named by a Windows Installer product code.
bool IsBracedProductCode(const std::wstring& keyName);

}  // namespace zentu
