// The set of system services a routine may use; built once by an entry point and passed down.
#pragma once

#include "platform/crypto.h"
#include "platform/file_system.h"
#include "platform/http.h"
#include "platform/processes.h"
#include "platform/registry.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "platform/version_info.h"

namespace zentu {

// References only: whoever builds a Platform owns the services and outlives its users.
struct Platform {
    Registry& registry;
    FileSystem& files;
    Shell& shell;
    Processes& processes;
    System& system;
    VersionReader& versions;
    Crypto& crypto;
    Http& http;
};

}  // namespace zentu
