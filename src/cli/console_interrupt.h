// Ctrl+C while a console command waits: the entry point binds it to the console, tests trigger it themselves.
#pragma once

#include <functional>
#include <utility>

namespace zentu {

class ConsoleInterrupt {
public:
    virtual ~ConsoleInterrupt() = default;
    ConsoleInterrupt(const ConsoleInterrupt&) = delete;
    ConsoleInterrupt& operator=(const ConsoleInterrupt&) = delete;

    // While a handler is set, Ctrl+C (and Ctrl+Break) call it, possibly on another thread, instead of
    // ending the program. An empty handler restores the default.
    virtual void SetHandler(std::function<void()> handler) = 0;

protected:
    ConsoleInterrupt() = default;
};

// Sets a handler for as long as it lives.
class ScopedInterruptHandler {
public:
    ScopedInterruptHandler(ConsoleInterrupt* interrupt, std::function<void()> handler) : interrupt_(interrupt) {
        if (interrupt_) interrupt_->SetHandler(std::move(handler));
    }
    ~ScopedInterruptHandler() {
        if (interrupt_) interrupt_->SetHandler(nullptr);
    }
    ScopedInterruptHandler(const ScopedInterruptHandler&) = delete;
    ScopedInterruptHandler& operator=(const ScopedInterruptHandler&) = delete;

private:
    ConsoleInterrupt* interrupt_;
};

}  // namespace zentu
