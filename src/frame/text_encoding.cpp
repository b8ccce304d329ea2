/*
 * Converts text between wide strings, UTF-8 and UTF-16 bytes, and supplies case folding,
 * replacing, trimming and splitting for wide strings. Where a conversion decodes a code point, it
 * passes it to AppendUtf8 or AppendWide, which choose the encoded length without checking the
 * value, so surrogates and values above U+10FFFF have to be replaced beforehand. wchar_t may hold
 * UTF-16 units or whole code points, and compile-time size tests pick the matching path. Case
 * folding maps one character to one character, which the comparison and the case-blind replacement
 * rely on. No state is kept between calls.
 */
#include "frame/text_encoding.h"

#include <cstdint>
#include <utility>

namespace zentu {

namespace {

// AppendUtf8 writes this as the three bytes EF BF BD, so replacing bad input can lengthen the
// output.
constexpr char32_t kReplacement = 0xFFFD;

// The lead byte carries the top bits and the sequence length, and continuation bytes carry six
// bits each. U+20AC takes the three-byte branch: 0xE0 | 0x2, 0x80 | 0x02, 0x80 | 0x2C, giving E2
// 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

void AppendWide(std::wstring& out, char32_t cp) {
    // With a two-byte wchar_t a code point from U+10000 up does not fit one element. U+1F600 less
    // 0x10000 is 0xF600, whose upper ten bits 0x3D give D83D and lower ten bits 0x200 give DE00.
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

// Deterministic case mapping for Latin-1, Latin Extended-A, Greek and Cyrillic, the same on every
// platform (the C library's mapping depends on the process locale).
wchar_t FoldUpper(wchar_t ch) {
    const unsigned c = static_cast<unsigned>(ch);
    if (c >= 'a' && c <= 'z') return static_cast<wchar_t>(c - 32);
    if (c < 0x80) return ch;
    // 0xF7 is the division sign, which sits among the lower-case letters but has no upper case.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<wchar_t>(c - 0x20);
    // The capital of U+00FF lies outside Latin-1, so the fixed distance of 0x20 does not apply.
    if (c == 0xFF) return static_cast<wchar_t>(0x178);
    // In these ranges capitals are even and the small letter follows, so clearing the lowest bit
    // gives the capital: 0x101 becomes 0x100.
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<wchar_t>(c & ~1u);
    // Here the parity is the other way round, with capitals odd: 0x13A becomes 0x139. U+0138 and
    // U+0149 belong to neither range and stay as they are.
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return static_cast<wchar_t>(c % 2 == 0 ? c - 1 : c);
    // The final sigma U+03C2 is left alone, because 0x20 below it is the unassigned U+03A2.
    if (c >= 0x3B1 && c <= 0x3C9 && c != 0x3C2) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x430 && c <= 0x44F) return static_cast<wchar_t>(c - 0x20);
    if (c >= 0x450 && c <= 0x45F) return static_cast<wchar_t>(c - 0x50);
    return ch;
}

// Mirrors FoldUpper range by range with the offsets reversed; a change to one table needs the same
// change in the other.
wchar_t FoldLower(wchar_t ch) {
    const unsigned c = static_cast<unsigned>(ch);
    if (c >= 'A' && c <= 'Z') return static_cast<wchar_t>(c + 32);
    if (c < 0x80) return ch;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<wchar_t>(c + 0x20);
    if (c == 0x178) return static_cast<wchar_t>(0xFF);
    if ((c >= 0x100 && c <= 0x137) || (c >= 0x14A && c <= 0x177)) return static_cast<wchar_t>(c | 1u);
    if ((c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E)) return static_cast<wchar_t>(c % 2 == 1 ? c + 1 : c);
    if (c >= 0x391 && c <= 0x3A9 && c != 0x3A2) return static_cast<wchar_t>(c + 0x20);
    if (c >= 0x410 && c <= 0x42F) return static_cast<wchar_t>(c + 0x20);
    if (c >= 0x400 && c <= 0x40F) return static_cast<wchar_t>(c + 0x50);
    return ch;
}

}  // namespace

std::string Utf8FromWide(std::wstring_view text) {
    std::string out;
    // One byte per element is only exact for ASCII; longer sequences make the string grow.
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            // A high surrogate is joined only with a low one directly behind it, and the bounds
            // test comes first so that a high surrogate at the end of the text reads nothing past
            // it.
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                // The low half has been consumed, so the loop must not meet it again as an
                // unpaired surrogate.
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = kReplacement;
            }
        } else if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::wstring WideFromUtf8(std::string_view text) {
    std::wstring out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        uint8_t lead = static_cast<uint8_t>(text[i]);
        // The leading bits give the number of continuation bytes; -1 marks a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int extra = lead < 0x80 ? 0 : (lead >> 5) == 0x6 ? 1 : (lead >> 4) == 0xE ? 2 : (lead >> 3) == 0x1E ? 3 : -1;
        // The shifted mask strips the length bits: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes.
        char32_t cp = extra <= 0 ? lead : (lead & (0x3F >> extra));
        // A sequence cut off by the end of the text is rejected here, before the loop reads its
        // continuation bytes.
        bool valid = extra >= 0 && i + extra < text.size();
        for (int k = 1; valid && k <= extra; ++k) {
            uint8_t cont = static_cast<uint8_t>(text[i + k]);
            if ((cont & 0xC0) != 0x80) valid = false;
            else cp = (cp << 6) | (cont & 0x3F);
        }
        if (!valid || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            AppendWide(out, kReplacement);
            // Only the lead byte is skipped, so a good character inside a broken sequence
            // survives: E2 41 gives U+FFFD and then "A".
            ++i;  // resynchronise on the next byte
            continue;
        }
        AppendWide(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::wstring UpperCase(std::wstring_view text) {
    std::wstring out(text);
    for (auto& ch : out) ch = FoldUpper(ch);
    return out;
}

std::wstring LowerCase(std::wstring_view text) {
    std::wstring out(text);
    for (auto& ch : out) ch = FoldLower(ch);
    return out;
}

bool EqualsIgnoreCase(std::wstring_view a, std::wstring_view b) {
    // Folding keeps the length, so texts of different length cannot match.
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (FoldUpper(a[i]) != FoldUpper(b[i])) return false;
    return true;
}

void ReplaceAll(std::wstring& text, std::wstring_view from, std::wstring_view to) {
    // An empty pattern is found at every position without moving start forward, so the loop would
    // not end.
    if (from.empty()) return;
    std::wstring out;
    size_t start = 0;
    // The search resumes behind the match in the original text, so inserted text is not searched
    // again: replacing "aa" by "a" turns "aaaa" into "aa".
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, start)) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
    }
    // A match moves start to at least one, so zero means nothing was found and text stays
    // untouched.
    if (start == 0) return;
    out.append(text, start, std::wstring::npos);
    text = std::move(out);
}

std::wstring WithTrailingBackslash(std::wstring_view path) {
    std::wstring out(path);
    if (out.empty() || out.back() != L'\\') out += L'\\';
    return out;
}

std::wstring TrimBlanks(std::wstring_view text) {
    size_t first = 0;
    // The casts to unsigned below keep a negative value of a signed wchar_t from counting as a
    // blank. A text of blanks alone ends with first equal to last and gives an empty string.
    size_t last = text.size();
    while (first < last && static_cast<uint32_t>(text[first]) <= 0x20) ++first;
    while (last > first && static_cast<uint32_t>(text[last - 1]) <= 0x20) --last;
    return std::wstring(text.substr(first, last - first));
}

std::vector<std::wstring> NonEmptyParts(std::wstring_view text, wchar_t separator) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= text.size()) {
        size_t end = text.find(separator, start);
        if (end == std::wstring_view::npos) end = text.size();
        if (end > start) parts.emplace_back(text.substr(start, end - start));
        // After the last part start becomes size + 1, which ends the loop; a start equal to size
        // is still allowed and yields an empty part that is left out.
        start = end + 1;
    }
    return parts;
}

// The byte order comes from bigEndian alone; a leading byte-order mark is converted like any other
// unit.
std::wstring WideFromUtf16Bytes(std::string_view bytes, bool bigEndian) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    auto unitAt = [&](size_t i) {
        const auto first = static_cast<uint8_t>(bytes[i]);
        const auto second = static_cast<uint8_t>(bytes[i + 1]);
        return static_cast<char32_t>(bigEndian ? (first << 8) | second : (second << 8) | first);
    };
    const size_t units = bytes.size() / 2;
    for (size_t u = 0; u < units; ++u) {
        char32_t cp = unitAt(u * 2);
        if constexpr (sizeof(wchar_t) == 2) {
            // Units are already in wchar_t's own form here, so they are copied as they are,
            // unpaired surrogates included.
            out.push_back(static_cast<wchar_t>(cp));
            continue;
        }
        if (cp >= 0xD800 && cp <= 0xDBFF && u + 1 < units) {
            const char32_t low = unitAt((u + 1) * 2);
            if (low >= 0xDC00 && low <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
                ++u;
            }
        }
        // A joined pair is now above U+FFFF, so whatever still lies in the surrogate range had no
        // partner.
        if (cp >= 0xD800 && cp <= 0xDFFF) cp = kReplacement;
        AppendWide(out, cp);
    }
    return out;
}

std::string Utf16LeBytesFromWide(std::wstring_view text) {
    std::string bytes;
    bytes.reserve(text.size() * 2);
    auto unit = [&bytes](uint32_t value) {
        bytes.push_back(static_cast<char>(value & 0xFF));
        bytes.push_back(static_cast<char>((value >> 8) & 0xFF));
    };
    for (wchar_t ch : text) {
        const auto code = static_cast<uint32_t>(ch);
        // Reached only where wchar_t is wider than 16 bits; U+1F600 becomes the bytes 3D D8 00 DE.
        // With 16-bit elements, existing surrogates pass through the other branch.
        if (code > 0xFFFF) {
            unit(0xD800 + ((code - 0x10000) >> 10));
            unit(0xDC00 + ((code - 0x10000) & 0x3FF));
        } else {
            unit(code);
        }
    }
    return bytes;
}

std::wstring ReplaceAllIgnoringCase(const std::wstring& text, std::wstring_view upperName,
                                    const std::wstring& replacement) {
    if (upperName.empty()) return text;
    // Matches are located in this copy but the kept pieces are cut from text, so their case
    // survives. upperName must already be folded the way UpperCase does it, or it is not found.
    const std::wstring upper = UpperCase(text);  // same length, same positions
    std::wstring out;
    size_t start = 0;
    for (size_t at = upper.find(upperName); at != std::wstring::npos; at = upper.find(upperName, start)) {
        out.append(text, start, at - start);
        out += replacement;
        start = at + upperName.size();
    }
    out.append(text, start, std::wstring::npos);
    return out;
}

}  // namespace zentu
