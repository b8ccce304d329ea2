/*
 * Checks how version strings are read from a file's version resource, one numbered field at a time
 * or as a whole record. The fake maps a path to a resource or to a failure. An unreadable resource
 * or a bad field number gives "Unknown", whereas a string the resource lacks gives an empty text.
 */
#include "frame/version_routines.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_platform.h"

namespace zentu {
namespace {

constexpr const wchar_t* kFile = L"C:\\Program Files\\App\\app.exe";

// Fills the strings behind all eleven numbered fields, plus PrivateBuild, which has no number and
// serves as the extra string.
VersionResource FullResource() {
    VersionResource resource;
    resource.language = 0x0409;
    resource.codePage = 0x04B0;
    resource.strings = {
        {L"Comments", L"comments"},   {L"CompanyName", L"Company"},      {L"FileDescription", L"App"},
        {L"FileVersion", L"1.2.3.4"}, {L"InternalName", L"app"},         {L"LegalCopyright", L"(C) 2024"},
        {L"LegalTrademarks", L"TM"},  {L"OriginalFileName", L"app.exe"}, {L"ProductName", L"The App"},
        {L"ProductVersion", L"1.2"},  {L"WOW Version", L"wow"},          {L"PrivateBuild", L"private"},
    };
    resource.hasFixedInfo = true;
    // Each half holds two 16-bit parts: 0x00010002 is 1.2 and 0x00030004 is 3.4, together 1.2.3.4.
    resource.fileVersionMS = 0x00010002;
    resource.fileVersionLS = 0x00030004;
    resource.productVersionMS = 0x00010002;
    return resource;
}

TEST(VersionField, EveryFieldByNumber) {
    FakePlatform fake;
    fake.versions.SetVersion(kFile, FullResource());
    const wchar_t* expected[] = {L"comments", L"Company", L"App",     L"1.2.3.4", L"app", L"(C) 2024",
                                 L"TM",       L"app.exe", L"The App", L"1.2",     L"wow"};
    for (int field = 0; field <= 10; ++field)
        EXPECT_EQ(GetVersionField(fake.versions, kFile, field), expected[field]) << field;
}

TEST(VersionField, UnknownWithoutAResourceOrForABadFieldNumber) {
    FakePlatform fake;
    // Runs one step past both ends of the valid range 0 to 10.
    for (int field = -1; field <= 11; ++field) {
        EXPECT_EQ(GetVersionField(fake.versions, kFile, field), L"Unknown") << field;
        EXPECT_EQ(GetVersionField(fake.versions, L"", field), L"Unknown") << field;
    }
    fake.versions.SetFailure(kFile, err::kAccessDenied);
    EXPECT_EQ(GetVersionField(fake.versions, kFile, version_field::kFileVersion), L"Unknown");
    fake.versions.SetVersion(kFile, FullResource());
    // The resource is readable now, so "Unknown" can come from the number alone.
    EXPECT_EQ(GetVersionField(fake.versions, kFile, -1), L"Unknown");
    EXPECT_EQ(GetVersionField(fake.versions, kFile, 11), L"Unknown");
}

TEST(VersionField, AStringTheResourceLacksIsEmpty) {
    FakePlatform fake;
    VersionResource resource = FullResource();
    resource.strings.erase(L"FileVersion");
    fake.versions.SetVersion(kFile, resource);
    EXPECT_EQ(GetVersionField(fake.versions, kFile, version_field::kFileVersion), L"");
    EXPECT_EQ(GetVersionField(fake.versions, kFile, version_field::kProductName), L"The App");
}

TEST(VersionInfoRead, StandardStringsFixedBlockAndTheExtraString) {
    FakePlatform fake;
    fake.versions.SetVersion(kFile, FullResource());
    VersionInfo info;
    ASSERT_TRUE(ReadVersionInfo(fake.versions, kFile, L"PrivateBuild", info));
    // Language 0x0409 and code page 0x04B0, as four hex digits each.
    EXPECT_EQ(info.translation, L"040904B0");
    EXPECT_EQ(info.companyName, L"Company");
    EXPECT_EQ(info.originalFileName, L"app.exe");
    EXPECT_EQ(info.extra, L"private");
    EXPECT_TRUE(info.hasFixedInfo);
    EXPECT_EQ(info.fileVersionMS, 0x00010002u);
    EXPECT_EQ(info.fileVersionLS, 0x00030004u);

    // The same info object is reused, so the extra string of the first read must be cleared.
    ASSERT_TRUE(ReadVersionInfo(fake.versions, kFile, L"", info));
    EXPECT_EQ(info.extra, L"");
    EXPECT_FALSE(ReadVersionInfo(fake.versions, L"C:\\other.exe", L"", info));
    EXPECT_EQ(info.companyName, L"");  // nothing stale from the earlier read
}

}  // namespace
}  // namespace zentu
