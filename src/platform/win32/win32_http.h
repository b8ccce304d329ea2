// Http over the Windows HTTP service (WinHTTP): the system's proxy settings and certificate checks.
#pragma once

#include "platform/http.h"

namespace zentu {

// Holds nothing: each GET opens and closes its own session.
class Win32Http final : public Http {
public:
    Win32Http() = default;
    Fetch Fetcher() override;
};

}  // namespace zentu
