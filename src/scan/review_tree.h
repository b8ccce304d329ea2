// The review tree as a model: program nodes, their "Registry" and "File" groups and the items, with check states.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "scan/scan_results.h"

namespace zentu {

// State pictures of the tree's check boxes.
namespace check_state {
inline constexpr int kUnchecked = 1;
inline constexpr int kChecked = 2;
inline constexpr int kPartlyChecked = 3;
}  // namespace check_state

// Fixed node pictures at the start of the review tree's image list.
namespace review_image {
inline constexpr int kRegistryGroup = 0;
inline constexpr int kRegistryKey = 1;
inline constexpr int kRegistryValue = 2;
inline constexpr int kFileGroup = 3;
inline constexpr int kFixedCount = 4;
}  // namespace review_image

// One node. Children are owned and keep their addresses, so a view may hold node pointers.
class ReviewNode {
public:
    ReviewNode(ReviewNode* parent, std::wstring text, int stateIndex, int imageIndex)
        : Text(std::move(text)),
          StateIndex(stateIndex),
          ImageIndex(imageIndex),
          SelectedIndex(imageIndex),
          parent_(parent) {}
    ReviewNode(const ReviewNode&) = delete;
    ReviewNode& operator=(const ReviewNode&) = delete;

    std::wstring Text;
    int StateIndex = check_state::kUnchecked;
    int ImageIndex = 0;
    int SelectedIndex = 0;
    std::optional<TMyTreeData> Data;  // item nodes only

    ReviewNode* Parent() const { return parent_; }
    ReviewNode& AddChild(std::wstring text, int stateIndex, int imageIndex);
    size_t ChildCount() const { return children_.size(); }
    ReviewNode& Child(size_t index) const { return *children_[index]; }
    bool HasChildren() const { return !children_.empty(); }

private:
    ReviewNode* parent_;
    std::vector<std::unique_ptr<ReviewNode>> children_;
};

// The whole tree: top-level program nodes in the order they were added.
class ReviewTree {
public:
    ReviewTree() = default;
    ReviewTree(const ReviewTree&) = delete;
    ReviewTree& operator=(const ReviewTree&) = delete;

    // Appends a top-level node after the existing ones.
    ReviewNode& AddRoot(std::wstring text, int stateIndex, int imageIndex);
    size_t RootCount() const { return roots_.size(); }
    ReviewNode& Root(size_t index) const { return *roots_[index]; }
    bool Empty() const { return roots_.empty(); }
    // Drops every node with its tree data.
    void Clear() { roots_.clear(); }

private:
    std::vector<std::unique_ptr<ReviewNode>> roots_;
};

}  // namespace zentu
