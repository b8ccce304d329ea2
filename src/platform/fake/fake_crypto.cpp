/*
 * Computes MD5 in one EVP_Digest call; the 16-byte array matches MD5's digest length.
 */
#include "platform/fake/fake_crypto.h"

#include <openssl/evp.h>

namespace zentu {

Md5Digest OpenSslCrypto::Md5(std::string_view bytes) const {
    Md5Digest digest{};
    unsigned int length = 0;
    EVP_Digest(bytes.data(), bytes.size(), digest.data(), &length, EVP_md5(), nullptr);
    return digest;
}

}  // namespace zentu
