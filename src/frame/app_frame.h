// Special folders by kind number and the expansion of path macros such as %PROGRAMFILES%.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zentu {

// Shell special-folder numbers (CSIDL) that the folder kinds map to.
namespace csidl {
inline constexpr int kPrograms = 0x02;
inline constexpr int kPersonal = 0x05;
inline constexpr int kFavorites = 0x06;
inline constexpr int kStartup = 0x07;
inline constexpr int kRecent = 0x08;
inline constexpr int kSendTo = 0x09;
inline constexpr int kStartMenu = 0x0B;
inline constexpr int kMyMusic = 0x0D;
inline constexpr int kMyVideo = 0x0E;
inline constexpr int kDesktopDirectory = 0x10;
inline constexpr int kNetHood = 0x13;
inline constexpr int kFonts = 0x14;
inline constexpr int kTemplates = 0x15;
inline constexpr int kCommonStartMenu = 0x16;
inline constexpr int kCommonPrograms = 0x17;
inline constexpr int kCommonStartup = 0x18;
inline constexpr int kCommonDesktopDirectory = 0x19;
inline constexpr int kAppData = 0x1A;
inline constexpr int kPrintHood = 0x1B;
inline constexpr int kLocalAppData = 0x1C;
inline constexpr int kCommonFavorites = 0x1F;
inline constexpr int kInternetCache = 0x20;
inline constexpr int kCookies = 0x21;
inline constexpr int kHistory = 0x22;
inline constexpr int kCommonAppData = 0x23;
inline constexpr int kProgramFiles = 0x26;
inline constexpr int kMyPictures = 0x27;
inline constexpr int kProfile = 0x28;
inline constexpr int kSystemX86 = 0x29;
inline constexpr int kProgramFilesX86 = 0x2A;
inline constexpr int kProgramFilesCommon = 0x2B;
inline constexpr int kProgramFilesCommonX86 = 0x2C;
inline constexpr int kCommonTemplates = 0x2D;
inline constexpr int kCommonDocuments = 0x2E;
inline constexpr int kCommonAdminTools = 0x2F;
inline constexpr int kAdminTools = 0x30;
inline constexpr int kCommonMusic = 0x35;
inline constexpr int kCommonPictures = 0x36;
inline constexpr int kCommonVideo = 0x37;
inline constexpr int kResources = 0x38;
inline constexpr int kCdBurnArea = 0x3B;
}  // namespace csidl

// Folder kinds of GetFolder that other code passes by number.
namespace folder_kind {
inline constexpr int kWindows = 0;
inline constexpr int kSystem = 1;
inline constexpr int kTemp = 2;
inline constexpr int kDesktop = 7;
inline constexpr int kPrograms = 8;
inline constexpr int kFavorites = 9;
inline constexpr int kStartup = 10;
inline constexpr int kProfile = 11;
inline constexpr int kAppData = 12;
inline constexpr int kLocalAppData = 13;
inline constexpr int kProgramFiles = 15;
inline constexpr int kCommonFiles = 16;
inline constexpr int kStartMenu = 17;
inline constexpr int kLastKind = 35;  // kinds 0..35; 14 and above 35 have no folder
}  // namespace folder_kind

inline constexpr int kCommonFolderKindCount = 13;  // GetCommonFolder kinds 0..12

// Create, use, drop: holds the services and three folders read at construction.
class TAppFrame {
public:
    explicit TAppFrame(const Platform& platform);

    std::wstring AppDataDir;        // the user's roaming application data
    std::wstring CommonAppDataDir;  // application data of all users
    std::wstring ExeDir;            // folder of the own executable, with a trailing backslash

    // Folder of a kind 0..35 without trailing separator (kind 2, the temp path, with one);
    // empty for kind 14, other kinds and folders the system does not report.
    std::wstring GetFolder(int kind) const;
    // All-users folder of a kind 0..12; empty otherwise.
    std::wstring GetCommonFolder(int kind) const;
    // The folder that holds the user profiles, from the roaming application data
    // (C:\Users\Ann\AppData\Roaming gives C:\Users); no trailing separator.
    std::wstring GetProfilesRoot() const;

    // Expands the first macro of the fixed list found in path (ignoring case), every occurrence of it;
    // later macros stay. allUsersPath gets the all-users variant for the six macros that have one,
    // else empty. A path without a macro stays unchanged.
    void ExpandMacros(std::wstring& path, std::wstring& allUsersPath) const;
    std::wstring ExpandMacros(const std::wstring& path) const;

private:
    Platform platform_;
};

}  // namespace zentu
