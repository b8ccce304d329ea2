// The process service: commands started suspended inside a job object, and process snapshots.
#pragma once

#include "platform/processes.h"

namespace zentu {

class Win32Processes final : public Processes {
public:
    Win32Processes() = default;

    std::unique_ptr<Job> StartInJob(const std::wstring& commandLine, const StartOptions& options,
                                    Status* status = nullptr) override;
    std::wstring ExeNameOf(uint32_t processId) const override;
    uint32_t CurrentProcessId() const override;
};

}  // namespace zentu
