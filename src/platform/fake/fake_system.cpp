/*
 * Holds the parts of the settable system that compute something: code page conversion, environment
 * lookup and expansion, the UTC shift and simulated sleep. Variables are stored under folded
 * names, and every lookup folds the name the same way. Sleep moves the clock that GetTickCount
 * reports, so waiting code advances without real delay.
 */
#include "platform/fake/fake_system.h"

#include "platform/fake/fake_text.h"

namespace zentu {

namespace {

// Windows-1252 bytes 0x80..0x9F; 0 marks the five bytes the code page leaves undefined (they map to
// the same-valued control character, as MultiByteToWideChar does).
constexpr wchar_t kCp1252High[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

wchar_t FromCp1252(unsigned char byte) {
    // 0x80 gives U+20AC; 0x81 has a 0 in the table and falls through to U+0081.
    if (byte >= 0x80 && byte <= 0x9F && kCp1252High[byte - 0x80] != 0) return kCp1252High[byte - 0x80];
    return static_cast<wchar_t>(byte);
}

// The byte for ch, or '?' when the code page has none.
char ToCp1252(wchar_t ch) {
    if (ch < 0x80 || (ch >= 0xA0 && ch <= 0xFF)) return static_cast<char>(ch);
    for (int i = 0; i < 32; ++i) {
        // An undefined slot stands for its own value, so U+0081 returns to byte 0x81. U+0080 gives
        // '?', because slot 0 belongs to U+20AC.
        wchar_t mapped = kCp1252High[i] != 0 ? kCp1252High[i] : static_cast<wchar_t>(0x80 + i);
        if (mapped == ch) return static_cast<char>(0x80 + i);
    }
    return '?';
}

constexpr FileTime kTicksPerMinute = 60ULL * 10000000ULL;

}  // namespace

bool FakeSystem::SetWow64Redirection(bool enable) {
    if (!redirectionSupported_) return false;
    redirectionEnabled_ = enable;
    return true;
}

void FakeSystem::SetEnvironmentVariable(const std::wstring& name, const std::wstring& value) {
    if (value.empty()) {
        environment_.erase(fake::FoldCase(name));
    } else {
        environment_[fake::FoldCase(name)] = {name, value};
    }
}

std::wstring FakeSystem::EnvironmentVariable(const std::wstring& name) const {
    auto it = environment_.find(fake::FoldCase(name));
    return it == environment_.end() ? std::wstring() : it->second.second;
}

// Pairs up percent signs from left to right in one pass; inserted values are not expanded again.
// With A set to x, "1%A%2%" becomes "1x", then the unpaired rest "2%" is appended: "1x2%".
bool FakeSystem::ExpandEnvironment(const std::wstring& text, std::wstring& expanded) const {
    expanded.clear();
    if (expandFails_) return false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t open = text.find(L'%', pos);
        if (open == std::wstring::npos) break;
        size_t close = text.find(L'%', open + 1);
        if (close == std::wstring::npos) break;
        expanded.append(text, pos, open - pos);
        std::wstring name = text.substr(open + 1, close - open - 1);
        // "%%" has an empty name and is kept as written, like an unknown variable.
        auto it = name.empty() ? environment_.end() : environment_.find(fake::FoldCase(name));
        if (it != environment_.end()) {
            expanded += it->second.second;
        } else {
            expanded.append(text, open, close - open + 1);
        }
        // A closing '%' never opens the next name: with X unset, "%X%A%" stays whole even if A is
        // set.
        pos = close + 1;
    }
    expanded.append(text, pos, std::wstring::npos);
    return true;
}

std::string FakeSystem::ToAnsi(const std::wstring& text) const {
    std::string bytes;
    bytes.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        wchar_t ch = text[i];
        // A UTF-16 surrogate pair (where wchar_t is 16 bits) is one character and one '?'.
        if (ch >= 0xD800 && ch <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            ++i;
            bytes.push_back('?');
            continue;
        }
        bytes.push_back(ToCp1252(ch));
    }
    return bytes;
}

std::wstring FakeSystem::FromAnsi(const std::string& bytes) const {
    std::wstring text;
    text.reserve(bytes.size());
    // Without the cast, a signed char would turn bytes from 0x80 up into negative values and miss
    // the table.
    for (char byte : bytes) text.push_back(FromCp1252(static_cast<unsigned char>(byte)));
    return text;
}

bool FakeSystem::FileTimeToLocal(FileTime utc, FileTime& local) const {
    local = 0;
    if (utcOffsetMinutes_ < 0) {
        // Widened before negating, so even the smallest int has a positive counterpart. An offset
        // of -60 gives a shift of 36,000,000,000 ticks.
        FileTime shift = static_cast<FileTime>(-static_cast<int64_t>(utcOffsetMinutes_)) * kTicksPerMinute;
        // FileTime is unsigned, so subtracting more than utc would wrap to a huge time.
        if (utc < shift) return false;
        local = utc - shift;
    } else {
        local = utc + static_cast<FileTime>(utcOffsetMinutes_) * kTicksPerMinute;
    }
    return true;
}

void FakeSystem::Sleep(uint32_t milliseconds) const {
    ticks_ += milliseconds;
    slept_ += milliseconds;
    // Runs last, so the hook already sees the advanced tick count and total.
    if (sleepHook_) sleepHook_(milliseconds);
}

}  // namespace zentu
