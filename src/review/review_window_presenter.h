// The review window's decisions: check pictures, the expand-click guard, Select All, Delete with its
// progress, and Cancel. The window forwards its events here and draws what Display() says.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "frame/message_texts.h"
#include "platform/platform.h"
#include "review/check_states.h"
#include "review/leftover_deletion.h"
#include "review/review_messages.h"
#include "review/review_window_texts.h"
#include "review/uninstall_log.h"
#include "scan/review_tree.h"

namespace zentu {

struct ReviewWindowDisplay {
    std::wstring caption;
    std::wstring title;
    std::wstring selectAllCaption;  // "Select All" or "Deselect All"
    bool selectAllVisible = true;
    std::wstring deleteCaption;
    bool deleteEnabled = false;
    std::wstring cancelCaption;
    bool progressVisible = false;
    int progressPosition = 0;  // 0..100
    bool pathLabelVisible = false;
    std::wstring pathLabel;  // "Deleting :" and the item; the window shortens it in the middle
};

// What the presenter needs of the window; the Win32 window and the tests implement it.
class ReviewWindowView {
public:
    virtual ~ReviewWindowView() = default;
    ReviewWindowView(const ReviewWindowView&) = delete;
    ReviewWindowView& operator=(const ReviewWindowView&) = delete;

    // Yes/No with the question icon and the window's caption; true for Yes.
    virtual bool AskYesNo(const std::wstring& question) = 0;
    // OK box with the window's caption.
    virtual void ShowMessage(const std::wstring& text) = 0;
    // Display() changed: redraw the buttons, the progress bar and the path label.
    virtual void Redraw() = 0;
    // Lets Cancel and the close box run during a deletion.
    virtual void PumpMessages() = 0;
    // Ends the modal showing; the window calls Closed once it has closed.
    virtual void CloseWindow() = 0;

protected:
    ReviewWindowView() = default;
};

// The header after a deletion: "Deleted 12 items; 2 will be deleted at the next restart; 1 could not be
// deleted.", only the parts that apply ("Deleted 12 items." when all went; "Deleted 0 items." when none was tried).
std::wstring DeletionSummary(const MessageTexts& messages, const DeletionReport& report);

// Where a tree row's text lies, in the tree's client pixels: its text rectangle's left and right ends and
// the right end of what the tree shows.
struct RowTextExtent {
    int left = 0;
    int right = 0;
    int visibleRight = 0;
};

// The tooltip of a review-tree row: none while the row's text is shown whole; when it is cut (past the tree's
// right edge, or scrolled out at the left) the whole text, for an item its whole path (the registry display
// text of its key or value, the full path of its file or folder).
std::wstring ReviewRowToolTip(const ReviewNode& node, const RowTextExtent& extent);

class ReviewWindowPresenter {
public:
    // The tree is the window's; messages are the "M_" texts, captions the control captions.
    ReviewWindowPresenter(const Platform& platform, ReviewTree& tree, LogAppender& log, ReviewWindowView& view,
                          MessageTexts messages = DefaultReviewMessages(),
                          MessageTexts captions = DefaultReviewCaptions(), DeletionOptions options = {});
    ~ReviewWindowPresenter();
    ReviewWindowPresenter(const ReviewWindowPresenter&) = delete;
    ReviewWindowPresenter& operator=(const ReviewWindowPresenter&) = delete;

    ReviewWindowDisplay Display() const;
    // The state picture of a node's check box: 1 unchecked, 2 checked, 3 partly checked.
    static int CheckPicture(const ReviewNode& node);

    // Before the showing: the program nodes (by position) whose programs are still installed. The header says
    // so and Shown leaves them unchecked; Select All still takes them. Closed forgets them.
    void MarkStillInstalled(std::vector<size_t> rootIndexes) { stillInstalledRoots_ = std::move(rootIndexes); }
    void Shown();  // FormShow: nothing checked, Delete disabled, the guard cleared
    // A node expands or collapses: the click that did it must not also toggle a check box.
    void NodeExpandedOrCollapsed() { checks_.NoteExpandOrCollapse(); }
    // A mouse press on the tree; selected is the node the click selected (may be null), onCheckPicture
    // the hit test's answer. True when check states changed (the window repaints the tree).
    bool MouseDown(ReviewNode* selected, bool onCheckPicture);
    void ClickSelectAll();
    // Asks, deletes the checked items with the progress shown, reports and closes the window.
    void ClickDelete();
    void ClickCancel();  // Button_Cancel and the close box
    // FormClose: the tree is emptied (after a deletion under way has stopped).
    void Closed();

    bool Deleting() const { return deleting_; }
    bool CancelRequested() const { return cancelled_; }
    const DeletionReport& LastReport() const { return lastReport_; }
    MessageTexts& Messages() { return messages_; }
    MessageTexts& Captions() { return captions_; }

private:
    class Progress;
    void Close();
    std::wstring Title() const;
    bool DeleteEnabled() const;

    const Platform platform_;
    ReviewTree& tree_;
    LogAppender& log_;
    ReviewWindowView& view_;
    MessageTexts messages_;
    MessageTexts captions_;
    DeletionOptions options_;
    ReviewChecks checks_;
    std::unique_ptr<Progress> progress_;
    bool cancelled_ = false;
    bool deleting_ = false;
    bool closeRequested_ = false;  // CloseWindow asked once per showing
    bool clearAfterDeletion_ = false;
    bool deletionEnded_ = false;  // the header shows lastReport_ until the next showing
    bool progressVisible_ = false;
    int progressPosition_ = 0;
    std::wstring pathLabel_;
    DeletionReport lastReport_;
    std::vector<size_t> stillInstalledRoots_;
};

}  // namespace zentu
