#include "frame/app_frame.h"

#include <array>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

// The folder queries fill fixed buffers (the terminating NUL included); longer paths are cut there.
constexpr size_t kSpecialFolderBuffer = 260;
constexpr size_t kSystemFolderBuffer = 255;

std::wstring CutToBuffer(std::wstring path, size_t buffer) {
    if (path.size() > buffer - 1) path.resize(buffer - 1);
    return path;
}

constexpr int kNoFolder = -1;

// GetFolder kinds 3..35 by CSIDL.
constexpr std::array<int, folder_kind::kLastKind + 1> kFolderCsidl = {
    kNoFolder,                      // 0 Windows folder (from the system)
    kNoFolder,                      // 1 system folder (from the system)
    kNoFolder,                      // 2 temp path (from the system)
    csidl::kInternetCache,          // 3
    csidl::kCookies,                // 4
    csidl::kHistory,                // 5
    csidl::kRecent,                 // 6
    csidl::kDesktopDirectory,       // 7
    csidl::kPrograms,               // 8
    csidl::kFavorites,              // 9
    csidl::kStartup,                // 10
    csidl::kProfile,                // 11
    csidl::kAppData,                // 12
    csidl::kLocalAppData,           // 13
    kNoFolder,                      // 14 none
    csidl::kProgramFiles,           // 15
    csidl::kProgramFilesCommon,     // 16
    csidl::kStartMenu,              // 17
    csidl::kCommonAppData,          // 18
    csidl::kLocalAppData,           // 19
    csidl::kFonts,                  // 20
    csidl::kTemplates,              // 21
    csidl::kNetHood,                // 22
    csidl::kSendTo,                 // 23
    csidl::kMyMusic,                // 24
    csidl::kMyVideo,                // 25
    csidl::kPrintHood,              // 26
    csidl::kMyPictures,             // 27
    csidl::kSystemX86,              // 28
    csidl::kProgramFilesX86,        // 29
    csidl::kProgramFilesCommon,     // 30
    csidl::kProgramFilesCommonX86,  // 31
    csidl::kAdminTools,             // 32
    csidl::kResources,              // 33
    csidl::kCdBurnArea,             // 34
    csidl::kPersonal,               // 35
};

constexpr std::array<int, kCommonFolderKindCount> kCommonFolderCsidl = {
    csidl::kCommonAppData,           // 0
    csidl::kCommonDesktopDirectory,  // 1
    csidl::kCommonPrograms,          // 2
    csidl::kCommonStartMenu,         // 3
    csidl::kCommonFavorites,         // 4
    csidl::kCommonPrograms,          // 5 (the same as 2)
    csidl::kCommonStartup,           // 6
    csidl::kCommonTemplates,         // 7
    csidl::kCommonDocuments,         // 8
    csidl::kCommonAdminTools,        // 9
    csidl::kCommonMusic,             // 10
    csidl::kCommonPictures,          // 11
    csidl::kCommonVideo,             // 12
};

// Where a macro's folder comes from.
enum class Source {
    SystemFolder,
    WindowsFolder,
    Folder,          // GetFolder(arg)
    CommonFolder,    // GetCommonFolder(arg)
    WindowsTemp,     // Windows folder + "\temp"
    SystemDrive,     // first two characters of the system folder
    UserProfileVar,  // %USERPROFILE% of the environment
    QuickLaunch,
    ProfilesRoot,
    RecycleBin,
    DownloadedProgramFiles,
};

struct Macro {
    const wchar_t* name;  // upper case
    Source source;
    int arg;
    int allUsersKind;  // GetCommonFolder kind of the all-users variant, or kNoFolder
};

// Tested in this order; the first one found is the only one expanded.
constexpr std::array<Macro, 44> kMacros = {{
    {L"%SYSDIR%", Source::SystemFolder, 0, kNoFolder},
    {L"%WINDIR%", Source::WindowsFolder, 0, kNoFolder},
    {L"%DESKTOP%", Source::Folder, 7, 1},
    {L"%TEMP%", Source::WindowsTemp, 0, kNoFolder},
    {L"%ROOTDRIVE%", Source::SystemDrive, 0, kNoFolder},
    {L"%APPDATA%", Source::Folder, 12, 0},
    {L"%PROGRAMFILES%", Source::Folder, 15, kNoFolder},
    {L"%USERROOT%", Source::UserProfileVar, 0, kNoFolder},
    {L"%PROGRAMS%", Source::Folder, 8, 5},
    {L"%STARTMENU%", Source::Folder, 17, 3},
    {L"%STARTUP%", Source::Folder, 10, 6},
    {L"%QUICKLAUNCH%", Source::QuickLaunch, 0, kNoFolder},
    {L"%COMMONFILES%", Source::Folder, 16, kNoFolder},
    {L"%FAVORITES%", Source::Folder, 9, 4},
    {L"%DAS%", Source::ProfilesRoot, 0, kNoFolder},
    {L"%RECYCLE%", Source::RecycleBin, 0, kNoFolder},
    {L"%WINDOWS%", Source::WindowsFolder, 0, kNoFolder},
    {L"%SYSTEM%", Source::SystemFolder, 0, kNoFolder},
    {L"%COMMON_PROGRAMS%", Source::Folder, 16, kNoFolder},
    {L"%COMMON_STARTMENU%", Source::CommonFolder, 5, kNoFolder},
    {L"%COMMON_DESKTOP%", Source::CommonFolder, 1, kNoFolder},
    {L"%COMMON_FAVORITES%", Source::CommonFolder, 4, kNoFolder},
    {L"%COMMON_DATAPATH%", Source::CommonFolder, 0, kNoFolder},
    {L"%DATAPATH%", Source::Folder, 12, kNoFolder},
    {L"%PROGRAM_FILES%", Source::Folder, 15, kNoFolder},
    {L"PROGRAMFILESDIR+", Source::Folder, 15, kNoFolder},
    {L"%SYSTEMDRIVE%", Source::SystemFolder, 0, kNoFolder},
    {L"SYSTEMROOT+", Source::SystemFolder, 0, kNoFolder},
    {L"COMMONPROGRAMS+", Source::CommonFolder, 2, kNoFolder},
    {L"%DESKTOPDIRECTORY%", Source::Folder, 7, kNoFolder},
    {L"DESKTOPDIR+", Source::Folder, 7, kNoFolder},
    {L"%COMMON_DESKTOPDIRECTORY%", Source::CommonFolder, 1, kNoFolder},
    {L"STARTUPFOLDER+", Source::Folder, 10, kNoFolder},
    {L"%ALLUSERS_APPDATA%", Source::CommonFolder, 0, kNoFolder},
    {L"%START_MENU%", Source::Folder, 17, kNoFolder},
    {L"%START_MENUALL%", Source::Folder, 17, kNoFolder},
    {L"%START_PROGRAMSALL%", Source::Folder, 15, kNoFolder},
    {L"%START_PROGRAMS%", Source::Folder, 15, kNoFolder},
    {L"%SYSTEMDISKROOT%", Source::SystemDrive, 0, kNoFolder},
    {L"%USERPROFILE%", Source::UserProfileVar, 0, kNoFolder},
    {L"%DOWNLOADEDPROGRAMFILES%", Source::DownloadedProgramFiles, 0, kNoFolder},
    {L"%USERDOCUMENTS%", Source::ProfilesRoot, 0, kNoFolder},
    {L"%%LOCALAPPDATA%%", Source::ProfilesRoot, 0, kNoFolder},
    {L"%LOCALAPPDATA%", Source::Folder, 13, kNoFolder},
}};

// The folder part of a file path, with its separator ("" without one).
std::wstring FolderOf(const std::wstring& filePath) {
    const size_t cut = filePath.find_last_of(L"\\:");
    return cut == std::wstring::npos ? std::wstring() : filePath.substr(0, cut + 1);
}

}  // namespace

TAppFrame::TAppFrame(const Platform& platform) : platform_(platform) {
    AppDataDir = GetFolder(folder_kind::kAppData);
    CommonAppDataDir = GetCommonFolder(0);
    ExeDir = FolderOf(platform_.system.GetExecutablePath());
}

std::wstring TAppFrame::GetFolder(int kind) const {
    switch (kind) {
        case folder_kind::kWindows:
            return CutToBuffer(platform_.system.GetWindowsFolder(), kSystemFolderBuffer);
        case folder_kind::kSystem:
            return CutToBuffer(platform_.system.GetSystemFolder(), kSystemFolderBuffer);
        case folder_kind::kTemp:
            return CutToBuffer(platform_.system.GetTempFolder(), kSystemFolderBuffer);
        default:
            break;
    }
    if (kind < 0 || kind > folder_kind::kLastKind || kFolderCsidl[kind] == kNoFolder) return {};
    return CutToBuffer(platform_.shell.GetSpecialFolder(kFolderCsidl[kind]), kSpecialFolderBuffer);
}

std::wstring TAppFrame::GetCommonFolder(int kind) const {
    if (kind < 0 || kind >= kCommonFolderKindCount) return {};
    return CutToBuffer(platform_.shell.GetSpecialFolder(kCommonFolderCsidl[kind]), kSpecialFolderBuffer);
}

std::wstring TAppFrame::GetProfilesRoot() const {
    const std::wstring appData = GetFolder(folder_kind::kAppData);
    const size_t first = appData.find(L'\\');
    if (first == std::wstring::npos) return {};
    const size_t second = appData.find(L'\\', first + 1);
    return appData.substr(0, second);  // the first component after the drive, without what follows
}

void TAppFrame::ExpandMacros(std::wstring& path, std::wstring& allUsersPath) const {
    allUsersPath.clear();
    const std::wstring upperPath = UpperCase(path);
    for (const Macro& macro : kMacros) {
        if (upperPath.find(macro.name) == std::wstring::npos) continue;
        std::wstring folder;
        switch (macro.source) {
            case Source::SystemFolder:
                folder = GetFolder(folder_kind::kSystem);
                break;
            case Source::WindowsFolder:
                folder = GetFolder(folder_kind::kWindows);
                break;
            case Source::Folder:
                folder = GetFolder(macro.arg);
                break;
            case Source::CommonFolder:
                folder = GetCommonFolder(macro.arg);
                break;
            case Source::WindowsTemp:
                folder = GetFolder(folder_kind::kWindows) + L"\\temp";
                break;
            case Source::SystemDrive:
                folder = GetFolder(folder_kind::kSystem).substr(0, 2);
                break;
            case Source::UserProfileVar:
                folder = platform_.system.EnvironmentVariable(L"USERPROFILE");
                break;
            case Source::QuickLaunch:
                folder = GetFolder(folder_kind::kAppData) + L"\\Microsoft\\Internet Explorer\\Quick Launch";
                break;
            case Source::ProfilesRoot:
                folder = GetProfilesRoot();
                break;
            case Source::RecycleBin: {
                const std::wstring root = GetFolder(folder_kind::kSystem).substr(0, 3);
                folder = platform_.files.FolderExists(root + L"Recycled") ? root + L"Recycled" : root + L"Recycler";
                break;
            }
            case Source::DownloadedProgramFiles:
                folder = GetFolder(folder_kind::kWindows) + L"\\Downloaded Program Files";
                break;
        }
        if (macro.allUsersKind != kNoFolder)
            allUsersPath = ReplaceAllIgnoringCase(path, macro.name, GetCommonFolder(macro.allUsersKind));
        path = ReplaceAllIgnoringCase(path, macro.name, folder);
        return;
    }
}

std::wstring TAppFrame::ExpandMacros(const std::wstring& path) const {
    std::wstring expanded = path;
    std::wstring allUsers;
    ExpandMacros(expanded, allUsers);
    return expanded;
}

}  // namespace zentu
