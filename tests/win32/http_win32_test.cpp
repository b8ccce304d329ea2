// WinHTTP against a loopback server started by the test: bodies, status outcomes, the size limit, a
// refused port and a silent server.
#include <gtest/gtest.h>

#include <string>

#include "platform/win32/win32_http.h"
#include "win32/loopback_http_server.h"

namespace zentu {
namespace {

// Starts a new server for each test and sends requests through the real client.
class Win32HttpTest : public ::testing::Test {
protected:
    // A fatal failure in SetUp keeps the test body from running, so no request is sent to a server
    // that is not listening.
    void SetUp() override { ASSERT_TRUE(server.Listening()); }

    // The defaults leave room for ordinary answers; tests about the size limit or the time-out
    // pass their own values.
    HttpResponse Get(const std::wstring& url, size_t maxBodyBytes = 64 * 1024, int receiveTimeoutMs = 30000) {
        HttpRequest request;
        request.url = url;
        request.maxBodyBytes = maxBodyBytes;
        request.receiveTimeoutMs = receiveTimeoutMs;
        return http.Get(request);
    }

    loopback::HttpServer server;
    Win32Http http;
};

TEST_F(Win32HttpTest, AnOkAnswerGivesItsBody) {
    server.Serve("/infofiles/zu-update.upt", "[Main]\r\nVersion=2.4.0.0\r\n");
    const HttpResponse response = Get(server.Url("/infofiles/zu-update.upt"));
    EXPECT_TRUE(response.status.ok()) << response.status.code();
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "[Main]\r\nVersion=2.4.0.0\r\n");
    EXPECT_FALSE(response.truncated);
}

// Both 404, for a path that was never served, and 410 count as not found, while 500 is a failure.
// The server does send "oops" with the 500, but the body of a failed answer must not reach the
// caller.
TEST_F(Win32HttpTest, StatusLinesKeepNotFoundApartFromFailure) {
    server.Serve("/gone", "", 410);
    server.Serve("/broken", "oops", 500);
    const HttpResponse missing = Get(server.Url("/missing"));
    EXPECT_TRUE(missing.status.notFound());
    EXPECT_EQ(missing.statusCode, 404);
    EXPECT_TRUE(Get(server.Url("/gone")).status.notFound());
    const HttpResponse broken = Get(server.Url("/broken"));
    EXPECT_TRUE(broken.status.failed());
    EXPECT_EQ(broken.statusCode, 500);
    EXPECT_TRUE(broken.body.empty());
}

TEST_F(Win32HttpTest, NothingPastTheLimitIsRead) {
    server.Serve("/big", std::string(100 * 1024, 'x'));
    server.Serve("/full", std::string(1000, 'y'));
    // The server has 102400 bytes and the limit is 65536, so the body is cut there and marked as
    // truncated, yet the status stays ok.
    const HttpResponse big = Get(server.Url("/big"), 64 * 1024);
    EXPECT_TRUE(big.status.ok());
    EXPECT_EQ(big.body.size(), 64u * 1024u);
    EXPECT_TRUE(big.truncated);
    // A body that exactly fills the limit is complete, so reaching the limit alone must not set
    // the mark.
    const HttpResponse full = Get(server.Url("/full"), 1000);
    EXPECT_EQ(full.body.size(), 1000u);
    EXPECT_FALSE(full.truncated);
}

TEST_F(Win32HttpTest, ARefusedPortAndABadAddressFailWithoutAnAnswer) {
    const HttpResponse refused = Get(L"http://127.0.0.1:" + std::to_wstring(loopback::ClosedLoopbackPort()) + L"/x");
    EXPECT_TRUE(refused.status.failed());
    // Zero means that no status line was ever received.
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_TRUE(Get(L"not an address").status.failed());
    EXPECT_EQ(Get(L"ftp://127.0.0.1/x").status.code(), http_err::kUnrecognizedScheme);
}

TEST_F(Win32HttpTest, ASilentServerEndsInATimeOut) {
    server.Hold(true);
    // One second in place of the default thirty keeps the test short.
    const HttpResponse response = Get(server.Url("/silent"), 64 * 1024, 1000);
    EXPECT_TRUE(response.status.failed());
    EXPECT_EQ(response.status.code(), http_err::kTimeout);
    // Lets the held request go before the fixture destroys the server.
    server.Hold(false);
}

}  // namespace
}  // namespace zentu
