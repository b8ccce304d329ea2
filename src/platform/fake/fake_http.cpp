/*
 * Answers requests from a table of canned documents instead of a network. A request goes through
 * the function from Fetcher to Answer, which records it and builds the response under the mutex.
 * The setters replace table entries under the same mutex, so a test may change answers while other
 * threads fetch.
 */
#include "platform/fake/fake_http.h"

#include <utility>

namespace zentu {

namespace {

bool HasWebScheme(const std::wstring& url) { return url.rfind(L"http://", 0) == 0 || url.rfind(L"https://", 0) == 0; }

}  // namespace

Http::Fetch FakeHttp::Fetcher() {
    return [this](const HttpRequest& request) {
        // Answer copies the hook here under the lock, and it runs after the release: a blocking
        // hook would otherwise stall other requests and the setters.
        std::function<void(const HttpRequest&)> hook;
        const HttpResponse response = Answer(request, hook);
        // Last, so that a request held open here touches this object no more once it goes on.
        if (hook) hook(request);
        return response;
    };
}

HttpResponse FakeHttp::Answer(const HttpRequest& request, std::function<void(const HttpRequest&)>& hook) {
    std::lock_guard lock(mutex_);
    // Recorded before the checks below, so Requests also lists requests that fail.
    requests_.push_back(request);
    hook = beforeAnswer_;
    HttpResponse response;
    if (!HasWebScheme(request.url)) {
        response.status = Status(request.url.find(L"://") == std::wstring::npos ? http_err::kInvalidUrl
                                                                                : http_err::kUnrecognizedScheme);
        return response;
    }
    auto it = documents_.find(request.url);
    if (it == documents_.end()) {
        response.status = Status(http_err::kNameNotResolved);
        return response;
    }
    const Document& document = it->second;
    if (document.failure != 0) {
        response.status = Status(document.failure);
        return response;
    }
    response.statusCode = document.statusCode;
    response.status = HttpStatusOutcome(document.statusCode);
    // A failed outcome keeps its statusCode but carries no body.
    if (!response.status.ok()) return response;
    // Compared before the cut: 10 bytes with a limit of 4 give 4 bytes and truncated, exactly 4
    // bytes do not.
    response.truncated = document.body.size() > request.maxBodyBytes;
    response.body = document.body.substr(0, request.maxBodyBytes);
    return response;
}

void FakeHttp::SetDocument(const std::wstring& url, std::string body, int statusCode) {
    std::lock_guard lock(mutex_);
    documents_[url] = Document{std::move(body), statusCode, 0};
}

void FakeHttp::SetFailure(const std::wstring& url, uint32_t code) {
    std::lock_guard lock(mutex_);
    documents_[url] = Document{{}, 0, code};
}

void FakeHttp::SetBeforeAnswer(std::function<void(const HttpRequest&)> hook) {
    std::lock_guard lock(mutex_);
    beforeAnswer_ = std::move(hook);
}

std::vector<HttpRequest> FakeHttp::Requests() const {
    std::lock_guard lock(mutex_);
    return requests_;
}

}  // namespace zentu
