// Small text helpers over paths and names shared by the analysis and the toolbar inventory.
#pragma once

#include <string>
#include <string_view>

namespace zentu {

// The folder part of a path, up to and including the last backslash (or drive colon); empty when none.
inline std::wstring FolderPartOf(const std::wstring& path) {
    size_t last = path.find_last_of(L"\\:");
    return last == std::wstring::npos ? std::wstring() : path.substr(0, last + 1);
}

// True when needle occurs in text; an empty needle occurs nowhere (so empty names never match).
inline bool ContainsText(std::wstring_view text, std::wstring_view needle) {
    return !needle.empty() && text.find(needle) != std::wstring_view::npos;
}

// The text without its double quotes.
inline std::wstring WithoutQuotes(std::wstring text) {
    std::erase(text, L'"');
    return text;
}

}  // namespace zentu
