/*
 * Checks how a program name is pulled out of the raw bytes of a manifest. The first three tests
 * feed strings straight to the parser, and the last goes through a fake file system to cover the
 * read before it. An empty result serves alike for no name, no file and a failed read.
 */
#include "inventory/install_rdf.h"

#include <gtest/gtest.h>

#include "platform/fake/fake_file_system.h"

namespace zentu {
namespace {

TEST(InstallRdfTest, NameOfTheManifestInItsVariants) {
    struct Case {
        const char* what;
        // Held as a std::string because one case contains a NUL, at which a char pointer would
        // end; that case passes its length for the same reason.
        std::string manifest;
        std::wstring name;
    } cases[] = {
        {"element form", "<Description><em:id>x@y</em:id><em:name>Handy Toolbar</em:name></Description>",
         L"Handy Toolbar"},
        {"attribute form", "<Description em:id=\"x@y\" em:name=\"Handy Toolbar\"\n   em:version=\"1.0\"/>",
         L"Handy Toolbar   "},  // the line break goes, the blanks stay for the caller to trim
        {"upper-case markup", "<EM:NAME>Big Toolbar 2</EM:NAME>", L"Big Toolbar 2"},
        {"punctuation dropped", "<em:name>Fast-Search (TM) Toolbar!</em:name>", L"FastSearch TM Toolbar"},
        {"only the first name counts", "<em:name>First</em:name><em:name>Second</em:name>", L"First"},
        {"no name", "<em:id>x@y</em:id>", L""},
        {"empty file", "", L""},
        {"name at the very end, attribute", "em:name=\"Tail Toolbar\"", L"Tail Toolbar"},
        {"name at the very end, unclosed element", "<em:name>Open Toolbar", L"Open Toolbar"},
        {"two stray characters are skipped before the name", "em:name=\"  Ok\"", L"  Ok"},
        {"marker alone", "em:name", L""},
        {"non-ASCII letters are not kept", "<em:name>Caf\xC3\xA9 Toolbar</em:name>", L"Caf Toolbar"},
        {"broken UTF-8", "<em:name>\xFF\xFE\xC3 Bar</em:name>", L" Bar"},
        {"NUL inside", std::string("<em:name>A\0B</em:name>", 23), L"AB"},
    };
    for (const Case& c : cases) EXPECT_EQ(ParseInstallRdfName(c.manifest), c.name) << c.what;
}

TEST(InstallRdfTest, Utf16ManifestsWithByteOrderMark) {
    // Right for ASCII input only, where the low byte is the character and the high byte is zero.
    auto utf16le = [](const std::string& ascii) {
        std::string bytes = "\xFF\xFE";
        for (char ch : ascii) {
            bytes.push_back(ch);
            bytes.push_back('\0');
        }
        return bytes;
    };
    EXPECT_EQ(ParseInstallRdfName(utf16le("<em:name>Wide Toolbar</em:name>")), L"Wide Toolbar");
    // 2 bytes of mark, 12 characters of 2 bytes and the extra "x" make 27 bytes, so the last one
    // is half a unit and must stay out of the name.
    EXPECT_EQ(ParseInstallRdfName(utf16le("<em:name>Odd") + "x"), L"Odd");  // odd trailing byte
    EXPECT_EQ(ParseInstallRdfName("\xEF\xBB\xBF<em:name>Bom Toolbar</em:name>"), L"Bom Toolbar");
}

TEST(InstallRdfTest, MalformedMarkupNeverFails) {
    const std::string inputs[] = {
        "<<<<em:name",
        "em:name=\"",
        "<em:name><em:name></em:name>",
        std::string(200000, '<') + "em:name>" + std::string(200000, 'a'),
        "\x00\x01\x02em:NaMe\x03\x04",
    };
    // The names are not compared; the point is that the call returns, even with 200000 brackets
    // before the marker and 200000 letters after it.
    for (const std::string& input : inputs) EXPECT_NO_FATAL_FAILURE(ParseInstallRdfName(input));
}

TEST(InstallRdfTest, ReadsTheFileAndAnswersEmptyWhenItCannot) {
    FakeFileSystem files;
    files.AddFile(L"C:\\ext\\install.rdf", "<em:name>File Toolbar</em:name>");
    EXPECT_EQ(ReadInstallRdfName(files, L"C:\\ext\\install.rdf"), L"File Toolbar");
    EXPECT_EQ(ReadInstallRdfName(files, L"C:\\ext\\missing.rdf"), L"");
    // The path that was read successfully above now fails, which is a different case from a
    // missing file.
    files.SetUnreadable(L"C:\\ext\\install.rdf");
    EXPECT_EQ(ReadInstallRdfName(files, L"C:\\ext\\install.rdf"), L"");
}

}  // namespace
}  // namespace zentu
