// Version-resource service: the string table of a file's first translation and its fixed block.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/status.h"

namespace zentu {

struct VersionResource {
    uint16_t language = 0;  // first entry of \VarFileInfo\Translation
    uint16_t codePage = 0;
    std::map<std::wstring, std::wstring> strings;  // names as asked for
    uint32_t fileVersionMS = 0;  // VS_FIXEDFILEINFO
    uint32_t fileVersionLS = 0;
    uint32_t productVersionMS = 0;
    uint32_t productVersionLS = 0;
    bool hasFixedInfo = false;
};

class VersionReader {
public:
    virtual ~VersionReader() = default;
    VersionReader(const VersionReader&) = delete;
    VersionReader& operator=(const VersionReader&) = delete;

    // Reads the named strings under \StringFileInfo\<lang><codepage>\ of the first translation
    // (names that are missing are left out) and the fixed block. notFound() without a resource.
    virtual Status Read(const std::wstring& filePath, const std::wstring* names, size_t nameCount,
                        VersionResource& resource) const = 0;

protected:
    VersionReader() = default;
};

}  // namespace zentu
