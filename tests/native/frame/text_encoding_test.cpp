/*
 * Checks the conversion between wide text and UTF-8, and comparison and upper-casing that ignore
 * or change letter case.
 */
#include "frame/text_encoding.h"

#include <gtest/gtest.h>

namespace zentu {
namespace {

TEST(TextEncoding, RoundTripsUtf8) {
    const std::wstring samples[] = {L"", L"plain", L"Caf\u00e9 \u00fcber", L"\u65e5\u672c\u8a9e", L"a\U0001F600b"};
    for (const auto& sample : samples) EXPECT_EQ(WideFromUtf8(Utf8FromWide(sample)), sample);
}

TEST(TextEncoding, BrokenUtf8BecomesReplacementCharacters) {
    // The literal is split because b is a hex digit and would otherwise join the escape. A broken
    // byte costs one replacement character.
    EXPECT_EQ(WideFromUtf8("a\xff" "b"), L"a\ufffd" L"b");
    EXPECT_EQ(WideFromUtf8("\xe6\x97"), L"\ufffd\ufffd");  // truncated sequence
}

TEST(TextEncoding, CaseFoldingIgnoresCaseOfLatinLetters) {
    EXPECT_TRUE(EqualsIgnoreCase(L"HKEY_Local_Machine", L"hkey_local_machine"));
    EXPECT_FALSE(EqualsIgnoreCase(L"abc", L"abd"));
    EXPECT_EQ(UpperCase(L"c:\\Program Files\\\u00e9"), L"C:\\PROGRAM FILES\\\u00c9");
}

}  // namespace
}  // namespace zentu
