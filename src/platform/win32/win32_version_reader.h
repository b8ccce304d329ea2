// The version-resource service over GetFileVersionInfoW and VerQueryValueW.
#pragma once

#include "platform/version_info.h"

namespace zentu {

class Win32VersionReader final : public VersionReader {
public:
    Win32VersionReader() = default;

    Status Read(const std::wstring& filePath, const std::wstring* names, size_t nameCount,
                VersionResource& resource) const override;
};

}  // namespace zentu
