// The quiet form of an entry's uninstall: its own quiet command, or the switches of the engine that made its
// uninstaller, recognised from the entry and the uninstaller file, never from the program's name.
#pragma once

#include <cstddef>
#include <string>

#include "inventory/soft_info.h"
#include "platform/platform.h"
#include "platform/version_info.h"

namespace zentu {

class TAppFrame;

enum class QuietSource {
    None,                  // nothing known: the entry is not started quietly
    QuietUninstallString,  // the entry's own quiet command
    WindowsInstaller,      // MsiExec.exe /X{product code} /qn /norestart
    InnoSetup,             // /VERYSILENT /SUPPRESSMSGBOXES /NORESTART
    Nsis,                  // /S
};

// "QuietUninstallString", "WindowsInstaller", "InnoSetup", "Nsis"; "None".
const wchar_t* QuietSourceName(QuietSource source);

struct QuietUninstall {
    QuietSource source = QuietSource::None;
    std::wstring command;  // as it is started; empty for None
};

// An uninstall command split into its program and what follows it.
struct UninstallerCommand {
    std::wstring path;       // an existing .exe file, unquoted
    std::wstring arguments;  // trimmed, as stored
};

// What the entry and its uninstaller say of the engine that made them.
struct QuietEvidence {
    std::wstring keyName;                 // the uninstall key's own name ("{...}", "App_is1")
    std::wstring quietUninstallString;    // macros expanded; empty when the entry has none
    UninstallerCommand quietUninstaller;  // the quiet command's program, when it names an existing .exe
    bool windowsInstaller = false;        // WindowsInstaller = 1
    bool innoSetupValues = false;         // a value named "Inno Setup: ..."
    std::wstring uninstallString;         // macros expanded
    UninstallerCommand uninstaller;       // path empty when the command names no existing .exe
    bool nsisUninstaller = false;         // the file carries an NSIS uninstaller's first header
    bool innoVersionResource = false;     // the file's version resource is Inno Setup's uninstaller's
};

// How much of an uninstaller is searched for the NSIS header: it follows the program's own code, which is
// about a hundred kilobytes.
inline constexpr size_t kNsisSearchBytes = 4u << 20;

// An NSIS first header at a 512-byte boundary: flags with the uninstaller bit and no unknown bit, the
// 0xDEADBEEF signature and "NullsoftInst". An installer's header (no uninstaller bit) does not count.
bool HasNsisUninstallerHeader(const std::string& bytes);
// The version resource Inno Setup writes into its uninstaller: FileDescription "Setup/Uninstall" and
// Comments "This installation was built with Inno Setup.". ProductName is the program's and says nothing.
bool IsInnoSetupUninstallerVersion(const VersionResource& resource);
// The command's program and arguments: a quoted path, or an unquoted one through its ".exe"; the path must be
// an existing .exe file (a script would hand the arguments to a command interpreter). Empty path otherwise.
UninstallerCommand SplitUninstallerCommand(const Platform& platform, const std::wstring& command);
// A braced product code ("{" 8-4-4-4-12 hexadecimal digits "}") and nothing else: it goes into a command line.
bool IsWellFormedProductCode(const std::wstring& text);

// Reads the entry's key (read-only, in its root and view) and its uninstaller file.
QuietEvidence ReadQuietEvidence(const Platform& platform, const TAppFrame& frame, const TSoftInfo& record);
// The entry's quiet command first; else Windows Installer, Inno Setup (key ending "_is1" and either its values
// or its uninstaller's version resource), NSIS (the uninstaller's header); else None. Inno Setup's own quiet
// command ("/SILENT", which shows progress) gives way to its fully silent form.
QuietUninstall ChooseQuietUninstall(const QuietEvidence& evidence);
QuietUninstall FindQuietUninstall(const Platform& platform, const TAppFrame& frame, const TSoftInfo& record);

}  // namespace zentu
