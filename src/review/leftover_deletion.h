// Deletes the checked items of the review tree in two passes and writes the review section of the day's log.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "platform/platform.h"
#include "review/uninstall_log.h"
#include "scan/review_tree.h"

namespace zentu {

// What the deletion shows while it works and where it learns of a cancel; the review window
// implements it with its progress bar, its path label and its message queue.
class DeletionProgress {
public:
    virtual ~DeletionProgress() = default;
    DeletionProgress(const DeletionProgress&) = delete;
    DeletionProgress& operator=(const DeletionProgress&) = delete;

    virtual void SetPosition(int percent) = 0;                // 0..100
    virtual void SetPathLabel(const std::wstring& text) = 0;  // "Deleting :" + the item; empty clears it
    // Called before every node, so that Cancel and the close box can run.
    virtual void PumpMessages() = 0;
    // Tested right after each pump: the rest of the deletion is skipped once it answers true.
    virtual bool CancelRequested() const = 0;

protected:
    DeletionProgress() = default;
};

// A progress without a display: for the console, whose Ctrl+C sets the flag from another thread.
class SilentDeletionProgress final : public DeletionProgress {
public:
    explicit SilentDeletionProgress(const std::atomic<bool>* cancelFlag = nullptr) : cancelFlag_(cancelFlag) {}
    void SetPosition(int) override {}
    void SetPathLabel(const std::wstring&) override {}
    void PumpMessages() override {}
    bool CancelRequested() const override { return cancelFlag_ && cancelFlag_->load(); }

private:
    const std::atomic<bool>* cancelFlag_;
};

enum class DeletedItemKind { RegistryKey, RegistryValue, File, Folder };

enum class DeletionResult {
    Deleted,             // gone now (also when it was gone already)
    ScheduledAtRestart,  // a file that could not go now is deleted at the next restart
    Failed,              // still there
};

// One checked item the deletion tried, in the order of the log.
struct DeletedItem {
    DeletedItemKind kind = DeletedItemKind::File;
    std::wstring text;  // the registry display text or the path
    DeletionResult result = DeletionResult::Failed;
};

struct DeletionReport {
    std::vector<DeletedItem> items;
    int deleted = 0;
    int scheduledAtRestart = 0;
    int failed = 0;
    bool cancelled = false;
    bool logWritten = false;             // the section is in the day's log (also after a cancel)
    std::vector<std::wstring> logLines;  // the review section, also when it was not written
};

struct DeletionOptions {
    // The pause after showing each item, so that the label can be read; the console passes 0.
    uint32_t itemPauseMilliseconds = 10;
};

// Button_DeleteClick after the confirmation. First pass over the programs: the log's header lines,
// each checked registry value or key and each checked file (read-only ones too; a file that cannot go
// now is left for the next restart and gets a line of its own). Second pass: the checked folders, the
// deepest first so that a checked folder's checked sub-folders are gone before it is tried, each removed
// only when empty. An item counts as deleted only when it is absent afterwards; one that stays gets a
// "Could not delete" line instead. The section is appended to the log; after a cancel it holds what was
// done before it and a closing cancel line, and the tree is kept; otherwise the tree is emptied. Only
// nodes in state 2 with a record are touched.
DeletionReport DeleteCheckedItems(const Platform& platform, ReviewTree& tree, const MessageTexts& texts,
                                  DeletionProgress& progress, LogAppender& log, const DeletionOptions& options = {});

// The node's text up to its first "(" (the count suffix cut off).
std::wstring TextBeforeCount(const std::wstring& text);

}  // namespace zentu
