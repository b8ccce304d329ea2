// Version texts of a file's version resource: the standard strings, the fixed block and one extra string.
#pragma once

#include <cstdint>
#include <string>

#include "platform/version_info.h"

namespace zentu {

struct VersionInfo {
    std::wstring translation;  // language and code page as eight hex digits, "040904B0"
    std::wstring companyName;
    std::wstring fileDescription;
    std::wstring fileVersion;
    std::wstring internalName;
    std::wstring legalCopyright;
    std::wstring legalTrademarks;
    std::wstring originalFileName;
    std::wstring productName;
    std::wstring productVersion;
    std::wstring comments;
    std::wstring extra;  // the string the caller named
    bool hasFixedInfo = false;
    uint32_t fileVersionMS = 0;
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
};

// False when the file has no readable version resource; strings the resource lacks stay empty.
bool ReadVersionInfo(const VersionReader& versions, const std::wstring& filePath, const std::wstring& extraName,
                     VersionInfo& info);

// Field numbers of GetVersionField.
namespace version_field {
inline constexpr int kComments = 0;
inline constexpr int kCompanyName = 1;
inline constexpr int kFileDescription = 2;
inline constexpr int kFileVersion = 3;
inline constexpr int kInternalName = 4;
inline constexpr int kLegalCopyright = 5;
inline constexpr int kLegalTrademarks = 6;
inline constexpr int kOriginalFileName = 7;
inline constexpr int kProductName = 8;
inline constexpr int kProductVersion = 9;
inline constexpr int kWowVersion = 10;
}  // namespace version_field

// One version text; "Unknown" when the file has no version resource or the field number is unknown.
std::wstring GetVersionField(const VersionReader& versions, const std::wstring& filePath, int field);

}  // namespace zentu
