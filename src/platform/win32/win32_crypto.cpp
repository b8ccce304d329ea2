/*
 * Computes MD5 digests with CNG. The constructor opens the algorithm provider once, and Md5 then
 * makes a fresh hash object for each call, feeds it the bytes in chunks and finishes it into the
 * digest. The provider handle is the only state that calls share.
 */
#include "platform/win32/win32_crypto.h"

#include <algorithm>
#include <vector>

namespace zentu {

namespace {

struct CngHashTraits {
    using pointer = BCRYPT_HASH_HANDLE;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer hash) noexcept { ::BCryptDestroyHash(hash); }
};
using UniqueCngHash = UniqueResource<CngHashTraits>;

}  // namespace

Win32Crypto::Win32Crypto() {
    // release drops whatever a failed open left in the member without closing it, so md5_ tests as
    // empty.
    if (!BCRYPT_SUCCESS(::BCryptOpenAlgorithmProvider(md5_.put(), BCRYPT_MD5_ALGORITHM, nullptr, 0))) md5_.release();
}

Md5Digest Win32Crypto::Md5(std::string_view bytes) const {
    Md5Digest digest{};
    if (!md5_) return digest;
    // Windows 7 wants the caller to supply the hash object's memory.
    DWORD objectLength = 0;
    ULONG got = 0;
    if (!BCRYPT_SUCCESS(::BCryptGetProperty(md5_.get(), BCRYPT_OBJECT_LENGTH, reinterpret_cast<PUCHAR>(&objectLength),
                                            sizeof objectLength, &got, 0)))
        return digest;
    // Declared before hash so that it is destroyed after it: CNG uses this memory until
    // BCryptDestroyHash.
    std::vector<UCHAR> object(objectLength);
    UniqueCngHash hash;
    if (!BCRYPT_SUCCESS(::BCryptCreateHash(md5_.get(), hash.put(), object.data(), objectLength, nullptr, 0, 0)))
        return digest;
    size_t offset = 0;
    while (offset < bytes.size()) {
        // ULONG holds 32 bits, so large input goes in pieces of at most 1 GiB; 2.5 GiB takes three
        // calls.
        ULONG chunk = static_cast<ULONG>(std::min<size_t>(bytes.size() - offset, 1u << 30));
        // BCryptHashData does not write the input; its parameter is just not const.
        auto* input = reinterpret_cast<PUCHAR>(const_cast<char*>(bytes.data() + offset));
        if (!BCRYPT_SUCCESS(::BCryptHashData(hash.get(), input, chunk, 0))) return Md5Digest{};
        offset += chunk;
    }
    if (!BCRYPT_SUCCESS(::BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0)))
        return Md5Digest{};
    return digest;
}

}  // namespace zentu
