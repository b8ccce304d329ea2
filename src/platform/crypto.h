// Hash service: the digests the program stores (MD5 of cache entries and language files).
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace zentu {

using Md5Digest = std::array<uint8_t, 16>;

class Crypto {
public:
    virtual ~Crypto() = default;
    Crypto(const Crypto&) = delete;
    Crypto& operator=(const Crypto&) = delete;

    virtual Md5Digest Md5(std::string_view bytes) const = 0;

protected:
    Crypto() = default;
};

}  // namespace zentu
