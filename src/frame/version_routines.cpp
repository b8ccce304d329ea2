/*
 * Reads the version texts of a file through a VersionReader and hands them out as a filled
 * VersionInfo or as a single field. ReadVersionInfo asks for the ten standard strings plus an
 * optional extra one in a single read, then copies the answers by name. GetVersionField is built
 * on it and performs a full read on each call, so a caller that needs several fields does better
 * with ReadVersionInfo.
 */
#include "frame/version_routines.h"

#include <array>
#include <cstdio>

namespace zentu {

namespace {

// The names requested from the reader. ReadVersionInfo looks the answers up by the same spellings,
// so a name changed or added here needs its Take call changed as well.
constexpr const wchar_t* kStandardNames[] = {
    L"CompanyName",     L"FileDescription",  L"FileVersion", L"InternalName",   L"LegalCopyright",
    L"LegalTrademarks", L"OriginalFileName", L"ProductName", L"ProductVersion", L"Comments",
};
constexpr size_t kStandardCount = std::size(kStandardNames);

std::wstring Take(const VersionResource& resource, const std::wstring& name) {
    const auto found = resource.strings.find(name);
    return found == resource.strings.end() ? std::wstring() : found->second;
}

std::wstring HexWord(uint16_t value) {
    // Four digits and the terminating null; a 16-bit value never needs more. 0x409 gives "0409",
    // the padding that keeps translation at eight digits.
    wchar_t text[5] = {};
    std::swprintf(text, std::size(text), L"%04X", static_cast<unsigned>(value));
    return text;
}

}  // namespace

bool ReadVersionInfo(const VersionReader& versions, const std::wstring& filePath, const std::wstring& extraName,
                     VersionInfo& info) {
    // Cleared before anything can fail, so a false return leaves no texts of an earlier file
    // behind.
    info = VersionInfo();
    std::array<std::wstring, kStandardCount + 1> names;
    for (size_t i = 0; i < kStandardCount; ++i) names[i] = kStandardNames[i];
    names[kStandardCount] = extraName;
    // The last slot counts only when the caller named an extra string; otherwise the reader is not
    // asked for an empty name.
    const size_t nameCount = extraName.empty() ? kStandardCount : kStandardCount + 1;

    VersionResource resource;
    if (filePath.empty() || !versions.Read(filePath, names.data(), nameCount, resource).ok()) return false;

    info.translation = HexWord(resource.language) + HexWord(resource.codePage);
    info.companyName = Take(resource, L"CompanyName");
    info.fileDescription = Take(resource, L"FileDescription");
    info.fileVersion = Take(resource, L"FileVersion");
    info.internalName = Take(resource, L"InternalName");
    info.legalCopyright = Take(resource, L"LegalCopyright");
    info.legalTrademarks = Take(resource, L"LegalTrademarks");
    info.originalFileName = Take(resource, L"OriginalFileName");
    info.productName = Take(resource, L"ProductName");
    info.productVersion = Take(resource, L"ProductVersion");
    info.comments = Take(resource, L"Comments");
    if (!extraName.empty()) info.extra = Take(resource, extraName);
    info.hasFixedInfo = resource.hasFixedInfo;
    info.fileVersionMS = resource.fileVersionMS;
    info.fileVersionLS = resource.fileVersionLS;
    info.productVersionMS = resource.productVersionMS;
    info.productVersionLS = resource.productVersionLS;
    return true;
}

std::wstring GetVersionField(const VersionReader& versions, const std::wstring& filePath, int field) {
    const std::wstring unknown = L"Unknown";
    // Checked before the file is opened. The test relies on the field numbers running without gaps
    // from kComments to kWowVersion.
    if (field < version_field::kComments || field > version_field::kWowVersion) return unknown;
    VersionInfo info;
    // "Unknown" stands for a failed read. A resource that merely lacks the string yields an empty
    // text instead.
    if (!ReadVersionInfo(versions, filePath, L"WOW Version", info)) return unknown;
    switch (field) {
        case version_field::kComments:
            return info.comments;
        case version_field::kCompanyName:
            return info.companyName;
        case version_field::kFileDescription:
            return info.fileDescription;
        case version_field::kFileVersion:
            return info.fileVersion;
        case version_field::kInternalName:
            return info.internalName;
        case version_field::kLegalCopyright:
            return info.legalCopyright;
        case version_field::kLegalTrademarks:
            return info.legalTrademarks;
        case version_field::kOriginalFileName:
            return info.originalFileName;
        case version_field::kProductName:
            return info.productName;
        case version_field::kProductVersion:
            return info.productVersion;
        default:
            // Only kWowVersion gets here after the range check, and extra holds the "WOW Version"
            // string requested above.
            return info.extra;
    }
}

}  // namespace zentu
