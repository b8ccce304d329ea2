#include "review/leftover_deletion.h"

#include <algorithm>
#include <utility>

#include "frame/date_time.h"
#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "review/review_messages.h"

namespace zentu {

namespace {

constexpr wchar_t kGroupPatternEdge[] = L"------";

// Counts the node itself as well as all its descendants.
size_t CountNodes(const ReviewNode& node) {
    size_t count = 1;
    for (size_t i = 0; i < node.ChildCount(); ++i) count += CountNodes(node.Child(i));
    return count;
}

// Folder depth by its separators; a trailing one does not count, so "C:\a\" and "C:\a" agree.
size_t PathDepth(const std::wstring& path) {
    size_t end = path.size();
    while (end > 0 && (path[end - 1] == L'\\' || path[end - 1] == L'/')) --end;
    return static_cast<size_t>(std::count_if(path.begin(), path.begin() + static_cast<std::ptrdiff_t>(end),
                                             [](wchar_t ch) { return ch == L'\\' || ch == L'/'; }));
}

// The test for Data also makes it valid for the first pass to dereference it.
bool IsCheckedItem(const ReviewNode& node) { return node.StateIndex == check_state::kChecked && node.Data; }

// A checked folder waiting for the second pass, with the place of its line in the section.
struct PendingFolder {
    std::wstring path;
    size_t lineIndex = 0;
    bool tried = false;
};

class TwoPassDeletion {
public:
    TwoPassDeletion(const Platform& platform, const MessageTexts& texts, DeletionProgress& progress,
                    const DeletionOptions& options)
        : platform_(platform), texts_(texts), progress_(progress), options_(options) {}

    DeletionReport Run(ReviewTree& tree) {
        progress_.SetPosition(0);
        progress_.SetPathLabel(L"");
        size_t nodes = 0;
        for (size_t i = 0; i < tree.RootCount(); ++i) nodes += CountNodes(tree.Root(i));
        scale_ = nodes + nodes / 10;

        FirstPass(tree);
        if (!report_.cancelled) SecondPass();
        if (report_.cancelled) DropUntriedFolderLines();

        progress_.SetPosition(100);
        progress_.SetPathLabel(L"");
        return std::move(report_);
    }

private:
    // The messages are pumped first because a click on Cancel is handled during the pump. Once
    // set, report_.cancelled stays set for the rest of the run.
    bool Cancelled() {
        progress_.PumpMessages();
        if (progress_.CancelRequested()) report_.cancelled = true;
        return report_.cancelled;
    }

    std::wstring Text(const wchar_t* key) const { return texts_.Text(key); }

    // Folders pass false for advance: they were already counted as visits in the first pass, so
    // only the label changes for them.
    void ShowItem(const std::wstring& text, bool advance) {
        progress_.SetPathLabel(Text(review_message::kDeleting) + L" :" + text);
        // The product is formed before the division; dividing first would give 0 for nearly every
        // visit.
        if (advance && scale_ > 0) progress_.SetPosition(static_cast<int>(visits_ * 100 / scale_));
        if (options_.itemPauseMilliseconds > 0) platform_.system.Sleep(options_.itemPauseMilliseconds);
    }

    // Each item raises exactly one counter, so deleted, scheduledAtRestart and failed add up to
    // the size of items.
    void Record(DeletedItemKind kind, const std::wstring& text, DeletionResult result) {
        report_.items.push_back({kind, text, result});
        switch (result) {
            case DeletionResult::Deleted:
                ++report_.deleted;
                break;
            case DeletionResult::ScheduledAtRestart:
                ++report_.scheduledAtRestart;
                break;
            case DeletionResult::Failed:
                ++report_.failed;
                break;
        }
    }

    // Only a failure changes the wording; a file scheduled for the restart gets the same line as a
    // deleted one.
    std::wstring ResultLine(const wchar_t* doneKey, const std::wstring& text, DeletionResult result) const {
        return Text(result == DeletionResult::Failed ? review_message::kCouldNotDelete : doneKey) + L" " + text;
    }

    // Tree levels have fixed meanings here: roots are programs, their children are groups, and the
    // children of groups are the items. Programs and groups only produce headings, even when
    // checked, and nodes below the items are not visited.
    void FirstPass(ReviewTree& tree) {
        std::vector<std::wstring>& lines = report_.logLines;
        // Read once, so that every date in the section has the same format.
        const LocaleFormats formats = platform_.system.GetLocaleFormats();
        for (size_t p = 0; p < tree.RootCount(); ++p) {
            if (Cancelled()) return;
            ReviewNode& program = tree.Root(p);
            ++visits_;
            lines.push_back(L"[" + TextBeforeCount(program.Text) + L"]");
            lines.push_back(Text(review_message::kOperation) + L":" + Text(review_message::kPowerfulScan));
            lines.push_back(Text(review_message::kDateTime) + L":" + FormatDateTime(Now(platform_.system), formats));
            for (size_t g = 0; g < program.ChildCount(); ++g) {
                if (Cancelled()) return;
                ReviewNode& group = program.Child(g);
                ++visits_;
                lines.push_back(L"");
                lines.push_back(kGroupPatternEdge + TextBeforeCount(group.Text) + kGroupPatternEdge);
                for (size_t i = 0; i < group.ChildCount(); ++i) {
                    if (Cancelled()) return;
                    // Unchecked items count as visits too, since the scale was computed from all
                    // nodes.
                    ++visits_;
                    if (IsCheckedItem(group.Child(i))) DeleteItem(*group.Child(i).Data);
                }
            }
            lines.push_back(L"");
        }
    }

    void DeleteItem(const TMyTreeData& data) {
        if (data.Kind == tree_data_kind::kRegistry) {
            const std::wstring text = FormatRegistryPath(data.Root(), data.KeyPath, data.ValueName, data.ValueData);
            ShowItem(text, true);
            const bool isValue = data.IsValueItem();
            const bool gone =
                isValue ? RegRemoveValue(platform_.registry, data.Root(), data.KeyPath, data.ValueName, data.IsX64)
                        : RegRemoveKey(platform_.registry, data.Root(), data.KeyPath, data.IsX64);
            const DeletionResult result = gone ? DeletionResult::Deleted : DeletionResult::Failed;
            report_.logLines.push_back(
                ResultLine(isValue ? review_message::kDeleteRegValue : review_message::kDeleteRegKey, text, result));
            Record(isValue ? DeletedItemKind::RegistryValue : DeletedItemKind::RegistryKey, text, result);
        } else if (data.Kind == tree_data_kind::kFile && data.FileKind == file_kind::kFile) {
            ShowItem(data.FilePath, true);
            const DeletionResult result = DeleteFileNowOrAtRestart(data.FilePath);
            const wchar_t* doneKey = result == DeletionResult::ScheduledAtRestart ? review_message::kDeleteFileAtRestart
                                                                                  : review_message::kDeleteFile;
            report_.logLines.push_back(ResultLine(doneKey, data.FilePath, result));
            Record(DeletedItemKind::File, data.FilePath, result);
        } else if (data.Kind == tree_data_kind::kFile && data.FileKind == file_kind::kFolder) {
            // Its line is settled in the second pass, once it is known whether the folder went.
            folders_.push_back({data.FilePath, report_.logLines.size()});
            report_.logLines.push_back(Text(review_message::kDeleteFolder) + L" " + data.FilePath);
        }
    }

    // Gone means absent afterwards: a call that answers success for an item that is still there
    // (a name the system read differently) must not be logged as deleted.
    bool GoneNow(const std::wstring& path, Status status) const {
        if (status.notFound()) return true;
        return status.ok() && !platform_.files.Exists(path);
    }

    DeletionResult DeleteFileNowOrAtRestart(const std::wstring& path) {
        uint32_t attributes = 0;
        // A read-only file refuses deletion; the tree deletion clears the bit too.
        if (platform_.files.GetAttributes(path, attributes).ok() && (attributes & attr::kReadOnly) != 0)
            platform_.files.SetAttributes(path, attributes & ~attr::kReadOnly);
        if (GoneNow(path, platform_.files.RemoveFile(path))) return DeletionResult::Deleted;
        return DelayDeleteFile(platform_, path, L"", kDelayDelete) ? DeletionResult::ScheduledAtRestart
                                                                   : DeletionResult::Failed;
    }

    // After a cancel the folders not reached keep no line: the section tells only what was done.
    void DropUntriedFolderLines() {
        std::vector<size_t> untried;
        for (const PendingFolder& folder : folders_)
            if (!folder.tried) untried.push_back(folder.lineIndex);
        std::sort(untried.begin(), untried.end());
        for (auto it = untried.rbegin(); it != untried.rend(); ++it)
            report_.logLines.erase(report_.logLines.begin() + static_cast<std::ptrdiff_t>(*it));
    }

    void SecondPass() {
        // Deepest first: a sub-folder is removed before the folder that holds it is tried.
        std::stable_sort(folders_.begin(), folders_.end(), [](const PendingFolder& a, const PendingFolder& b) {
            return PathDepth(a.path) > PathDepth(b.path);
        });
        for (PendingFolder& folder : folders_) {
            if (Cancelled()) return;
            folder.tried = true;
            ShowItem(folder.path, false);
            const DeletionResult result = GoneNow(folder.path, platform_.files.RemoveEmptyFolder(folder.path))
                                              ? DeletionResult::Deleted
                                              : DeletionResult::Failed;
            report_.logLines[folder.lineIndex] = ResultLine(review_message::kDeleteFolder, folder.path, result);
            Record(DeletedItemKind::Folder, folder.path, result);
        }
    }

    const Platform& platform_;
    const MessageTexts& texts_;
    DeletionProgress& progress_;
    // A reference, so the caller's options must live until Run returns.
    const DeletionOptions& options_;
    DeletionReport report_;
    // Filled by the first pass, then sorted and worked through by the second.
    std::vector<PendingFolder> folders_;
    size_t visits_ = 0;
    // Stays 0 for an empty tree, which is why ShowItem tests it before dividing.
    size_t scale_ = 0;
};

}  // namespace

// "Files(12)" gives "Files". Without a parenthesis find returns npos, and substr then keeps the
// whole text.
std::wstring TextBeforeCount(const std::wstring& text) { return text.substr(0, text.find(L'(')); }

DeletionReport DeleteCheckedItems(const Platform& platform, ReviewTree& tree, const MessageTexts& texts,
                                  DeletionProgress& progress, LogAppender& log, const DeletionOptions& options) {
    DeletionReport report = TwoPassDeletion(platform, texts, progress, options).Run(tree);
    // What a cancel left done is logged too, marked as cut short, so no deletion goes unrecorded.
    if (report.cancelled) {
        report.logLines.push_back(texts.Text(review_message::kDeletionCancelled));
        report.logLines.push_back(L"");
    }
    report.logWritten = log.AppendToLog(report.logLines);
    if (!report.cancelled) tree.Clear();
    return report;
}

}  // namespace zentu
