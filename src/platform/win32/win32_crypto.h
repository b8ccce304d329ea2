// MD5 through the system's CNG provider (bcrypt).
#pragma once

#include "platform/crypto.h"
#include "platform/win32/unique_handle.h"

namespace zentu {

namespace handle_traits {
struct CngAlgorithm {
    using pointer = BCRYPT_ALG_HANDLE;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer algorithm) noexcept { ::BCryptCloseAlgorithmProvider(algorithm, 0); }
};
}  // namespace handle_traits

using UniqueCngAlgorithm = UniqueResource<handle_traits::CngAlgorithm>;

class Win32Crypto final : public Crypto {
public:
    // Opens the MD5 provider once; an algorithm handle may be shared by threads.
    Win32Crypto();

    // All-zero digest when the provider is missing or hashing fails.
    Md5Digest Md5(std::string_view bytes) const override;

private:
    UniqueCngAlgorithm md5_;
};

}  // namespace zentu
