/*
 * Checks how a Windows shell link is read, from raw bytes up to the target path. The first tests
 * build a link in memory, spoil a field or cut the bytes, and ask the parsing calls for its kind
 * and base paths. The later ones store such bytes in a fake file system and go through the calls
 * that take a path, where the target must also exist as a file. In both layers the kind decides: a
 * link that is not purely local yields no base paths and no target.
 */
#include "frame/shell_link_reader.h"

#include <gtest/gtest.h>

#include "native/frame/link_fixture.h"
#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

using test::LinkFixture;

constexpr const wchar_t* kLinkPath = L"C:\\Users\\Tester\\Desktop\\App.lnk";
constexpr const wchar_t* kTarget = L"C:\\Program Files\\App\\app.exe";

// Gives the common starting point: the fixture's defaults plus an ANSI base path, which reads as a
// purely local link. Tests change single fields on their copy, so a different result comes from
// that field.
LinkFixture LocalLink() {
    LinkFixture link;
    link.ansiBasePath = "C:\\Program Files\\App\\app.exe";
    return link;
}

struct KindCase {
    const char* name;
    uint32_t flags;
    bool idList;
    int kind;
};

TEST(LinkKind, FollowsTheLinkInfoFlagsWithAndWithoutIdList) {
    // The value 1 means local, 2 network and 3 both, while 0 and 4 fall to kOther. Without an id
    // list the LinkInfo block starts earlier in the file, so the last two rows check that its
    // position is worked out and not assumed.
    const KindCase cases[] = {
        {"local", 1, true, link_kind::kLocal},
        {"network", 2, true, link_kind::kNetwork},
        {"both", 3, true, link_kind::kBoth},
        {"none", 0, true, link_kind::kOther},
        {"unknown bit", 4, true, link_kind::kOther},
        {"local, no id list", 1, false, link_kind::kLocal},
        {"network, no id list", 2, false, link_kind::kNetwork},
    };
    for (const auto& c : cases) {
        LinkFixture link = LocalLink();
        link.linkInfoFlags = c.flags;
        link.hasIdList = c.idList;
        EXPECT_EQ(LinkKindFromBytes(link.Build()), c.kind) << c.name;
    }
}

TEST(LinkKind, WrongHeaderAndShortFiles) {
    LinkFixture wrongHeader = LocalLink();
    wrongHeader.headerSize = 0x4D;
    EXPECT_EQ(LinkKindFromBytes(wrongHeader.Build()), link_kind::kBadHeader);
    // Eight bytes hold a complete header size, so this is a bad header and not a short file. The
    // explicit length keeps the zero bytes in the view.
    EXPECT_EQ(LinkKindFromBytes(std::string_view("MZ\x90\x00\x03\x00\x00\x00", 8)), link_kind::kBadHeader);

    const std::string valid = LocalLink().Build();
    EXPECT_EQ(LinkKindFromBytes(""), link_kind::kReadError);
    EXPECT_EQ(LinkKindFromBytes(valid.substr(0, 3)), link_kind::kReadError);
    EXPECT_EQ(LinkKindFromBytes(valid.substr(0, 20)), link_kind::kReadError);  // ends before the link flags
    // The header takes bytes 0 to 75 and the two-byte id list size follows at 76, so 76 bytes hold
    // none of it and 77 only half.
    EXPECT_EQ(LinkKindFromBytes(valid.substr(0, 76)), link_kind::kReadError);  // ends before the id list size
    EXPECT_EQ(LinkKindFromBytes(valid.substr(0, 77)), link_kind::kReadError);
    // The id list size points past the end of the file.
    std::string hugeIdList = valid;
    hugeIdList[76] = '\xFF';
    hugeIdList[77] = '\xFF';
    EXPECT_EQ(LinkKindFromBytes(hugeIdList), link_kind::kReadError);
}

TEST(LinkKind, EveryTruncationIsAReadErrorOrAKind) {
    LinkFixture link = LocalLink();
    link.linkInfoHeaderSize = 0x24;
    link.unicodeBasePath = kTarget;
    const std::string bytes = link.Build();
    // Both readers must agree at each length: base paths are reported exactly when the kind is
    // local, even if the cut has already cost the path text itself.
    for (size_t length = 0; length <= bytes.size(); ++length) {
        const std::string_view prefix(bytes.data(), length);
        const int kind = LinkKindFromBytes(prefix);
        EXPECT_TRUE(kind == link_kind::kReadError || kind == link_kind::kLocal) << length;
        LinkBasePaths paths;
        EXPECT_EQ(ReadLinkBasePaths(prefix, paths), kind == link_kind::kLocal) << length;
        if (paths.hasAnsi) {
            EXPECT_LE(paths.ansi.size(), link.ansiBasePath.size());
        }
    }
}

TEST(LinkBasePaths, ReadsAnsiAndUnicodeBasePaths) {
    LinkFixture link = LocalLink();
    link.linkInfoHeaderSize = 0x24;
    link.unicodeBasePath = L"C:\\Program Files\\App\\\u65e5\u672c.exe";
    LinkBasePaths paths;
    ASSERT_TRUE(ReadLinkBasePaths(link.Build(), paths));
    EXPECT_TRUE(paths.hasAnsi);
    EXPECT_EQ(paths.ansi, link.ansiBasePath);
    EXPECT_TRUE(paths.hasUnicode);
    EXPECT_EQ(paths.unicode, link.unicodeBasePath);

    link.linkInfoHeaderSize = 0x1C;  // an old header: no Unicode offsets
    // The same paths object still holds the first read's Unicode text, so this also shows that a
    // new read resets the flag.
    ASSERT_TRUE(ReadLinkBasePaths(link.Build(), paths));
    EXPECT_FALSE(paths.hasUnicode);
}

TEST(LinkBasePaths, RejectsOffsetsOutsideTheFileOrRange) {
    const LinkFixture link = LocalLink();
    const std::string valid = link.Build();
    const size_t info = link.LinkInfoStart();
    struct OffsetCase {
        const char* name;
        size_t field;  // offset within LinkInfo
        uint32_t value;
    };
    // Field 16 holds the offset of the base path and field 24 the offset where it ends. The path
    // starts at 0x1C + 16 = 44 here, so an end of 305 gives 261 characters, one over the limit.
    // The huge values would wrap if added to the block's start in 32 bits. A bad offset costs the
    // ANSI path, but the read as a whole still succeeds.
    const OffsetCase cases[] = {
        {"base offset huge", 16, 0xFFFFFFF0u},
        {"no end offset", 24, 0},
        {"end before base", 24, 1},
        {"length above 260", 24, 16 + 0x1C + 261},
        {"end offset huge", 24, 0xFFFFFFFFu},
    };
    for (const auto& c : cases) {
        std::string bytes = valid;
        LinkFixture::PutU32(bytes, info + c.field, c.value);
        LinkBasePaths paths;
        EXPECT_TRUE(ReadLinkBasePaths(bytes, paths)) << c.name;
        EXPECT_FALSE(paths.hasAnsi) << c.name;
    }
    // A length within 260 that runs past the end of the file.
    std::string shortFile = valid.substr(0, info + 0x1C + 16 + 3);
    LinkBasePaths paths;
    // The file now stops three characters into the base path, while the end offset still points
    // further on.
    EXPECT_TRUE(ReadLinkBasePaths(shortFile, paths));
    EXPECT_FALSE(paths.hasAnsi);
}

TEST(LinkBasePaths, UnicodeOffsetOutsideTheFileOrUnterminated) {
    LinkFixture link = LocalLink();
    link.linkInfoHeaderSize = 0x24;
    link.unicodeBasePath = L"C:\\x.exe";
    const std::string valid = link.Build();
    std::string huge = valid;
    LinkFixture::PutU32(huge, link.LinkInfoStart() + 28, 0xFFFFFFFFu);
    LinkBasePaths paths;
    EXPECT_TRUE(ReadLinkBasePaths(huge, paths));
    EXPECT_FALSE(paths.hasUnicode);

    // Cut in the middle of the Unicode text: what is there is read, nothing beyond.
    const size_t cut = valid.size() - 4 - 2 - 4;  // drop the terminator block, the NUL and the last "xe"
    // UTF-16 takes two bytes per character here, so the last two letters are 4 of the 10 bytes
    // dropped. The text then runs up to the end of the file with no NUL to stop it.
    EXPECT_TRUE(ReadLinkBasePaths(std::string_view(valid.data(), cut), paths));
    EXPECT_EQ(paths.unicode, L"C:\\x.e");
}

TEST(LinkBasePaths, OnlyForLocalLinks) {
    // The value 3 includes the local bit, yet a link that is also a network one is refused.
    for (uint32_t flags : {2u, 3u, 0u}) {
        LinkFixture link = LocalLink();
        link.linkInfoFlags = flags;
        LinkBasePaths paths;
        EXPECT_FALSE(ReadLinkBasePaths(link.Build(), paths)) << flags;
    }
}

class LinkFileTest : public ::testing::Test {
protected:
    FakePlatform fake;
    Platform platform = fake.platform();
};

TEST_F(LinkFileTest, KindOfMissingUnreadableAndWrittenFiles) {
    EXPECT_EQ(GetLinkKind(fake.files, kLinkPath), link_kind::kMissing);
    fake.files.AddFile(kLinkPath, LocalLink().Build());
    EXPECT_EQ(GetLinkKind(fake.files, kLinkPath), link_kind::kLocal);
    // The file still exists, so the answer must change to a read error and not to kMissing.
    fake.files.SetUnreadable(kLinkPath);
    EXPECT_EQ(GetLinkKind(fake.files, kLinkPath), link_kind::kReadError);
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), L"");
}

TEST_F(LinkFileTest, TargetOfALocalLinkWhenTheFileExists) {
    fake.files.AddFile(kLinkPath, LocalLink().Build());
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), L"");  // target missing
    fake.files.AddFile(kTarget);
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), kTarget);
    EXPECT_EQ(GetLinkTarget(platform, L"C:\\missing.lnk"), L"");
}

TEST_F(LinkFileTest, NetworkAndMixedLinksGiveNoTarget) {
    // The target exists from the start, so the empty results below stem from the link's kind and
    // not from a missing file.
    fake.files.AddFile(kTarget);
    LinkFixture network = LocalLink();
    network.linkInfoFlags = 2;
    network.zeroNetworkOffset = false;
    fake.files.AddFile(kLinkPath, network.Build());
    EXPECT_EQ(GetLinkKind(fake.files, kLinkPath), link_kind::kNetwork);
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), L"");

    LinkFixture both = network;
    both.linkInfoFlags = 3;
    fake.files.AddFile(kLinkPath, both.Build());
    EXPECT_EQ(GetLinkKind(fake.files, kLinkPath), link_kind::kBoth);
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), L"");
}

TEST_F(LinkFileTest, BasePathEndingAtTheNetworkOffset) {
    LinkFixture link = LocalLink();
    // The kind follows the flags, so a nonzero network offset alone must not cost the link its
    // target.
    link.zeroNetworkOffset = false;  // flags still say local only
    fake.files.AddFile(kTarget);
    fake.files.AddFile(kLinkPath, link.Build());
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), kTarget);
}

TEST_F(LinkFileTest, FallsBackToTheUnicodeBasePath) {
    const std::wstring unicodeTarget = L"C:\\Program Files\\App\\\u65e5\u672c.exe";
    LinkFixture link;
    link.ansiBasePath = "C:\\Program Files\\App\\??.exe";  // what the ANSI code page keeps of the name
    link.linkInfoHeaderSize = 0x24;
    link.unicodeBasePath = unicodeTarget;
    fake.files.AddFile(kLinkPath, link.Build());
    // Neither spelling exists as a file yet. Once the Unicode one does, it is returned, because
    // the ANSI path with its question marks still finds nothing.
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), L"");
    fake.files.AddFile(unicodeTarget);
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), unicodeTarget);
}

TEST_F(LinkFileTest, AnsiBasePathIsDecodedWithTheAnsiCodePage) {
    const std::wstring target = L"C:\\Caf\u00e9\\app.exe";
    LinkFixture link;
    link.ansiBasePath = "C:\\Caf\xe9\\app.exe";  // Windows-1252
    fake.files.AddFile(target);
    fake.files.AddFile(kLinkPath, link.Build());
    EXPECT_EQ(GetLinkTarget(platform, kLinkPath), target);
}

}  // namespace
}  // namespace zentu
