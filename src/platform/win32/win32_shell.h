// The shell service: special folders, ShellExecuteEx, shell links through IShellLinkW and file icons.
#pragma once

#include "platform/shell.h"

namespace zentu {

class Win32Shell final : public Shell {
public:
    Win32Shell() = default;

    std::wstring GetSpecialFolder(int csidl) const override;
    Status Execute(const std::wstring& verb, const std::wstring& target, const std::wstring& parameters,
                   const std::wstring& folder, int showCommand) override;
    Status ReadShellLink(const std::wstring& linkPath, ShellLink& link) const override;
    Status WriteShellLink(const std::wstring& linkPath, const ShellLink& link) override;
    Status SetShellLinkArguments(const std::wstring& linkPath, const std::wstring& arguments) override;
    IconHandle GetFileIcon(const std::wstring& path, bool small) const override;
    void DestroyIcon(IconHandle icon) const override;
};

}  // namespace zentu
