#include "platform/win32/win32_processes.h"

#include <cstddef>
#include <utility>
#include <vector>

#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_status.h"

namespace zentu {

namespace {

class Win32Job final : public Job {
public:
    Win32Job(UniqueHandle job, UniqueProcessInformation process) : job_(std::move(job)), process_(std::move(process)) {}

    Status ProcessIds(std::vector<uint32_t>& ids, size_t maxIds) const override {
        ids.clear();
        // The list is a header followed by maxIds slots; ULONG_PTR storage keeps it aligned.
        constexpr size_t kHeaderSlots = offsetof(JOBOBJECT_BASIC_PROCESS_ID_LIST, ProcessIdList) / sizeof(ULONG_PTR);
        size_t slots = maxIds > 0 ? maxIds : 1;
        std::vector<ULONG_PTR> storage(kHeaderSlots + slots);
        auto* list = reinterpret_cast<JOBOBJECT_BASIC_PROCESS_ID_LIST*>(storage.data());
        DWORD bytes = static_cast<DWORD>(storage.size() * sizeof(ULONG_PTR));
        if (!::QueryInformationJobObject(job_.get(), JobObjectBasicProcessIdList, list, bytes, nullptr)) {
            // More processes than the caller's list holds: the list is filled as far as it goes.
            if (::GetLastError() != ERROR_MORE_DATA) return LastErrorStatus();
        }
        size_t count = list->NumberOfProcessIdsInList;
        for (size_t i = 0; i < count && i < maxIds; ++i) ids.push_back(static_cast<uint32_t>(list->ProcessIdList[i]));
        return Status::Ok();
    }

    bool IsMainProcessRunning() const override {
        return ::WaitForSingleObject(process_.get().hProcess, 0) == WAIT_TIMEOUT;
    }

    uint32_t MainProcessId() const override { return process_.get().dwProcessId; }

    Status MainProcessExitCode(uint32_t& code) const override {
        // Asked first, because STILL_ACTIVE (259) is also a code a process may end with.
        if (IsMainProcessRunning()) return Status(process_err::kStillRunning);
        DWORD exitCode = 0;
        if (!::GetExitCodeProcess(process_.get().hProcess, &exitCode)) return LastErrorStatus();
        code = exitCode;
        return Status::Ok();
    }

private:
    UniqueHandle job_;
    UniqueProcessInformation process_;
};

void SetStatus(Status* status, Status value) {
    if (status) *status = value;
}

}  // namespace

std::unique_ptr<Job> Win32Processes::StartInJob(const std::wstring& commandLine, const StartOptions& options,
                                                Status* status) {
    if (commandLine.empty()) {
        SetStatus(status, Status(err::kInvalidParameter));
        return nullptr;
    }
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (!job) {
        SetStatus(status, LastErrorStatus());
        return nullptr;
    }
    // CreateProcessW may write into the command line, so it gets its own buffer of the command's size.
    std::vector<wchar_t> command(commandLine.begin(), commandLine.end());
    command.push_back(L'\0');
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESHOWWINDOW;
    startup.wShowWindow = static_cast<WORD>(options.showCommand);
    // Suspended, so that the process is in the job before it can start anything.
    DWORD flags = CREATE_SUSPENDED | (options.breakawayFromJob ? CREATE_BREAKAWAY_FROM_JOB : 0);
    UniqueProcessInformation process;
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, flags, nullptr,
                          options.workingFolder.empty() ? nullptr : options.workingFolder.c_str(), &startup,
                          process.put())) {
        SetStatus(status, LastErrorStatus());
        return nullptr;
    }
    // A process outside the job could not be waited for: rather end it before it ran than lose track of it.
    if (!::AssignProcessToJobObject(job.get(), process.get().hProcess) ||
        ::ResumeThread(process.get().hThread) == static_cast<DWORD>(-1)) {
        Status failure = LastErrorStatus();
        ::TerminateProcess(process.get().hProcess, 1);
        SetStatus(status, failure);
        return nullptr;
    }
    SetStatus(status, Status::Ok());
    return std::make_unique<Win32Job>(std::move(job), std::move(process));
}

std::wstring Win32Processes::ExeNameOf(uint32_t processId) const {
    UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) return {};
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more; more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ProcessID == processId) return entry.szExeFile;
    }
    return {};
}

uint32_t Win32Processes::CurrentProcessId() const { return ::GetCurrentProcessId(); }

}  // namespace zentu
