/*
 * Compares names without regard to case by mapping each character to upper case through fixed
 * ranges, independent of any locale. The string comparisons go through the single-character
 * FoldCase, so a range changed there changes them too; SplitPath only cuts text and folds nothing.
 */
#include "platform/fake/fake_text.h"

namespace zentu::fake {

wchar_t FoldCase(wchar_t ch) {
    if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - 0x20);
    if (ch < 0x80) return ch;
    // 0xF7 is the division sign and has no case; subtracting 0x20 would turn it into the
    // multiplication sign 0xD7.
    if ((ch >= 0xE0 && ch <= 0xFE && ch != 0xF7)) return static_cast<wchar_t>(ch - 0x20);
    if (ch == 0xFF) return 0x178;
    if (ch >= 0x100 && ch < 0x17F && ch != 0x130 && ch != 0x131 && ch != 0x138 && ch != 0x149) {
        // Latin Extended-A pairs: upper case on even code points up to U+0137, odd ones after it.
        bool evenUpper = ch <= 0x137 || ch >= 0x14A;
        if (ch >= 0x139 && ch <= 0x148) evenUpper = false;
        if (ch >= 0x179 && ch <= 0x17E) evenUpper = false;
        // With even upper case, 0x101 is odd and becomes 0x100; with odd upper case, 0x13A is even
        // and becomes 0x139.
        bool isLower = evenUpper ? (ch % 2 == 1) : (ch % 2 == 0);
        return isLower ? static_cast<wchar_t>(ch - 1) : ch;
    }
    // Final sigma 0x3C2 stays as it is, because 0x3A2 is no letter.
    if (ch >= 0x3B1 && ch <= 0x3C9 && ch != 0x3C2) return static_cast<wchar_t>(ch - 0x20);  // Greek
    if (ch >= 0x430 && ch <= 0x44F) return static_cast<wchar_t>(ch - 0x20);                 // Cyrillic
    if (ch >= 0x450 && ch <= 0x45F) return static_cast<wchar_t>(ch - 0x50);
    return ch;
}

std::wstring FoldCase(const std::wstring& text) {
    std::wstring folded(text);
    for (auto& ch : folded) ch = FoldCase(ch);
    return folded;
}

bool IEquals(const std::wstring& a, const std::wstring& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (FoldCase(a[i]) != FoldCase(b[i])) return false;
    }
    return true;
}

bool IStartsWith(const std::wstring& text, const std::wstring& prefix) {
    return text.size() >= prefix.size() && IEquals(text.substr(0, prefix.size()), prefix);
}

std::vector<std::wstring> SplitPath(const std::wstring& path, bool slashIsSeparator) {
    std::vector<std::wstring> parts;
    std::wstring current;
    for (wchar_t ch : path) {
        if (ch == L'\\' || (slashIsSeparator && ch == L'/')) {
            if (!current.empty()) parts.push_back(std::move(current));
            // A moved-from string has unspecified content, so it is emptied before the next part.
            current.clear();
        } else {
            current.push_back(ch);
        }
    }
    if (!current.empty()) parts.push_back(std::move(current));
    return parts;
}

}  // namespace zentu::fake
