// The update check's steps: where the information file comes from, the own version, the published
// version and the download page; the thread and the console's check-update both run them.
#pragma once

#include <string>

#include "platform/http.h"
#include "platform/platform.h"

namespace zentu {

namespace update_check {
inline constexpr wchar_t kTestFileName[] = L"TestVerson.ini";  // beside the executable; the name is intended
inline constexpr wchar_t kSection[] = L"Main";
inline constexpr wchar_t kTestUrlKey[] = L"TestUrl";
inline constexpr wchar_t kTestVersionKey[] = L"TestVersion";
inline constexpr wchar_t kVersionKey[] = L"Version";
inline constexpr wchar_t kAppUrlKey[] = L"AppUrl";
inline constexpr wchar_t kEnabledKey[] = L"CheckForUpdates";  // in "Select.ini"
inline constexpr wchar_t kNoPublishedVersion[] = L"0.0.0.0";
// When the own version cannot be read at all, nothing published counts as newer.
inline constexpr wchar_t kUnreadableOwnVersion[] = L"999.999.999.999";
inline constexpr int kConnectTimeoutMs = 10000;
inline constexpr int kReceiveTimeoutMs = 30000;
inline constexpr size_t kMaxInformationBytes = 64 * 1024;
}  // namespace update_check

// "Select.ini" section "Main", "CheckForUpdates": 0 turns the check at start-up off; missing or any
// other value leaves it on.
bool UpdateCheckEnabled(const Platform& platform, const std::wstring& settingsPath);

// A web address the shell may be handed: "http://" or "https://" (any case) and a host, without blanks,
// control characters or quotes.
bool IsWebAddress(const std::wstring& text);

// Before the request: the address and the version compared with the published one.
struct UpdateCheckRequest {
    HttpRequest http;  // the regular HTTPS address, or "TestUrl"; with the check's time-outs and size limit
    std::wstring ownVersion;
};

// The regular address and the own file version, each replaced by "TestVerson.ini" in the executable's
// folder when that file names them.
UpdateCheckRequest PrepareUpdateCheck(const Platform& platform);

struct UpdateCheckResult {
    std::wstring address;
    std::wstring ownVersion;
    bool fetched = false;  // a 2xx answer within the size limit came
    std::wstring publishedVersion = update_check::kNoPublishedVersion;
    bool newer = false;
    std::wstring downloadPage;  // "AppUrl" when it is a web address, else the product page
};

// Reads the answer as the information file. An answer that did not come, is not 2xx or is longer than
// the limit counts as none: published "0.0.0.0", so never newer than a readable own version.
UpdateCheckResult EvaluateUpdateInformation(const Platform& platform, const UpdateCheckRequest& request,
                                            const HttpResponse& response);

// The three steps in a row, on the calling thread.
UpdateCheckResult CheckForUpdate(const Platform& platform);

}  // namespace zentu
