/*
 * Decodes the manifest bytes to wide text, finds the first name marker in an upper-cased copy and
 * filters the characters behind it. The next "EM:" bounds the name where there is one; otherwise
 * the first run of name characters is taken.
 */
#include "inventory/install_rdf.h"

#include "frame/text_encoding.h"

namespace zentu {

namespace {

constexpr std::wstring_view kNameMarker = L"EM:NAME";
constexpr std::wstring_view kPrefixMarker = L"EM:";
constexpr size_t kLeadingSkipLimit = 2;  // stray characters are skipped only before this many are kept

std::wstring DecodeManifest(std::string_view bytes) {
    auto utf16 = [&](size_t start, bool bigEndian) {
        std::wstring text;
        // An odd byte at the end has no partner and is dropped.
        for (size_t i = start; i + 1 < bytes.size(); i += 2) {
            auto first = static_cast<unsigned char>(bytes[i]);
            auto second = static_cast<unsigned char>(bytes[i + 1]);
            text.push_back(static_cast<wchar_t>(bigEndian ? (first << 8) | second : (second << 8) | first));
        }
        return text;
    };
    if (bytes.size() >= 2 && bytes[0] == '\xFF' && bytes[1] == '\xFE') return utf16(2, false);
    if (bytes.size() >= 2 && bytes[0] == '\xFE' && bytes[1] == '\xFF') return utf16(2, true);
    // Text without a mark is taken as UTF-8 too.
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "\xEF\xBB\xBF") bytes.remove_prefix(3);
    return WideFromUtf8(bytes);
}

// ASCII only, so an accented letter is left out of the name.
bool IsNameCharacter(wchar_t ch) {
    return ch == L' ' || (ch >= L'0' && ch <= L'9') || (ch >= L'A' && ch <= L'Z') || (ch >= L'a' && ch <= L'z');
}

}  // namespace

std::wstring ParseInstallRdfName(std::string_view bytes) {
    const std::wstring text = DecodeManifest(bytes);
    // Upper-casing keeps every position, so offsets found in the upper-cased text hold in the original.
    const std::wstring upper = UpperCase(text);
    size_t marker = upper.find(kNameMarker);
    if (marker == std::wstring::npos) return {};
    const size_t restStart = marker + kNameMarker.size();

    std::wstring kept;
    // In "<em:name>My Bar</em:name>" the closing tag supplies this bound; the filter drops ">" and
    // "</" and keeps "My Bar".
    size_t end = upper.find(kPrefixMarker, restStart);
    if (end != std::wstring::npos) {
        for (size_t i = restStart; i < end; ++i) {
            if (IsNameCharacter(text[i])) kept.push_back(text[i]);
        }
        return kept;
    }
    // With ="Foo"/> behind the marker, the equals sign and first quote are skipped while nothing
    // is kept, and the quote after "Foo" ends the name.
    for (size_t i = restStart; i < text.size(); ++i) {
        if (IsNameCharacter(text[i])) {
            kept.push_back(text[i]);
        } else if (kept.size() >= kLeadingSkipLimit) {
            break;
        }
    }
    return kept;
}

std::wstring ReadInstallRdfName(const FileSystem& files, const std::wstring& path) {
    std::string bytes;
    // A failed read looks the same to the caller as a manifest without a name.
    if (!files.ReadWholeFile(path, bytes).ok()) return {};
    return ParseInstallRdfName(bytes);
}

}  // namespace zentu
