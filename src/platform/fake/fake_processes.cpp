/*
 * Plays scripted processes instead of starting real ones. StartInJob records the command line,
 * picks the script with the longest matching prefix and gives a copy to a FakeJob, which then
 * moves forward by being polled, not by time.
 */
#include "platform/fake/fake_processes.h"

#include <algorithm>

#include "platform/fake/fake_text.h"

namespace zentu {

namespace {

class FakeJob final : public Job {
public:
    FakeJob(ProcessScript script, uint32_t mainProcessId) : script_(std::move(script)), mainProcessId_(mainProcessId) {}

    // With polls {10, 11} and {11}, the first call gives 10 and 11 and later calls repeat 11.
    // Without polls the list is empty. onPoll gets the zero-based number of the call before the
    // list is chosen.
    Status ProcessIds(std::vector<uint32_t>& ids, size_t maxIds) const override {
        ids.clear();
        if (script_.onPoll) script_.onPoll(nextPoll_);
        if (!script_.polls.empty()) {
            size_t poll = std::min(nextPoll_, script_.polls.size() - 1);
            ids = script_.polls[poll];
        }
        ++nextPoll_;
        // A list that does not fit gives its first ids, as the real layer passes on ERROR_MORE_DATA.
        if (ids.size() > maxIds) ids.resize(maxIds);
        return Status::Ok();
    }

    // Each true answer uses up one check: mainRunningChecks 2 gives true, true, then false.
    // MainProcessExitCode only reads the counter, so a caller asking just for the code stays at
    // kStillRunning.
    bool IsMainProcessRunning() const override {
        if (mainChecks_ >= script_.mainRunningChecks) return false;
        ++mainChecks_;
        return true;
    }

    uint32_t MainProcessId() const override { return mainProcessId_; }

    Status MainProcessExitCode(uint32_t& code) const override {
        if (mainChecks_ < script_.mainRunningChecks) return Status(process_err::kStillRunning);
        code = script_.exitCode;
        return Status::Ok();
    }

private:
    ProcessScript script_;
    uint32_t mainProcessId_;
    mutable size_t nextPoll_ = 0;
    mutable int mainChecks_ = 0;
};

}  // namespace

std::unique_ptr<Job> FakeProcesses::StartInJob(const std::wstring& commandLine, const StartOptions& options,
                                               Status* status) {
    // Recorded before the script is chosen, so failed starts are listed too.
    started_.push_back({commandLine, options});
    const ProcessScript* best = nullptr;
    size_t bestLength = 0;
    for (const auto& [prefix, script] : scripts_) {
        if (fake::IStartsWith(commandLine, prefix) && (best == nullptr || prefix.size() >= bestLength)) {
            best = &script;
            bestLength = prefix.size();
        }
    }
    // A copy, so onStart or a later AddScript cannot change this job. Without a match a default
    // script is used.
    ProcessScript script = best != nullptr ? *best : ProcessScript{};
    if (!script.startStatus.ok()) {
        if (status != nullptr) *status = script.startStatus;
        return nullptr;
    }
    uint32_t mainId = script.mainProcessId;
    // Without an explicit id the first polled one is the main process, so polls {40, 41} give 40;
    // otherwise the counter supplies one.
    if (mainId == 0 && !script.polls.empty() && !script.polls.front().empty()) mainId = script.polls.front().front();
    if (mainId == 0) mainId = nextProcessId_++;
    if (script.onStart) script.onStart();
    if (status != nullptr) *status = Status::Ok();
    return std::make_unique<FakeJob>(std::move(script), mainId);
}

std::wstring FakeProcesses::ExeNameOf(uint32_t processId) const {
    auto it = exeNames_.find(processId);
    return it == exeNames_.end() ? std::wstring() : it->second;
}

void FakeProcesses::AddScript(const std::wstring& commandPrefix, ProcessScript script) {
    // A prefix equal but for case replaces the earlier script.
    for (auto& [prefix, existing] : scripts_) {
        if (fake::IEquals(prefix, commandPrefix)) {
            existing = std::move(script);
            return;
        }
    }
    scripts_.emplace_back(commandPrefix, std::move(script));
}

void FakeProcesses::SetExeName(uint32_t processId, std::wstring exeName) { exeNames_[processId] = std::move(exeName); }

}  // namespace zentu
