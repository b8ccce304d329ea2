// In-memory registry with the two views a 32-bit process sees on 64-bit Windows.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/registry.h"

namespace zentu {

namespace fake {
struct RegNode;
}

// Names are case-insensitive and case-preserving; subkeys and values enumerate in insertion order.
// Redirection for RegView::Native on a 64-bit system (as measured under Wine and documented for Windows):
//   HKLM\SOFTWARE\X            -> HKLM\SOFTWARE\Wow6432Node\X, except
//     SOFTWARE\Classes\...     -> shared, except CLSID, Interface, DirectShow, Media Type and
//                                 MediaFoundation, which go to SOFTWARE\Classes\Wow6432Node\...
//     SOFTWARE\Microsoft\Windows\CurrentVersion\App Paths -> shared
//     SOFTWARE\Wow6432Node\... -> itself
//   HKCU\Software\Classes\{CLSID, Interface, ...} -> HKCU\Software\Classes\Wow6432Node\... ; rest of HKCU shared
//   HKLM\SYSTEM and everything else -> shared
// HKEY_CLASSES_ROOT is HKLM\SOFTWARE\Classes (redirected the same way); the per-user merge of
// HKCU\Software\Classes is not modelled. HKEY_USERS\<kCurrentUserSid> is HKCU itself and
// HKEY_USERS\<kCurrentUserSid>_Classes is HKCU\Software\Classes; the rest of HKEY_USERS and
// HKEY_CURRENT_CONFIG are trees of their own.
// A link (AddLink) is a key of its own with no sub-keys and its SymbolicLinkValue; opening it, or any path
// through it, reaches its target, except with RegOpen::NoFollow on the link itself, as under Windows and Wine.
class FakeRegistry final : public Registry {
public:
    static constexpr const wchar_t* kCurrentUserSid = L"S-1-5-21-1004336348-1177238915-682003330-1001";

    FakeRegistry();
    ~FakeRegistry() override;

    std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::wstring& path, RegView view, RegAccess access,
                                         Status* status = nullptr, RegOpen open = RegOpen::FollowLink) override;
    std::unique_ptr<RegistryKey> CreateKey(RootKey root, const std::wstring& path, RegView view,
                                           Status* status = nullptr) override;
    Status DeleteTree(RootKey root, const std::wstring& path, RegView view) override;

    // On a 32-bit system both views are the same tree and nothing is redirected.
    void SetIs64BitSystem(bool is64);
    bool Is64BitSystem() const { return is64_; }

    // Test set-up: these bypass every simulated failure.
    void AddKey(RootKey root, const std::wstring& path, RegView view = RegView::Native);
    void SetValue(RootKey root, const std::wstring& path, const RegValue& value, RegView view = RegView::Native);
    // Makes path (with its missing parents) a link to the target key, which need not exist. False when
    // path exists already or a root is invalid.
    bool AddLink(RootKey root, const std::wstring& path, RootKey targetRoot, const std::wstring& targetPath,
                 RegView view = RegView::Native, RegView targetView = RegView::Native);
    // True when path's last key is a link (the path up to it followed).
    bool IsLink(RootKey root, const std::wstring& path, RegView view = RegView::Native) const;
    bool KeyExists(RootKey root, const std::wstring& path, RegView view = RegView::Native) const;
    bool ValueExists(RootKey root, const std::wstring& path, const std::wstring& name,
                     RegView view = RegView::Native) const;
    std::optional<RegValue> GetValue(RootKey root, const std::wstring& path, const std::wstring& name,
                                     RegView view = RegView::Native) const;
    // Every key below path as a path relative to it ("a", "a\\b", ...), parents first, enumeration order;
    // a link is listed, what it names is not.
    std::vector<std::wstring> ListTree(RootKey root, const std::wstring& path, RegView view = RegView::Native) const;
    // Where the key really lives, e.g. L"HKLM\\SOFTWARE\\Wow6432Node\\X"; empty for RootKey::Invalid.
    std::wstring PhysicalPath(RootKey root, const std::wstring& path, RegView view) const;

    // Simulated failures of one key (by its physical location, so both views agree):
    // opening it in any access fails with code.
    void SetKeyOpenFailure(RootKey root, const std::wstring& path, uint32_t code, RegView view = RegView::Native);
    void SetKeyAccessDenied(RootKey root, const std::wstring& path, RegView view = RegView::Native);
    // Opens for reading; opening for writing, CreateKey and DeleteTree of it (or of a parent) fail with kAccessDenied.
    void SetKeyReadOnly(RootKey root, const std::wstring& path, RegView view = RegView::Native);
    void ClearKeyFailures();
    // The next EnumSubKeys of parentPath still lists childName, then the child key is deleted, so that
    // opening it afterwards gives notFound() (a key removed by someone else between the two calls).
    void VanishAfterEnumeration(RootKey root, const std::wstring& parentPath, const std::wstring& childName,
                                RegView view = RegView::Native);

    // Windows (and Wine) list subkeys sorted by upper-cased name; Wine sorts values too. Off by
    // default: insertion order lets a test choose the order it needs.
    void SetSortSubKeys(bool sorted) { sortSubKeys_ = sorted; }

    // How often keys were opened (OpenKey and CreateKey) for writing: read-only callers keep this at 0.
    int writeOpenCount() const { return writeOpens_; }

private:
    friend class FakeRegistryKey;
    struct Resolved {
        int hive = -1;  // index into hives_; -1 for RootKey::Invalid
        std::vector<std::wstring> parts;
    };
    struct Vanish {
        std::shared_ptr<fake::RegNode> parent;
        std::wstring childName;
    };

    Resolved Resolve(RootKey root, const std::wstring& path, RegView view) const;
    // The key at where through every link on the way, and through a link at the end unless NoFollow.
    // Null with notFound(), or kInvalidParameter for a chain of links that does not end (as Wine answers).
    std::shared_ptr<fake::RegNode> Find(const Resolved& where, RegOpen open = RegOpen::FollowLink,
                                        Status* status = nullptr) const;
    std::shared_ptr<fake::RegNode> Walk(const Resolved& where, bool followLast, bool create, int& hops,
                                        Status& status) const;
    std::shared_ptr<fake::RegNode> FindOrCreate(const Resolved& where);
    Status DeleteChildTree(fake::RegNode& parent, size_t childIndex, int depth);
    void OnEnumerated(const fake::RegNode& node);

    bool is64_ = true;
    bool sortSubKeys_ = false;
    int writeOpens_ = 0;
    std::vector<std::shared_ptr<fake::RegNode>> hives_;  // HKLM, HKCU, HKU, HKCC
    std::vector<Vanish> vanishes_;
};

}  // namespace zentu
