// Turns uninstall commands and icon references from registrations into files, folders and product codes.
#pragma once

#include <string>

#include "frame/date_time.h"
#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

class TAppFrame;

// The fields of a software record that the command routines read (the TSoftInfo overloads take them
// from the record).
struct CommandSource {
    std::wstring uninstallString;
    std::wstring readme;
    bool isToolbar = false;
    std::wstring toolbarFile;
};

// Creation time (local) of the file behind the uninstall command, or 0.
TDateTime GetUninstallerFileDate(const Platform& platform, const CommandSource& record);
TDateTime GetUninstallerFileDate(const Platform& platform, const TSoftInfo& record);

// The folder (with trailing backslash) of the file behind the uninstall command, when it exists
// and IsSafeFolder accepts it; else empty.
std::wstring GetInstallFolderFromCommand(const Platform& platform, const CommandSource& record);
std::wstring GetInstallFolderFromCommand(const Platform& platform, const TSoftInfo& record);

// The cleaned text when it names an existing folder, else empty.
std::wstring ExtractCommandFolder(const Platform& platform, const std::wstring& text);

// The text through its first executable extension (".exe", ".dll", ...), or unchanged.
std::wstring CutAtExecutableExtension(const std::wstring& text);

// An uninstall command as it is started: environment variables (%SystemRoot%, %ProgramFiles%, ...) expanded
// with the system's environment, whatever the registry type was; then the program's own folder macros.
std::wstring ExpandUninstallCommand(const Platform& platform, const TAppFrame& frame, const std::wstring& command);

// The command starts Windows Installer: "MsiExec" anywhere in it, in any case.
bool IsMsiCommand(const std::wstring& command);

// The installer service's packed form of a braced 38-character GUID; empty for any other length.
std::wstring MsiPackedGuid(const std::wstring& guid);

// Where a launcher word ("RUNDLL32.EXE", ...) counts as a launcher and is removed while cleaning.
enum class LauncherTest {
    AtStartOrBlankAfterFirst,  // at the start, or after a blank at the second character or later
    Anywhere,                  // any occurrence
    AtStartOrBlankAnywhere,    // at the start, or after a blank anywhere
};

// The cleaning shared by the first three routines: quotes, "\??\", doubled backslashes, one path
// macro, launcher words, the Visual Basic and driver-installer wrappers, outer blanks.
std::wstring CleanCommand(const TAppFrame& frame, std::wstring text, LauncherTest test);

}  // namespace zentu
