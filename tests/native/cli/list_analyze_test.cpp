/*
 * Runs the list command against one registered program that has neither size nor date, and checks
 * what changes when analysis is asked for. The fixture seeds files and registry, each test runs
 * the console on that fake, and OnlyRecord turns the output into the single JSON record. The
 * second test runs twice on the same fake, so the cache file left by the first run feeds the
 * second.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>

#include "frame/text_encoding.h"
#include "native/cli/cli_fixture.h"
#include "native/inventory/uninstall_fixture.h"

namespace zentu {
namespace {

using testing_cli::CliOutcome;
using testing_cli::RunCliOn;
using namespace testing_inventory;

const std::wstring kFolder = L"C:\\Program Files (x86)\\Measured";
// Both tests look at this path: the second proves that the cache appears here, which gives the
// first one's absence check its meaning.
const std::wstring kCache = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\SoftwareCache.ini";

class ListAnalyzeTest : public ::testing::Test {
protected:
    ListAnalyzeTest() {
        // The sizes add up to 6240 bytes, and one file sits in a subfolder, so a scan of the top
        // level alone would report 1240.
        fake.files.AddFile(kFolder + L"\\app.exe", std::string(1000, 'a'));
        fake.files.AddFile(kFolder + L"\\data\\big.dat", std::string(5000, 'd'));
        fake.files.AddFile(kFolder + L"\\uninst.exe", std::string(240, 'u'));
        // No size and no date in the registration: only the analysis can tell.
        AddUninstallEntry(
            fake.registry, RootKey::LocalMachine, L"Measured",
            {Text(L"DisplayName", L"Measured App"), Text(L"Publisher", L"Tape Measure Ltd"),
             Text(L"UninstallString", L"\"" + kFolder + L"\\uninst.exe\""), Text(L"InstallLocation", kFolder)});
    }

    // Parsing without exceptions turns malformed output into a non-array, which fails the
    // expectation with the raw text shown.
    nlohmann::json OnlyRecord(const CliOutcome& outcome) {
        EXPECT_EQ(outcome.exitCode, 0) << Utf8FromWide(outcome.err);
        const auto list = nlohmann::json::parse(Utf8FromWide(outcome.out), nullptr, false);
        EXPECT_TRUE(list.is_array() && list.size() == 1) << Utf8FromWide(outcome.out);
        return list.is_array() && list.size() == 1 ? list[0] : nlohmann::json::object();
    }

    FakePlatform fake;
};

TEST_F(ListAnalyzeTest, WithoutAnalyzeNothingIsMeasuredOrWritten) {
    const nlohmann::json record = OnlyRecord(RunCliOn(fake, {L"list", L"--json"}));
    EXPECT_EQ(record["Size"], 0);
    EXPECT_EQ(record["SizeText"], "0 Byte");
    EXPECT_EQ(record["InstallDate"], 0.0);
    EXPECT_FALSE(fake.files.FileContent(kCache).has_value());
}

TEST_F(ListAnalyzeTest, AnalyzeMeasuresTheFolderDatesTheUninstallerAndWritesTheCache) {
    const nlohmann::json record = OnlyRecord(RunCliOn(fake, {L"list", L"--analyze", L"--json"}));
    EXPECT_EQ(record["Size"], 1000 + 5000 + 240);
    // 6240 / 1024 = 6.09375, shown with two decimals.
    EXPECT_EQ(record["SizeText"], "6.09 KB");
    // The uninstaller file was created at the fake's clock, 2024-03-15.
    EXPECT_EQ(static_cast<int>(record["InstallDate"].get<double>()), 45366);
    EXPECT_EQ(record["InstallDateText"], "3/15/2024");
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);

    const auto cache = fake.files.FileContent(kCache);
    ASSERT_TRUE(cache.has_value()) << "the analysis writes the cache as the window's does";
    // The cache may be stored as UTF-16; compare without the zero bytes.
    std::string narrow;
    for (char ch : *cache)
        if (ch != '\0') narrow += ch;
    EXPECT_NE(narrow.find("[Measured App]"), std::string::npos) << narrow;
    EXPECT_NE(narrow.find("6240"), std::string::npos) << narrow;

    // The next plain listing shows the cached results without measuring again.
    fake.files.AddFile(kFolder + L"\\added later.bin", std::string(100000, 'x'));
    // Measuring again would give 106240.
    const nlohmann::json cached = OnlyRecord(RunCliOn(fake, {L"list", L"--json"}));
    EXPECT_EQ(cached["Size"], 6240);
    EXPECT_EQ(cached["InstallDateText"], "3/15/2024");
}

}  // namespace
}  // namespace zentu
