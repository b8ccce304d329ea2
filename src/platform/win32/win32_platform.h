// The real Windows services behind the seam, owned together; an entry point makes one and passes platform() down.
#pragma once

#include "platform/platform.h"
#include "platform/win32/console.h"  // the console entry point binds its streams next to the platform
#include "platform/win32/win32_crypto.h"
#include "platform/win32/win32_file_system.h"
#include "platform/win32/win32_http.h"
#include "platform/win32/win32_processes.h"
#include "platform/win32/win32_registry.h"
#include "platform/win32/win32_shell.h"
#include "platform/win32/win32_system.h"
#include "platform/win32/win32_version_reader.h"

namespace zentu {

class Win32Platform {
public:
    Win32Platform() = default;
    Win32Platform(const Win32Platform&) = delete;
    Win32Platform& operator=(const Win32Platform&) = delete;

    Platform platform() { return Platform{registry_, files_, shell_, processes_, system_, versions_, crypto_, http_}; }

private:
    Win32Registry registry_;
    Win32FileSystem files_;
    Win32Shell shell_;
    Win32Processes processes_;
    Win32System system_;
    Win32VersionReader versions_;
    Win32Crypto crypto_;
    Win32Http http_;
};

}  // namespace zentu
