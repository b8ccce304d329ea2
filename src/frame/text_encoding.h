// UTF-8 and UTF-16 at the program's file, hash and network boundaries.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace zentu {

// Invalid sequences become U+FFFD; never throws.
std::string Utf8FromWide(std::wstring_view text);
std::wstring WideFromUtf8(std::string_view text);

// Upper and lower case for comparisons that ignore case (Latin and Latin-1; other letters unchanged).
std::wstring UpperCase(std::wstring_view text);
std::wstring LowerCase(std::wstring_view text);
bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b);

// Replaces every occurrence of from (case-sensitively), left to right; an empty from changes nothing.
void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to);
// The path with one trailing backslash added when it has none ("" gives "\").
std::wstring WithTrailingBackslash(std::wstring_view path);

// Blanks and control characters (everything up to U+0020) removed at both ends.
std::wstring TrimBlanks(std::wstring_view text);
// The parts of text between separators, empty parts left out ("a,,b," gives "a", "b").
std::vector<std::wstring> NonEmptyParts(std::wstring_view text, wchar_t separator);
// Every occurrence of upperName (upper-case) in text, found ignoring case, replaced by replacement.
std::wstring ReplaceAllIgnoringCase(const std::wstring& text, std::wstring_view upperName,
                                    const std::wstring& replacement);
// UTF-16 bytes (little- or big-endian) to text; an odd trailing byte is dropped, unpaired surrogates
// become U+FFFD where wchar_t holds whole code points.
std::wstring WideFromUtf16Bytes(std::string_view bytes, bool bigEndian);
// Text to UTF-16 LE bytes, no byte-order mark; a code point above U+FFFF becomes a surrogate pair.
std::string Utf16LeBytesFromWide(std::wstring_view text);

}  // namespace zentu
