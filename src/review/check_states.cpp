/*
 * Keeps the tri-state check boxes of the review tree consistent and decides what the Delete and
 * Select All buttons show. A click sets one node, pushes its state down to all descendants and
 * then recomputes the ancestors, after which the whole tree is scanned to refresh the button
 * flags. Select All instead writes one state to every node and sets the flags directly.
 */
#include "review/check_states.h"

#include "review/review_messages.h"

namespace zentu {

namespace {

template <typename Visit>
void ForEachNode(ReviewNode& node, const Visit& visit) {
    visit(node);
    for (size_t i = 0; i < node.ChildCount(); ++i) ForEachNode(node.Child(i), visit);
}

// Stops at the first node that passes, so a full walk happens only when none does.
template <typename Test>
bool AnyNode(const ReviewNode& node, const Test& test) {
    if (test(node)) return true;
    for (size_t i = 0; i < node.ChildCount(); ++i)
        if (AnyNode(node.Child(i), test)) return true;
    return false;
}

template <typename Test>
bool AnyNode(const ReviewTree& tree, const Test& test) {
    for (size_t i = 0; i < tree.RootCount(); ++i)
        if (AnyNode(tree.Root(i), test)) return true;
    return false;
}

}  // namespace

int ToggledState(int state) { return state == check_state::kChecked ? check_state::kUnchecked : check_state::kChecked; }

void SetSubtreeState(ReviewNode& node, int state) {
    for (size_t i = 0; i < node.ChildCount(); ++i)
        ForEachNode(node.Child(i), [state](ReviewNode& n) { n.StateIndex = state; });
}

// Only direct children are compared at each level, so a parent must be settled before its own
// parent is looked at. A parent that already shows the state is left alone, which relies on it
// having matched its children before the change.
void UpdateParentStates(ReviewNode& node) {
    for (ReviewNode* child = &node; ReviewNode* parent = child->Parent(); child = parent) {
        const int state = child->StateIndex;
        if (parent->ChildCount() == 1) {
            parent->StateIndex = state;
        } else if (parent->StateIndex != state) {
            // With two children in state 2, clearing one makes the parent 3; checking it again
            // finds both at 2 and the parent returns to 2. A child in state 3 makes the parent 3
            // without a look at its siblings.
            bool allAgree = state != check_state::kPartlyChecked;
            for (size_t i = 0; allAgree && i < parent->ChildCount(); ++i)
                allAgree = parent->Child(i).StateIndex == state;
            parent->StateIndex = allAgree ? state : check_state::kPartlyChecked;
        }
    }
}

// The node's own state is written first because the walk upwards starts by reading it.
void SetNodeState(ReviewNode& node, int state) {
    node.StateIndex = state;
    if (node.HasChildren()) SetSubtreeState(node, state);
    if (node.Parent()) UpdateParentStates(node);
}

void SetAllStates(ReviewTree& tree, int state) {
    for (size_t i = 0; i < tree.RootCount(); ++i)
        ForEachNode(tree.Root(i), [state](ReviewNode& n) { n.StateIndex = state; });
}

bool AnyNodeChecked(const ReviewTree& tree) {
    return AnyNode(tree, [](const ReviewNode& n) { return n.StateIndex != check_state::kUnchecked; });
}

bool AnyNodeUnchecked(const ReviewTree& tree) {
    return AnyNode(tree, [](const ReviewNode& n) { return n.StateIndex == check_state::kUnchecked; });
}

void ReviewChecks::Reset() {
    offersSelectAll_ = true;
    deleteEnabled_ = false;
    expandClickPending_ = false;
}

// NoteExpandOrCollapse has to run before this for the same click. The flag swallows one
// mouse-down, whether or not it hit a check picture, and is then cleared.
void ReviewChecks::MouseDown(ReviewNode* checkPictureNode) {
    if (expandClickPending_) {
        expandClickPending_ = false;
        return;
    }
    if (checkPictureNode) ClickCheckPicture(*checkPictureNode);
}

// The flags are independent: a tree with nodes in states 2 and 1 enables Delete and still offers
// Select All.
void ReviewChecks::ClickCheckPicture(ReviewNode& node) {
    SetNodeState(node, ToggledState(node.StateIndex));
    deleteEnabled_ = AnyNodeChecked(tree_);
    offersSelectAll_ = AnyNodeUnchecked(tree_);
}

// The branch follows what the button offers, so a partly checked tree is first checked completely
// and the next click clears it.
void ReviewChecks::ClickSelectAll() {
    if (offersSelectAll_) {
        offersSelectAll_ = false;
        deleteEnabled_ = true;
        SetAllStates(tree_, check_state::kChecked);
    } else {
        offersSelectAll_ = true;
        deleteEnabled_ = false;
        SetAllStates(tree_, check_state::kUnchecked);
    }
}

const std::wstring& ReviewChecks::SelectAllCaption() const {
    return texts_.Text(offersSelectAll_ ? review_message::kSelectAll : review_message::kDeselectAll);
}

}  // namespace zentu
