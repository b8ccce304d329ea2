#include "scan/program_names.h"

#include <cwctype>
#include <vector>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

bool IsDigit(wchar_t ch) { return ch >= L'0' && ch <= L'9'; }

// "1", "1.2", "4.4.1", "v2", "V2.0", "1.2b": a number with dots, an optional leading v and one trailing letter.
bool IsVersionWord(const std::wstring& word) {
    size_t at = 0;
    if (at < word.size() && (word[at] == L'v' || word[at] == L'V')) ++at;
    if (at >= word.size() || !IsDigit(word[at])) return false;
    bool lastWasDot = false;
    for (; at < word.size(); ++at) {
        const wchar_t ch = word[at];
        if (IsDigit(ch)) {
            lastWasDot = false;
        } else if (ch == L'.' && !lastWasDot) {
            lastWasDot = true;
        } else if (at + 1 == word.size() && std::iswalpha(ch) && !lastWasDot) {
            return true;
        } else {
            return false;
        }
    }
    return !lastWasDot;
}

}  // namespace

std::wstring NameWithoutVersion(const std::wstring& displayName) {
    std::vector<std::wstring> words;
    std::wstring word;
    for (wchar_t ch : displayName) {
        if (ch == L' ' || ch == L'\t') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += ch;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    if (words.empty() || !IsVersionWord(words.back())) return TrimBlanks(displayName);
    words.pop_back();
    if (!words.empty() && EqualsIgnoreCase(words.back(), L"version")) words.pop_back();
    std::wstring name;
    for (const auto& kept : words) {
        if (!name.empty()) name += L' ';
        name += kept;
    }
    return name;
}

}  // namespace zentu
