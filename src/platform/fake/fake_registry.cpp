/*
 * Holds an in-memory registry: one tree of shared nodes per hive, reached by a hive index and a
 * list of path parts. Resolve turns root, path and view into such a physical location, and Walk
 * then descends from the hive, following links and, when asked, adding missing keys. OpenKey and
 * CreateKey wrap the node they reach in a key handle, which shares it with the tree, so a deletion
 * marks nodes as well as detaching them. Simulated failures are flags on the nodes; they are
 * checked when opening, creating and deleting, while the set-up calls go straight to the nodes.
 * Enumerating subkeys through a handle can trigger a planned removal in OnEnumerated.
 */
#include "platform/fake/fake_registry.h"

#include <algorithm>
#include <functional>
#include <unordered_map>
#include <utility>

#include "platform/fake/fake_text.h"

namespace zentu {

namespace fake {

// Where a link points: a physical location, so that no view redirects it again.
struct LinkTarget {
    int hive = -1;
    std::vector<std::wstring> parts;
};

// One key. The parent owns it through children, and open handles, childIndex and planned removals
// share it, so a node can outlive its place in the tree. Children must be added and removed
// through AddChild and RemoveChild, which keep children, childIndex and the cached name order in
// step.
struct RegNode {
    std::wstring name;
    std::optional<LinkTarget> link;  // set for a link key, which then has no children
    std::vector<RegValue> values;
    std::vector<std::shared_ptr<RegNode>> children;
    // Folded name -> child: a key with tens of thousands of sub-keys (CLSID) still opens in constant time.
    std::unordered_map<std::wstring, std::shared_ptr<RegNode>> childIndex;
    // MarkDeleted sets this and nothing here resets it; creating the same path again makes a new
    // node, so an old handle keeps answering kKeyDeleted.
    bool deleted = false;      // removed while a handle may still hold it
    uint32_t openFailure = 0;  // simulated: opening fails with this code
    bool readOnly = false;     // simulated: only read access is granted
    std::vector<std::wstring> orderedNames;
    // The cached names count only while this is true and orderedNamesSorted matches the order
    // asked for, so switching the sort setting rebuilds them at the next enumeration.
    bool orderedNamesValid = false;
    bool orderedNamesSorted = false;

    // The children's names as an enumeration gives them, kept between enumerations: a key read in many
    // ranges is not sorted again for each.
    const std::vector<std::wstring>& OrderedNames(bool sorted) {
        if (!orderedNamesValid || orderedNamesSorted != sorted) {
            orderedNames.clear();
            for (const auto& child : children) orderedNames.push_back(child->name);
            if (sorted) {
                // Sorts pairs of folded name and original index, so that each name is folded once
                // and the stored spelling is what comes back. Children b, A, c fold to three keys
                // whose sorted order carries the indexes 1, 0, 2, and the result is A, b, c.
                std::vector<std::pair<std::wstring, size_t>> folded;
                for (size_t i = 0; i < orderedNames.size(); ++i) folded.emplace_back(FoldCase(orderedNames[i]), i);
                std::stable_sort(folded.begin(), folded.end(),
                                 [](const auto& a, const auto& b) { return a.first < b.first; });
                std::vector<std::wstring> inOrder;
                for (const auto& entry : folded) inOrder.push_back(std::move(orderedNames[entry.second]));
                orderedNames = std::move(inOrder);
            }
            orderedNamesValid = true;
            orderedNamesSorted = sorted;
        }
        return orderedNames;
    }

    // The plain pointer is borrowed: it stays valid only while the tree or another owner keeps the
    // node. Null when there is no such child.
    RegNode* Child(const std::wstring& childName) const { return ChildShared(childName).get(); }
    std::shared_ptr<RegNode> ChildShared(const std::wstring& childName) const {
        auto found = childIndex.find(FoldCase(childName));
        return found == childIndex.end() ? nullptr : found->second;
    }
    // Does not look for an existing child of that name. A duplicate would take over the index
    // entry while both stayed in children, so callers check first.
    void AddChild(std::shared_ptr<RegNode> child) {
        orderedNamesValid = false;
        childIndex[FoldCase(child->name)] = child;
        children.push_back(std::move(child));
    }
    void RemoveChild(size_t index) {
        orderedNamesValid = false;
        // The index entry has to go first, because its key is computed from the name of the child
        // that the next line drops.
        childIndex.erase(FoldCase(children[index]->name));
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
    }
    // Points into the values vector, so adding or erasing a value of this key makes the result
    // invalid. Null when no name matches, ignoring case.
    RegValue* Value(const std::wstring& valueName) {
        for (auto& value : values) {
            if (IEquals(value.name, valueName)) return &value;
        }
        return nullptr;
    }
};

}  // namespace fake

namespace {

using fake::IEquals;
using fake::RegNode;

// These four numbers index both hives_ and kHiveNames, so their order must match the order of the
// names below, from which the constructor fills hives_.
constexpr int kHklm = 0;
constexpr int kHkcu = 1;
constexpr int kHku = 2;
constexpr int kHkcc = 3;
const wchar_t* const kHiveNames[] = {L"HKLM", L"HKCU", L"HKU", L"HKCC"};
// Links followed in one open before it is taken as a loop.
constexpr int kMaxLinkHops = 16;
constexpr wchar_t kSymbolicLinkValue[] = L"SymbolicLinkValue";

// Keys below SOFTWARE\Classes that a 32-bit process sees in Classes\Wow6432Node.
bool IsRedirectedClassesKey(const std::wstring& name) {
    for (const wchar_t* redirected : {L"CLSID", L"Interface", L"DirectShow", L"Media Type", L"MediaFoundation"}) {
        if (IEquals(name, redirected)) return true;
    }
    return false;
}

// Compares whole components, ignoring case: a path equal to the prefix matches, and so does
// anything below it, but a component that merely begins with the same letters does not.
bool StartsWithParts(const std::vector<std::wstring>& parts, std::initializer_list<const wchar_t*> prefix) {
    if (parts.size() < prefix.size()) return false;
    size_t i = 0;
    for (const wchar_t* name : prefix) {
        if (!IEquals(parts[i++], name)) return false;
    }
    return true;
}

// Redirects the Classes subtree that starts at parts[classesIndex].
void RedirectClasses(std::vector<std::wstring>& parts, size_t classesIndex) {
    // Only the component directly below Classes decides. For SOFTWARE, Classes, CLSID, X with
    // classesIndex 1, below is 2 and the result is SOFTWARE, Classes, Wow6432Node, CLSID, X. A
    // path that already names Wow6432Node there is left alone, so it is not redirected twice.
    size_t below = classesIndex + 1;
    if (parts.size() > below && IsRedirectedClassesKey(parts[below])) {
        parts.insert(parts.begin() + static_cast<std::ptrdiff_t>(below), L"Wow6432Node");
    }
}

// Marks the whole subtree, since a handle may hold a node far below the one being removed and
// would otherwise go on working on a detached key.
void MarkDeleted(RegNode& node) {
    node.deleted = true;
    for (auto& child : node.children) MarkDeleted(*child);
}

}  // namespace

// An open handle. It refers to the registry without owning it, so the registry must outlive it,
// but it shares the node, which is why methods can still answer kKeyDeleted after the key is gone.
// Write access is settled at opening: marking the key read-only later does not affect handles
// already open. Methods that fill an output clear it before any check, so a failure leaves no
// stale data.
class FakeRegistryKey final : public RegistryKey {
public:
    FakeRegistryKey(FakeRegistry& registry, std::shared_ptr<RegNode> node, bool writable)
        : registry_(registry), node_(std::move(node)), writable_(writable) {}

    Status EnumSubKeys(std::vector<std::wstring>& names) const override {
        names.clear();
        if (node_->deleted) return Status(err::kKeyDeleted);
        // The names are copied out before OnEnumerated runs, so a child due to vanish is still in
        // this list and gone by the time the caller opens it.
        names = node_->OrderedNames(registry_.sortSubKeys_);
        registry_.OnEnumerated(*node_);
        return Status::Ok();
    }
    Status EnumSubKeyRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        names.clear();
        if (node_->deleted) return Status(err::kKeyDeleted);
        const std::vector<std::wstring>& all = node_->OrderedNames(registry_.sortSubKeys_);
        // A first at or past the end gives an empty list with an ok status. With 5 names and a
        // count of 2, the calls at 0, 2 and 4 return 2, 2 and 1 names, and only the last reaches 4
        // + 1 >= 5 and lets planned removals happen.
        for (size_t i = first; i < all.size() && names.size() < count; ++i) names.push_back(all[i]);
        // A key that vanishes "after the enumeration" goes once the last range has been read.
        if (first + names.size() >= all.size()) registry_.OnEnumerated(*node_);
        return Status::Ok();
    }
    Status EnumValueNames(std::vector<std::wstring>& names) const override {
        names.clear();
        if (node_->deleted) return Status(err::kKeyDeleted);
        for (const auto& value : node_->values) names.push_back(value.name);
        return Status::Ok();
    }
    Status EnumValueNameRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const override {
        names.clear();
        if (node_->deleted) return Status(err::kKeyDeleted);
        for (size_t i = first; i < node_->values.size() && names.size() < count; ++i)
            names.push_back(node_->values[i].name);
        return Status::Ok();
    }
    Status EnumValues(std::vector<RegValue>& values) const override {
        values.clear();
        if (node_->deleted) return Status(err::kKeyDeleted);
        values = node_->values;
        return Status::Ok();
    }
    Status ReadValue(const std::wstring& name, RegValue& value) const override {
        value = RegValue{};
        if (node_->deleted) return Status(err::kKeyDeleted);
        const RegValue* found = node_->Value(name);
        if (found == nullptr) return Status::NotFound();
        value = *found;
        value.name = name;  // RegQueryValueEx cannot tell the stored spelling; enumeration does
        return Status::Ok();
    }
    Status WriteValue(const RegValue& value) override {
        // Deletion is tested before write access, so a read-only handle to a deleted key reports
        // kKeyDeleted rather than kAccessDenied.
        if (node_->deleted) return Status(err::kKeyDeleted);
        if (!writable_) return Status(err::kAccessDenied);
        if (RegValue* existing = node_->Value(value.name)) {
            // The registry keeps the value's place and the case of its first name.
            existing->type = value.type;
            existing->data = value.data;
        } else {
            node_->values.push_back(value);
        }
        return Status::Ok();
    }
    Status DeleteValue(const std::wstring& name) override {
        if (node_->deleted) return Status(err::kKeyDeleted);
        if (!writable_) return Status(err::kAccessDenied);
        auto& values = node_->values;
        auto it = std::find_if(values.begin(), values.end(), [&](const RegValue& v) { return IEquals(v.name, name); });
        if (it == values.end()) return Status::NotFound();
        values.erase(it);
        return Status::Ok();
    }
    // Counts without calling OnEnumerated, so asking for the sizes before enumerating does not use
    // up a planned removal.
    Status CountSubKeysAndValues(uint32_t& subKeys, uint32_t& values) const override {
        subKeys = 0;
        values = 0;
        if (node_->deleted) return Status(err::kKeyDeleted);
        subKeys = static_cast<uint32_t>(node_->children.size());
        values = static_cast<uint32_t>(node_->values.size());
        return Status::Ok();
    }
    // Only a NoFollow open holds a link's own node: following one opens its target.
    bool IsLink() const override { return node_->link.has_value(); }

private:
    FakeRegistry& registry_;
    std::shared_ptr<RegNode> node_;
    bool writable_;
};

FakeRegistry::FakeRegistry() {
    for (const wchar_t* name : kHiveNames) {
        auto hive = std::make_shared<RegNode>();
        hive->name = name;
        hives_.push_back(std::move(hive));
    }
    // Resolve returns early for an explicit view, so these paths are taken literally. The hives
    // must already be in hives_, because AddKey walks down from them.
    AddKey(RootKey::LocalMachine, L"SOFTWARE\\Classes", RegView::Wow64_64);
    AddKey(RootKey::LocalMachine, L"SOFTWARE\\Wow6432Node", RegView::Wow64_64);
    AddKey(RootKey::LocalMachine, L"SYSTEM", RegView::Wow64_64);
    AddKey(RootKey::CurrentUser, L"Software\\Classes", RegView::Wow64_64);
    // HKEY_USERS lists the loaded hives; the current user's two open as HKCU (see Resolve).
    for (const std::wstring& hive : {std::wstring(L".DEFAULT"), std::wstring(kCurrentUserSid),
                                     std::wstring(kCurrentUserSid) + L"_Classes", std::wstring(L"S-1-5-18")}) {
        // Added directly to the hive and not through AddKey: Resolve would send the current user's
        // two names to HKCU, and HKEY_USERS would then not list them.
        auto node = std::make_shared<RegNode>();
        node->name = hive;
        hives_[kHku]->AddChild(std::move(node));
    }
}

FakeRegistry::~FakeRegistry() = default;

void FakeRegistry::SetIs64BitSystem(bool is64) { is64_ = is64; }

// Works on the text of the path alone: it neither looks at existing keys nor follows links. The
// root is first mapped to a hive, with extra leading parts where needed, and the redirection is
// applied to the result, so HKCR\CLSID and HKLM\SOFTWARE\Classes\CLSID end at the same place. An
// unknown root gives hive -1, which callers have to test before indexing hives_.
FakeRegistry::Resolved FakeRegistry::Resolve(RootKey root, const std::wstring& path, RegView view) const {
    Resolved where;
    where.parts = fake::SplitPath(path, false);
    switch (root) {
        case RootKey::ClassesRoot:
            where.hive = kHklm;
            where.parts.insert(where.parts.begin(), {L"SOFTWARE", L"Classes"});
            break;
        case RootKey::CurrentUser:
            where.hive = kHkcu;
            break;
        case RootKey::LocalMachine:
            where.hive = kHklm;
            break;
        case RootKey::Users:
            where.hive = kHku;
            // The signed-in user's hive is HKCU under another name.
            if (!where.parts.empty() && IEquals(where.parts[0], kCurrentUserSid)) {
                where.hive = kHkcu;
                where.parts.erase(where.parts.begin());
            } else if (!where.parts.empty() && IEquals(where.parts[0], std::wstring(kCurrentUserSid) + L"_Classes")) {
                where.hive = kHkcu;
                where.parts[0] = L"Classes";
                where.parts.insert(where.parts.begin(), L"Software");
            }
            break;
        case RootKey::CurrentConfig:
            where.hive = kHkcc;
            break;
        default:
            where.hive = -1;
            return where;
    }
    // From here on only the native view of a 64-bit system remains; the other cases use the path
    // as written.
    if (!is64_ || view != RegView::Native) return where;

    auto& parts = where.parts;
    if (where.hive == kHklm && !parts.empty() && IEquals(parts[0], L"SOFTWARE")) {
        // The order of these tests matters: the exceptions must return before the general
        // insertion below, or SOFTWARE\Wow6432Node\X would become
        // SOFTWARE\Wow6432Node\Wow6432Node\X.
        if (parts.size() >= 2 && IEquals(parts[1], L"Wow6432Node")) return where;
        if (parts.size() >= 2 && IEquals(parts[1], L"Classes")) {
            RedirectClasses(parts, 1);
            return where;
        }
        if (StartsWithParts(parts, {L"SOFTWARE", L"Microsoft", L"Windows", L"CurrentVersion", L"App Paths"})) {
            return where;
        }
        // Also applies to SOFTWARE by itself, which becomes SOFTWARE\Wow6432Node, so listing it in
        // the native view shows the 32-bit side.
        parts.insert(parts.begin() + 1, L"Wow6432Node");
    } else if (where.hive == kHkcu && StartsWithParts(parts, {L"Software", L"Classes"})) {
        RedirectClasses(parts, 1);
    }
    return where;
}

// Const for Find's sake: with create it adds the missing keys (the nodes are shared, the hives fixed).
std::shared_ptr<RegNode> FakeRegistry::Walk(const Resolved& where, bool followLast, bool create, int& hops,
                                             Status& status) const {
    if (where.hive < 0) {
        status = Status(err::kInvalidHandle);
        return nullptr;
    }
    // With no parts the loop is skipped and the hive's own node is the answer.
    std::shared_ptr<RegNode> node = hives_[static_cast<size_t>(where.hive)];
    for (size_t i = 0; i < where.parts.size(); ++i) {
        auto child = node->ChildShared(where.parts[i]);
        if (!child && create) {
            child = std::make_shared<RegNode>();
            child->name = where.parts[i];
            node->AddChild(child);
        }
        if (!child) {
            status = Status::NotFound();
            return nullptr;
        }
        // A link in the middle of the path is followed whatever followLast says, since it has no
        // children to descend into. Only a link in last place can be returned as itself.
        if (child->link && (followLast || i + 1 < where.parts.size())) {
            // The count is shared by reference with the nested walks, so links that lead back to
            // each other end here rather than recursing without limit. Sixteen links are followed
            // and the seventeenth fails.
            if (++hops > kMaxLinkHops) {
                status = Status(err::kInvalidParameter);
                return nullptr;
            }
            // A link's target is walked from its own hive, and the remaining parts continue below
            // it: for A\B\C with B linking to D, the walk goes to A, finds B, moves to D and looks
            // up C there. The stored target is already physical, so it does not go through Resolve
            // again.
            Resolved target{child->link->hive, child->link->parts};
            // Creating through a link naming a missing key creates that key, as Wine does.
            child = Walk(target, true, create, hops, status);
            if (!child) return nullptr;
        }
        node = std::move(child);
    }
    status = Status::Ok();
    return node;
}

// Never creates anything. Simulated failures are not looked at here; a caller that has to honour
// them, such as OpenKey, checks the node it gets back.
std::shared_ptr<RegNode> FakeRegistry::Find(const Resolved& where, RegOpen open, Status* status) const {
    Status ignored;
    int hops = 0;
    return Walk(where, open == RegOpen::FollowLink, false, hops, status != nullptr ? *status : ignored);
}

// Follows a link in last place too, so set-up calls on a link's path act on its target. Null for
// an invalid root or a chain with too many links.
std::shared_ptr<RegNode> FakeRegistry::FindOrCreate(const Resolved& where) {
    Status ignored;
    int hops = 0;
    return Walk(where, true, true, hops, ignored);
}

std::unique_ptr<RegistryKey> FakeRegistry::OpenKey(RootKey root, const std::wstring& path, RegView view,
                                                   RegAccess access, Status* status, RegOpen open) {
    Status ignored;
    Status& result = status != nullptr ? *status : ignored;
    auto node = Find(Resolve(root, path, view), open, &result);
    if (!node) return nullptr;
    bool writable = access == RegAccess::ReadWrite;
    // Looks at the flags of the key reached, not of its parents. The open failure comes first, so
    // a key with both flags reports its own code even when opened for writing.
    if (node->openFailure != 0 || (writable && node->readOnly)) {
        result = Status(node->openFailure != 0 ? node->openFailure : err::kAccessDenied);
        return nullptr;
    }
    if (writable) ++writeOpens_;
    result = Status::Ok();
    return std::make_unique<FakeRegistryKey>(*this, std::move(node), writable);
}

std::unique_ptr<RegistryKey> FakeRegistry::CreateKey(RootKey root, const std::wstring& path, RegView view,
                                                     Status* status) {
    Status ignored;
    Status& result = status != nullptr ? *status : ignored;
    Resolved where = Resolve(root, path, view);
    if (where.hive < 0) {
        result = Status(err::kInvalidHandle);
        return nullptr;
    }
    // Check the whole way first so that a refused creation leaves no half-made parents.
    RegNode* node = hives_[static_cast<size_t>(where.hive)].get();
    for (const auto& part : where.parts) {
        RegNode* child = node->Child(part);
        if (child == nullptr) {
            // Read-only matters here only when something would have to be added below this key.
            // For A\B\C with A read-only and B missing, the loop stops with kAccessDenied before B
            // is made; if B exists and is writable, A's flag does not matter.
            if (node->readOnly) {
                result = Status(err::kAccessDenied);
                return nullptr;
            }
            break;
        }
        if (child->openFailure != 0) {
            result = Status(child->openFailure);
            return nullptr;
        }
        node = child;
    }
    auto created = FindOrCreate(where);
    if (!created) {
        result = Status::NotFound();
        return nullptr;
    }
    // Reached for an existing key that is read-only; a freshly made node has no flags set. The
    // handle returned below is writable, so such a key has to be refused.
    if (created->readOnly) {
        result = Status(err::kAccessDenied);
        return nullptr;
    }
    // Counted once nothing can refuse any more, so failed attempts leave writeOpenCount()
    // unchanged.
    ++writeOpens_;
    result = Status::Ok();
    return std::make_unique<FakeRegistryKey>(*this, std::move(created), true);
}

// Removes the child at childIndex with everything below it, deepest keys first. The key's own
// flags are checked before its subkeys are touched, so a refused key keeps its whole subtree.
Status FakeRegistry::DeleteChildTree(RegNode& parent, size_t childIndex, int depth) {
    RegNode& node = *parent.children[childIndex];
    if (node.openFailure != 0) return Status(node.openFailure);
    if (node.readOnly) return Status(err::kAccessDenied);
    // A link goes as itself (it has no children); what it names is never reached.
    if (!node.children.empty() && depth >= kMaxRegistryWalkDepth) return Status(err::kStackOverflow);
    // Like RegDeleteTree: everything deletable goes, a refused subkey keeps itself and its parents.
    Status first;
    // Runs backwards because a successful call removes entry i and shifts the later ones down;
    // going forwards would skip a neighbour. The loop goes on after a failure and keeps the first
    // error met, which is that of the refused subkey nearest the end of the list.
    for (size_t i = node.children.size(); i-- > 0;) {
        Status status = DeleteChildTree(node, i, depth + 1);
        if (!status.ok() && first.ok()) first = status;
    }
    if (!first.ok()) return first;
    // The mark must come before the removal: RemoveChild may release the last owner of the node,
    // and the reference would then dangle.
    MarkDeleted(node);
    parent.RemoveChild(childIndex);
    return Status::Ok();
}

Status FakeRegistry::DeleteTree(RootKey root, const std::wstring& path, RegView view) {
    Resolved where = Resolve(root, path, view);
    if (where.hive < 0) return Status(err::kInvalidHandle);
    // Deleting a whole root is never what a caller means.
    if (where.parts.empty() || (root == RootKey::ClassesRoot && fake::SplitPath(path, false).empty())) {
        return Status(err::kInvalidParameter);
    }
    Resolved parentWhere = where;
    std::wstring name = parentWhere.parts.back();
    parentWhere.parts.pop_back();
    Status status;
    // Links are followed up to the parent only. The last name is then looked up among the parent's
    // children, so deleting a link removes the link and leaves its target in place.
    auto parent = Find(parentWhere, RegOpen::FollowLink, &status);
    if (!parent) return status;
    for (size_t i = 0; i < parent->children.size(); ++i) {
        if (IEquals(parent->children[i]->name, name)) return DeleteChildTree(*parent, i, 0);
    }
    return Status::NotFound();
}

void FakeRegistry::AddKey(RootKey root, const std::wstring& path, RegView view) {
    FindOrCreate(Resolve(root, path, view));
}

void FakeRegistry::SetValue(RootKey root, const std::wstring& path, const RegValue& value, RegView view) {
    auto node = FindOrCreate(Resolve(root, path, view));
    // Null for an invalid root or an endless chain of links; the value is then dropped without a
    // report.
    if (!node) return;
    if (RegValue* existing = node->Value(value.name)) {
        existing->type = value.type;
        existing->data = value.data;
    } else {
        node->values.push_back(value);
    }
}

bool FakeRegistry::AddLink(RootKey root, const std::wstring& path, RootKey targetRoot, const std::wstring& targetPath,
                           RegView view, RegView targetView) {
    Resolved where = Resolve(root, path, view);
    Resolved target = Resolve(targetRoot, targetPath, targetView);
    // Tested before anything is created, so an invalid root on either side leaves the tree as it
    // was. Empty parts would name a hive itself, which cannot become a link.
    if (where.hive < 0 || where.parts.empty() || target.hive < 0) return false;
    Resolved parentWhere = where;
    parentWhere.parts.pop_back();
    auto parent = FindOrCreate(parentWhere);
    if (!parent || parent->Child(where.parts.back()) != nullptr) return false;
    auto link = std::make_shared<RegNode>();
    link->name = where.parts.back();
    // The target is fixed as a physical location now, so a later change of the 64-bit setting does
    // not move it.
    link->link = fake::LinkTarget{target.hive, target.parts};
    // The kernel's name of the target, as RegSetValueEx stores it: UTF-16 without a terminator.
    std::wstring ntName = target.hive == kHkcu ? std::wstring(L"\\REGISTRY\\USER\\") + kCurrentUserSid
                          : target.hive == kHku ? std::wstring(L"\\REGISTRY\\USER")
                                                : std::wstring(L"\\REGISTRY\\MACHINE");
    if (target.hive == kHkcc) ntName += L"\\SYSTEM\\CurrentControlSet\\Hardware Profiles\\Current";
    // The parts are appended in their physical form: a target resolved to HKLM and SOFTWARE, X
    // gives \REGISTRY\MACHINE\SOFTWARE\X.
    for (const auto& part : target.parts) ntName += L"\\" + part;
    RegValue value = RegValue::FromString(kSymbolicLinkValue, ntName, RegType::Link);
    value.data.resize(ntName.size() * sizeof(wchar_t));
    link->values.push_back(std::move(value));
    parent->AddChild(std::move(link));
    return true;
}

bool FakeRegistry::IsLink(RootKey root, const std::wstring& path, RegView view) const {
    // NoFollow is essential here: following the last link would return its target, and the answer
    // would be false for a link to an ordinary key.
    auto node = Find(Resolve(root, path, view), RegOpen::NoFollow);
    return node && node->link.has_value();
}

bool FakeRegistry::KeyExists(RootKey root, const std::wstring& path, RegView view) const {
    return Find(Resolve(root, path, view)) != nullptr;
}

bool FakeRegistry::ValueExists(RootKey root, const std::wstring& path, const std::wstring& name, RegView view) const {
    return GetValue(root, path, name, view).has_value();
}

std::optional<RegValue> FakeRegistry::GetValue(RootKey root, const std::wstring& path, const std::wstring& name,
                                               RegView view) const {
    auto node = Find(Resolve(root, path, view));
    if (!node) return std::nullopt;
    const RegValue* value = node->Value(name);
    if (value == nullptr) return std::nullopt;
    return *value;
}

std::vector<std::wstring> FakeRegistry::ListTree(RootKey root, const std::wstring& path, RegView view) const {
    std::vector<std::wstring> paths;
    // Depth-first, with a key added before its children: a holding b, followed by c, gives a, a\b,
    // c. It reads the nodes directly, so it triggers no planned removal.
    std::function<void(const RegNode&, const std::wstring&)> collect = [&](const RegNode& node,
                                                                           const std::wstring& prefix) {
        for (const auto& child : node.children) {
            std::wstring childPath = prefix.empty() ? child->name : prefix + L"\\" + child->name;
            paths.push_back(childPath);
            collect(*child, childPath);
        }
    };
    if (auto node = Find(Resolve(root, path, view))) collect(*node, L"");
    return paths;
}

// Gives the result of Resolve as text, so the key need not exist and links on the way are not
// followed. On a 64-bit system HKCR\CLSID in the native view gives
// HKLM\SOFTWARE\Classes\Wow6432Node\CLSID.
std::wstring FakeRegistry::PhysicalPath(RootKey root, const std::wstring& path, RegView view) const {
    Resolved where = Resolve(root, path, view);
    if (where.hive < 0) return {};
    std::wstring text = kHiveNames[where.hive];
    for (const auto& part : where.parts) text += L"\\" + part;
    return text;
}

void FakeRegistry::SetKeyOpenFailure(RootKey root, const std::wstring& path, uint32_t code, RegView view) {
    // A missing key is created in order to carry the flag, so it exists afterwards, also for
    // KeyExists and ListTree. A code of 0 lifts the failure.
    if (auto node = FindOrCreate(Resolve(root, path, view))) node->openFailure = code;
}

void FakeRegistry::SetKeyAccessDenied(RootKey root, const std::wstring& path, RegView view) {
    SetKeyOpenFailure(root, path, err::kAccessDenied, view);
}

void FakeRegistry::SetKeyReadOnly(RootKey root, const std::wstring& path, RegView view) {
    if (auto node = FindOrCreate(Resolve(root, path, view))) node->readOnly = true;
}

void FakeRegistry::ClearKeyFailures() {
    std::function<void(RegNode&)> clear = [&](RegNode& node) {
        node.openFailure = 0;
        node.readOnly = false;
        for (auto& child : node.children) clear(*child);
    };
    // Link targets need no special handling: they lie in one of the hives and are reached there by
    // their own path.
    for (auto& hive : hives_) clear(*hive);
}

void FakeRegistry::VanishAfterEnumeration(RootKey root, const std::wstring& parentPath, const std::wstring& childName,
                                          RegView view) {
    // Does nothing when the parent does not exist. The child is looked up by name only at the
    // enumeration, so it may be added after this call.
    if (auto parent = Find(Resolve(root, parentPath, view))) vanishes_.push_back({parent, childName});
}

void FakeRegistry::OnEnumerated(const RegNode& node) {
    // The index moves on only past entries for other keys; erasing one brings the next into its
    // place. Several children planned for the same parent therefore vanish after one enumeration.
    for (size_t i = 0; i < vanishes_.size();) {
        if (vanishes_[i].parent.get() != &node) {
            ++i;
            continue;
        }
        RegNode& parent = *vanishes_[i].parent;
        for (size_t c = 0; c < parent.children.size(); ++c) {
            if (IEquals(parent.children[c]->name, vanishes_[i].childName)) {
                // Marked before it is removed, so that handles already open on the child or below
                // it report kKeyDeleted. The search has to stop afterwards because the removal
                // shifts the list.
                MarkDeleted(*parent.children[c]);
                parent.RemoveChild(c);
                break;
            }
        }
        // The entry is used up even when no child of that name was found, so each plan takes
        // effect at most once.
        vanishes_.erase(vanishes_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

}  // namespace zentu
