// Test doubles for the uninstall road: a pump that can act at a given pump, a recording label and toolbar cleanup.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "review/uninstall_log.h"
#include "uninstall/toolbar_cleanup.h"
#include "uninstall/wait_feedback.h"

namespace zentu::testing {

// Counts pumps and runs the action registered for a pump number (1 = the first pump).
class ScriptedPump final : public MessagePump {
public:
    void PumpMessages() override {
        ++count;
        if (auto it = actions.find(count); it != actions.end()) it->second();
        if (everyPump) everyPump(count);
    }
    int count = 0;
    std::map<int, std::function<void()>> actions;
    std::function<void(int)> everyPump;
};

class RecordingLabel final : public ProgressLabel {
public:
    explicit RecordingLabel(std::wstring caption = L"") : caption_(std::move(caption)) {}
    std::wstring Caption() const override { return caption_; }
    void SetCaption(const std::wstring& caption) override {
        caption_ = caption;
        history.push_back(caption);
    }
    std::vector<std::wstring> history;

private:
    std::wstring caption_;
};

class RecordingToolbarCleanup final : public ToolbarCleanup {
public:
    void RemoveBrandedToolbar(const std::wstring& displayName) override { brandedRemoved.push_back(displayName); }
    void CleanV9ToolbarLeftovers() override {
        ++v9Cleanups;
        if (onV9Cleanup) onV9Cleanup();
    }
    std::vector<std::wstring> brandedRemoved;
    int v9Cleanups = 0;
    std::function<void()> onV9Cleanup;  // what the cleanup does to the fakes
};

class RecordingLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>& lines) override {
        appends.push_back(lines);
        return writable;
    }
    std::wstring TodaysLogPath() const override { return L"C:\\Data\\Log\\2024-03-15.log"; }
    bool writable = true;  // false: the write fails, as a read-only or locked log does
    std::vector<std::vector<std::wstring>> appends;
};

}  // namespace zentu::testing
