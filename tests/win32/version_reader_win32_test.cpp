// Version resources: the test program's own, read back through the first translation.
#include <gtest/gtest.h>

#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_version_reader.h"
#include "test_scratch.h"

namespace zentu {
namespace {

// A caller passes the string names it wants, and the reader fills a resource with the strings
// found, the language and the fixed version numbers. The tests cover a full read, files that yield
// nothing, and a read that asks for no strings. The expected values must match the resource linked
// into the test program, so change both together.
TEST(Win32VersionReaderTest, ReadsThisProgramsOwnResource) {
    // LegalTrademarks is requested although it is absent, which shows that one missing name does
    // not fail the whole read.
    const std::wstring names[] = {L"CompanyName", L"FileDescription", L"ProductVersion", L"LegalTrademarks",
                                  L"companyname"};
    VersionResource resource;
    Win32VersionReader reader;
    ASSERT_TRUE(reader.Read(Win32System().GetExecutablePath(), names, std::size(names), resource).ok());
    // The resource's first translation is German / Western European, table "040704e4".
    EXPECT_EQ(resource.language, 0x0407);
    EXPECT_EQ(resource.codePage, 0x04E4);
    EXPECT_EQ(resource.strings[L"CompanyName"], L"Zentu Test Company");
    EXPECT_EQ(resource.strings[L"FileDescription"], L"Zentu Win32 platform tests");
    EXPECT_EQ(resource.strings[L"ProductVersion"], L"9.8.7.6");
    // count() leaves the map as it is, whereas [] would insert an empty entry.
    EXPECT_EQ(resource.strings.count(L"LegalTrademarks"), 0u);  // not in the resource
    ASSERT_TRUE(resource.hasFixedInfo);
    EXPECT_EQ(resource.fileVersionMS, 0x00040003u);
    EXPECT_EQ(resource.fileVersionLS, 0x00020001u);
    EXPECT_EQ(resource.productVersionMS, 0x00090008u);
    EXPECT_EQ(resource.productVersionLS, 0x00070006u);
}

TEST(Win32VersionReaderTest, FilesWithoutAResourceAreNotFound) {
    Win32FileSystem files;
    const std::wstring folder = win32_test::NewScratchFolder(L"ZentuVersion");
    ASSERT_TRUE(files.WriteWholeFile(folder + L"\\plain.txt", "no resource here").ok());
    const std::wstring name = L"CompanyName";
    Win32VersionReader reader;
    // A file without a resource, a missing file and an empty path must all give the same not-found
    // status.
    for (const std::wstring& path : {folder + L"\\plain.txt", folder + L"\\missing.exe", std::wstring()}) {
        // Declared inside the loop so that nothing carries over from the previous path.
        VersionResource resource;
        Status status = reader.Read(path, &name, 1, resource);
        EXPECT_TRUE(status.notFound()) << "error " << status.code();
        EXPECT_TRUE(resource.strings.empty());
        EXPECT_FALSE(resource.hasFixedInfo);
    }
    files.DeleteTree(folder);
}

TEST(Win32VersionReaderTest, SystemFilesHaveAFixedBlock) {
    Win32VersionReader reader;
    VersionResource resource;
    // With null names and a count of 0, only the fixed block is wanted, so the string map must
    // stay empty.
    ASSERT_TRUE(reader.Read(Win32System().GetSystemFolder() + L"\\kernel32.dll", nullptr, 0, resource).ok());
    EXPECT_TRUE(resource.hasFixedInfo);
    EXPECT_TRUE(resource.strings.empty());
}

}  // namespace
}  // namespace zentu
