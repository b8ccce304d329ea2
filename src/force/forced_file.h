// The file a forced uninstall starts from: shortcuts followed, the safety test, the dialog's filter and
// the "/rightmenu" hand-over of the shell's context menu.
#pragma once

#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "platform/platform.h"

namespace zentu {

// ".lnk" or ".ink", in any case.
bool IsShortcutPath(const std::wstring& path);

// A file the forced uninstall may delete: IsSafeFolder accepts it, its path has a usable form, and it lies
// outside the Windows folder (which holds the system folders): removing a system file is never an uninstall.
bool IsForcedFileAllowed(const Platform& platform, const std::wstring& file);

// A dropped or handed-over file as the forced uninstall takes it: a shortcut becomes its target; empty
// when the file does not exist (a shortcut without a local target included) or IsForcedFileAllowed refuses it.
std::wstring AcceptForcedFile(const Platform& platform, const std::wstring& path);

// The file dialog's filter in its double-NUL form: programs first, then all files.
std::wstring BrowseFilter(const MessageTexts& messages);

// The list file after "/rightmenu" (the switch in any case) in the arguments after the program's name;
// empty when the switch or the file argument is missing.
std::wstring RightMenuListFile(const std::vector<std::wstring>& arguments);

// Reads the list file's first line, deletes the list file (at the next restart when it cannot go now)
// and answers that line when it names an existing file; empty otherwise. A missing list file is left
// alone and gives empty. The named file itself is never touched.
std::wstring TakeRightMenuTarget(const Platform& platform, const std::wstring& listFile);

}  // namespace zentu
