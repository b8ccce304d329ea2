/*
 * Runs the update check thread from start to finish against fake services and looks at what it
 * offers, what it requests and what it reports. The fixture gives the executable a version, a test
 * publishes update information or settings files, and RunThread then starts the thread and plays
 * the window's part until the thread ends. The page offered comes back as the return value, while
 * the wake count and the check's result stay in the fixture. Publishing and adding files must come
 * before RunThread, since the thread reads them while it runs.
 */
#include "update/update_check.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "product_pages.h"
#include "update/check_update_thread.h"

namespace zentu {
namespace {

// The fixture never creates this file, so unless a test adds it the thread runs with no settings
// at all.
constexpr wchar_t kSettings[] = L"C:\\Users\\Tester\\AppData\\Roaming\\Zentu\\Zentu Uninstaller\\Select.ini";
constexpr wchar_t kTestFile[] = L"C:\\Program Files (x86)\\Zentu\\TestVerson.ini";
constexpr wchar_t kOwnVersion[] = L"2.3.0.0";

// Holds the fakes and the outcome of the last run; the constructor sets the own version that the
// tables below compare against.
class UpdateCheckTest : public ::testing::Test {
protected:
    UpdateCheckTest() {
        VersionResource resource;
        resource.strings[L"FileVersion"] = kOwnVersion;
        fake.versions.SetVersion(fake_paths::kExecutable, resource);
    }

    void Publish(std::string body, int statusCode = 200) {
        fake.http.SetDocument(product_pages::kUpdateInfoUrl, std::move(body), statusCode);
    }

    // Runs the thread to its end, running its offers here as the window does on its message.
    std::vector<std::wstring> RunThread() {
        // The callback only counts wake-ups; the offer itself is fetched by polling below, so a
        // test can check both numbers separately.
        TCheckUpdateThread thread(fake.platform(), kSettings, [this] { ++wakes; });
        thread.Start();
        std::vector<std::wstring> offered;
        // At most 20000 rounds of at least 1 ms each, so a thread that hangs fails the test after
        // some twenty seconds instead of blocking the run. Offers are collected only inside the
        // loop: one still pending when Finished() turns true would be missed.
        for (int i = 0; !thread.Finished() && i < 20000; ++i) {
            thread.RunPendingOffer([&offered](const std::wstring& page) { offered.push_back(page); });
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // EXPECT and not ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(thread.Finished());
        // Taken before the thread object goes out of scope, so that tests can read it afterwards.
        result = thread.Result();
        return offered;
    }

    FakePlatform fake;
    int wakes = 0;
    // Overwritten by each RunThread, whereas wakes and the fake's request list go on growing over
    // several runs in one test.
    UpdateCheckResult result;
};

struct ThreadCase {
    const char* name;
    std::string body;  // empty with statusCode 0: nothing published (no network)
    int statusCode;
    bool offered;
    // Left empty and not compared when nothing is offered.
    std::wstring page;  // the page offered
};

class UpdateThreadTest : public UpdateCheckTest, public ::testing::WithParamInterface<ThreadCase> {};

TEST_P(UpdateThreadTest, OffersTheDownloadPageOnlyForANewerPublishedVersion) {
    const ThreadCase& c = GetParam();
    if (c.statusCode != 0) Publish(c.body, c.statusCode);
    const std::vector<std::wstring> offered = RunThread();
    // Has to be fatal: with a wrong count, front() below could be called on an empty vector.
    ASSERT_EQ(offered.size(), c.offered ? 1u : 0u);
    EXPECT_EQ(wakes, c.offered ? 1 : 0);
    if (c.offered) {
        EXPECT_EQ(offered.front(), c.page);
    }
    // Every case expects exactly one request, the failing ones too, so a failed fetch must not be
    // retried.
    ASSERT_EQ(fake.http.Requests().size(), 1u);
    const HttpRequest request = fake.http.Requests().front();
    EXPECT_EQ(request.url, product_pages::kUpdateInfoUrl);
    EXPECT_EQ(request.connectTimeoutMs, 10000);
    EXPECT_EQ(request.receiveTimeoutMs, 30000);
    EXPECT_EQ(request.maxBodyBytes, 64u * 1024u);
}

// Expected wherever the information is newer but gives no AppUrl that may be opened.
const std::wstring kProduct = product_pages::kProductPage;

INSTANTIATE_TEST_SUITE_P(
    Answers, UpdateThreadTest,
    ::testing::Values(
        ThreadCase{"Newer", "[Main]\r\nVersion=2.4.0.0\r\nAppUrl=https://get.zentu.example/new\r\n", 200, true,
                   L"https://get.zentu.example/new"},
        ThreadCase{"NewerWithoutAppUrl", "[Main]\r\nVersion=3.0\r\n", 200, true, kProduct},
        ThreadCase{"Older", "[Main]\r\nVersion=2.2.9.9\r\nAppUrl=https://get.zentu.example/\r\n", 200, false, L""},
        ThreadCase{"Equal", "[Main]\r\nVersion=2.3.0.0\r\n", 200, false, L""},
        ThreadCase{"OnlyTheBuildNewer", "[Main]\r\nVersion=2.3.0.7\r\n", 200, false, L""},
        ThreadCase{"NoNetwork", "", 0, false, L""},
        ThreadCase{"NotFound", "[Main]\r\nVersion=9.0\r\n", 404, false, L""},
        ThreadCase{"ServerError", "[Main]\r\nVersion=9.0\r\n", 500, false, L""},
        ThreadCase{"NotIni", "<html><body>Version=9.0</body></html>", 200, false, L""},
        ThreadCase{"Oversized", "[Main]\r\nVersion=9.0\r\n" + std::string(64 * 1024, ';'), 200, false, L""},
        ThreadCase{"AppUrlAProgram", "[Main]\r\nVersion=9.0\r\nAppUrl=C:\\Windows\\system32\\calc.exe\r\n", 200, true,
                   kProduct},
        ThreadCase{"AppUrlAnotherScheme", "[Main]\r\nVersion=9.0\r\nAppUrl=file:///C:/evil.exe\r\n", 200, true,
                   kProduct},
        ThreadCase{"AppUrlWithABlank", "[Main]\r\nVersion=9.0\r\nAppUrl=https://x.example/a\" b\r\n", 200, true,
                   kProduct},
        ThreadCase{"AppUrlPlainHttp", "[Main]\r\nVersion=9.0\r\nAppUrl=HTTP://x.example/\r\n", 200, true,
                   L"HTTP://x.example/"}),
    [](const ::testing::TestParamInfo<ThreadCase>& info) { return std::string(info.param.name); });

TEST_F(UpdateCheckTest, AnExactlyFullBodyIsStillRead) {
    std::string body = "[Main]\r\nVersion=9.0\r\n";
    // The text before it is 21 bytes, so 65515 semicolons bring the body to exactly 65536, the
    // largest size that is still accepted.
    body += std::string(64 * 1024 - body.size(), ';');
    Publish(body);
    EXPECT_EQ(RunThread().size(), 1u);
    EXPECT_TRUE(result.fetched);
    EXPECT_EQ(result.publishedVersion, L"9.0");
}

TEST_F(UpdateCheckTest, TheTestFileReplacesTheOwnVersionAndTheAddress) {
    Publish("[Main]\r\nVersion=2.3.0.0\r\n");
    fake.files.AddFile(kTestFile, "[Main]\r\nTestVersion=1.0.0.0\r\n");
    // No TestUrl: the regular information now counts as newer.
    EXPECT_EQ(RunThread().size(), 1u);
    EXPECT_EQ(result.ownVersion, L"1.0.0.0");
    // The request list covers both runs of this test, so back() is the latest one.
    EXPECT_EQ(fake.http.Requests().back().url, product_pages::kUpdateInfoUrl);

    // A plain-HTTP test server is allowed there.
    fake.http.SetDocument(L"http://127.0.0.1:8123/zu-update.upt", "[Main]\r\nVersion=2.2\r\n");
    fake.files.AddFile(kTestFile, "[Main]\r\nTestUrl=http://127.0.0.1:8123/zu-update.upt\r\n");
    EXPECT_TRUE(RunThread().empty());
    EXPECT_EQ(fake.http.Requests().back().url, L"http://127.0.0.1:8123/zu-update.upt");
    EXPECT_EQ(result.ownVersion, kOwnVersion);
    EXPECT_EQ(result.publishedVersion, L"2.2");
}

TEST_F(UpdateCheckTest, WithoutAVersionResourceNothingCountsAsNewer) {
    fake.versions.Remove(fake_paths::kExecutable);
    Publish("[Main]\r\nVersion=9.0.0.0\r\n");
    EXPECT_TRUE(RunThread().empty());
    EXPECT_EQ(result.ownVersion, L"Unknown");
}

struct SettingCase {
    const char* settings;  // null: no Select.ini
    bool checks;
};

class UpdateSettingTest : public UpdateCheckTest, public ::testing::WithParamInterface<SettingCase> {};

// Only the value 0, with or without blanks around the equals sign, turns the check off; a missing
// file, a missing entry and "no" all leave it on. With the check off there must be no request
// either, not just no offer.
TEST_P(UpdateSettingTest, CheckForUpdatesZeroTurnsTheRequestOff) {
    if (GetParam().settings) fake.files.AddFile(kSettings, GetParam().settings);
    Publish("[Main]\r\nVersion=9.0\r\n");
    EXPECT_EQ(RunThread().size(), GetParam().checks ? 1u : 0u);
    EXPECT_EQ(fake.http.Requests().size(), GetParam().checks ? 1u : 0u);
}

INSTANTIATE_TEST_SUITE_P(Settings, UpdateSettingTest,
                         ::testing::Values(SettingCase{nullptr, true},
                                           SettingCase{"[Main]\r\nLanguage=English\r\n", true},
                                           SettingCase{"[Main]\r\nCheckForUpdates=1\r\n", true},
                                           SettingCase{"[Main]\r\nCheckForUpdates=0\r\n", false},
                                           SettingCase{"[Main]\r\nCheckForUpdates = 0\r\n", false},
                                           SettingCase{"[Main]\r\nCheckForUpdates=no\r\n", true}));

TEST_F(UpdateCheckTest, AThreadStillWaitingForTheNetworkIsLeftToEndAndNeverOffers) {
    Publish("[Main]\r\nVersion=9.0\r\n");
    std::promise<void> entered;
    std::promise<void> release;
    std::shared_future<void> released = release.get_future().share();
    // A promise can only be moved, so it sits behind a shared pointer that lets the callback be
    // copied and keeps it alive for as long as a copy exists. From here on entered is empty and
    // only enteredSignal may be used.
    auto enteredSignal = std::make_shared<std::promise<void>>(std::move(entered));
    std::future<void> enteredFuture = enteredSignal->get_future();
    fake.http.SetBeforeAnswer([enteredSignal, released](const HttpRequest&) {
        // A promise can be set once, so this callback serves a single request; a second one would
        // throw here.
        enteredSignal->set_value();
        released.wait();
    });
    bool offered = false;
    {
        TCheckUpdateThread thread(fake.platform(), kSettings, [this] { ++wakes; });
        thread.Start();
        // Makes sure the worker is inside the request before the thread object is tested and
        // destroyed; otherwise the test could pass without ever meeting an open request.
        enteredFuture.wait();
        EXPECT_FALSE(thread.Finished());
        thread.RunPendingOffer([&offered](const std::wstring&) { offered = true; });
        // Destroyed while the request is open: this returns without waiting for it.
    }
    // Must come after the block above: released earlier, the request would no longer be open when
    // the thread object is destroyed. Without it the worker would wait forever.
    release.set_value();
    EXPECT_FALSE(offered);
}

}  // namespace
}  // namespace zentu
