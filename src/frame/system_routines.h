// Shared stateless system routines: restart deletion, folder safety, OS names, folders, commands, text helpers.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zentu {

// Modes of DelayDeleteFile.
inline constexpr int kDelayDelete = 1;
inline constexpr int kDelayRename = 2;

// Records the deletion (mode 1) or the move to newPath (mode 2) of path for the next restart.
// True when the request was recorded; status (when given) receives the failure.
bool DelayDeleteFile(const Platform& platform, const std::wstring& path, const std::wstring& newPath, int mode,
                     Status* status = nullptr);

// False for paths that must never be measured, scanned or removed: drive roots, the Windows and
// system folders, the user's Desktop, Start Menu and Recent folders, and paths holding "%".
bool IsSafeFolder(const Platform& platform, const std::wstring& path);

// "Windows XP", "Windows 7", ...; empty outside the NT platform or for an unknown version.
std::wstring GetOSName(const System& system);

// The Windows and the system folder, at most 255 characters.
std::wstring GetWindowsFolder(const System& system);
std::wstring GetSystemFolder(const System& system);

// A special folder by CSIDL, without creating it; empty when the system has none.
std::wstring GetSpecialFolder(const Shell& shell, int csidl);

// Expands %WINDOWS%, %SYSTEM% and %APP%\ and starts the command through the shell ("RUNDLL32.EXE ..."
// through RunDll32.exe).
void RunCommand(const Platform& platform, const std::wstring& command);

// Form encoding of the text in the system's ANSI code page ("a b" gives "a+b").
std::wstring UrlEncode(const System& system, const std::wstring& text);
// The same encoding over bytes the caller has already converted (UTF-8, say).
std::wstring UrlEncodeBytes(std::string_view bytes);

// The text before the first ch (the whole text when ch does not occur).
std::wstring TextBeforeChar(const std::wstring& text, wchar_t ch);
// The text after the last ch (the whole text when ch does not occur).
std::wstring TextAfterLastChar(const std::wstring& text, wchar_t ch);
// Strips from both ends every character whose code is at most that of ch.
std::wstring TrimQuoteChars(const std::wstring& text, wchar_t ch);

// The executable file name (at most 260 characters) of a running process; empty when not found.
std::wstring GetProcessExeName(const Processes& processes, uint32_t processId);

// A file path from a command or an icon reference ("%SystemRoot%\x.dll,-3" gives "C:\WINDOWS\x.dll").
std::wstring CommandToFilePath(const Platform& platform, const std::wstring& text);

// The shell's icon for the file behind a command or path (it need not exist); 0 when none.
// The caller owns the icon and releases it through Shell::DestroyIcon.
IconHandle GetFileIcon(const Platform& platform, const std::wstring& commandOrPath, bool small);

}  // namespace zentu
