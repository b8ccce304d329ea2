// What the contract tests need from a platform: the same tests run over the fakes and over Win32.
#pragma once

#include <memory>
#include <string>

#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/registry.h"
#include "platform/shell.h"

namespace zentu {

struct ContractEnv {
    virtual ~ContractEnv() = default;
    virtual Registry& registry() = 0;
    virtual FileSystem& files() = 0;
    virtual Shell& shell() = 0;
    // True when the system has a 64-bit registry view distinct from the native one.
    virtual bool is64BitSystem() = 0;
    // An existing empty folder without trailing backslash, removed with its contents afterwards.
    virtual std::wstring scratchFolder() = 0;
    // A key path under HKCU\Software (e.g. L"Software\\ZentuContract1234"), removed afterwards.
    virtual std::wstring scratchKeyPath() = 0;
    // A key path under HKLM\SOFTWARE for the view tests (e.g. L"SOFTWARE\\ZentuContract1234"); empty
    // when HKLM cannot be written, which skips those tests. Removed from both views afterwards.
    virtual std::wstring scratchMachineKeyPath() = 0;
    // Makes HKCU\linkPath a registry link to HKCU\targetPath (which need not exist); both lie below
    // scratchKeyPath(). The seam has no call for this: only a hostile or odd machine holds links.
    virtual bool createRegistryLink(const std::wstring& linkPath, const std::wstring& targetPath) = 0;
    virtual Http& http() = 0;
    // A plain-HTTP address on this machine that answers with the status line and body.
    virtual std::wstring serve(const std::string& path, const std::string& body, int statusCode) = 0;
    // A plain-HTTP address on this machine where nothing listens (a stopped server).
    virtual std::wstring refusedAddress() = 0;
};

std::unique_ptr<ContractEnv> MakeContractEnv();

}  // namespace zentu
