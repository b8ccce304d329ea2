// The console front end's streams bound to the process's standard handles.
#pragma once

#include "platform/console.h"

namespace zentu {

// Writes UTF-16 to a real console and UTF-8 to a redirected file or pipe; reads lines from stdin the same way.
ConsoleStreams Win32ConsoleStreams();

}  // namespace zentu
