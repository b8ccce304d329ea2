// zentu_gui_driver.exe STEPS_FILE: drives the real zentu.exe from outside, as a user would, through the steps of a
// text file (one a line, see Usage) and prints each one; exits 0 when every step held, 1 at the first that did not.
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/windows_header.h"  // before the seam: keeps its member names free of the A/W macros
#include "ui/force_uninstall_form.h"
#include "ui/main_window.h"
#include "ui/power_scan_form.h"
#include "ui/ui_windows_header.h"
#include "ui/uninstall_window.h"

namespace zentu {
namespace {

// Plays a script of steps against a running program by finding its top-level windows by class and
// its controls by id, then sending or posting window messages to them. The step loop splits each
// line into a command and an argument, and the driver's dispatcher hands them to one handler.
// Handlers that depend on the program's progress poll for their condition, since messages from
// another process's windows don't reach the driver. The process information filled by the start
// step is shared by the later ones, so most steps are refused before it. The first failure stops
// the script, lists the visible windows and asks for a picture.
constexpr char kUsage[] =
    "usage: zentu_gui_driver STEPS_FILE\n"
    "steps, one a line (# starts a comment):\n"
    "  start COMMAND LINE          starts the program under test\n"
    "  window NAME                 waits until the window is shown (main, uninstall, review, force)\n"
    "  hidden NAME                 waits until it is hidden or gone\n"
    "  shot NAME                   asks the screen's runner for NAME.png\n"
    "  row CAPTION                 waits for the main list's row with that caption and selects it\n"
    "  norow CAPTION               waits until the main list has no such row\n"
    "  click WINDOW.CONTROL        waits until the control is shown and enabled, then clicks it\n"
    "  text WINDOW.CONTROL TEXT    waits until the control's text is TEXT\n"
    "  answer BUTTON CAPTION|TEXT  waits for the program's message box, checks it, presses Yes, No or OK\n"
    "  box BUTTON CAPTION|TEXT     the same for a box with that caption shown by any process (no program needed)\n"
    "  drop WINDOW PATH            drops the file on the window (WM_DROPFILES)\n"
    "  file PATH, nofile PATH      the file or folder is there, or is not, at this moment\n"
    "  close WINDOW                closes the window\n"
    "  exit                        waits until the program ended with 0\n";

// Wine under load is slow, and a step may wait for an uninstaller or a scan; nothing waits this long when it works.
constexpr ULONGLONG kStepTimeoutMs = 180000;
// With the limit above, a step that never holds is tried roughly 1800 times, fewer when the
// condition itself takes long to evaluate.
constexpr DWORD kPollMs = 100;

std::string Utf8(const std::wstring& text) {
    if (text.empty()) return {};
    // Called twice: the first call only measures. Because the length is passed explicitly, the
    // size doesn't include a terminating zero, and the string can be allocated at exactly that
    // size.
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                           nullptr, nullptr);
    std::string out(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

std::wstring Wide(const std::string& text) {
    // The conversion function treats a length of zero as an error, so empty text has to return
    // before it.
    if (text.empty()) return {};
    const int size = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0);
    std::wstring out(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size);
    return out;
}

void Say(const std::wstring& line) {
    std::printf("%s\n", Utf8(line).c_str());
    // Flushed after each line so that the log is complete up to the current step even when output
    // goes to a pipe or the driver is killed.
    std::fflush(stdout);
}

std::wstring ClassOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return name;
}

// The text of another process's window: WM_GETTEXT, which the system copies across processes.
std::wstring TextOf(HWND window) {
    // Text longer than 2047 characters is cut. The buffer starts zeroed, so a window that doesn't
    // answer within the five seconds yields an empty string and the driver goes on.
    wchar_t text[2048] = {};
    DWORD_PTR ignored = 0;
    ::SendMessageTimeoutW(window, WM_GETTEXT, 2048, reinterpret_cast<LPARAM>(text), SMTO_ABORTIFHUNG, 5000, &ignored);
    return text;
}

// Stands for every process: the boxes of an uninstaller that the program under test started.
constexpr DWORD kAnyProcess = 0;

// Carries the filter into the enumeration callback and the matches back out, through the
// callback's single LPARAM.
struct WindowSearch {
    DWORD processId;
    std::vector<HWND> found;
};

BOOL CALLBACK CollectWindowOfProcess(HWND window, LPARAM data) {
    auto& search = *reinterpret_cast<WindowSearch*>(data);
    DWORD owner = 0;
    ::GetWindowThreadProcessId(window, &owner);
    if (search.processId == kAnyProcess || owner == search.processId) search.found.push_back(window);
    // TRUE keeps the enumeration going; FALSE would end it at this window.
    return TRUE;
}

// The handles are a snapshot: a window in the list may be destroyed before the caller gets to it.
// For a process that has ended the list is empty.
std::vector<HWND> TopLevelWindowsOf(DWORD processId) {
    WindowSearch search{processId, {}};
    ::EnumWindows(CollectWindowOfProcess, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// A block of memory inside the program under test, for the messages whose arguments point to memory: the
// system copies none of those from one process to another.
class RemoteBlock {
public:
    // Allocation can fail, so callers test the block before using it. The process handle is
    // borrowed and not closed here; it must stay open as long as the block lives.
    RemoteBlock(HANDLE process, size_t size)
        : process_(process),
          address_(::VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}
    ~RemoteBlock() {
        // With MEM_RELEASE the size must be 0, which frees the whole region. A released block has
        // a null address and is skipped.
        if (address_) ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
    }
    // A copy would free the same remote address a second time.
    RemoteBlock(const RemoteBlock&) = delete;
    RemoteBlock& operator=(const RemoteBlock&) = delete;

    explicit operator bool() const noexcept { return address_ != nullptr; }
    // The address inside the other process, offset bytes in.
    std::byte* At(size_t offset = 0) const noexcept { return static_cast<std::byte*>(address_) + offset; }
    // A partial write counts as a failure, so no message is sent with a pointer to half-filled
    // arguments. Offset plus size must stay within the size given to the constructor.
    bool Write(size_t offset, const void* data, size_t size) const {
        SIZE_T written = 0;
        return ::WriteProcessMemory(process_, At(offset), data, size, &written) && written == size;
    }
    // Leaves the block to the other process (which frees it itself).
    void Release() noexcept { address_ = nullptr; }

private:
    HANDLE process_;
    void* address_;
};

// Control ids are only unique within one window, so they are kept under the window's class:
// "cancel" names a different control in three of the windows.
struct WindowName {
    const wchar_t* className;
    std::map<std::string, int> controls;
};

// The windows and controls by the names the steps use; the ids are those the windows declare.
std::map<std::string, WindowName> KnownWindows() {
    std::map<std::string, WindowName> windows;
    windows["main"] = {kMainWindowClass,
                       {{"uninstall", main_control::kUninstall},
                        {"forced", main_control::kForcedUninstall},
                        {"batch", main_control::kBatchUninstall},
                        {"search", main_control::kSearchEdit},
                        {"list", main_control::kSoftwareList},
                        {"close", main_control::kClose}}};
    windows["uninstall"] = {kUninstallWindowClass,
                            {{"standard", uninstall_control::kStandard},
                             {"advanced", uninstall_control::kAdvanced},
                             {"restorepoint", uninstall_control::kCheckBox},
                             {"scan", uninstall_control::kScan},
                             {"cancel", uninstall_control::kCancel}}};
    windows["review"] = {kPowerScanFormClass,
                         {{"tree", power_scan_control::kTree},
                          {"selectall", power_scan_control::kSelectAll},
                          {"delete", power_scan_control::kDelete},
                          {"cancel", power_scan_control::kCancel}}};
    windows["force"] = {kForceUninstallFormClass,
                        {{"path", force_control::kPathEdit},
                         {"name", force_control::kNameEdit},
                         {"list", force_control::kResultList},
                         {"next", force_control::kNext},
                         {"cancel", force_control::kCancel}}};
    return windows;
}

class Driver {
public:
    Driver() : windows_(KnownWindows()) {}
    ~Driver() {
        // A failed run leaves nothing behind: the program under test ends with the driver.
        if (process_ && ::WaitForSingleObject(process_.get().hProcess, 0) == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.get().hProcess, 3);
        }
    }
    Driver(const Driver&) = delete;
    Driver& operator=(const Driver&) = delete;

    // Runs one step; false (with the reason said) when it did not hold.
    bool Run(const std::string& command, const std::wstring& argument) {
        if (command == "start") return Start(argument);
        if (command == "shot") return Shot(argument);
        if (command == "box") return Answer(argument, true);
        // The steps above this line work without a started program; those below read its process
        // id or handle. The file checks sit below it too, although they don't touch the program.
        if (!process_) return Fail(L"no program started");
        if (command == "window") return WaitShown(argument, true);
        if (command == "hidden") return WaitShown(argument, false);
        if (command == "row") return SelectRow(argument);
        if (command == "norow") return WaitNoRow(argument);
        if (command == "click") return Click(argument);
        if (command == "text") return WaitText(argument);
        if (command == "answer") return Answer(argument, false);
        if (command == "drop") return Drop(argument);
        if (command == "file" || command == "nofile") {
            // Looked at once, without polling, so a preceding step has to wait for the work that
            // creates or removes the path. For "nofile" with an existing path, there is true and
            // the comparison with "file" is false, so the step fails with "it is there".
            const bool there = ::GetFileAttributesW(argument.c_str()) != INVALID_FILE_ATTRIBUTES;
            return there == (command == "file") || Fail(there ? L"it is there" : L"it is not there");
        }
        if (command == "close") return Close(argument);
        if (command == "exit") return WaitExit();
        return Fail(L"unknown step");
    }

    // What the program shows now, for the report of a failed step.
    void DescribeWindows() const {
        if (!process_) return;
        for (HWND window : TopLevelWindowsOf(process_.get().dwProcessId)) {
            if (!::IsWindowVisible(window)) continue;
            std::wstring line = L"  visible: " + ClassOf(window) + L" \"" + TextOf(window) + L"\"";
            // Only dialogs get their inner text read, as this is usually what explains why a step
            // could not go on.
            if (ClassOf(window) == L"#32770") line += L" saying \"" + MessageBoxText(window) + L"\"";
            Say(line);
        }
    }

private:
    // Returns false in every case, so a handler can report and leave in one statement.
    bool Fail(const std::wstring& why) {
        Say(L"  FAILED: " + why);
        return false;
    }

    // Polls until found() holds or the time is up; a message box nobody expected ends the wait at once.
    template <typename Found>
    bool WaitFor(Found found, const std::wstring& what, bool boxesExpected = false) {
        // The tick count is 64 bits wide, so the deadline doesn't suffer from the wrap of the
        // 32-bit counter after about 49 days.
        const ULONGLONG deadline = ::GetTickCount64() + kStepTimeoutMs;
        for (;;) {
            // Tested before the other exits, so a condition that has come true wins over an open
            // message box, an ended program and a passed deadline. It also runs at least once,
            // whatever the time.
            if (found()) return true;
            // Steps that deal with a box themselves, or that wait for a window to vanish, pass
            // true; otherwise the box would end their wait as a failure.
            if (!boxesExpected) {
                if (HWND box = VisibleMessageBox()) {
                    return Fail(L"a message box \"" + TextOf(box) + L"\" says \"" + MessageBoxText(box) +
                                L"\" while waiting for " + what);
                }
            }
            // An ended program can't make the condition true later, so there is no point in using
            // up the time. Waiting for a window to hide still succeeds in that case, since found()
            // sees no windows and was asked first.
            if (process_ && ::WaitForSingleObject(process_.get().hProcess, 0) == WAIT_OBJECT_0) {
                return Fail(L"the program ended while waiting for " + what);
            }
            if (::GetTickCount64() >= deadline) return Fail(L"timed out waiting for " + what);
            ::Sleep(kPollMs);  // another process's windows: there is no message to wait for
        }
    }

    // Returns the first match in enumeration order, so with several windows of one class the
    // others are not considered. Needs a started program, since it filters by its process id.
    HWND FindWindowOf(const wchar_t* className, bool visibleOnly) const {
        for (HWND window : TopLevelWindowsOf(process_.get().dwProcessId)) {
            if (ClassOf(window) != className) continue;
            if (!visibleOnly || ::IsWindowVisible(window)) return window;
        }
        return nullptr;
    }

    // #32770 is the system's class for dialog boxes in general, so any visible dialog of the
    // program that uses it counts as a message box here.
    HWND VisibleMessageBox() const { return FindWindowOf(L"#32770", true); }

    static std::wstring MessageBoxText(HWND box) {
        std::wstring text;
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            // Window class names are case-insensitive, and the buttons of the box are passed over
            // by this test.
            if (_wcsicmp(ClassOf(child).c_str(), L"Static") != 0) continue;
            const std::wstring part = TextOf(child);
            // A static control without text, such as one that holds an icon, adds nothing. With
            // parts "", "Remove it?" and "Sure?" the result is "Remove it?", a newline, then
            // "Sure?".
            if (!part.empty()) text += text.empty() ? part : L"\n" + part;
        }
        return text;
    }

    // The pointer leads into windows_, which is filled in the constructor and not changed
    // afterwards, so it stays valid for the driver's lifetime.
    const WindowName* Known(const std::wstring& name) {
        const auto found = windows_.find(Utf8(name));
        if (found == windows_.end()) {
            Fail(L"no window called " + name);
            return nullptr;
        }
        return &found->second;
    }

    // "window.control" to its window's class and the control's id; empty (with the reason said) when unknown.
    std::optional<std::pair<const wchar_t*, int>> ParseControl(const std::wstring& name) {
        // Splits at the first dot: "main.search" has it at 4, giving the window "main" and the
        // control "search".
        const size_t dot = name.find(L'.');
        if (dot == std::wstring::npos) {
            Fail(L"not window.control: " + name);
            return std::nullopt;
        }
        const WindowName* window = Known(name.substr(0, dot));
        if (!window) return std::nullopt;
        const auto control = window->controls.find(Utf8(name.substr(dot + 1)));
        if (control == window->controls.end()) {
            Fail(L"no control called " + name);
            return std::nullopt;
        }
        return std::pair{window->className, control->second};
    }

    // Null while the parent is hidden or missing, which the polling callers treat as not ready
    // yet. GetDlgItem looks at direct children only, so nested controls can't be reached by this
    // route.
    HWND FindControl(const std::pair<const wchar_t*, int>& control) const {
        HWND parent = FindWindowOf(control.first, true);
        return parent ? ::GetDlgItem(parent, control.second) : nullptr;
    }

    bool Start(const std::wstring& commandLine) {
        // CreateProcessW may write into the command line it is given, so it gets a private,
        // modifiable copy.
        std::wstring line = commandLine;
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                              process_.put())) {
            return Fail(L"could not start it, error " + std::to_wstring(::GetLastError()));
        }
        ::WaitForInputIdle(process_.get().hProcess, 30000);
        // Holds as soon as the process exists, even if it wasn't idle within the 30 seconds. A
        // script should follow with a window step before it touches any control.
        return true;
    }

    bool WaitShown(const std::wstring& name, bool shown) {
        const WindowName* window = Known(name);
        if (!window) return false;
        // The two directions differ in how they take a message box: while waiting for a window to
        // hide a box is tolerated, while waiting for one to appear it fails the step.
        if (!shown) {
            return WaitFor([&] { return FindWindowOf(window->className, true) == nullptr; },
                           std::wstring(window->className) + L" to hide", true);
        }
        HWND found = nullptr;
        if (!WaitFor([&] { return (found = FindWindowOf(window->className, true)) != nullptr; },
                     window->className)) {
            return false;
        }
        Say(L"  " + std::wstring(window->className) + L" shows \"" + TextOf(found) + L"\"");
        return true;
    }

    // The screen's runner (with-xvfb.sh) takes the picture when NAME.request appears and answers with NAME.done.
    bool Shot(const std::wstring& name) {
        const char* shotDir = std::getenv("ZENTU_SCREENSHOT_DIR");
        // Without the variable the step still holds, so the same script runs on a machine where
        // nobody takes pictures.
        if (!shotDir || !*shotDir) {
            Say(L"  no screen runner: no picture");
            return true;
        }
        // A picture may be asked for before any start step, when there is no process to let
        // settle.
        if (process_) {
            ::WaitForInputIdle(process_.get().hProcess, 5000);
            ::Sleep(500);  // the last repaints of a window that has just been shown
        }
        // Wine maps the drive Z: to the root of the Unix file system, so /tmp/shots becomes
        // Z:\tmp\shots, a path the Windows calls below accept.
        std::wstring dir = L"Z:";
        for (const char* c = shotDir; *c; ++c) dir += *c == '/' ? L'\\' : static_cast<wchar_t>(*c);
        const std::wstring request = dir + L"\\" + name + L".request";
        // An answer left by an earlier picture of the same name is deleted before the request is
        // made; otherwise the loop below would take it for the new one and return too early.
        const std::wstring done = dir + L"\\" + name + L".done";
        ::DeleteFileW(done.c_str());
        UniqueFileHandle file(::CreateFileW(request.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
        if (!file) return Fail(L"could not ask for the picture " + request);
        // The request was opened without sharing, so the handle is closed before the wait begins
        // instead of at the end of the method.
        file.reset();
        // Doesn't use the common wait, because the picture after a failed step must also be taken
        // when a message box is open or the program has ended, and both would stop that wait.
        const ULONGLONG deadline = ::GetTickCount64() + 60000;
        while (::GetFileAttributesW(done.c_str()) == INVALID_FILE_ATTRIBUTES) {
            if (::GetTickCount64() >= deadline) return Fail(L"the picture " + name + L" was not taken");
            ::Sleep(kPollMs);
        }
        return true;
    }

    HWND MainList() {
        HWND main = FindWindowOf(kMainWindowClass, true);
        return main ? ::GetDlgItem(main, main_control::kSoftwareList) : nullptr;
    }

    // LVM_FINDITEMW with its arguments placed in the program's memory; -1 when the row is not there.
    int FindRow(HWND list, const std::wstring& caption) {
        // Puts the search arguments and the caption they point to into one block, so that a single
        // write and a single remote address are enough. The list reads these bytes with its own
        // layout of the structure, so driver and program must have the same pointer width.
        struct Find {
            LVFINDINFOW info;
            wchar_t text[512];
        };
        RemoteBlock block(process_.get().hProcess, sizeof(Find));
        // The caption may have 511 characters at most, which leaves one element of the text for
        // the terminating zero.
        if (!block || caption.size() >= 512) return -1;
        Find find{};
        find.info.flags = LVFI_STRING;
        // The list follows this pointer inside its own process, so it must be the remote address
        // of the text and not that of the local copy.
        find.info.psz = reinterpret_cast<LPCWSTR>(block.At(offsetof(Find, text)));
        // copy() writes no terminator; the zeros from Find{} provide it.
        caption.copy(find.text, caption.size());
        if (!block.Write(0, &find, sizeof find)) return -1;
        // Preset to -1, so a list that doesn't answer in time looks like a missing row and
        // SelectRow tries again at its next poll.
        DWORD_PTR index = static_cast<DWORD_PTR>(-1);
        ::SendMessageTimeoutW(list, LVM_FINDITEMW, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(block.At()),
                              SMTO_ABORTIFHUNG, 5000, &index);
        // The reply arrives unsigned: a missing row comes back with all bits set and turns into -1
        // through the signed cast.
        return static_cast<int>(static_cast<LRESULT>(index));
    }

    bool SelectRow(const std::wstring& caption) {
        HWND list = nullptr;
        int row = -1;
        // The condition stores the list and the row as it polls, so both variables hold the values
        // of the successful try once the wait returns true.
        if (!WaitFor([&] { return (list = MainList()) && (row = FindRow(list, caption)) >= 0; },
                     L"the row \"" + caption + L"\"")) {
            return false;
        }
        RemoteBlock block(process_.get().hProcess, sizeof(LVITEMW));
        LVITEMW item{};
        // The mask names the bits to change and the state their new values. LVM_SETITEMSTATE takes
        // the row from its WPARAM and uses only these two fields.
        item.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
        item.state = LVIS_SELECTED | LVIS_FOCUSED;
        if (!block || !block.Write(0, &item, sizeof item)) return Fail(L"no memory in the program for the row");
        ::SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(block.At()));
        ::SendMessageW(list, LVM_ENSUREVISIBLE, static_cast<WPARAM>(row), FALSE);
        // Asks the list instead of trusting the messages above. The search starts at the top and
        // gives the first selected row, so if row 2 were still selected when row 5 was set, it
        // would return 2 and the step would fail.
        const auto selected = static_cast<int>(
            ::SendMessageW(list, LVM_GETNEXTITEM, static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
        if (selected != row) return Fail(L"the row did not take the selection");
        Say(L"  row " + std::to_wstring(row) + L" of " +
            std::to_wstring(::SendMessageW(list, LVM_GETITEMCOUNT, 0, 0)) + L" selected");
        return true;
    }

    bool WaitNoRow(const std::wstring& caption) {
        return WaitFor(
            [&] {
                HWND list = MainList();
                // A missing row counts only when the main window is there and enabled. A hidden
                // window has no list to search, and a disabled one, as while a modal window is
                // open over it, keeps the step waiting.
                return list && ::IsWindowEnabled(::GetParent(list)) && FindRow(list, caption) < 0;
            },
            L"the row \"" + caption + L"\" to go");
    }

    bool Click(const std::wstring& name) {
        const auto known = ParseControl(name);
        if (!known) return false;
        // Looked up afresh at each poll, because the window may be created or replaced during the
        // wait; the last value found is the one clicked.
        HWND control = nullptr;
        if (!WaitFor(
                [&] {
                    control = FindControl(*known);
                    return control && ::IsWindowVisible(control) && ::IsWindowEnabled(control);
                },
                name + L" to be shown and enabled")) {
            return false;
        }
        // Read before the click is posted, since the click may change the text or destroy the
        // control.
        Say(L"  \"" + TextOf(control) + L"\"");
        // Posted: the click may open a modal loop (a message box, another window) that would hold a sent one.
        ::PostMessageW(control, BM_CLICK, 0, 0);
        return true;
    }

    bool WaitText(const std::wstring& argument) {
        // Only the first blank separates, so the expected text may contain blanks. RunSteps strips
        // them from the end of a line, so a step can't ask for an empty text.
        const size_t blank = argument.find(L' ');
        if (blank == std::wstring::npos) return Fail(L"text needs a control and a text");
        const std::wstring name = argument.substr(0, blank);
        const std::wstring expected = argument.substr(blank + 1);
        const auto known = ParseControl(name);
        if (!known) return false;
        std::wstring last;
        if (!WaitFor(
                [&] {
                    HWND control = FindControl(*known);
                    return control && (last = TextOf(control)) == expected;
                },
                name + L" to read \"" + expected + L"\"")) {
            // The wait has already reported its own reason; this adds the last text seen, which
            // stays empty if the control was never found.
            return Fail(L"it reads \"" + last + L"\"");
        }
        return true;
    }

    bool Answer(const std::wstring& argument, bool anyProcess) {
        static const std::map<std::wstring, int> kButtons = {{L"Yes", IDYES}, {L"No", IDNO}, {L"OK", IDOK}};
        // For "OK Done|All gone" the blank is at 2 and the bar at 7, so the button is "OK", the
        // caption is the 7 - 2 - 1 = 4 characters "Done", and the text is "All gone".
        const size_t blank = argument.find(L' ');
        const size_t bar = argument.find(L'|');
        // In "OK|a b" the bar comes before the blank. Letting it through would make the caption's
        // unsigned length wrap round to a huge number.
        if (blank == std::wstring::npos || bar == std::wstring::npos || bar < blank) {
            return Fail(L"answer needs a button, a caption and a text");
        }
        const auto button = kButtons.find(argument.substr(0, blank));
        if (button == kButtons.end()) return Fail(L"no button called " + argument.substr(0, blank));
        const std::wstring caption = argument.substr(blank + 1, bar - blank - 1);
        const std::wstring text = argument.substr(bar + 1);
        HWND box = nullptr;
        const auto shown = [&] {
            // For the program itself any visible box ends the wait, so a wrong caption is reported
            // at once with what the box says. Across all processes the caption has to select the
            // box, since unrelated dialogs may be open.
            if (!anyProcess) return (box = VisibleMessageBox()) != nullptr;
            for (HWND window : TopLevelWindowsOf(kAnyProcess)) {
                if (ClassOf(window) == L"#32770" && ::IsWindowVisible(window) && TextOf(window) == caption) {
                    box = window;
                    return true;
                }
            }
            return false;
        };
        // Passes true because boxes are what is waited for: when looking across processes, a
        // different box of the program must not end the wait.
        if (!WaitFor(shown, L"a message box \"" + caption + L"\"", true)) return false;
        ::Sleep(300);  // its text and buttons are filled as it is shown
        const std::wstring shownCaption = TextOf(box);
        const std::wstring shownText = MessageBoxText(box);
        Say(L"  message box \"" + shownCaption + L"\": \"" + shownText + L"\"");
        // Compared before any button is pressed, so an unexpected question is left unanswered and
        // is still on the screen for the failure report and picture.
        if (shownCaption != caption || shownText != text) {
            return Fail(L"expected \"" + caption + L"\": \"" + text + L"\"");
        }
        // The button is found by its command id and not by its label, so the label's language or
        // accelerator mark doesn't matter. Asking for Yes on a box that only has OK gives null.
        HWND press = ::GetDlgItem(box, button->second);
        if (!press) return Fail(L"the message box has no " + button->first + L" button");
        ::PostMessageW(press, BM_CLICK, 0, 0);
        // The press is posted, so the box may still be open at the first polls. Boxes must be
        // allowed here, or this very box would fail the step.
        return WaitFor([&] { return !::IsWindow(box) || !::IsWindowVisible(box); }, L"the message box to close",
                       true);
    }

    // WM_DROPFILES carries an HDROP, a block the receiver reads with DragQueryFileW: one made of fixed memory in
    // the program, as the shell's own drop makes it, which the receiver's DragFinish releases.
    bool Drop(const std::wstring& argument) {
        // The first blank ends the window's name, so the path itself may contain blanks.
        const size_t blank = argument.find(L' ');
        if (blank == std::wstring::npos) return Fail(L"drop needs a window and a path");
        const WindowName* window = Known(argument.substr(0, blank));
        if (!window) return false;
        const std::wstring path = argument.substr(blank + 1);
        HWND target = nullptr;
        if (!WaitFor([&] { return (target = FindWindowOf(window->className, true)) != nullptr; },
                     window->className)) {
            return false;
        }
        // Holds the header, the path and two wide zeros: one ends the path, the other ends the
        // list of paths. A path of 10 characters takes 20 + 12 * 2 = 44 bytes. The vector starts
        // zeroed, which supplies both terminators.
        std::vector<std::byte> data(sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t));
        DROPFILES header{};
        // The offset from the start of the block to the first path, which follows the header
        // directly.
        header.pFiles = sizeof(DROPFILES);
        // Marks the paths as UTF-16; without it the receiver would read them as ANSI text.
        header.fWide = TRUE;
        std::memcpy(data.data(), &header, sizeof header);
        std::memcpy(data.data() + sizeof header, path.c_str(), path.size() * sizeof(wchar_t));
        RemoteBlock block(process_.get().hProcess, data.size());
        if (!block || !block.Write(0, data.data(), data.size())) return Fail(L"no memory in the program for the drop");
        if (!::PostMessageW(target, WM_DROPFILES, reinterpret_cast<WPARAM>(block.At()), 0)) {
            return Fail(L"WM_DROPFILES was not posted, error " + std::to_wstring(::GetLastError()));
        }
        // Only after a successful post does the receiver own the memory. On the earlier returns
        // the block's destructor still frees it.
        block.Release();
        return true;
    }

    bool Close(const std::wstring& name) {
        const WindowName* window = Known(name);
        if (!window) return false;
        // Hidden windows are accepted too, unlike in the other steps. There is no polling: the
        // window must exist now, and the step ends once WM_CLOSE is posted, so a following hidden
        // or exit step has to wait for the effect.
        HWND found = FindWindowOf(window->className, false);
        if (!found) return Fail(L"there is no " + std::wstring(window->className));
        ::PostMessageW(found, WM_CLOSE, 0, 0);
        return true;
    }

    bool WaitExit() {
        // Waits on the process handle alone, so a message box that keeps the program alive shows
        // up as a timeout here and not as an early failure.
        if (::WaitForSingleObject(process_.get().hProcess, static_cast<DWORD>(kStepTimeoutMs)) != WAIT_OBJECT_0) {
            return Fail(L"the program did not end");
        }
        // Preset to a failure, so an exit code that can't be read isn't taken for success.
        DWORD code = 1;
        ::GetExitCodeProcess(process_.get().hProcess, &code);
        if (code != 0) return Fail(L"the program ended with " + std::to_wstring(code));
        return true;
    }

    std::map<std::string, WindowName> windows_;
    // Empty until a start step fills it. It is tested to see whether a program was started, and
    // remains set after that program has ended.
    UniqueProcessInformation process_;
};

// Returns 2 when the script can't be read, which keeps that case apart from a failed step's 1.
int RunSteps(const char* stepsFile) {
    std::ifstream in(stepsFile, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", stepsFile);
        return 2;
    }
    // Lives until this function returns, so each way out runs its destructor. A program still
    // running then is terminated, also after a script whose steps all held but that had no exit
    // step.
    Driver driver;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        // Counts blank and comment lines as well, so the number printed with a step is its line in
        // the script.
        ++number;
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        const size_t first = line.find_first_not_of(' ');
        if (first == std::string::npos || line[first] == '#') continue;
        line.erase(0, first);
        const size_t blank = line.find(' ');
        // A step without an argument has no blank; substr then takes the whole line as the
        // command, and the argument stays empty.
        const std::string command = line.substr(0, blank);
        const std::wstring argument = blank == std::string::npos ? L"" : Wide(line.substr(blank + 1));
        Say(L"step " + std::to_wstring(number) + L": " + Wide(line));
        if (!driver.Run(command, argument)) {
            // The windows are described first, while they are as the failed step left them,
            // because taking the picture can last up to a minute. Whether the picture succeeds
            // makes no difference to the result.
            driver.DescribeWindows();
            driver.Run("shot", L"failure");
            return 1;
        }
    }
    Say(L"all steps held");
    return 0;
}

}  // namespace
}  // namespace zentu

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs(zentu::kUsage, stderr);
        return 2;
    }
    return zentu::RunSteps(argv[1]);
}
