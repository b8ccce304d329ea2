// Writes and reads shell links through the shell's link object, and tells special folders, for the toolbar
// test's batch files:
//   link_tool write LINK TARGET ARGUMENTS    a link to TARGET with ARGUMENTS (exit code 0 when saved)
//   link_tool args LINK                      the link's arguments, then its target, one per line
//   link_tool folder CSIDL                   the special folder's path
#include <cstdio>
#include <cwchar>
#include <string>

#include "platform/win32/win32_shell.h"
#include "platform/win32/windows_header.h"

namespace {

void PrintLine(const std::wstring& text) {
    // UTF-8, so that the script reads the same text whatever the console's code page.
    std::string bytes;
    const int size =
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), nullptr, 0, nullptr, nullptr);
    bytes.resize(static_cast<size_t>(size > 0 ? size : 0));
    if (size > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size, nullptr,
                              nullptr);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), stdout);
    std::fputc('\n', stdout);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    zentu::Win32Shell shell;
    const std::wstring action = argc > 1 ? argv[1] : L"";
    if (action == L"write" && argc == 5) {
        zentu::ShellLink link;
        link.targetPath = argv[3];
        link.arguments = argv[4];
        link.description = L"Toolbar test link";
        return shell.WriteShellLink(argv[2], link).ok() ? 0 : 1;
    }
    if (action == L"args" && argc == 3) {
        zentu::ShellLink link;
        if (!shell.ReadShellLink(argv[2], link).ok()) return 1;
        PrintLine(link.arguments);
        PrintLine(link.targetPath);
        return 0;
    }
    if (action == L"folder" && argc == 3) {
        const std::wstring folder = shell.GetSpecialFolder(static_cast<int>(std::wcstol(argv[2], nullptr, 0)));
        if (folder.empty()) return 1;
        PrintLine(folder);
        return 0;
    }
    std::fputs("usage: link_tool write LINK TARGET ARGUMENTS | args LINK | folder CSIDL\n", stderr);
    return 2;
}
