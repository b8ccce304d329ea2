// Registry service: the five roots, both views of a 32-bit process, keys opened read-only unless asked.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/status.h"

namespace zentu {

// The predefined roots. Invalid stands for a name outside the five (the "-1" root).
enum class RootKey : int {
    Invalid = -1,
    ClassesRoot = 0,
    CurrentUser,
    LocalMachine,
    Users,
    CurrentConfig,
};

// Which registry view a 32-bit process sees: its own (redirected) one, or the 64-bit one
// (KEY_WOW64_64KEY). On a 32-bit system both are the same.
enum class RegView { Native, Wow64_64 };
inline RegView ViewFor(bool view64) { return view64 ? RegView::Wow64_64 : RegView::Native; }

enum class RegAccess { Read, ReadWrite };

// A registry link is a key whose "SymbolicLinkValue" (REG_LINK) names another key, anywhere in the
// registry. Opening one opens the key it names, or with NoFollow the link itself. Only the path's last
// key is concerned: links on the way are always followed. Walks open what they enumerate with NoFollow,
// so that a link never takes them into another program's tree or round a loop.
enum class RegOpen { FollowLink, NoFollow };

// How many levels below its start key a walk (or a tree deletion) goes: real trees are a few levels
// deep, so a deeper one is a loop or an attack, never data to read through.
inline constexpr int kMaxRegistryWalkDepth = 64;

// Value types, numbered as the registry numbers them.
enum class RegType : uint32_t {
    None = 0,
    String = 1,
    ExpandString = 2,
    Binary = 3,
    DWord = 4,
    DWordBigEndian = 5,
    Link = 6,
    MultiString = 7,
    ResourceList = 8,
    FullResourceDescriptor = 9,
    ResourceRequirementsList = 10,
    QWord = 11,
};

// A value as stored: the raw bytes and their type. Decoding lives here once, so that
// odd sizes and missing terminators are handled in one place.
struct RegValue {
    std::wstring name;
    RegType type = RegType::None;
    std::vector<uint8_t> data;

    bool IsString() const { return type == RegType::String || type == RegType::ExpandString; }
    bool IsInteger() const { return type == RegType::DWord || type == RegType::QWord || type == RegType::DWordBigEndian; }
    // UTF-16 text up to the first NUL; an odd trailing byte is dropped. Empty for non-strings
    // other than multi-strings (which give their first element).
    std::wstring AsString() const;
    // Each element of a REG_MULTI_SZ (a REG_SZ gives one element).
    std::vector<std::wstring> AsMultiString() const;
    // DWORD (and big-endian DWORD) sign-extended, QWORD as stored; 0 for anything else or short data.
    int64_t AsInteger() const;

    static RegValue FromString(std::wstring name, const std::wstring& text, RegType type = RegType::String);
    static RegValue FromDWord(std::wstring name, uint32_t value);
    static RegValue FromQWord(std::wstring name, uint64_t value);
    static RegValue FromMultiString(std::wstring name, const std::vector<std::wstring>& items);
    static RegValue FromBinary(std::wstring name, std::vector<uint8_t> bytes, RegType type = RegType::Binary);
};

// An open key. Enumeration follows the registry's own order.
class RegistryKey {
public:
    virtual ~RegistryKey() = default;
    RegistryKey(const RegistryKey&) = delete;
    RegistryKey& operator=(const RegistryKey&) = delete;

    virtual Status EnumSubKeys(std::vector<std::wstring>& names) const = 0;
    virtual Status EnumValueNames(std::vector<std::wstring>& names) const = 0;
    // All values with their data, in registry order: one call for a key read once.
    virtual Status EnumValues(std::vector<RegValue>& values) const = 0;
    // At most count names from index first on, in the order of the whole enumeration; fewer, or none, past
    // the end. A key with thousands of sub-keys is read in pieces, so that the caller can pump its messages
    // and see a stop between them. The base reads the whole list and cuts it.
    virtual Status EnumSubKeyRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const;
    virtual Status EnumValueNameRange(uint32_t first, uint32_t count, std::vector<std::wstring>& names) const;
    // The value called name ("" is the default value). notFound() when missing.
    virtual Status ReadValue(const std::wstring& name, RegValue& value) const = 0;
    virtual Status WriteValue(const RegValue& value) = 0;
    // Deleting a missing value gives notFound().
    virtual Status DeleteValue(const std::wstring& name) = 0;
    virtual Status CountSubKeysAndValues(uint32_t& subKeys, uint32_t& values) const = 0;
    // True for a link opened with RegOpen::NoFollow: it has no sub-keys, only its SymbolicLinkValue.
    virtual bool IsLink() const = 0;

protected:
    RegistryKey() = default;
};

class Registry {
public:
    virtual ~Registry() = default;
    Registry(const Registry&) = delete;
    Registry& operator=(const Registry&) = delete;

    // Opens an existing key; null with status notFound() when it does not exist (a link naming a missing
    // key included, unless opened with NoFollow).
    virtual std::unique_ptr<RegistryKey> OpenKey(RootKey root, const std::wstring& path, RegView view,
                                                 RegAccess access, Status* status = nullptr,
                                                 RegOpen open = RegOpen::FollowLink) = 0;
    // Opens or creates the key with its missing parents, for writing.
    virtual std::unique_ptr<RegistryKey> CreateKey(RootKey root, const std::wstring& path, RegView view,
                                                   Status* status = nullptr) = 0;
    // Deletes the key and its whole tree without following links: a link (the key itself or one below it)
    // is deleted as a link, never the key it names. A tree deeper than kMaxRegistryWalkDepth below the key
    // fails with err::kStackOverflow and keeps the keys that hold what it could not reach. notFound() when
    // the key did not exist.
    virtual Status DeleteTree(RootKey root, const std::wstring& path, RegView view) = 0;

protected:
    Registry() = default;
};

}  // namespace zentu
