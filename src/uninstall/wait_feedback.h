// What a long wait on the user-interface thread touches: a label it animates and the message queue it pumps.
#pragma once

#include <functional>
#include <string>
#include <utility>

namespace zentu {

// A caption the wait rewrites with moving dots (a window's label; the console's status line).
class ProgressLabel {
public:
    virtual ~ProgressLabel() = default;
    ProgressLabel(const ProgressLabel&) = delete;
    ProgressLabel& operator=(const ProgressLabel&) = delete;

    virtual std::wstring Caption() const = 0;
    virtual void SetCaption(const std::wstring& caption) = 0;

protected:
    ProgressLabel() = default;
};

// Keeps the caller responsive while it waits: the GUI pumps its message queue, the console does nothing.
class MessagePump {
public:
    virtual ~MessagePump() = default;
    MessagePump(const MessagePump&) = delete;
    MessagePump& operator=(const MessagePump&) = delete;

    virtual void PumpMessages() = 0;

protected:
    MessagePump() = default;
};

class NoMessagePump final : public MessagePump {
public:
    void PumpMessages() override {}
};

// A label held as text; a view that draws it listens to the changes.
class TextLabel final : public ProgressLabel {
public:
    TextLabel() = default;
    explicit TextLabel(std::wstring caption) : caption_(std::move(caption)) {}

    std::wstring Caption() const override { return caption_; }
    void SetCaption(const std::wstring& caption) override {
        caption_ = caption;
        if (onChange_) onChange_(caption_);
    }
    void SetOnChange(std::function<void(const std::wstring&)> onChange) { onChange_ = std::move(onChange); }

private:
    std::wstring caption_;
    std::function<void(const std::wstring&)> onChange_;
};

// One to five dots: counter div perDot, plus one (the counter runs 0 .. 5 * perDot - 1).
inline std::wstring ProgressDots(int counter, int perDot) { return std::wstring(counter / perDot + 1, L'.'); }

}  // namespace zentu
