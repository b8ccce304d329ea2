/*
 * Connects the process's standard handles to wide-string functions for output, errors and line
 * input. Each call checks whether its handle is a console: consoles exchange UTF-16 directly,
 * while files and pipes carry UTF-8 bytes. A failed write ends that output silently, since the
 * writers return nothing; the readers answer false once the input has nothing more to give.
 */
#include "platform/win32/console.h"

#include <algorithm>
#include <string>

#include "platform/win32/windows_header.h"

namespace zentu {

namespace {

// GetConsoleMode fails on files and pipes, which is how a redirected handle is told from a
// console.
bool IsConsole(HANDLE handle) {
    DWORD mode = 0;
    return ::GetConsoleMode(handle, &mode) != 0;
}

std::string ToUtf8(const std::wstring& text) {
    if (text.empty()) return {};
    int length = static_cast<int>(text.size());
    // The first call only measures. With an explicit length no terminating NUL is counted, so size
    // fits the string exactly.
    int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    if (size <= 0) return {};
    std::string bytes(static_cast<size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, bytes.data(), size, nullptr, nullptr);
    return bytes;
}

std::wstring FromUtf8(const std::string& bytes) {
    if (bytes.empty()) return {};
    int length = static_cast<int>(bytes.size());
    int size = ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, nullptr, 0);
    if (size <= 0) return {};
    std::wstring text(static_cast<size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, bytes.data(), length, text.data(), size);
    return text;
}

void WriteText(HANDLE handle, const std::wstring& text) {
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE || text.empty()) return;
    if (IsConsole(handle)) {
        // Old consoles fail on very long writes; chunks never split a surrogate pair.
        constexpr size_t kChunk = 8192;
        size_t offset = 0;
        while (offset < text.size()) {
            size_t count = std::min(kChunk, text.size() - offset);
            // If the last of 8192 units is a high surrogate, the chunk shrinks to 8191 and the
            // whole pair opens the next one. The count > 1 test keeps a chunk from becoming empty.
            if (offset + count < text.size() && count > 1 && text[offset + count - 1] >= 0xD800 &&
                text[offset + count - 1] <= 0xDBFF)
                --count;
            DWORD written = 0;
            if (!::WriteConsoleW(handle, text.data() + offset, static_cast<DWORD>(count), &written, nullptr) ||
                written == 0)
                return;
            offset += written;
        }
        return;
    }
    std::string bytes = ToUtf8(text);
    size_t offset = 0;
    while (offset < bytes.size()) {
        DWORD written = 0;
        if (!::WriteFile(handle, bytes.data() + offset, static_cast<DWORD>(bytes.size() - offset), &written, nullptr) ||
            written == 0)
            return;
        // A pipe may take only part of the bytes; the next write resumes after what was accepted,
        // even in the middle of a character.
        offset += written;
    }
}

// One character at a time, so that nothing after the line is taken from the input.
bool ReadConsoleLine(HANDLE handle, std::wstring& line) {
    bool gotAny = false;
    for (;;) {
        wchar_t ch = 0;
        DWORD read = 0;
        if (!::ReadConsoleW(handle, &ch, 1, &read, nullptr) || read == 0) return gotAny;
        gotAny = true;
        if (ch == L'\n') break;
        if (ch == 0x1A && line.empty()) return false;  // Ctrl+Z at the start of a line ends the input
        line.push_back(ch);
    }
    if (!line.empty() && line.back() == L'\r') line.pop_back();
    return true;
}

// Bytes are gathered first and decoded together, because one character may span several UTF-8
// bytes. A last line without a newline still returns true; false means that not one byte could be
// read.
bool ReadRedirectedLine(HANDLE handle, std::wstring& line) {
    std::string bytes;
    bool gotAny = false;
    for (;;) {
        char ch = 0;
        DWORD read = 0;
        if (!::ReadFile(handle, &ch, 1, &read, nullptr) || read == 0) break;
        gotAny = true;
        if (ch == '\n') break;
        bytes.push_back(ch);
    }
    if (!bytes.empty() && bytes.back() == '\r') bytes.pop_back();
    // Tested on each line, as nothing here records which line is the first.
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    line = FromUtf8(bytes);
    return gotAny;
}

bool ReadLine(HANDLE handle, std::wstring& line) {
    // ReadConsoleLine appends to line and tests it for emptiness, so it must start empty.
    line.clear();
    if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return false;
    return IsConsole(handle) ? ReadConsoleLine(handle, line) : ReadRedirectedLine(handle, line);
}

}  // namespace

// The handles are looked up once and copied into the lambdas, so a later SetStdHandle does not
// redirect streams already made.
ConsoleStreams Win32ConsoleStreams() {
    // The standard handles belong to the process; they are used, never closed.
    HANDLE out = ::GetStdHandle(STD_OUTPUT_HANDLE);
    HANDLE err = ::GetStdHandle(STD_ERROR_HANDLE);
    HANDLE in = ::GetStdHandle(STD_INPUT_HANDLE);
    ConsoleStreams streams;
    streams.out = [out](const std::wstring& text) { WriteText(out, text); };
    streams.err = [err](const std::wstring& text) { WriteText(err, text); };
    streams.readLine = [in](std::wstring& line) { return ReadLine(in, line); };
    return streams;
}

}  // namespace zentu
