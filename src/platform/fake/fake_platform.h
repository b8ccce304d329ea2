// Every fake service in one object: a 64-bit Windows 10 with this 32-bit program under WOW64.
#pragma once

#include <string>

#include "platform/fake/fake_crypto.h"
#include "platform/fake/fake_file_system.h"
#include "platform/fake/fake_http.h"
#include "platform/fake/fake_processes.h"
#include "platform/fake/fake_registry.h"
#include "platform/fake/fake_shell.h"
#include "platform/fake/fake_system.h"
#include "platform/fake/fake_version_reader.h"
#include "platform/platform.h"

namespace zentu {

// The defaults a test can rely on (and change through the members):
//   Windows 10.0.19045 workstation, AMD64, this process 32-bit under WOW64, locale en-US,
//   local time 2024-03-15 14:30:00 (a Friday), UTC+0; user "Tester" on drive C:;
//   every CSIDL folder Windows 10 has, existing in `files` and listed under Explorer\Shell Folders.
struct FakePlatform {
    FakeRegistry registry;
    FakeFileSystem files;
    FakeShell shell;
    FakeProcesses processes;
    FakeSystem system;
    FakeVersionReader versions;
    OpenSslCrypto crypto;
    FakeHttp http;  // no documents: every request fails as without network

    FakePlatform();
    FakePlatform(const FakePlatform&) = delete;
    FakePlatform& operator=(const FakePlatform&) = delete;

    Platform platform();
};

// Paths of the default machine, for tests that build on them.
namespace fake_paths {
inline constexpr const wchar_t* kWindows = L"C:\\Windows";
inline constexpr const wchar_t* kSystem = L"C:\\Windows\\system32";
inline constexpr const wchar_t* kSystemX86 = L"C:\\Windows\\SysWOW64";
inline constexpr const wchar_t* kTemp = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\";
inline constexpr const wchar_t* kExecutable = L"C:\\Program Files (x86)\\Zentu\\zentu.exe";
inline constexpr const wchar_t* kProfile = L"C:\\Users\\Tester";
inline constexpr const wchar_t* kAppData = L"C:\\Users\\Tester\\AppData\\Roaming";
inline constexpr const wchar_t* kLocalAppData = L"C:\\Users\\Tester\\AppData\\Local";
inline constexpr const wchar_t* kProgramData = L"C:\\ProgramData";
inline constexpr const wchar_t* kProgramFiles = L"C:\\Program Files (x86)";  // as a 32-bit process sees it
inline constexpr const wchar_t* kProgramFiles64 = L"C:\\Program Files";
inline constexpr const wchar_t* kStartMenu = L"C:\\Users\\Tester\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu";
inline constexpr const wchar_t* kCommonStartMenu = L"C:\\ProgramData\\Microsoft\\Windows\\Start Menu";
inline constexpr const wchar_t* kDesktop = L"C:\\Users\\Tester\\Desktop";
inline constexpr const wchar_t* kCommonDesktop = L"C:\\Users\\Public\\Desktop";
}  // namespace fake_paths

}  // namespace zentu
