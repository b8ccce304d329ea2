#include "update/web_pages.h"

#include "platform/shell.h"

namespace zentu {

bool OpenWebPage(const Platform& platform, const std::wstring& address) {
    if (address.empty()) return false;
    if (platform.shell.Execute(L"open", address, L"", L"", show::kNormal).ok()) return true;
    // A quote would end the argument early; our addresses never hold one.
    if (address.find(L'"') != std::wstring::npos) return false;
    return platform.shell.Execute(L"open", kFallbackBrowser, L"\"" + address + L"\"", L"", show::kNormal).ok();
}

std::wstring WithReferrer(const std::wstring& address, const std::wstring& referrer) {
    return address + (address.find(L'?') == std::wstring::npos ? L"?ref=" : L"&ref=") + referrer;
}

}  // namespace zentu
