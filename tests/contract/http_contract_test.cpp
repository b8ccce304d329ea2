// The HTTP service's contract: the same outcomes from the fake and from WinHTTP against a loopback server.
#include <string>

#include "contract/contract_fixture.h"

namespace zentu {
namespace {

// Sends GET requests to addresses supplied by the environment and checks how the answer is split
// between the status, the status code, the body and the truncation flag. Get bounds the body at 64
// KB unless a test passes its own limit.
class HttpContract : public ContractTest {
protected:
    HttpResponse Get(const std::wstring& url, size_t maxBodyBytes = 64 * 1024) {
        HttpRequest request;
        request.url = url;
        request.maxBodyBytes = maxBodyBytes;
        return env_->http().Get(request);
    }
};

TEST_F(HttpContract, AnOkAnswerGivesItsWholeBody) {
    const HttpResponse response = Get(env_->serve("/info.upt", "[Main]\r\nVersion=2.4\r\n", 200));
    EXPECT_TRUE(response.status.ok()) << response.status.code();
    EXPECT_EQ(response.statusCode, 200);
    EXPECT_EQ(response.body, "[Main]\r\nVersion=2.4\r\n");
    EXPECT_FALSE(response.truncated);
}

TEST_F(HttpContract, StatusLinesAreFoundNotFoundOrFailed) {
    struct Case {
        int statusCode;
        bool notFound;
    };
    // 404 and 410 mean that the thing is not there; other refusals are failures. The server sends
    // a body each time, but it is withheld so that an error page is not taken for content.
    for (const Case c : {Case{404, true}, Case{410, true}, Case{500, false}, Case{403, false}}) {
        const HttpResponse response = Get(env_->serve("/s" + std::to_string(c.statusCode), "body", c.statusCode));
        EXPECT_EQ(response.statusCode, c.statusCode);
        EXPECT_EQ(response.status.notFound(), c.notFound) << c.statusCode;
        EXPECT_EQ(response.status.failed(), !c.notFound) << c.statusCode;
        EXPECT_TRUE(response.body.empty()) << c.statusCode;
    }
}

TEST_F(HttpContract, TheBodyStopsAtTheLimit) {
    const std::wstring url = env_->serve("/big", std::string(5000, 'x'), 200);
    const HttpResponse limited = Get(url, 4096);
    EXPECT_TRUE(limited.status.ok());
    EXPECT_EQ(limited.body, std::string(4096, 'x'));
    EXPECT_TRUE(limited.truncated);
    // A body of exactly the limit is complete. The client must tell 5000 of 5000 bytes from 4096
    // of 5000.
    const HttpResponse exact = Get(url, 5000);
    EXPECT_EQ(exact.body.size(), 5000u);
    EXPECT_FALSE(exact.truncated);
}

TEST_F(HttpContract, NoAnswerIsAFailureWithoutAStatusLine) {
    const HttpResponse refused = Get(env_->refusedAddress());
    EXPECT_TRUE(refused.status.failed());
    // A status code of 0 marks that no status line arrived.
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_TRUE(refused.body.empty());
    // The scheme is refused with a code of its own.
    EXPECT_EQ(Get(L"ftp://127.0.0.1/x").status.code(), http_err::kUnrecognizedScheme);
}

}  // namespace
}  // namespace zentu
