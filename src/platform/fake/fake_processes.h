// Scripted processes: each started command follows a script of which process ids its job holds per poll.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/processes.h"

namespace zentu {

// What a started command does. ProcessIds() answers polls[0], polls[1], ... one per call; the last
// answer repeats (an empty last poll: everything has ended; a non-empty one: it never ends).
struct ProcessScript {
    uint32_t mainProcessId = 0;                // 0: the first id of the first poll, else a fresh id
    std::vector<std::vector<uint32_t>> polls;  // none: the job is empty at once
    int mainRunningChecks = 0;                 // IsMainProcessRunning() is true for this many calls
    uint32_t exitCode = 0;                     // the first process's exit code once it is not running
    Status startStatus;                        // not ok: StartInJob fails with it and returns null
    std::function<void()> onStart;             // the command's effect on the other fakes, run at start
    std::function<void(size_t poll)> onPoll;   // runs before ProcessIds() answers poll number `poll`
};

struct StartedCommand {
    std::wstring commandLine;
    StartOptions options;
};

class FakeProcesses final : public Processes {
public:
    FakeProcesses() = default;

    // Commands without a script start, and their job is empty at once.
    std::unique_ptr<Job> StartInJob(const std::wstring& commandLine, const StartOptions& options,
                                    Status* status = nullptr) override;
    std::wstring ExeNameOf(uint32_t processId) const override;
    uint32_t CurrentProcessId() const override { return currentProcessId_; }

    // The script for every command line starting with commandPrefix (case-insensitive; the longest
    // matching prefix wins). A later script for the same prefix replaces the earlier one.
    void AddScript(const std::wstring& commandPrefix, ProcessScript script);
    void SetExeName(uint32_t processId, std::wstring exeName);
    void SetCurrentProcessId(uint32_t id) { currentProcessId_ = id; }

    const std::vector<StartedCommand>& startedCommands() const { return started_; }

private:
    std::vector<std::pair<std::wstring, ProcessScript>> scripts_;
    std::map<uint32_t, std::wstring> exeNames_;
    std::vector<StartedCommand> started_;
    uint32_t currentProcessId_ = 4242;
    uint32_t nextProcessId_ = 10000;
};

}  // namespace zentu
