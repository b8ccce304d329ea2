// The console's streams and its Ctrl+C: bound to the real console by the entry point, to strings in tests.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace zentu {

// Where the console writes and reads.
struct ConsoleStreams {
    std::function<void(const std::wstring&)> out;
    std::function<void(const std::wstring&)> err;
    std::function<bool(std::wstring&)> readLine;  // false at end of input
};

// Ctrl+C while a console command waits; tests trigger it themselves.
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
