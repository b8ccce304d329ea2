// The real shell: special folders, shell links written and read back, file icons.
#include <gtest/gtest.h>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/windows_header.h"
#include "test_scratch.h"

namespace zentu {
namespace {

// Asks for folders by CSIDL number. An answer has to be a finished path, with no % variable left
// in it and no backslash at its end, so a caller can append a backslash and a name.
TEST(Win32ShellTest, SpecialFoldersAreKnown) {
    struct Case {
        int csidl;
        const char* name;
    };
    const Case cases[] = {
        {CSIDL_APPDATA, "APPDATA"},
        {CSIDL_LOCAL_APPDATA, "LOCAL_APPDATA"},
        {CSIDL_COMMON_APPDATA, "COMMON_APPDATA"},
        {CSIDL_PROGRAM_FILES, "PROGRAM_FILES"},
        {CSIDL_PROGRAM_FILES_COMMON, "PROGRAM_FILES_COMMON"},
        {CSIDL_DESKTOPDIRECTORY, "DESKTOPDIRECTORY"},
        {CSIDL_PERSONAL, "PERSONAL"},
        {CSIDL_PROGRAMS, "PROGRAMS"},
        {CSIDL_STARTMENU, "STARTMENU"},
        {CSIDL_STARTUP, "STARTUP"},
        {CSIDL_COMMON_PROGRAMS, "COMMON_PROGRAMS"},
        {CSIDL_WINDOWS, "WINDOWS"},
        {CSIDL_SYSTEM, "SYSTEM"},
        {CSIDL_PROFILE, "PROFILE"},
        {CSIDL_APPDATA | CSIDL_FLAG_CREATE, "APPDATA with the create flag"},
    };
    Win32Shell shell;
    for (const auto& c : cases) {
        std::wstring folder = shell.GetSpecialFolder(c.csidl);
        EXPECT_FALSE(folder.empty()) << c.name;
        EXPECT_EQ(folder.find(L'%'), std::wstring::npos) << c.name;
        EXPECT_NE(folder.back(), L'\\') << c.name;
    }
    // The create flag is a bit added to the folder number. It must be separated from the number
    // and must not change which folder is returned.
    EXPECT_EQ(shell.GetSpecialFolder(CSIDL_APPDATA), shell.GetSpecialFolder(CSIDL_APPDATA | CSIDL_FLAG_CREATE));
    // Numbers that name no folder, negative ones included, give an empty string.
    EXPECT_TRUE(shell.GetSpecialFolder(0x7F).empty());
    EXPECT_TRUE(shell.GetSpecialFolder(-5).empty());
}

// Windows gives a 32-bit process its own Program Files folder for the general number. Comparing
// with the explicit x86 number avoids a fixed path, which would depend on drive and language.
TEST(Win32ShellTest, ProgramFilesOfA32BitProcessIsThe32BitOne) {
    Win32Shell shell;
    std::wstring programFiles = shell.GetSpecialFolder(CSIDL_PROGRAM_FILES);
    EXPECT_EQ(programFiles, shell.GetSpecialFolder(CSIDL_PROGRAM_FILESX86));
}

// Writes a link with all its fields set and reads it into a second ShellLink, so a field lost on
// either way shows up as a difference.
TEST(Win32ShellTest, ShellLinkRoundTripsItsFields) {
    Win32FileSystem files;
    Win32Shell shell;
    const std::wstring folder = win32_test::NewScratchFolder(L"ZentuLinks");
    const std::wstring target = folder + L"\\target.exe";
    ASSERT_TRUE(files.WriteWholeFile(target, "MZ").ok());

    ShellLink written;
    written.targetPath = target;
    // Quotes and spaces must survive as they are, since the arguments are stored as one text and
    // not split.
    written.arguments = L"/S --quiet \"x y\"";
    written.workingFolder = folder;
    written.description = L"A test link \u00e9";
    written.iconPath = target;
    // A number other than 0 shows that the index is really stored. The target holds just two bytes
    // and no icons, so the index is kept without being checked against the file.
    written.iconIndex = 2;
    written.showCommand = show::kMaximized;
    const std::wstring link = folder + L"\\test.lnk";
    ASSERT_TRUE(shell.WriteShellLink(link, written).ok());
    EXPECT_TRUE(files.FileExists(link));

    ShellLink read;
    ASSERT_TRUE(shell.ReadShellLink(link, read).ok());
    EXPECT_EQ(read.targetPath, written.targetPath);
    EXPECT_EQ(read.arguments, written.arguments);
    EXPECT_EQ(read.workingFolder, written.workingFolder);
    EXPECT_EQ(read.description, written.description);
    EXPECT_EQ(read.iconPath, written.iconPath);
    EXPECT_EQ(read.iconIndex, written.iconIndex);
    // Wine 8 saves the show command but does not load it back.
    if (!win32_test::RunningUnderWine()) {
        EXPECT_EQ(read.showCommand, written.showCommand);
    }

    // Two ways to fail: the first link file does not exist, the second exists but holds no link.
    // The target path stays empty when there was nothing to read.
    ShellLink missing;
    EXPECT_FALSE(shell.ReadShellLink(folder + L"\\absent.lnk", missing).ok());
    EXPECT_TRUE(missing.targetPath.empty());
    ASSERT_TRUE(files.WriteWholeFile(folder + L"\\garbage.lnk", "not a link at all").ok());
    EXPECT_FALSE(shell.ReadShellLink(folder + L"\\garbage.lnk", missing).ok());
    files.DeleteTree(folder);
}

// The path does not exist, so the icon cannot come from the file itself and has to be chosen by
// its name and kind. This lets a caller get icons for files that are gone.
TEST(Win32ShellTest, FileIconsComeFromAttributesAlone) {
    Win32Shell shell;
    for (bool small : {true, false}) {
        IconHandle icon = shell.GetFileIcon(L"C:\\no such folder\\readme.txt", small);
        EXPECT_NE(icon, 0u) << "small " << small;
        // The caller owns the icon it was given and has to return it through DestroyIcon, once for
        // each call of GetFileIcon.
        shell.DestroyIcon(icon);
    }
    shell.DestroyIcon(0);  // "no icon" is accepted
}

}  // namespace
}  // namespace zentu
