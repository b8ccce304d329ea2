// Reads the kind and the local target of a shell link (.lnk) straight from the file's bytes.
#pragma once

#include <string>
#include <string_view>

#include "platform/platform.h"

namespace zentu {

// Codes of GetLinkKind.
namespace link_kind {
inline constexpr int kLocal = 0;      // local volume and base path
inline constexpr int kNetwork = 1;    // network share only
inline constexpr int kBoth = 2;       // local and network
inline constexpr int kOther = 3;      // neither (or no link info)
inline constexpr int kBadHeader = 4;  // not a shell link
inline constexpr int kMissing = 5;    // the file does not exist
inline constexpr int kReadError = 6;  // the file cannot be read, or ends too early
}  // namespace link_kind

int GetLinkKind(const FileSystem& files, const std::wstring& linkPath);

// The link's local base path when the link is local only (kind 0) and that path names an existing
// file; the Unicode base path is tried when the ANSI one does not. Empty otherwise.
std::wstring GetLinkTarget(const Platform& platform, const std::wstring& linkPath);

// The same decoding over bytes already read; never reads outside them.
int LinkKindFromBytes(std::string_view bytes);

struct LinkBasePaths {
    bool hasAnsi = false;
    std::string ansi;  // system ANSI code page, without the terminating NUL
    bool hasUnicode = false;
    std::wstring unicode;
};
// The ANSI and Unicode local base paths of a link of kind 0 (false for any other kind).
bool ReadLinkBasePaths(std::string_view bytes, LinkBasePaths& paths);

}  // namespace zentu
