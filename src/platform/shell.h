// Shell service: special folders, "open", shell links and file icons.
#pragma once

#include <cstdint>
#include <string>

#include "platform/status.h"

namespace zentu {

// What a shell link holds that the program reads or rewrites.
struct ShellLink {
    std::wstring targetPath;
    std::wstring arguments;
    std::wstring workingFolder;
    std::wstring description;
    std::wstring iconPath;
    int iconIndex = 0;
    int showCommand = 1;  // SW_SHOWNORMAL
};

// An icon owned by whoever received it; 0 is "no icon". Release it through the shell.
using IconHandle = uintptr_t;

// Show commands, numbered as ShowWindow numbers them.
namespace show {
inline constexpr int kHide = 0;
inline constexpr int kNormal = 1;
inline constexpr int kMaximized = 3;
inline constexpr int kShow = 5;
}  // namespace show

class Shell {
public:
    virtual ~Shell() = default;
    Shell(const Shell&) = delete;
    Shell& operator=(const Shell&) = delete;

    // A special folder by CSIDL number, without creating it; empty when the system has none.
    virtual std::wstring GetSpecialFolder(int csidl) const = 0;
    // ShellExecute of a path, program or URL with a verb ("open" when empty) and parameters.
    virtual Status Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                           const std::wstring& folder, int showCommand) = 0;
    virtual Status ReadShellLink(const std::wstring& linkPath, ShellLink& link) const = 0;
    virtual Status WriteShellLink(const std::wstring& linkPath, const ShellLink& link) = 0;
    // Loads the link, replaces only its arguments and saves it in place, so that everything else it holds
    // (target id list, hot key, icon) stays. This default answers kNotSupported, for wrappers that have no
    // use for it.
    virtual Status SetShellLinkArguments(const std::wstring& linkPath, const std::wstring& arguments);
    // The icon the shell shows for a path by its attributes (the file need not exist); 0 when none.
    virtual IconHandle GetFileIcon(const std::wstring& path, bool small) const = 0;
    virtual void DestroyIcon(IconHandle icon) const = 0;

protected:
    Shell() = default;
};

}  // namespace zentu
