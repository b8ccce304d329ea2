#include "frame/system_routines.h"

#include <algorithm>
#include <array>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

constexpr uint32_t kPlatformWin32s = 0;
constexpr uint32_t kPlatformWindows = 1;  // the old consumer systems
constexpr size_t kFolderBufferChars = 255;
constexpr std::array<std::wstring_view, 3> kExpandedVariables = {L"%windir%", L"%systemroot%", L"%programfiles%"};

void EraseFirst(std::wstring& text, std::wstring_view part) {
    const size_t at = text.find(part);
    if (at != std::wstring::npos) text.erase(at, part.size());
}

// Returns false in either case, so that callers can store the code and leave in one statement; a
// null status is allowed.
bool Fail(Status* status, uint32_t code) {
    if (status) *status = Status(code);
    return false;
}

// A name the old consumer systems accept in wininit.ini: at most 8 characters before the dot, 3 after.
bool IsShortFileName(const std::wstring& path) {
    const std::wstring name = TextAfterLastChar(path, L'\\');
    // The first dot divides the name: SETUP.EXE counts 5 and 3 and passes, while a.b.txt counts 1
    // and 5 and fails.
    const size_t dot = name.find(L'.');
    const size_t stemLength = dot == std::wstring::npos ? name.size() : dot;
    const size_t extensionLength = dot == std::wstring::npos ? 0 : name.size() - dot - 1;
    return stemLength <= 8 && extensionLength <= 3;
}

// The 8.3 form the consumer systems' start-up understands; the path itself when there is none.
std::wstring ShortOrAsGiven(const FileSystem& files, const std::wstring& path) {
    std::wstring shortPath;
    return files.GetShortPath(path, shortPath).ok() && !shortPath.empty() ? shortPath : path;
}

// The consumer systems' route: a line in the [rename] section of wininit.ini, processed at the next start.
bool RecordInWininit(const Platform& platform, const std::wstring& longPath, const std::wstring& longNewPath, int mode,
                     Status* status) {
    const std::wstring path = ShortOrAsGiven(platform.files, longPath);
    const std::wstring newPath = mode == kDelayRename ? ShortOrAsGiven(platform.files, longNewPath) : std::wstring();
    // ShortOrAsGiven hands back the long name when it finds no short one, so the new name still
    // has to be tested. In a deletion newPath is empty and plays no part.
    if (mode == kDelayRename && !IsShortFileName(newPath)) return Fail(status, err::kInvalidParameter);
    const std::wstring iniPath = WithTrailingBackslash(GetWindowsFolder(platform.system)) + L"wininit.ini";
    std::string bytes;
    const Status read = platform.files.ReadWholeFile(iniPath, bytes);
    if (read.failed()) return Fail(status, read.code());

    // Entries read new name = old name: "NUL=C:\OLD.TMP" deletes the file, "C:\NEW.DLL=C:\OLD.TMP"
    // renames it.
    const std::wstring line = (mode == kDelayDelete ? std::wstring(L"NUL") : newPath) + L"=" + path + L"\r\n";
    std::wstring text = platform.system.FromAnsi(bytes);
    size_t header = std::wstring::npos;
    // Leaves header at the line feed that ends the [rename] line, or at text.size() when that line
    // is the last and has no line feed. The branches below depend on this difference.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find(L'\n', start);
        if (end == std::wstring::npos) end = text.size();
        std::wstring current = text.substr(start, end - start);
        if (!current.empty() && current.back() == L'\r') current.pop_back();
        if (EqualsIgnoreCase(current, L"[rename]")) {
            header = end;
            break;
        }
        start = end + 1;
    }
    // No section yet: one is added at the end, after closing an unfinished last line so that the
    // header does not run on from it.
    if (header == std::wstring::npos) {
        if (!text.empty() && text.back() != L'\n') text += L"\r\n";
        text += L"[rename]\r\n" + line;
    } else if (header == text.size()) {
        // The header line lacks its line end, so one is written before the entry.
        text += L"\r\n" + line;
    } else {
        // One past the line feed is the start of the next line, so the new entry goes ahead of
        // those already in the section.
        text.insert(header + 1, line);
    }
    const Status written = platform.files.WriteWholeFile(iniPath, platform.system.ToAnsi(text));
    if (!written.ok()) return Fail(status, written.code());
    return true;
}

}  // namespace

bool DelayDeleteFile(const Platform& platform, const std::wstring& path, const std::wstring& newPath, int mode,
                     Status* status) {
    // Set first so that a return of true leaves Ok behind; the failure exits overwrite it.
    if (status) *status = Status::Ok();
    if (path.empty() || (mode != kDelayDelete && mode != kDelayRename)) return Fail(status, err::kInvalidParameter);
    // An empty new path would turn a rename into a deletion.
    if (mode == kDelayRename && newPath.empty()) return Fail(status, err::kInvalidParameter);

    const OsVersion version = platform.system.GetOsVersion();
    if (version.platformId == kPlatformWin32s) return Fail(status, err::kNotSupported);
    if (version.platformId == kPlatformWindows) return RecordInWininit(platform, path, newPath, mode, status);

    // In a deletion any newPath from the caller is dropped, since it would otherwise be passed on
    // as a rename target.
    const Status result = platform.files.DelayUntilRestart(path, mode == kDelayDelete ? std::wstring() : newPath);
    if (!result.ok()) return Fail(status, result.code());
    return true;
}

bool IsSafeFolder(const Platform& platform, const std::wstring& path) {
    // An unexpanded variable could stand for any folder, so such a path is refused instead of
    // being judged by its text.
    if (path.find(L'%') != std::wstring::npos) return false;
    const std::wstring folder = UpperCase(WithTrailingBackslash(path));
    if (folder.size() <= 3) return false;

    auto matches = [&folder](const std::wstring& other) {
        // Both sides are uppercased and end in a backslash, so c:\windows equals C:\Windows\. The
        // match is on the whole path: a folder below a listed one does not match. A folder that
        // came back empty is skipped.
        return !other.empty() && UpperCase(WithTrailingBackslash(other)) == folder;
    };
    if (matches(GetSystemFolder(platform.system)) || matches(GetWindowsFolder(platform.system))) return false;

    const auto key = platform.registry.OpenKey(RootKey::CurrentUser,
                                               L"Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders",
                                               ViewFor(platform.system.IsWow64()), RegAccess::Read);
    if (key) {
        for (const wchar_t* name : {L"Desktop", L"Start Menu", L"Recent"}) {
            RegValue value;
            if (key->ReadValue(name, value).ok() && matches(value.AsString())) return false;
        }
    }
    return true;
}

std::wstring GetOSName(const System& system) {
    const OsVersion v = system.GetOsVersion();
    // Platform id 2 is the NT family. Here and below, a version without a known name gives an
    // empty string.
    if (v.platformId != 2) return {};
    if (v.major == 3 || v.major == 4) return L"Windows NT";
    if (v.major == 5) {
        switch (v.minor) {
            case 0:
                return L"Windows 2000";
            case 1:
                return L"Windows XP";
            case 2: {
                constexpr uint8_t kWorkstation = 1;
                // Version 5.2 is shared by the 64-bit Windows XP and Server 2003, so the product
                // type and the processor decide.
                return v.productType == kWorkstation && v.nativeAmd64 ? L"Windows XP" : L"Windows 2003 Server";
            }
            default:
                return {};
        }
    }
    if (v.major == 6) {
        switch (v.minor) {
            case 0:
                return L"Windows Vista";
            case 1:
                return L"Windows 7";
            case 2:
                return L"Windows 8";
            case 3:
                return L"Windows 8.1";
            default:
                return {};
        }
    }
    // Windows 11 still reports version 10.0; only the build number tells it from Windows 10.
    if (v.major == 10 && v.minor == 0) return v.build >= 22000 ? L"Windows 11" : L"Windows 10";
    return {};
}

std::wstring GetWindowsFolder(const System& system) { return system.GetWindowsFolder().substr(0, kFolderBufferChars); }

std::wstring GetSystemFolder(const System& system) { return system.GetSystemFolder().substr(0, kFolderBufferChars); }

std::wstring GetSpecialFolder(const Shell& shell, int csidl) { return shell.GetSpecialFolder(csidl); }

void RunCommand(const Platform& platform, const std::wstring& command) {
    std::wstring text = command;
    ReplaceAll(text, L"%WINDOWS%", GetWindowsFolder(platform.system));
    ReplaceAll(text, L"%SYSTEM%", GetSystemFolder(platform.system));
    const std::wstring exePath = platform.system.GetExecutablePath();
    const size_t slash = exePath.find_last_of(L"\\/");
    // Keeps its closing slash, so the placeholder is replaced together with the separator behind
    // it: with the program in C:\Prog, %APP%\tool.exe becomes C:\Prog\tool.exe. A %APP% with no
    // separator after it stays as it is.
    const std::wstring appFolder = slash == std::wstring::npos ? std::wstring() : exePath.substr(0, slash + 1);
    ReplaceAll(text, L"%APP%\\", appFolder);
    ReplaceAll(text, L"%APP%/", appFolder);

    constexpr size_t kMaxParameters = 255;
    // The name is 12 characters long and one separator follows, so the parameters start at index
    // 13: "rundll32.exe shell32.dll,Control_RunDLL" passes on "shell32.dll,Control_RunDLL". Only a
    // command that begins with the bare name is split; one with a folder in front goes to the call
    // at the end.
    if (UpperCase(std::wstring_view(text).substr(0, 12)) == L"RUNDLL32.EXE") {
        const std::wstring parameters = text.size() > 13 ? text.substr(13, kMaxParameters) : std::wstring();
        platform.shell.Execute(L"open", L"RunDll32.exe", parameters, L"", show::kNormal);
        return;
    }
    platform.shell.Execute(L"open", text, L"", L"", show::kNormal);
}

// The bytes encoded are those of the ANSI code page, not UTF-8, so the result for letters outside
// ASCII depends on the system: é gives %E9 under code page 1252.
std::wstring UrlEncode(const System& system, const std::wstring& text) { return UrlEncodeBytes(system.ToAnsi(text)); }

std::wstring UrlEncodeBytes(std::string_view bytes) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::wstring out;
    out.reserve(bytes.size());
    for (const char c : bytes) {
        // Unsigned, because a negative char would make byte >> 4 a negative index into kHex.
        const auto byte = static_cast<unsigned char>(c);
        const bool kept = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                          (byte >= '0' && byte <= '9') || byte == '@' || byte == '!' || byte == '$' || byte == '\'' ||
                          byte == '(' || byte == ')' || byte == '*' || byte == '-' || byte == '.' || byte == '_';
        if (kept) {
            out += static_cast<wchar_t>(byte);
        } else if (byte == ' ') {
            // A literal plus sign is not among the kept characters and becomes %2B, so it stays
            // distinct from an encoded space.
            out += L'+';
        } else {
            out += L'%';
            out += static_cast<wchar_t>(kHex[byte >> 4]);
            out += static_cast<wchar_t>(kHex[byte & 0xF]);
        }
    }
    return out;
}

// Without ch, find gives npos and the whole text comes back.
std::wstring TextBeforeChar(const std::wstring& text, wchar_t ch) { return text.substr(0, text.find(ch)); }

std::wstring TextAfterLastChar(const std::wstring& text, wchar_t ch) {
    const size_t at = text.rfind(ch);
    // Returning the whole text when ch is absent lets IsShortFileName accept a bare file name.
    return at == std::wstring::npos ? text : text.substr(at + 1);
}

std::wstring TrimQuoteChars(const std::wstring& text, wchar_t ch) {
    // Compared as code units, never as signed values.
    const auto limit = static_cast<uint32_t>(ch);
    // Cuts ch and every character with a lower code, not ch alone: with a quote (code 34), spaces,
    // tabs and exclamation marks at either end go too. Characters inside the text stay, and a text
    // made only of such characters becomes empty.
    auto trimmed = [limit](wchar_t c) { return static_cast<uint32_t>(c) <= limit; };
    size_t begin = 0;
    size_t end = text.size();
    while (begin < end && trimmed(text[begin])) ++begin;
    while (end > begin && trimmed(text[end - 1])) --end;
    return text.substr(begin, end - begin);
}

std::wstring GetProcessExeName(const Processes& processes, uint32_t processId) {
    constexpr size_t kMaxPath = 260;
    return processes.ExeNameOf(processId).substr(0, kMaxPath);
}

std::wstring CommandToFilePath(const Platform& platform, const std::wstring& text) {
    constexpr size_t kMaxPathChars = 260;
    std::wstring t = text;
    EraseFirst(t, L";");
    const size_t slash = t.find(L'/');
    if (slash != std::wstring::npos) t.erase(slash);
    EraseFirst(t, L"\\??\\");

    for (const auto variable : kExpandedVariables) {
        if (UpperCase(t).find(UpperCase(variable)) == std::wstring::npos) continue;
        std::wstring expanded;
        if (!platform.system.ExpandEnvironment(std::wstring(variable), expanded) || expanded.empty() ||
            expanded.size() > kMaxPathChars)
            continue;
        // The variable is taken to open the text: it and its separator make way for the folder.
        t.erase(0, std::min(t.size(), variable.size() + 1));
        t = expanded + L"\\" + t;
        ReplaceAll(t, L"\\\\", L"\\");
    }

    if (LowerCase(std::wstring_view(t).substr(0, 11)) == L"\\systemroot")
        t = GetWindowsFolder(platform.system) + t.substr(11);
    EraseFirst(t, L"%1");
    const size_t comma = t.find(L',');
    if (comma != std::wstring::npos) t.erase(comma);
    const size_t dashSwitch = t.find(L" -");
    if (dashSwitch != std::wstring::npos) t.erase(dashSwitch);
    t = TrimQuoteChars(t, L'"');
    const size_t quote = t.find(L'"');
    if (quote != std::wstring::npos) t.erase(quote);
    const size_t drive = t.find(L":\\");
    if (drive != std::wstring::npos && drive >= 2) t.erase(0, drive - 1);

    if (LowerCase(std::wstring_view(t).substr(0, 13)) == L"rundll32.exe ") {
        const std::wstring rest = t.substr(13);
        if (platform.files.FileExists(rest)) return rest;
        const std::wstring inWindows = GetWindowsFolder(platform.system) + L"\\" + rest;
        if (platform.files.FileExists(inWindows)) return inWindows;
        const std::wstring inSystem = GetSystemFolder(platform.system) + L"\\" + rest;
        if (platform.files.FileExists(inSystem)) return inSystem;
    }
    return t;
}

IconHandle GetFileIcon(const Platform& platform, const std::wstring& commandOrPath, bool small) {
    // The text goes through CommandToFilePath first, so a command line can be given as well as a
    // plain path.
    return platform.shell.GetFileIcon(CommandToFilePath(platform, commandOrPath), small);
}

}  // namespace zentu
