// Http: one GET of a small document into memory, over HTTP or HTTPS with the system's certificate checks.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

#include "platform/status.h"

namespace zentu {

// Failure codes of a request, the Windows HTTP service's numbers (the fake reports the same).
namespace http_err {
inline constexpr uint32_t kTimeout = 12002;
inline constexpr uint32_t kInvalidUrl = 12005;
inline constexpr uint32_t kUnrecognizedScheme = 12006;
inline constexpr uint32_t kNameNotResolved = 12007;
inline constexpr uint32_t kCannotConnect = 12029;
inline constexpr uint32_t kBadServerResponse = 12152;  // also: an answer other than 2xx, 404 or 410
}  // namespace http_err

struct HttpRequest {
    std::wstring url;  // "http://" or "https://" with host, optional port and path
    // Both bounded so that a silent server cannot hold the caller for ever.
    int connectTimeoutMs = 10000;
    int receiveTimeoutMs = 30000;
    size_t maxBodyBytes = 64 * 1024;  // nothing past this is read
};

struct HttpResponse {
    // ok: a 2xx answer, its body below; notFound: the server answered 404 or 410; failed: no answer
    // (bad address, name not resolved, refused, time-out, certificate refused) or another status.
    Status status{http_err::kCannotConnect};
    int statusCode = 0;      // the server's status line; 0 without an answer
    std::string body;        // the first maxBodyBytes bytes of a 2xx answer
    bool truncated = false;  // the body went on past maxBodyBytes
};

class Http {
public:
    virtual ~Http() = default;
    Http(const Http&) = delete;
    Http& operator=(const Http&) = delete;

    using Fetch = std::function<HttpResponse(const HttpRequest&)>;

    // The GET, as a call that needs nothing of this object: a request still running when its owner and
    // the platform are gone (at the end of the program) ends without touching either. Any thread.
    virtual Fetch Fetcher() = 0;
    HttpResponse Get(const HttpRequest& request) { return Fetcher()(request); }

protected:
    Http() = default;
};

// The response for a status line: 2xx ok, 404/410 not found, any other failed.
Status HttpStatusOutcome(int statusCode);

}  // namespace zentu
