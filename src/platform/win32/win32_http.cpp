#include "platform/win32/win32_http.h"

// clang-format off
#include "platform/win32/windows_header.h"
#include <winhttp.h>
// clang-format on

#include <algorithm>
#include <string>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

struct InternetHandleTraits {
    using pointer = HINTERNET;
    static pointer Invalid() noexcept { return nullptr; }
    static void Close(pointer handle) noexcept { ::WinHttpCloseHandle(handle); }
};
using UniqueInternet = UniqueResource<InternetHandleTraits>;

constexpr wchar_t kUserAgent[] = L"Zentu Uninstaller";

struct UrlParts {
    INTERNET_SCHEME scheme = INTERNET_SCHEME_HTTP;
    std::wstring host;
    INTERNET_PORT port = 0;
    std::wstring pathAndQuery;
};

Status CrackUrl(const std::wstring& url, UrlParts& parts) {
    URL_COMPONENTS components{};
    components.dwStructSize = sizeof components;
    components.dwHostNameLength = static_cast<DWORD>(-1);
    components.dwUrlPathLength = static_cast<DWORD>(-1);
    components.dwExtraInfoLength = static_cast<DWORD>(-1);
    components.dwSchemeLength = static_cast<DWORD>(-1);
    if (!::WinHttpCrackUrl(url.c_str(), static_cast<DWORD>(url.size()), 0, &components)) return LastErrorStatus();
    if (components.nScheme != INTERNET_SCHEME_HTTP && components.nScheme != INTERNET_SCHEME_HTTPS)
        return Status(http_err::kUnrecognizedScheme);
    if (components.dwHostNameLength == 0) return Status(http_err::kInvalidUrl);
    parts.scheme = components.nScheme;
    parts.host.assign(components.lpszHostName, components.dwHostNameLength);
    parts.port = components.nPort;
    parts.pathAndQuery.assign(components.lpszUrlPath, components.dwUrlPathLength);
    if (components.lpszExtraInfo) parts.pathAndQuery.append(components.lpszExtraInfo, components.dwExtraInfoLength);
    if (parts.pathAndQuery.empty()) parts.pathAndQuery = L"/";
    return Status::Ok();
}

// The last error of a request; Wine reports a time-out as the socket's WSAETIMEDOUT, Windows as its own code.
Status RequestFailure() {
    const DWORD code = ::GetLastError();
    return code == WSAETIMEDOUT ? Status(http_err::kTimeout) : StatusFromError(code);
}

// Reads the body up to limit bytes; truncated when more was on its way.
Status ReadBody(HINTERNET request, size_t limit, std::string& body, bool& truncated) {
    char buffer[8192];
    while (body.size() < limit) {
        const DWORD want = static_cast<DWORD>(std::min(sizeof buffer, limit - body.size()));
        DWORD got = 0;
        if (!::WinHttpReadData(request, buffer, want, &got)) return RequestFailure();
        if (got == 0) return Status::Ok();  // the end of the body
        body.append(buffer, got);
    }
    DWORD more = 0;
    truncated = ::WinHttpQueryDataAvailable(request, &more) && more > 0;
    return Status::Ok();
}

HttpResponse GetOnce(const HttpRequest& request) {
    HttpResponse response;
    UrlParts parts;
    if (Status cracked = CrackUrl(request.url, parts); !cracked.ok()) {
        response.status = cracked;
        return response;
    }
    UniqueInternet session(::WinHttpOpen(kUserAgent, WINHTTP_ACCESS_TYPE_DEFAULT_PROXY, WINHTTP_NO_PROXY_NAME,
                                         WINHTTP_NO_PROXY_BYPASS, 0));
    if (!session) {
        response.status = RequestFailure();
        return response;
    }
    // Name resolution and sending count as part of connecting.
    ::WinHttpSetTimeouts(session.get(), request.connectTimeoutMs, request.connectTimeoutMs, request.connectTimeoutMs,
                         request.receiveTimeoutMs);
    UniqueInternet connection(::WinHttpConnect(session.get(), parts.host.c_str(), parts.port, 0));
    if (!connection) {
        response.status = RequestFailure();
        return response;
    }
    // The default redirect policy never follows HTTPS to plain HTTP; no certificate error is ignored.
    const DWORD flags = parts.scheme == INTERNET_SCHEME_HTTPS ? WINHTTP_FLAG_SECURE : 0;
    UniqueInternet handle(::WinHttpOpenRequest(connection.get(), L"GET", parts.pathAndQuery.c_str(), nullptr,
                                               WINHTTP_NO_REFERER, WINHTTP_DEFAULT_ACCEPT_TYPES, flags));
    if (!handle) {
        response.status = RequestFailure();
        return response;
    }
    // The receive time-out covers each read; the wait for the headers has its own, 90 s unless set.
    DWORD headersTimeout = static_cast<DWORD>(request.receiveTimeoutMs);
    ::WinHttpSetOption(handle.get(), WINHTTP_OPTION_RECEIVE_RESPONSE_TIMEOUT, &headersTimeout, sizeof headersTimeout);
    if (!::WinHttpSendRequest(handle.get(), WINHTTP_NO_ADDITIONAL_HEADERS, 0, WINHTTP_NO_REQUEST_DATA, 0, 0, 0) ||
        !::WinHttpReceiveResponse(handle.get(), nullptr)) {
        response.status = RequestFailure();
        return response;
    }
    DWORD statusCode = 0;
    DWORD size = sizeof statusCode;
    if (!::WinHttpQueryHeaders(handle.get(), WINHTTP_QUERY_STATUS_CODE | WINHTTP_QUERY_FLAG_NUMBER,
                               WINHTTP_HEADER_NAME_BY_INDEX, &statusCode, &size, WINHTTP_NO_HEADER_INDEX)) {
        response.status = RequestFailure();
        return response;
    }
    response.statusCode = static_cast<int>(statusCode);
    response.status = HttpStatusOutcome(response.statusCode);
    if (!response.status.ok()) return response;
    if (Status read = ReadBody(handle.get(), request.maxBodyBytes, response.body, response.truncated); !read.ok()) {
        response.status = read;
        response.body.clear();
        response.truncated = false;
    }
    return response;
}

}  // namespace

Http::Fetch Win32Http::Fetcher() { return &GetOnce; }

}  // namespace zentu
