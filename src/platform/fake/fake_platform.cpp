/*
 * Fills the fake services with one consistent machine, in which the shell, the file system, the
 * environment and the registry agree on where folders are. The constructor sets version, locale
 * and clock, then walks the special folder table into the shell and the file system, and last
 * copies the shell's paths into the registry. The order matters: the registry set-up reads what
 * the shell was given, and new files take the time set before them. Many paths are spelled out
 * more than once, here and in fake_paths, so a change has to reach each copy.
 */
#include "platform/fake/fake_platform.h"

#include <utility>

namespace zentu {

namespace {

// Feeds only USERNAME. The profile paths spell the name out themselves, so another user name means
// changing those, HOMEPATH and TEMP as well.
constexpr const wchar_t* kUser = L"Tester";
// This is fake_paths::kAppData plus Microsoft\Windows, and kLocal extends kLocalAppData the same
// way; kPrograms must stay directly below fake_paths::kStartMenu. Nothing checks this, so keep
// them in step by hand.
constexpr const wchar_t* kRoaming = L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows";
constexpr const wchar_t* kLocal = L"C:\\Users\\Tester\\AppData\\Local\\Microsoft\\Windows";
constexpr const wchar_t* kPrograms = L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs";
constexpr const wchar_t* kCommonPrograms = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu\\Programs";

// One row of the table below: a CSIDL number and the folder the shell is to report for it.
struct SpecialFolder {
    int csidl;
    std::wstring path;
};

// What SHGetFolderPath gives a 32-bit process on 64-bit Windows 10. Virtual folders (Internet,
// Control Panel, Printers, Recycle Bin, Computer, Network, Connections) and the ones Windows 10
// no longer has (ALTSTARTUP, COMMON_ALTSTARTUP, RESOURCES_LOCALIZED, COMMON_OEM_LINKS) are absent.
std::vector<SpecialFolder> Windows10SpecialFolders() {
    // Copied into std::wstring because two wide character pointers cannot be joined with +, as the
    // rows below do with their suffixes.
    std::wstring profile = fake_paths::kProfile;
    std::wstring roaming = kRoaming;
    std::wstring local = kLocal;
    std::wstring programs = kPrograms;
    std::wstring commonPrograms = kCommonPrograms;
    return {
        {0x00, profile + L"\\Desktop"},                             // DESKTOP
        {0x02, programs},                                           // PROGRAMS
        {0x05, profile + L"\\Documents"},                           // PERSONAL
        {0x06, profile + L"\\Favorites"},                           // FAVORITES
        {0x07, programs + L"\\Startup"},                            // STARTUP
        {0x08, roaming + L"\\Recent"},                              // RECENT
        {0x09, roaming + L"\\SendTo"},                              // SENDTO
        {0x0B, fake_paths::kStartMenu},                             // STARTMENU
        {0x0C, profile + L"\\Documents"},                           // MYDOCUMENTS
        {0x0D, profile + L"\\Music"},                               // MYMUSIC
        {0x0E, profile + L"\\Videos"},                              // MYVIDEO
        {0x10, profile + L"\\Desktop"},                             // DESKTOPDIRECTORY
        {0x13, roaming + L"\\Network Shortcuts"},                   // NETHOOD
        {0x14, L"C:\\Windows\\Fonts"},                              // FONTS
        {0x15, roaming + L"\\Templates"},                           // TEMPLATES
        {0x16, fake_paths::kCommonStartMenu},                       // COMMON_STARTMENU
        {0x17, commonPrograms},                                     // COMMON_PROGRAMS
        {0x18, commonPrograms + L"\\Startup"},                      // COMMON_STARTUP
        {0x19, fake_paths::kCommonDesktop},                         // COMMON_DESKTOPDIRECTORY
        {0x1A, fake_paths::kAppData},                               // APPDATA
        {0x1B, roaming + L"\\Printer Shortcuts"},                   // PRINTHOOD
        {0x1C, fake_paths::kLocalAppData},                          // LOCAL_APPDATA
        {0x1F, profile + L"\\Favorites"},                           // COMMON_FAVORITES
        {0x20, local + L"\\INetCache"},                             // INTERNET_CACHE
        {0x21, local + L"\\INetCookies"},                           // COOKIES
        {0x22, local + L"\\History"},                               // HISTORY
        {0x23, fake_paths::kProgramData},                           // COMMON_APPDATA
        {0x24, fake_paths::kWindows},                               // WINDOWS
        {0x25, fake_paths::kSystem},                                // SYSTEM
        {0x26, fake_paths::kProgramFiles},                          // PROGRAM_FILES
        {0x27, profile + L"\\Pictures"},                            // MYPICTURES
        {0x28, profile},                                            // PROFILE
        {0x29, fake_paths::kSystemX86},                             // SYSTEMX86
        {0x2A, fake_paths::kProgramFiles},                          // PROGRAM_FILESX86
        {0x2B, L"C:\\Program Files (x86)\\Common Files"},           // PROGRAM_FILES_COMMON
        {0x2C, L"C:\\Program Files (x86)\\Common Files"},           // PROGRAM_FILES_COMMONX86
        {0x2D, L"C:\\ProgramData\\Microsoft\\Windows\\Templates"},  // COMMON_TEMPLATES
        {0x2E, L"C:\\Users\\Public\\Documents"},                    // COMMON_DOCUMENTS
        {0x2F, commonPrograms + L"\\Administrative Tools"},         // COMMON_ADMINTOOLS
        {0x30, programs + L"\\Administrative Tools"},               // ADMINTOOLS
        {0x35, L"C:\\Users\\Public\\Music"},                        // COMMON_MUSIC
        {0x36, L"C:\\Users\\Public\\Pictures"},                     // COMMON_PICTURES
        {0x37, L"C:\\Users\\Public\\Videos"},                       // COMMON_VIDEO
        {0x38, L"C:\\Windows\\resources"},                          // RESOURCES
        {0x3B, local + L"\\Burn\\Burn"},                            // CDBURN_AREA
    };
}

// Explorer's "Shell Folders" value names and the CSIDL each one mirrors.
constexpr std::pair<const wchar_t*, int> kUserShellFolders[] = {
    {L"AppData", 0x1A},       {L"Cache", 0x20},      {L"Cookies", 0x21},
    {L"Desktop", 0x10},       {L"Favorites", 0x06},  {L"History", 0x22},
    {L"Local AppData", 0x1C}, {L"My Music", 0x0D},   {L"My Pictures", 0x27},
    {L"My Video", 0x0E},      {L"NetHood", 0x13},    {L"Personal", 0x05},
    {L"PrintHood", 0x1B},     {L"Programs", 0x02},   {L"Recent", 0x08},
    {L"SendTo", 0x09},        {L"Start Menu", 0x0B}, {L"Startup", 0x07},
    {L"Templates", 0x15},     {L"CD Burning", 0x3B}, {L"Administrative Tools", 0x30},
    {L"Fonts", 0x14},
};
// Machine-wide counterparts, written under LocalMachine in both registry views. CommonMusic,
// CommonPictures and CommonVideo have no space, as in Windows itself. The ids in both tables have
// a row in Windows10SpecialFolders; a new name needs one too, or the shell has no path set for it.
constexpr std::pair<const wchar_t*, int> kCommonShellFolders[] = {
    {L"Common AppData", 0x23},
    {L"Common Desktop", 0x19},
    {L"Common Documents", 0x2E},
    {L"Common Programs", 0x17},
    {L"Common Start Menu", 0x16},
    {L"Common Startup", 0x18},
    {L"Common Templates", 0x2D},
    {L"CommonMusic", 0x35},
    {L"CommonPictures", 0x36},
    {L"CommonVideo", 0x37},
    {L"Common Administrative Tools", 0x2F},
};

// %USERPROFILE%-relative form of a path below the profile, as "User Shell Folders" stores it.
std::wstring UnderProfile(const std::wstring& path) {
    // C:\Users\Tester\Desktop becomes %USERPROFILE%\Desktop, while C:\Windows\Fonts does not start
    // with the profile and comes back unchanged. The comparison is case-sensitive, which works
    // because the special folder paths are built from the same constant spelling.
    std::wstring profile = fake_paths::kProfile;
    if (path.compare(0, profile.size(), profile) == 0) return L"%USERPROFILE%" + path.substr(profile.size());
    return path;
}

// Gives the variables a 32-bit process sees under WOW64: PROCESSOR_ARCHITECTURE says x86 and
// PROCESSOR_ARCHITEW6432 names the real AMD64, ProgramFiles leads to the x86 folder and
// ProgramW6432 to the 64-bit one. These have to agree with nativeAmd64 and SetIsWow64 in the
// constructor. HOMEDRIVE and HOMEPATH joined give the profile path, and TEMP has no trailing
// backslash although kTemp has one.
void SetUpEnvironment(FakeSystem& system) {
    const std::pair<const wchar_t*, const wchar_t*> variables[] = {
        {L"ALLUSERSPROFILE", L"C:\\ProgramData"},
        {L"APPDATA", fake_paths::kAppData},
        {L"CommonProgramFiles", L"C:\\Program Files (x86)\\Common Files"},
        {L"CommonProgramFiles(x86)", L"C:\\Program Files (x86)\\Common Files"},
        {L"CommonProgramW6432", L"C:\\Program Files\\Common Files"},
        {L"COMPUTERNAME", L"TESTPC"},
        {L"ComSpec", L"C:\\Windows\\system32\\cmd.exe"},
        {L"HOMEDRIVE", L"C:"},
        {L"HOMEPATH", L"\\Users\\Tester"},
        {L"LOCALAPPDATA", fake_paths::kLocalAppData},
        {L"NUMBER_OF_PROCESSORS", L"4"},
        {L"OS", L"Windows_NT"},
        {L"Path", L"C:\\Windows\\system32;C:\\Windows;C:\\Windows\\System32\\Wbem"},
        {L"PATHEXT", L".COM;.EXE;.BAT;.CMD;.VBS;.VBE;.JS;.JSE;.WSF;.WSH;.MSC"},
        {L"PROCESSOR_ARCHITECTURE", L"x86"},
        {L"PROCESSOR_ARCHITEW6432", L"AMD64"},
        {L"ProgramData", fake_paths::kProgramData},
        {L"ProgramFiles", fake_paths::kProgramFiles},
        {L"ProgramFiles(x86)", fake_paths::kProgramFiles},
        {L"ProgramW6432", fake_paths::kProgramFiles64},
        {L"PUBLIC", L"C:\\Users\\Public"},
        {L"SystemDrive", L"C:"},
        {L"SystemRoot", fake_paths::kWindows},
        {L"TEMP", L"C:\\Users\\Tester\\AppData\\Local\\Temp"},
        {L"TMP", L"C:\\Users\\Tester\\AppData\\Local\\Temp"},
        {L"USERDOMAIN", L"TESTPC"},
        {L"USERNAME", kUser},
        {L"USERPROFILE", fake_paths::kProfile},
        {L"windir", fake_paths::kWindows},
    };
    for (const auto& [name, value] : variables) system.SetEnvironmentVariable(name, value);
}

// Takes folder paths from the shell rather than from the table, so the shell's special folders
// must be set before this runs. The shell is only read.
void SetUpRegistry(FakeRegistry& registry, const FakeShell& shell) {
    const std::wstring explorer = L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\";
    for (const auto& [name, csidl] : kUserShellFolders) {
        std::wstring path = shell.GetSpecialFolder(csidl);
        registry.SetValue(RootKey::CurrentUser, explorer + L"Shell Folders", RegValue::FromString(name, path));
        // Same names as in Shell Folders, but stored as expandable strings with the profile part
        // left as a variable. A reader has to expand %USERPROFILE% to get the path that Shell
        // Folders holds in full. Fonts lies outside the profile and is the one value here without
        // a variable.
        registry.SetValue(RootKey::CurrentUser, explorer + L"User Shell Folders",
                          RegValue::FromString(name, UnderProfile(path), RegType::ExpandString));
    }
    // Both views are filled separately, so a test can read either one. Folder names and version
    // values are the same in both; ProgramFilesDir and CommonFilesDir differ.
    for (RegView view : {RegView::Native, RegView::Wow64_64}) {
        for (const auto& [name, csidl] : kCommonShellFolders) {
            registry.SetValue(RootKey::LocalMachine,
                              L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\"
                              L"Shell Folders",
                              RegValue::FromString(name, shell.GetSpecialFolder(csidl)), view);
        }
        const std::wstring currentVersion = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion";
        // The simulated process is 32-bit, so its native view is the 32-bit one: ProgramFilesDir
        // is C:\Program Files (x86) there and C:\Program Files under Wow64_64.
        bool is32 = view == RegView::Native;
        registry.SetValue(
            RootKey::LocalMachine, currentVersion,
            RegValue::FromString(L"ProgramFilesDir", is32 ? fake_paths::kProgramFiles : fake_paths::kProgramFiles64),
            view);
        registry.SetValue(RootKey::LocalMachine, currentVersion,
                          RegValue::FromString(L"ProgramFilesDir (x86)", fake_paths::kProgramFiles), view);
        registry.SetValue(RootKey::LocalMachine, currentVersion,
                          RegValue::FromString(L"CommonFilesDir", is32 ? L"C:\\Program Files (x86)\\Common Files"
                                                                       : L"C:\\Program Files\\Common Files"),
                          view);
        // Added without values or subkeys, so a listing of installed programs finds the key but no
        // entry until a test adds one.
        registry.AddKey(RootKey::LocalMachine, currentVersion + L"\\Uninstall", view);
        const std::wstring nt = L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion";
        registry.SetValue(RootKey::LocalMachine, nt, RegValue::FromString(L"ProductName", L"Windows 10 Pro"), view);
        // Windows 10 keeps 6.3 in this old value for compatibility. The real version is in the two
        // numbers below, 10 and 0, which must match major and minor in the constructor, as
        // CurrentBuild must match build.
        registry.SetValue(RootKey::LocalMachine, nt, RegValue::FromString(L"CurrentVersion", L"6.3"), view);
        registry.SetValue(RootKey::LocalMachine, nt, RegValue::FromString(L"CurrentBuild", L"19045"), view);
        registry.SetValue(RootKey::LocalMachine, nt, RegValue::FromDWord(L"CurrentMajorVersionNumber", 10), view);
        registry.SetValue(RootKey::LocalMachine, nt, RegValue::FromDWord(L"CurrentMinorVersionNumber", 0), view);
    }
    // The per-user keys are written once with the default view, unlike the machine keys above.
    registry.AddKey(RootKey::CurrentUser, L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall");
    // Windows fills this key at logon. The value has to equal the USERPROFILE variable from
    // SetUpEnvironment.
    registry.SetValue(RootKey::CurrentUser, L"Volatile Environment",
                      RegValue::FromString(L"USERPROFILE", fake_paths::kProfile));
}

}  // namespace

// The shell is built on this object's file system, which is possible because files is declared
// before shell and so is constructed first. Keep that order of members.
FakePlatform::FakePlatform() : shell(files) {
    OsVersion version;
    version.major = 10;
    version.minor = 0;
    version.build = 19045;
    // Platform 2 is the NT family and product type 1 a workstation, as in the Win32 version
    // structures.
    version.platformId = 2;
    version.productType = 1;
    version.nativeAmd64 = true;
    system.SetOsVersion(version);
    // Belongs with nativeAmd64 above: together they describe a 32-bit process on a 64-bit system.
    system.SetIsWow64(true);
    system.SetWindowsFolder(fake_paths::kWindows);
    system.SetSystemFolder(fake_paths::kSystem);
    system.SetTempPath(fake_paths::kTemp);
    system.SetExecutablePath(fake_paths::kExecutable);
    SetUpEnvironment(system);

    LocaleFormats locale;
    // With the clock set below, these formats give 3/15/2024 and 2:30:00 PM.
    locale.shortDate = L"M/d/yyyy";
    locale.longTime = L"h:mm:ss tt";
    locale.decimalSeparator = L'.';
    locale.dateSeparator = L'/';
    locale.timeSeparator = L':';
    system.SetLocaleFormats(locale);
    // The weekday comes third, before the day, as in SYSTEMTIME: 5 is Friday and 15 the day of the
    // month. The offset of 0 below makes local time equal UTC, so the file time further down names
    // the same moment; change all three together.
    system.SetLocalTime(LocalTime{2024, 3, 5, 15, 14, 30, 0, 0});
    system.SetUtcOffsetMinutes(0);
    system.SetTickCount(1000000);
    // 2024-03-15 14:30:00 UTC, so that new files carry the same moment as the clock.
    files.SetNow(133549866000000000ULL);

    for (const auto& folder : Windows10SpecialFolders()) {
        // Several ids share a folder, for example 0x00 and 0x10 both give the Desktop, so the same
        // path reaches AddFolder more than once. Rows need not be sorted by depth, since AddFolder
        // creates missing parents.
        shell.SetSpecialFolder(folder.csidl, folder.path);
        files.AddFolder(folder.path);
    }
    // The special folder ids for Program Files give the x86 folder, as for a 32-bit process, so
    // the 64-bit folders named by the environment and registry are added here.
    files.AddFolder(L"C:\\Program Files");
    files.AddFolder(L"C:\\Program Files\\Common Files");
    files.AddFolder(L"C:\\Users\\Public");
    files.AddFolder(fake_paths::kTemp);
    // MZ is the signature that opens a Windows executable. The files exist and start like programs
    // but hold nothing more. Their folders are created on the way, among them the one for
    // kExecutable.
    files.AddFile(fake_paths::kExecutable, "MZ");
    files.AddFile(L"C:\\Windows\\system32\\cmd.exe", "MZ");
    files.AddFile(L"C:\\Windows\\explorer.exe", "MZ");
    files.AddFile(L"C:\\Windows\\system32\\msiexec.exe", "MZ");
    // Has to follow the loop above, which gives the shell the paths copied here.
    SetUpRegistry(registry, shell);
}

// Passes the members themselves, so a test configures the services through the same object. Their
// order must match what Platform expects.
Platform FakePlatform::platform() {
    return Platform{registry, files, shell, processes, system, versions, crypto, http};
}

}  // namespace zentu
