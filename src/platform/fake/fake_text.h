// Text helpers shared by the fakes: Windows-style case folding and path splitting.
#pragma once

#include <string>
#include <vector>

namespace zentu::fake {

// Upper-cases as the registry and NTFS compare names (ASCII, Latin-1, Greek and Cyrillic basics).
wchar_t FoldCase(wchar_t ch);
std::wstring FoldCase(const std::wstring& text);
bool IEquals(const std::wstring& a, const std::wstring& b);
bool IStartsWith(const std::wstring& text, const std::wstring& prefix);

// Splits at '\' (and '/' when slashIsSeparator), dropping empty parts (so "a\\b\" is {a, b}).
std::vector<std::wstring> SplitPath(const std::wstring& path, bool slashIsSeparator);

}  // namespace zentu::fake
