#include "update/update_check.h"

#include <exception>

#include "frame/ext_ini_file.h"
#include "frame/text_encoding.h"
#include "frame/version_routines.h"
#include "product_pages.h"
#include "update/version_compare.h"

namespace zentu {

namespace {

std::wstring OwnFileVersion(const Platform& platform) {
    try {
        return GetVersionField(platform.versions, platform.system.GetExecutablePath(), version_field::kFileVersion);
    } catch (const std::exception&) {
        return update_check::kUnreadableOwnVersion;
    }
}

std::wstring ExecutableFolder(const Platform& platform) {
    const std::wstring executable = platform.system.GetExecutablePath();
    const size_t slash = executable.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : executable.substr(0, slash + 1);
}

}  // namespace

bool UpdateCheckEnabled(const Platform& platform, const std::wstring& settingsPath) {
    TExtIniFile settings(platform.system);
    if (platform.files.FileExists(settingsPath)) settings.LoadFromFile(platform.files, platform.system, settingsPath);
    return settings.ReadInteger(update_check::kSection, update_check::kEnabledKey, 1) != 0;
}

bool IsWebAddress(const std::wstring& text) {
    const std::wstring lower = LowerCase(text);
    size_t hostStart = 0;
    if (lower.rfind(L"http://", 0) == 0) {
        hostStart = 7;
    } else if (lower.rfind(L"https://", 0) == 0) {
        hostStart = 8;
    } else {
        return false;
    }
    if (hostStart == text.size() || text[hostStart] == L'/') return false;
    for (wchar_t ch : text)
        if (ch <= L' ' || ch == L'"' || ch == 0x7F) return false;
    return true;
}

UpdateCheckRequest PrepareUpdateCheck(const Platform& platform) {
    using namespace update_check;
    UpdateCheckRequest request;
    request.http.url = product_pages::kUpdateInfoUrl;
    request.http.connectTimeoutMs = kConnectTimeoutMs;
    request.http.receiveTimeoutMs = kReceiveTimeoutMs;
    request.http.maxBodyBytes = kMaxInformationBytes;
    request.ownVersion = OwnFileVersion(platform);
    // Only someone who may write to the program's folder can put this file there, so its address may
    // even be plain HTTP (a test server).
    const std::wstring testFile = ExecutableFolder(platform) + kTestFileName;
    if (platform.files.FileExists(testFile)) {
        TExtIniFile test(platform.system);
        test.LoadFromFile(platform.files, platform.system, testFile);
        request.http.url = test.ReadString(kSection, kTestUrlKey, request.http.url);
        request.ownVersion = test.ReadString(kSection, kTestVersionKey, request.ownVersion);
    }
    return request;
}

UpdateCheckResult EvaluateUpdateInformation(const Platform& platform, const UpdateCheckRequest& request,
                                            const HttpResponse& response) {
    using namespace update_check;
    UpdateCheckResult result;
    result.address = request.http.url;
    result.ownVersion = request.ownVersion;
    result.fetched = response.status.ok() && !response.truncated;
    TExtIniFile information(platform.system);
    if (result.fetched) information.LoadFromBytes(platform.system, response.body);
    result.publishedVersion = information.ReadString(kSection, kVersionKey, kNoPublishedVersion);
    result.newer = IsNewerVersion(result.publishedVersion, result.ownVersion);
    const std::wstring page = information.ReadString(kSection, kAppUrlKey, product_pages::kProductPage);
    // The page goes to the shell's "open": a program path or another scheme there would be started.
    result.downloadPage = IsWebAddress(page) ? page : std::wstring(product_pages::kProductPage);
    return result;
}

UpdateCheckResult CheckForUpdate(const Platform& platform) {
    const UpdateCheckRequest request = PrepareUpdateCheck(platform);
    return EvaluateUpdateInformation(platform, request, platform.http.Get(request.http));
}

}  // namespace zentu
