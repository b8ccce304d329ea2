// Ctrl+C and Ctrl+Break of the console routed to the handler a waiting command sets.
#pragma once

#include <functional>
#include <mutex>

#include "platform/console.h"

namespace zentu {

// One per process (the console has one control handler list); the entry point makes it.
class Win32ConsoleInterrupt final : public ConsoleInterrupt {
public:
    Win32ConsoleInterrupt();
    ~Win32ConsoleInterrupt() override;

    void SetHandler(std::function<void()> handler) override;

private:
    friend struct ConsoleControlRoute;
    bool Handle();

    std::mutex mutex_;
    std::function<void()> handler_;
};

}  // namespace zentu
