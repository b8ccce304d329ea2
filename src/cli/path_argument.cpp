#include "cli/path_argument.h"

namespace zentu {

std::wstring FolderOfPath(const std::wstring& path) {
    const size_t backslash = path.find_last_of(L'\\');
    return backslash == std::wstring::npos ? std::wstring() : path.substr(0, backslash + 1);
}

std::wstring MissingPathMessage(MissingPath what, const std::wstring& typed) {
    const std::wstring folder = FolderOfPath(typed);
    const std::wstring named = what == MissingPath::Folder && !folder.empty() ? folder : typed;
    return std::wstring(what == MissingPath::File ? L"no such file: " : L"no such folder: ") + named +
           L" (give the file's full path)\n";
}

}  // namespace zentu
