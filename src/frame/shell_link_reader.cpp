/*
 * Decodes a shell link from its raw bytes: the header says whether an ID list follows, the list's
 * size leads to the LinkInfo block, and that block gives the link kind and the offsets of the base
 * paths. The functions that take a file path read the whole file and hand its bytes to these
 * decoders. ReadLinkBasePaths asks LinkKindFromBytes first and goes on only for a local link.
 * Numbers are read through bounds-checked helpers that give nullopt past the end, so a file cut
 * short ends in an error code or an absent path.
 */
#include "frame/shell_link_reader.h"

#include <cstdint>
#include <optional>

namespace zentu {

namespace {

// Offsets of the shell link format: a 76-byte header, the optional ID list (16-bit size + data),
// then the LinkInfo block.
constexpr uint32_t kHeaderSize = 76;
constexpr size_t kLinkFlagsOffset = 20;
constexpr uint32_t kHasTargetIdList = 0x1;
// This offset and the four below count from the start of the LinkInfo block, while
// kLinkFlagsOffset counts from the start of the file.
constexpr size_t kLinkInfoFlagsOffset = 8;
constexpr size_t kLocalBasePathOffset = 16;
constexpr size_t kNetworkLinkOffset = 20;
constexpr size_t kPathSuffixOffset = 24;
constexpr size_t kLocalBasePathUnicodeOffset = 28;
constexpr uint32_t kUnicodeHeaderSize = 0x24;
constexpr uint32_t kMaxAnsiPathBytes = 260;
constexpr size_t kMaxUnicodePathChars = 32767;

std::optional<uint32_t> ReadU32(std::string_view bytes, size_t offset) {
    // The remainder is compared, rather than offset + 4, so that a huge offset cannot wrap around.
    // With 10 bytes and offset 7 only 3 remain, which gives nullopt.
    if (offset > bytes.size() || bytes.size() - offset < 4) return std::nullopt;
    uint32_t value = 0;
    // Lowest byte first, so 4C 00 00 00 gives 76 on a machine of any byte order. The step through
    // unsigned char keeps bytes from 0x80 up from being sign-extended.
    for (size_t i = 0; i < 4; ++i)
        value |= static_cast<uint32_t>(static_cast<unsigned char>(bytes[offset + i])) << (8 * i);
    return value;
}

std::optional<uint16_t> ReadU16(std::string_view bytes, size_t offset) {
    if (offset > bytes.size() || bytes.size() - offset < 2) return std::nullopt;
    return static_cast<uint16_t>(static_cast<unsigned char>(bytes[offset]) |
                                 (static_cast<unsigned char>(bytes[offset + 1]) << 8));
}

// Where the LinkInfo block starts, or nullopt when the file ends before it can be known.
std::optional<size_t> LinkInfoStart(std::string_view bytes) {
    const auto flags = ReadU32(bytes, kLinkFlagsOffset);
    if (!flags) return std::nullopt;
    size_t idListSize = 0;
    if (*flags & kHasTargetIdList) {
        const auto size = ReadU16(bytes, kHeaderSize);
        if (!size) return std::nullopt;
        // The stored size is taken not to include its own two bytes: a size of 100 puts LinkInfo
        // at 76 + 100 + 2 = 178, and without a list it starts at 76.
        idListSize = static_cast<size_t>(*size) + 2;
    }
    return kHeaderSize + idListSize;
}

std::wstring ReadUnicodeText(std::string_view bytes, size_t offset) {
    std::wstring text;
    // Ends at a NUL, at the end of the data or at the length limit, whichever comes first, so an
    // unterminated text is still returned.
    while (text.size() < kMaxUnicodePathChars) {
        const auto unit = ReadU16(bytes, offset);
        if (!unit || *unit == 0) break;
        text += static_cast<wchar_t>(*unit);
        offset += 2;
    }
    return text;
}

}  // namespace

int LinkKindFromBytes(std::string_view bytes) {
    const auto headerSize = ReadU32(bytes, 0);
    if (!headerSize) return link_kind::kReadError;
    if (*headerSize != kHeaderSize) return link_kind::kBadHeader;
    const auto linkInfo = LinkInfoStart(bytes);
    if (!linkInfo) return link_kind::kReadError;
    const auto flags = ReadU32(bytes, *linkInfo + kLinkInfoFlagsOffset);
    if (!flags) return link_kind::kReadError;
    // The flags are compared as a whole, not bit by bit, so a value with a further bit set, such
    // as 5, is kOther.
    switch (*flags) {
        case 1:
            return link_kind::kLocal;
        case 2:
            return link_kind::kNetwork;
        case 3:
            return link_kind::kBoth;
        default:
            return link_kind::kOther;
    }
}

bool ReadLinkBasePaths(std::string_view bytes, LinkBasePaths& paths) {
    paths = LinkBasePaths();
    if (LinkKindFromBytes(bytes) != link_kind::kLocal) return false;
    // Can be dereferenced unchecked, because kLocal is returned only after LinkInfoStart has
    // succeeded on the same bytes.
    const size_t linkInfo = *LinkInfoStart(bytes);

    const auto baseOffset = ReadU32(bytes, linkInfo + kLocalBasePathOffset);
    auto endOffset = ReadU32(bytes, linkInfo + kNetworkLinkOffset);
    // The ANSI path's length is worked out from where the next item starts: the network link or,
    // when that offset is 0, the path suffix. A base at 45 and a suffix at 70 give 25 bytes, which
    // are then cut at the first NUL.
    if (endOffset && *endOffset == 0) endOffset = ReadU32(bytes, linkInfo + kPathSuffixOffset);
    if (baseOffset && endOffset && *endOffset > *baseOffset && *endOffset - *baseOffset <= kMaxAnsiPathBytes) {
        // Added in 64 bits, since the offset comes from the file and could overflow a 32-bit
        // size_t.
        const uint64_t start = static_cast<uint64_t>(linkInfo) + *baseOffset;
        const uint32_t length = *endOffset - *baseOffset;
        if (start <= bytes.size() && bytes.size() - start >= length) {
            std::string_view text = bytes.substr(static_cast<size_t>(start), length);
            text = text.substr(0, text.find('\0'));
            paths.hasAnsi = true;
            paths.ansi.assign(text);
        }
    }

    const auto infoHeaderSize = ReadU32(bytes, linkInfo + 4);
    // The Unicode offset field occupies bytes 28 to 31 of the block, so a shorter header does not
    // have it and other data may stand there.
    if (infoHeaderSize && *infoHeaderSize >= kUnicodeHeaderSize) {
        const auto unicodeOffset = ReadU32(bytes, linkInfo + kLocalBasePathUnicodeOffset);
        if (unicodeOffset && *unicodeOffset != 0) {
            const uint64_t start = static_cast<uint64_t>(linkInfo) + *unicodeOffset;
            if (start < bytes.size()) {
                paths.unicode = ReadUnicodeText(bytes, static_cast<size_t>(start));
                // Set even when the text came out empty, so GetLinkTarget also tests for
                // emptiness.
                paths.hasUnicode = true;
            }
        }
    }
    return true;
}

int GetLinkKind(const FileSystem& files, const std::wstring& linkPath) {
    if (!files.FileExists(linkPath)) return link_kind::kMissing;
    std::string bytes;
    if (!files.ReadWholeFile(linkPath, bytes).ok()) return link_kind::kReadError;
    return LinkKindFromBytes(bytes);
}

std::wstring GetLinkTarget(const Platform& platform, const std::wstring& linkPath) {
    if (!platform.files.FileExists(linkPath)) return {};
    std::string bytes;
    if (!platform.files.ReadWholeFile(linkPath, bytes).ok()) return {};
    LinkBasePaths paths;
    if (!ReadLinkBasePaths(bytes, paths)) return {};
    if (paths.hasAnsi && !paths.ansi.empty()) {
        std::wstring target = platform.system.FromAnsi(paths.ansi);
        if (platform.files.FileExists(target)) return target;
    }
    // Names outside the ANSI code page are only right in the Unicode copy.
    if (paths.hasUnicode && !paths.unicode.empty() && platform.files.FileExists(paths.unicode)) return paths.unicode;
    return {};
}

}  // namespace zentu
