#include "force/forced_file.h"

#include "force/force_uninstall_texts.h"
#include "frame/shell_link_reader.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "scan/families/folder_guards.h"

namespace zentu {

namespace {

constexpr wchar_t kRightMenuSwitch[] = L"/rightmenu";

// The list file's text: UTF-16 or UTF-8 with a byte-order mark, else the ANSI code page.
std::wstring DecodeListFile(const System& system, const std::string& bytes) {
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE')
        return WideFromUtf16Bytes(std::string_view(bytes).substr(2), false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF')
        return WideFromUtf16Bytes(std::string_view(bytes).substr(2), true);
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0)
        return WideFromUtf8(std::string_view(bytes).substr(3));
    return system.FromAnsi(bytes);
}

}  // namespace

bool IsShortcutPath(const std::wstring& path) {
    if (path.size() < 4) return false;
    const std::wstring extension = LowerCase(std::wstring_view(path).substr(path.size() - 4));
    return extension == L".lnk" || extension == L".ink";
}

std::wstring AcceptForcedFile(const Platform& platform, const std::wstring& path) {
    std::wstring file = path;
    if (IsShortcutPath(file)) file = GetLinkTarget(platform, file);
    if (file.empty() || !platform.files.FileExists(file) || !IsForcedFileAllowed(platform, file)) return L"";
    return file;
}

bool IsForcedFileAllowed(const Platform& platform, const std::wstring& file) {
    if (!IsSafeFolder(platform, file)) return false;
    const size_t slash = file.find_last_of(L"\\/");
    if (slash == std::wstring::npos) return false;
    const std::wstring folder = CanonicalFolder(file.substr(0, slash));
    if (folder.empty()) return false;  // "..", device paths and other forms that hide where the file is
    const std::wstring windows = CanonicalFolder(GetWindowsFolder(platform.system));
    return windows.empty() || !IsSameOrBelow(LowerCase(folder), LowerCase(windows));
}

std::wstring BrowseFilter(const MessageTexts& messages) {
    std::wstring filter;
    const auto add = [&filter](const std::wstring& name, const wchar_t* pattern) {
        filter += name;
        filter += L'\0';
        filter += pattern;
        filter += L'\0';
    };
    add(messages.Text(force_message::kFilterPrograms), L"*.exe");
    add(messages.Text(force_message::kFilterAllFiles), L"*.*");
    filter += L'\0';
    return filter;
}

std::wstring RightMenuListFile(const std::vector<std::wstring>& arguments) {
    if (arguments.size() < 2 || !EqualsIgnoreCase(arguments[0], kRightMenuSwitch)) return L"";
    return arguments[1];
}

std::wstring TakeRightMenuTarget(const Platform& platform, const std::wstring& listFile) {
    if (listFile.empty() || !platform.files.FileExists(listFile)) return L"";
    std::string bytes;
    const bool read = platform.files.ReadWholeFile(listFile, bytes).ok();
    if (!platform.files.RemoveFile(listFile).ok()) DelayDeleteFile(platform, listFile, L"", kDelayDelete);
    if (!read) return L"";

    const std::wstring text = DecodeListFile(platform.system, bytes);
    std::wstring target = text.substr(0, text.find_first_of(L"\r\n"));
    if (target.empty() || target.find(L'\0') != std::wstring::npos || !platform.files.FileExists(target)) return L"";
    return target;
}

}  // namespace zentu
