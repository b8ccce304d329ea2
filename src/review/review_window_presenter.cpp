#include "review/review_window_presenter.h"

#include <utility>

#include "frame/registry_routines.h"
#include "frame/text_encoding.h"

namespace zentu {

std::wstring DeletionSummary(const MessageTexts& messages, const DeletionReport& report) {
    const auto counted = [&messages](const wchar_t* key, int count) {
        std::wstring text = messages.Text(key);
        ReplaceAll(text, L"%d", std::to_wstring(count));
        return text;
    };
    std::wstring summary;
    const auto add = [&summary](const std::wstring& part) { summary += (summary.empty() ? L"" : L"; ") + part; };
    if (report.deleted == 1) {
        add(messages.Text(review_message::kDeletedOne));
    } else if (report.deleted > 1) {
        add(counted(review_message::kDeletedMany, report.deleted));
    }
    if (report.scheduledAtRestart > 0) add(counted(review_message::kDeletedAtRestart, report.scheduledAtRestart));
    if (report.failed > 0) add(counted(review_message::kNotDeleted, report.failed));
    if (summary.empty()) summary = counted(review_message::kDeletedMany, 0);
    return summary + L".";
}

std::wstring ReviewRowToolTip(const ReviewNode& node, const RowTextExtent& extent) {
    if (extent.left >= 0 && extent.right <= extent.visibleRight) return std::wstring();
    if (!node.Data) return node.Text;
    const TMyTreeData& data = *node.Data;
    if (data.Kind == tree_data_kind::kFile) return data.FilePath;
    return FormatRegistryPath(data.Root(), data.KeyPath, data.ValueName, data.ValueData);
}

// The deletion's view of the window: progress and label into the display, pumps and cancel from the view.
class ReviewWindowPresenter::Progress final : public DeletionProgress {
public:
    explicit Progress(ReviewWindowPresenter& owner) : owner_(owner) {}
    void SetPosition(int percent) override {
        owner_.progressPosition_ = percent;
        owner_.view_.Redraw();
    }
    void SetPathLabel(const std::wstring& text) override {
        owner_.pathLabel_ = text;
        owner_.view_.Redraw();
    }
    void PumpMessages() override { owner_.view_.PumpMessages(); }
    // Reads the flag ClickCancel sets, which can change during the run because PumpMessages lets
    // that click in.
    bool CancelRequested() const override { return owner_.cancelled_; }

private:
    ReviewWindowPresenter& owner_;
};

ReviewWindowPresenter::ReviewWindowPresenter(const Platform& platform, ReviewTree& tree, LogAppender& log,
                                             ReviewWindowView& view, MessageTexts messages, MessageTexts captions,
                                             DeletionOptions options)
    : platform_(platform),
      tree_(tree),
      log_(log),
      view_(view),
      messages_(std::move(messages)),
      captions_(std::move(captions)),
      options_(options),
      checks_(tree_, messages_),
      progress_(std::make_unique<Progress>(*this)) {}

// Defined here because unique_ptr needs the complete Progress class to delete it, and the header
// only declares that class.
ReviewWindowPresenter::~ReviewWindowPresenter() = default;

ReviewWindowDisplay ReviewWindowPresenter::Display() const {
    ReviewWindowDisplay display;
    display.caption = captions_.Text(review_caption::kWindow);
    display.title = Title();
    display.selectAllCaption = checks_.SelectAllCaption();
    display.selectAllVisible = !deleting_;
    display.deleteCaption = captions_.Text(review_caption::kDeleteButton);
    display.deleteEnabled = DeleteEnabled();
    display.cancelCaption = captions_.Text(review_caption::kCancelButton);
    display.progressVisible = progressVisible_;
    display.progressPosition = progressPosition_;
    display.pathLabelVisible = progressVisible_;
    display.pathLabel = pathLabel_;
    return display;
}

std::wstring ReviewWindowPresenter::Title() const {
    if (deletionEnded_) return DeletionSummary(messages_, lastReport_);
    std::wstring names;
    for (size_t root : stillInstalledRoots_) {
        if (root < tree_.RootCount()) names += (names.empty() ? L" " : L", ") + tree_.Root(root).Text;
    }
    if (names.empty()) return captions_.Text(review_caption::kTitle);
    if (tree_.RootCount() == 1) return messages_.Text(review_message::kStillInstalledOnly);
    return messages_.Text(review_message::kStillInstalledSome) + names;
}

int ReviewWindowPresenter::CheckPicture(const ReviewNode& node) {
    switch (node.StateIndex) {
        case check_state::kChecked:
        case check_state::kPartlyChecked:
            return node.StateIndex;
        // Any other index, 0 for example, is drawn as unchecked.
        default:
            return check_state::kUnchecked;
    }
}

void ReviewWindowPresenter::Shown() {
    cancelled_ = false;
    deletionEnded_ = false;
    closeRequested_ = false;
    checks_.Reset();
    // What a still-installed program is made of is in use: deleting it must be the user's own choice.
    for (size_t root : stillInstalledRoots_) {
        if (root < tree_.RootCount()) SetNodeState(tree_.Root(root), check_state::kUnchecked);
    }
    view_.Redraw();
}

bool ReviewWindowPresenter::MouseDown(ReviewNode* selected, bool onCheckPicture) {
    if (deleting_) return false;
    ReviewNode* node = onCheckPicture ? selected : nullptr;
    // The 0 for a null node is never compared, as the test below returns on the null first.
    const int before = node ? node->StateIndex : 0;
    checks_.MouseDown(node);
    // A toggle always changes the node's own state; the swallowed press changes nothing.
    if (!node || node->StateIndex == before) return false;
    view_.Redraw();
    return true;
}

void ReviewWindowPresenter::ClickSelectAll() {
    if (deleting_) return;
    checks_.ClickSelectAll();
    view_.Redraw();
}

bool ReviewWindowPresenter::DeleteEnabled() const {
    // After a deletion the tree is emptied (or, after a cancel, partly done): Delete stays only for what is left.
    return checks_.DeleteEnabled() && !deleting_ && (!deletionEnded_ || AnyNodeChecked(tree_));
}

void ReviewWindowPresenter::ClickDelete() {
    if (!DeleteEnabled()) return;
    if (!view_.AskYesNo(messages_.Text(review_message::kSureDeleteItems))) return;

    deleting_ = true;
    progressVisible_ = true;
    progressPosition_ = 0;
    pathLabel_.clear();
    view_.Redraw();
    lastReport_ = DeleteCheckedItems(platform_, tree_, messages_, *progress_, log_, options_);
    deleting_ = false;
    deletionEnded_ = true;
    progressVisible_ = false;
    progressPosition_ = 100;
    pathLabel_.clear();
    view_.Redraw();

    if (clearAfterDeletion_) {
        clearAfterDeletion_ = false;
        tree_.Clear();
        view_.Redraw();
    }
    // The end's message is where the user learns that the section is not in the log.
    const std::wstring logNote = lastReport_.logWritten
                                     ? std::wstring()
                                     : messages_.Text(review_message::kLogNotWritten) + L" " + log_.TodaysLogPath();
    if (!lastReport_.cancelled) {
        view_.ShowMessage(messages_.Text(review_message::kDeleteFinish) + (logNote.empty() ? L"" : L"\n" + logNote));
    } else if (!logNote.empty()) {
        view_.ShowMessage(logNote);
    }
    Close();
}

// Works during a deletion too: the run can see cancelled_ through Progress, while Closed() puts
// off emptying the tree.
void ReviewWindowPresenter::ClickCancel() {
    cancelled_ = true;
    Close();
}

void ReviewWindowPresenter::Close() {
    if (closeRequested_) return;
    closeRequested_ = true;
    view_.CloseWindow();
}

void ReviewWindowPresenter::Closed() {
    // The deletion walks the tree: a close that arrives in its pump empties it once it has returned.
    if (deleting_) {
        clearAfterDeletion_ = true;
        stillInstalledRoots_.clear();
        return;
    }
    tree_.Clear();
    stillInstalledRoots_.clear();
}

}  // namespace zentu
