// MD5 for native builds, from OpenSSL's libcrypto (the Windows build uses CNG).
#pragma once

#include "platform/crypto.h"

namespace zentu {

class OpenSslCrypto final : public Crypto {
public:
    OpenSslCrypto() = default;
    Md5Digest Md5(std::string_view bytes) const override;
};

}  // namespace zentu
