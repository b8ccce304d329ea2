// The System Restore client, loaded at run time from "SrClient.dll" for each request.
#pragma once

#include "platform/system_restore.h"

namespace zentu {

class Win32SystemRestore final : public SystemRestore {
public:
    Win32SystemRestore() = default;

    Status SetRestorePoint(const RestorePointRequest& request) override;
};

}  // namespace zentu
