// Opening the maker's web pages: the shell first, the browser program when the shell cannot.
#pragma once

#include <string>

#include "platform/platform.h"

namespace zentu {

inline constexpr wchar_t kFallbackBrowser[] = L"IExplore.EXE";

// Shell "open" of the address in a normal window; when that fails, the fallback browser with the
// address as its one quoted argument. False when neither started.
bool OpenWebPage(const Platform& platform, const std::wstring& address);

// The address with "?ref=" and the referrer appended (a query already there gets "&ref=").
std::wstring WithReferrer(const std::wstring& address, const std::wstring& referrer);

}  // namespace zentu
