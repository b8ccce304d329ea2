// The review tree's tri-state check boxes: the click toggle, subtree and parent rules, Select All.
#pragma once

#include <string>

#include "frame/message_texts.h"
#include "scan/review_tree.h"

namespace zentu {

// A click on a check picture: 2 becomes 1, 1 and 3 become 2.
int ToggledState(int state);

// Every descendant of node, at every depth, takes state (the node itself keeps its own).
void SetSubtreeState(ReviewNode& node, int state);
// Carries node's state up to its parent and on to the top: an only child hands its state over; otherwise
// the parent shows the node's state when all its children agree and 3 when they do not.
void UpdateParentStates(ReviewNode& node);
// The node, its subtree and its ancestors after the node takes state.
void SetNodeState(ReviewNode& node, int state);
// Every node of the tree takes state.
void SetAllStates(ReviewTree& tree, int state);

// True when some node has a state other than 1 (Delete is enabled then).
bool AnyNodeChecked(const ReviewTree& tree);
// True when some node has state 1 (the button then offers Select All).
bool AnyNodeUnchecked(const ReviewTree& tree);

// Check states and the two buttons they drive; the window draws what this decides.
class ReviewChecks {
public:
    ReviewChecks(ReviewTree& tree, const MessageTexts& texts) : tree_(tree), texts_(texts) {}

    // FormShow: the button offers Select All, Delete is disabled, no expand click is pending.
    void Reset();
    // A node expanded or collapsed: the mouse-down of the same click must not also toggle a check box.
    void NoteExpandOrCollapse() { expandClickPending_ = true; }
    // The tree's mouse-down; checkPictureNode is the selected node when the hit test reports its check
    // picture, else null. A pending expand click swallows it.
    void MouseDown(ReviewNode* checkPictureNode);
    // Toggles node's check box and carries the state down and up.
    void ClickCheckPicture(ReviewNode& node);
    // Button_SelectAllClick: checks every node when the button offers Select All, else clears every node.
    void ClickSelectAll();

    bool DeleteEnabled() const { return deleteEnabled_; }
    bool OffersSelectAll() const { return offersSelectAll_; }
    // "M_SelectAll" or "M_DeselectAll", translated.
    const std::wstring& SelectAllCaption() const;

private:
    ReviewTree& tree_;
    const MessageTexts& texts_;
    bool deleteEnabled_ = false;
    bool offersSelectAll_ = true;
    bool expandClickPending_ = false;
};

}  // namespace zentu
