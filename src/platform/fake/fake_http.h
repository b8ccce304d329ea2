// In-memory web: documents by address, recorded requests, and a hook that stands in for a slow server.
#pragma once

#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "platform/http.h"

namespace zentu {

// Addresses match exactly. An address without a document fails as a name that does not resolve,
// as a machine without network does. Safe to call from several threads.
class FakeHttp final : public Http {
public:
    FakeHttp() = default;

    // The call refers to this object: the test keeps the fake until its requests are answered.
    Fetch Fetcher() override;

    // Serves body with the given status line at url.
    void SetDocument(const std::wstring& url, std::string body, int statusCode = 200);
    // Makes every request to url fail with code, without an answer.
    void SetFailure(const std::wstring& url, uint32_t code);
    // Runs on the caller's thread before each answer is returned (a test blocks here to keep a request open).
    void SetBeforeAnswer(std::function<void(const HttpRequest&)> hook);
    std::vector<HttpRequest> Requests() const;

private:
    HttpResponse Answer(const HttpRequest& request, std::function<void(const HttpRequest&)>& hook);

    struct Document {
        std::string body;
        int statusCode = 200;
        uint32_t failure = 0;
    };

    mutable std::mutex mutex_;
    std::map<std::wstring, Document> documents_;
    std::function<void(const HttpRequest&)> beforeAnswer_;
    std::vector<HttpRequest> requests_;
};

}  // namespace zentu
