/*
 * Adds nodes to the review tree; each is allocated separately, so the returned reference stays
 * valid when the vector that owns it grows.
 */
#include "scan/review_tree.h"

namespace zentu {

ReviewNode& ReviewNode::AddChild(std::wstring text, int stateIndex, int imageIndex) {
    children_.push_back(std::make_unique<ReviewNode>(this, std::move(text), stateIndex, imageIndex));
    return *children_.back();
}

ReviewNode& ReviewTree::AddRoot(std::wstring text, int stateIndex, int imageIndex) {
    roots_.push_back(std::make_unique<ReviewNode>(nullptr, std::move(text), stateIndex, imageIndex));
    return *roots_.back();
}

}  // namespace zentu
