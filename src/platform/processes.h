// Process service: starting a command inside a job object and watching the job's processes.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace zentu {

namespace process_err {
// ERROR_BUSY: the first process has not ended, so it has no exit code yet.
inline constexpr uint32_t kStillRunning = 170;
}  // namespace process_err

// A job object holding a started command and everything it starts. Closing it (destruction)
// closes the job, process and thread handles; it does not end the processes.
class Job {
public:
    virtual ~Job() = default;
    Job(const Job&) = delete;
    Job& operator=(const Job&) = delete;

    // Ids of the processes still in the job; at most maxIds (the caller's list size).
    virtual Status ProcessIds(std::vector<uint32_t>& ids, size_t maxIds) const = 0;
    // True while the first process started has not ended.
    virtual bool IsMainProcessRunning() const = 0;
    virtual uint32_t MainProcessId() const = 0;
    // The exit code of the first process (the one the command started) once it has ended; an NTSTATUS
    // such as 0xC0000005 when it crashed. process_err::kStillRunning while it runs, else the system's error.
    virtual Status MainProcessExitCode(uint32_t& code) const = 0;

protected:
    Job() = default;
};

struct StartOptions {
    int showCommand = 1;            // SW_SHOWNORMAL
    bool breakawayFromJob = false;  // CREATE_BREAKAWAY_FROM_JOB
    std::wstring workingFolder;     // empty: the caller's current folder
};

class Processes {
public:
    virtual ~Processes() = default;
    Processes(const Processes&) = delete;
    Processes& operator=(const Processes&) = delete;

    // Starts the command line inside a new job object without limits; null on failure.
    virtual std::unique_ptr<Job> StartInJob(const std::wstring& commandLine, const StartOptions& options,
                                            Status* status = nullptr) = 0;
    // The executable file name of a running process (from a process snapshot); empty when not found.
    virtual std::wstring ExeNameOf(uint32_t processId) const = 0;
    virtual uint32_t CurrentProcessId() const = 0;

protected:
    Processes() = default;
};

}  // namespace zentu
