// MD5 through CNG against the published test vectors.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_crypto.h"

namespace zentu {
namespace {

// Writes each byte as two lowercase digits, high half first, because the expected digests are kept
// as text in that form. The byte 0xd4 becomes "d4": 0xd4 >> 4 is 13, the digit d, and 0xd4 & 15 is
// 4.
std::string Hex(const Md5Digest& digest) {
    static const char kDigits[] = "0123456789abcdef";
    std::string text;
    for (uint8_t byte : digest) {
        text.push_back(kDigits[byte >> 4]);
        text.push_back(kDigits[byte & 15]);
    }
    return text;
}

TEST(Win32CryptoTest, Md5MatchesKnownVectors) {
    struct Case {
        // A std::string keeps its length, so inputs with a zero byte inside reach Md5 whole; a
        // plain C string would end there.
        std::string input;
        const char* digest;
    };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
        {std::string(1, '\0'), "93b885adfe0da089cdf634904fd59f71"},
        {std::string("a\0b", 3), "70350f6027bce3713f6b76473084309b"},
        {std::string(1000000, 'a'), "7707d6ae4e027c70eea2a935c2296f21"},
    };
    Win32Crypto crypto;
    for (const auto& c : cases) EXPECT_EQ(Hex(crypto.Md5(c.input)), c.digest) << "input size " << c.input.size();
}

// The object must carry nothing over from one call to the next, so equal inputs give equal digests
// however often it is used.
TEST(Win32CryptoTest, SameObjectHashesRepeatedly) {
    Win32Crypto crypto;
    EXPECT_EQ(crypto.Md5("abc"), crypto.Md5("abc"));
    EXPECT_NE(crypto.Md5("abc"), crypto.Md5("abd"));
}

}  // namespace
}  // namespace zentu
