// The registry service over the Win32 registry API, with the 64-bit view reached through KEY_WOW64_64KEY.
#pragma once

#include "platform/registry.h"

namespace zentu {

class Win32Registry final : public Registry {
public:
    Win32Registry() = default;

    std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::wstring& path, RegView view, RegAccess access,
                                         Status* status = nullptr, RegOpen open = RegOpen::FollowLink) override;
    std::unique_ptr<RegistryKey> CreateKey(RootKey root, const std::wstring& path, RegView view,
                                           Status* status = nullptr) override;
    Status DeleteTree(RootKey root, const std::wstring& path, RegView view) override;
};

}  // namespace zentu
