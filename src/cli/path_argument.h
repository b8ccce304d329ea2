// Paths typed on the console's command line: the one message every command gives for one that is not there.
#pragma once

#include <string>

namespace zentu {

// What was looked for: the file itself (uninstall --file) or the folder it lies in (scan/clean --path).
enum class MissingPath { File, Folder };

// "no such file: PATH (give the file's full path)" with its newline; for a folder, the folder named in
// typed (typed itself when it names none).
std::wstring MissingPathMessage(MissingPath what, const std::wstring& typed);

// The folder part of a path with its trailing backslash; empty when the path has no backslash.
std::wstring FolderOfPath(const std::wstring& path);

}  // namespace zentu
