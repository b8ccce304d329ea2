// Drives the system's Registry Editor window to a key and value; admits drops through the privilege filter.
#include "ui/reg_jump.h"

// The SDK headers below need <windows.h> first.
// clang-format off
#include "platform/win32/windows_header.h"
#include <commctrl.h>
#include <shellapi.h>
// clang-format on

#include <string>

#include "platform/win32/unique_handle.h"

namespace zentu {

namespace {

constexpr wchar_t kEditorClass[] = L"RegEdit_RegEdit";
constexpr wchar_t kRegeditKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit";
constexpr wchar_t kFavoritesKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit\\Favorites";
constexpr wchar_t kJumpFavorite[] = L"ZeRegJmp";
// The editor's menu commands: refresh of the Favorites menu, and its first favourite.
constexpr WPARAM kFavoritesMenuCommand = 648;
constexpr WPARAM kFirstFavoriteCommand = 1281;
constexpr DWORD kCloseRetryMs = 50;
constexpr DWORD kCloseTimeoutMs = 2000;
constexpr DWORD kStartIdleTimeoutMs = 10000;

std::wstring SystemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length && buffer ? std::wstring(buffer, length) : std::to_wstring(code);
    if (buffer) ::LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\r' || text.back() == L'\n')) text.pop_back();
    return text;
}

// True when the process behind the window runs under WOW64 (a 32-bit editor on a 64-bit system).
bool EditorIsWow64(HWND editor, UniqueHandle& process) {
    DWORD processId = 0;
    ::GetWindowThreadProcessId(editor, &processId);
    process.reset(::OpenProcess(PROCESS_QUERY_INFORMATION | PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
    BOOL wow64 = FALSE;
    if (process) ::IsWow64Process(process.get(), &wow64);
    return wow64 != FALSE;
}

void CloseEditor(const System& system, HWND editor, const UniqueHandle& process) {
    const uint32_t start = system.GetTickCount();
    while (::IsWindow(editor)) {
        if (system.GetTickCount() - start >= kCloseTimeoutMs) {
            if (process) {
                ::TerminateProcess(process.get(), 1);
                ::WaitForSingleObject(process.get(), kCloseTimeoutMs);
            }
            return;
        }
        ::PostMessageW(editor, WM_CLOSE, 0, 0);
        system.Sleep(kCloseRetryMs);
    }
}

// Starts the editor; under WOW64 with redirection off, so that the 64-bit one starts when wanted.
void StartEditor(System& system, bool redirectOff) {
    if (redirectOff) system.SetWow64Redirection(false);
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS;
    info.lpVerb = L"open";
    info.lpFile = L"regedit.exe";
    info.nShow = SW_SHOWMAXIMIZED;
    const BOOL started = ::ShellExecuteExW(&info);
    const DWORD error = started ? 0 : ::GetLastError();
    if (redirectOff) system.SetWow64Redirection(true);
    if (!started) {
        system.DebugOutput(L"RegJump\\Shell Fail: " + SystemMessage(error));
        return;
    }
    const UniqueHandle process(info.hProcess);
    if (process) ::WaitForInputIdle(process.get(), kStartIdleTimeoutMs);
}

// Selects the key in a running editor through a temporary favourite ("LastKey" is read only at start).
void JumpThroughFavorite(const Platform& platform, HWND editor, HWND tree, const std::wstring& keyPath) {
    if (tree) {
        const LONG style = ::GetWindowLongW(tree, GWL_STYLE);
        if ((style & TVS_SHOWSELALWAYS) == 0) ::SetWindowLongW(tree, GWL_STYLE, style | TVS_SHOWSELALWAYS);
        ::SetFocus(tree);
    }
    platform.system.Sleep(100);
    ::SendMessageW(editor, WM_COMMAND, kFavoritesMenuCommand, 0);

    const auto favorites = platform.registry.CreateKey(RootKey::CurrentUser, kFavoritesKey, RegView::Native);
    if (!favorites) return;
    RegValue existing;
    if (favorites->ReadValue(kJumpFavorite, existing).ok() && !favorites->DeleteValue(kJumpFavorite).ok()) return;
    if (!favorites->WriteValue(RegValue::FromString(kJumpFavorite, keyPath)).ok())
        platform.system.DebugOutput(L"RegJump\\Write Error: no Access");
    uint32_t subKeys = 0;
    uint32_t values = 0;
    favorites->CountSubKeysAndValues(subKeys, values);
    ::SendMessageW(editor, WM_COMMAND, kFirstFavoriteCommand + values, 0);
    favorites->DeleteValue(kJumpFavorite);
}

// Type-ahead in the value list: Home, then the name (a to z as upper case, as keys are typed).
void SelectValue(const System& system, HWND editor, const std::wstring& valueName) {
    const HWND list = ::FindWindowExW(editor, nullptr, L"SysListView32", nullptr);
    if (!list) return;
    ::SetFocus(list);
    system.Sleep(100);
    ::SendMessageW(list, WM_KEYDOWN, VK_HOME, 0);
    ::SendMessageW(list, WM_KEYUP, VK_HOME, 0);
    for (wchar_t ch : valueName) {
        if (ch >= L'a' && ch <= L'z') ch = static_cast<wchar_t>(ch - L'a' + L'A');
        ::SendMessageW(list, WM_CHAR, ch, 0);
    }
}

}  // namespace

bool RegJump(const Platform& platform, const std::wstring& fullKeyPath, const std::wstring& valueName, bool view64) {
    const bool wow64 = platform.system.IsWow64();
    HWND editor = ::FindWindowW(kEditorClass, nullptr);
    if (editor && wow64) {
        UniqueHandle process;
        // A 32-bit editor when the 64-bit view is wanted, or the other way round.
        if (EditorIsWow64(editor, process) == view64) {
            CloseEditor(platform.system, editor, process);
            editor = ::FindWindowW(kEditorClass, nullptr);
        }
    }

    bool startedFresh = false;
    if (!editor) {
        if (const auto key = platform.registry.CreateKey(RootKey::CurrentUser, kRegeditKey, RegView::Native))
            key->WriteValue(RegValue::FromString(L"LastKey", fullKeyPath));
        startedFresh = true;
        StartEditor(platform.system, view64 && wow64);
        editor = ::FindWindowW(kEditorClass, nullptr);
        if (!editor) return false;
    }

    ::ShowWindow(editor, SW_SHOWMAXIMIZED);
    ::SetForegroundWindow(editor);
    const HWND tree = ::FindWindowExW(editor, nullptr, L"SysTreeView32", nullptr);
    platform.system.Sleep(100);
    if (!startedFresh) JumpThroughFavorite(platform, editor, tree, fullKeyPath);
    SelectValue(platform.system, editor, valueName);
    return true;
}

void AllowDropMessages(const System& system) {
    using ChangeFilter = BOOL(WINAPI*)(UINT message, DWORD flag);
    const HMODULE user32 = ::GetModuleHandleW(L"user32.dll");
    const FARPROC found = user32 ? ::GetProcAddress(user32, "ChangeWindowMessageFilter") : nullptr;
    if (!found) return;
    const auto changeFilter = reinterpret_cast<ChangeFilter>(reinterpret_cast<void (*)()>(found));
    constexpr UINT kCopyGlobalData = 73;  // WM_COPYGLOBALDATA, which carries the dropped data
    constexpr DWORD kFilterAdd = 1;       // MSGFLT_ADD
    for (const UINT message : {kCopyGlobalData, static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA)})
        if (!changeFilter(message, kFilterAdd)) system.DebugOutput(std::to_wstring(::GetLastError()));
}

}  // namespace zentu
