/*
 * Reduces uninstall commands to the file or folder they refer to, and prepares commands for
 * starting. For the file date and the install folder, a record's command is upper-cased, stripped
 * by CleanCommand, cut behind its program name if it is not itself a file, and then checked on
 * disk. The callers differ in the LauncherTest they pass, which decides when a launcher word is
 * removed. Failures are reported as an empty string or a zero date. The record overloads copy the
 * needed fields into a CommandSource, so both forms share one implementation.
 */
#include "inventory/command_parsing.h"

#include <algorithm>
#include <array>

#include "frame/app_frame.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

namespace {

// Longer names stand before their own prefixes: removing "RUNDLL" first would leave "32.EXE"
// behind from "RUNDLL32.EXE".
constexpr std::array<std::wstring_view, 4> kLauncherWords = {L"RUNDLL.EXE", L"RUNDLL32.EXE", L"RUNDLL32", L"RUNDLL"};
constexpr std::wstring_view kVbUninstaller = L"ST6UNST.EXE -N";
constexpr std::array<std::wstring_view, 3> kDriverInstallers = {L"DPINST.EXE", L"DPINST32.EXE", L"DPINST64.EXE"};
// Entries must be lower-case and four characters long, because CutAtExecutableExtension searches a
// lower-cased text and adds a fixed 4.
constexpr std::array<std::wstring_view, 13> kExecutableExtensions = {L".exe", L".dll", L".ocx", L".sys", L".cpl",
                                                                     L".bpl", L".cmd", L".vbs", L".ser", L".bin",
                                                                     L".drv", L".bat", L".vxd"};
constexpr std::wstring_view kMsiExecMarker = L"MSIEXEC.EXE /";

bool Contains(std::wstring_view text, std::wstring_view part) { return text.find(part) != std::wstring_view::npos; }

// Only decides whether the word counts; CleanCommand then removes every occurrence of it. For "
// RUNDLL32.EXE X" the first test fails, since the blank is the first character, while the other
// two succeed.
bool IsLauncher(const std::wstring& text, std::wstring_view word, LauncherTest test) {
    const std::wstring afterBlank = L" " + std::wstring(word);
    switch (test) {
        case LauncherTest::AtStartOrBlankAfterFirst:
            return text.starts_with(word) || text.find(afterBlank, 1) != std::wstring::npos;
        case LauncherTest::Anywhere:
            return Contains(text, word);
        case LauncherTest::AtStartOrBlankAnywhere:
            return text.starts_with(word) || Contains(text, afterBlank);
    }
    return false;
}

// Keeps the driver package's .INF path: from after "/U " through the first ".INF" behind it.
void KeepDriverPackage(std::wstring& text) {
    const std::wstring upper = UpperCase(text);
    const size_t switchAt = upper.find(L"/U ");
    if (switchAt == std::wstring::npos) return;
    const size_t begin = switchAt + 3;
    const size_t infAt = upper.find(L".INF", begin);
    // The 4 is the length of ".INF". Without that extension everything after the switch is kept,
    // so "DPINST.EXE /U C:\D\A.INF /Q" gives "C:\D\A.INF".
    const size_t end = infAt == std::wstring::npos ? text.size() : infAt + 4;
    text = text.substr(begin, end - begin);
}

// The folder part of a path: up to and including the last backslash (empty without one).
std::wstring FolderPart(const std::wstring& path) {
    const size_t at = path.rfind(L'\\');
    return at == std::wstring::npos ? std::wstring() : path.substr(0, at + 1);
}

// The record's uninstall command, or the file the installer service registered in Readme.
std::wstring CommandOfRecord(const CommandSource& record) {
    // Upper case lets the case-sensitive launcher words match however the registration spelled
    // them.
    std::wstring text = UpperCase(record.uninstallString);
    // An installer service command names a product rather than a file, so Readme replaces it, in
    // its own case.
    if (Contains(text, kMsiExecMarker)) text = record.readme;
    return text;
}

// The file a cleaned command names: the text itself when it is a file, else the text cut at its
// first executable extension.
std::wstring FileOfCommand(const Platform& platform, std::wstring text, LauncherTest test) {
    if (!text.empty()) {
        const TAppFrame frame(platform);
        text = CleanCommand(frame, std::move(text), test);
    }
    // The whole text is tried first, so an existing path with an extension in the middle is not
    // cut short. The result need not exist, and callers check it again.
    if (!platform.files.FileExists(text)) text = CutAtExecutableExtension(text);
    return text;
}

CommandSource SourceOfRecord(const TSoftInfo& record) {
    return CommandSource{record.UninstallString, record.Readme, record.IsToolbar, record.ToolbarFile};
}

}  // namespace

std::wstring CleanCommand(const TAppFrame& frame, std::wstring text, LauncherTest test) {
    // Quotes go before the launcher test, because a command starting with a quoted "RUNDLL32.EXE"
    // would otherwise not start with the word.
    ReplaceAll(text, L"\"", L"");
    ReplaceAll(text, L"\\??\\", L"");
    ReplaceAll(text, L"\\\\", L"\\");
    std::wstring allUsers;
    frame.ExpandMacros(text, allUsers);
    // Case-sensitive on purpose: a lower-case "rundll32" in a text that was not upper-cased stays.
    for (const auto word : kLauncherWords)
        if (IsLauncher(text, word, test)) ReplaceAll(text, word, L"");

    // The markers are searched in an upper-cased copy of equal length, so a position found there
    // is valid in text.
    const std::wstring upper = UpperCase(text);
    const size_t vbAt = upper.find(kVbUninstaller);
    if (vbAt != std::wstring::npos) {
        // The marker and the one separator after it go.
        const size_t keepFrom = vbAt + kVbUninstaller.size() + 1;
        // "C:\WINDOWS\ST6UNST.EXE -N C:\APP\ST6UNST.LOG" is left with "C:\APP\ST6UNST.LOG"; a
        // marker with nothing behind it leaves an empty text.
        text = keepFrom < text.size() ? text.substr(keepFrom) : std::wstring();
    }
    // Folded again because the step above may have shortened text.
    const std::wstring upperNow = UpperCase(text);
    if (std::any_of(kDriverInstallers.begin(), kDriverInstallers.end(),
                    [&upperNow](std::wstring_view name) { return Contains(upperNow, name); }))
        KeepDriverPackage(text);
    // Trimming comes last, since removing a launcher word leaves the blank that followed it.
    return TrimBlanks(text);
}

std::wstring ExpandUninstallCommand(const Platform& platform, const TAppFrame& frame, const std::wstring& command) {
    std::wstring expanded;
    // When there is nothing to expand or the system call fails, the command is used as registered.
    if (command.find(L'%') == std::wstring::npos || !platform.system.ExpandEnvironment(command, expanded))
        expanded = command;
    // Without a SystemDrive variable the folder macros would put the whole system folder there.
    if (UpperCase(expanded).find(L"%SYSTEMDRIVE%") != std::wstring::npos) {
        const std::wstring systemFolder = platform.system.GetSystemFolder();
        // Only a folder that starts with a drive letter can supply the value:
        // "C:\Windows\System32" gives "C:".
        if (systemFolder.size() >= 2 && systemFolder[1] == L':')
            expanded = ReplaceAllIgnoringCase(expanded, L"%SYSTEMDRIVE%", systemFolder.substr(0, 2));
    }
    return frame.ExpandMacros(expanded);
}

TDateTime GetUninstallerFileDate(const Platform& platform, const TSoftInfo& record) {
    return GetUninstallerFileDate(platform, SourceOfRecord(record));
}

std::wstring GetInstallFolderFromCommand(const Platform& platform, const TSoftInfo& record) {
    return GetInstallFolderFromCommand(platform, SourceOfRecord(record));
}

TDateTime GetUninstallerFileDate(const Platform& platform, const CommandSource& record) {
    std::wstring text = CommandOfRecord(record);
    // A toolbar is dated by its own file, whatever its uninstall command says.
    if (record.isToolbar) text = record.toolbarFile;
    text = FileOfCommand(platform, std::move(text), LauncherTest::AtStartOrBlankAfterFirst);
    FileEntry info;
    if (!platform.files.FileExists(text) || !platform.files.GetFileInfo(text, info).ok()) return 0;
    return FileTimeToDateTime(platform.system, info.creationTime);
}

std::wstring GetInstallFolderFromCommand(const Platform& platform, const CommandSource& record) {
    // The launcher word is removed wherever it stands, which is looser than for the file date.
    const std::wstring file = FileOfCommand(platform, CommandOfRecord(record), LauncherTest::Anywhere);
    const std::wstring folder = FolderPart(file);
    if (!platform.files.FolderExists(folder) || !IsSafeFolder(platform, folder)) return {};
    // A driver's or system tool's uninstaller in a folder of Windows (SysWOW64, INF) makes no install folder.
    const std::wstring windows = UpperCase(WithTrailingBackslash(platform.system.GetWindowsFolder()));
    // Both sides end in a backslash, so "C:\WINDOWS2\" does not count as inside "C:\WINDOWS\". The
    // length test skips the check when the Windows folder is empty or a bare drive root, which
    // would otherwise rule out the whole drive.
    if (windows.size() > 3 && UpperCase(folder).rfind(windows, 0) == 0) return {};
    return folder;
}

std::wstring ExtractCommandFolder(const Platform& platform, const std::wstring& text) {
    if (text.empty()) return {};
    const TAppFrame frame(platform);
    // The text is not upper-cased here, so launcher words are removed only where they are written
    // in capitals, and no cut at an extension follows.
    const std::wstring cleaned = CleanCommand(frame, text, LauncherTest::AtStartOrBlankAnywhere);
    return platform.files.FolderExists(cleaned) ? cleaned : std::wstring();
}

std::wstring CutAtExecutableExtension(const std::wstring& text) {
    const std::wstring lower = LowerCase(text);
    size_t first = std::wstring::npos;
    // The earliest position wins, not the first table entry: "C:\A.DLL,F B.EXE" gives "C:\A.DLL".
    // npos is the largest size_t, so an extension that is absent does not affect the minimum.
    for (const auto extension : kExecutableExtensions) first = std::min(first, lower.find(extension));
    if (first == std::wstring::npos) return text;
    return text.substr(0, first + 4);
}

// Looser than the marker CommandOfRecord tests, which also needs ".EXE /" behind the name.
bool IsMsiCommand(const std::wstring& command) { return Contains(UpperCase(command), L"MSIEXEC"); }

std::wstring MsiPackedGuid(const std::wstring& guid) {
    // Only the length is checked; the offsets below assume braces at 0 and 37 and hyphens at 9,
    // 14, 19 and 24.
    if (guid.size() != 38) return {};
    auto reversed = [&guid](size_t from, size_t count) {
        std::wstring part = guid.substr(from, count);
        std::reverse(part.begin(), part.end());
        return part;
    };
    // The first three groups are reversed whole, the last two pair by pair:
    // {12345678-ABCD-EF01-2345-6789ABCDEF01} becomes 87654321DCBA10FE32547698BADCFE10.
    std::wstring packed = reversed(1, 8) + reversed(10, 4) + reversed(15, 4);
    auto swapPairs = [&guid, &packed](size_t from, size_t count) {
        for (size_t i = from; i + 1 < from + count; i += 2) {
            packed += guid[i + 1];
            packed += guid[i];
        }
    };
    swapPairs(20, 4);
    swapPairs(25, 12);
    return packed;
}

}  // namespace zentu
