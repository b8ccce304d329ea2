// Version resources set per path for tests.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "platform/version_info.h"

namespace zentu {

class FakeVersionReader final : public VersionReader {
public:
    FakeVersionReader() = default;

    // Copies language, code page and fixed block, and of the strings only the names asked for.
    Status Read(const std::wstring& filePath, const std::wstring* names, size_t nameCount,
                VersionResource& resource) const override;

    // Paths are case-insensitive.
    void SetVersion(const std::wstring& filePath, VersionResource resource);
    void SetFailure(const std::wstring& filePath, uint32_t code);
    void Remove(const std::wstring& filePath);

private:
    std::map<std::wstring, VersionResource> resources_;
    std::map<std::wstring, uint32_t> failures_;
};

}  // namespace zentu
