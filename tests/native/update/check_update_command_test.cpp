/*
 * Runs the check-update command through the command line front end and checks its exit code,
 * output and error text. The fixture fixes the program's own version, and a test that wants an
 * answer places a document at the update address of the fake HTTP source.
 */
#include <gtest/gtest.h>

#include <string>

#include "../cli/cli_fixture.h"
#include "platform/fake/fake_platform.h"
#include "product_pages.h"

namespace zentu {
namespace {

using testing_cli::RunCliOn;

class CheckUpdateCommandTest : public ::testing::Test {
protected:
    CheckUpdateCommandTest() {
        VersionResource resource;
        resource.strings[L"FileVersion"] = L"2.3.0.0";
        fake.versions.SetVersion(fake_paths::kExecutable, resource);
    }

    FakePlatform fake;
};

TEST_F(CheckUpdateCommandTest, ReportsANewerVersionAsJson) {
    fake.http.SetDocument(product_pages::kUpdateInfoUrl,
                          "[Main]\r\nVersion=2.4.0.1\r\nAppUrl=https://get.zentu.example/\r\n");
    const auto outcome = RunCliOn(fake, {L"check-update", L"--json"});
    EXPECT_EQ(outcome.exitCode, 0);
    EXPECT_EQ(outcome.out,
              L"{\"OwnVersion\":\"2.3.0.0\",\"PublishedVersion\":\"2.4.0.1\",\"Newer\":true,"
              L"\"Page\":\"https://get.zentu.example/\"}\n");
    EXPECT_EQ(outcome.err, L"");
}

TEST_F(CheckUpdateCommandTest, ReportsAnOlderVersionAsText) {
    fake.http.SetDocument(product_pages::kUpdateInfoUrl, "[Main]\r\nVersion=2.2\r\n");
    const auto outcome = RunCliOn(fake, {L"check-update"});
    EXPECT_EQ(outcome.exitCode, 0);
    // The document names no page, so the product page is printed instead. The version appears as
    // published, "2.2", without being filled up to four parts.
    EXPECT_EQ(outcome.out, L"Own version: 2.3.0.0\nPublished version: 2.2\nNewer: no\nPage: " +
                               std::wstring(product_pages::kProductPage) + L"\n");
}

TEST_F(CheckUpdateCommandTest, NothingFetchedEndsWithOne) {
    // The check at start-up being off does not stop the one the user asked for.
    fake.files.AddFile(L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini",
                       "[Main]\r\nCheckForUpdates=0\r\n");
    const auto outcome = RunCliOn(fake, {L"check-update", L"--json"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.err,
              L"could not fetch the update information from " + std::wstring(product_pages::kUpdateInfoUrl) + L"\n");
    EXPECT_NE(outcome.out.find(L"\"PublishedVersion\":\"0.0.0.0\",\"Newer\":false"), std::wstring::npos) << outcome.out;
    // Exactly one request: the stored setting did not block it, and a failed fetch is not
    // repeated.
    EXPECT_EQ(fake.http.Requests().size(), 1u);
}

TEST_F(CheckUpdateCommandTest, HelpNamesTheCommandAsItsFlagDoes) {
    const auto asCommand = RunCliOn(fake, {L"help", L"check-update"});
    EXPECT_EQ(asCommand.exitCode, 0);
    EXPECT_NE(asCommand.out.find(L"--json"), std::wstring::npos);
    EXPECT_EQ(asCommand.out, RunCliOn(fake, {L"check-update", L"--help"}).out);
    EXPECT_NE(RunCliOn(fake, {L"--help"}).out.find(L"check-update"), std::wstring::npos);
    // Asking for help must not reach the network.
    EXPECT_TRUE(fake.http.Requests().empty());
}

}  // namespace
}  // namespace zentu
