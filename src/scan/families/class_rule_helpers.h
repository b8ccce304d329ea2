// Small readers shared by the class-registration rules: string defaults, key-name references, sub-key tests.
#pragma once

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu::class_rules {

// The sixteen shell types whose verbs and handlers are examined one by one; ScanClassKeys never lists them.
inline constexpr const wchar_t* kBuiltInShellTypes[] = {
    L"*",
    L"directory",
    L"folder",
    L"drive",
    L"lnkfile",
    L"internetshortcut",
    L"exefile",
    L"dllfile",
    L"ocxfile",
    L"giffile",
    L"icofile",
    L"jpegfile",
    L"Paint.Picture",
    L"pngfile",
    L"TIFImage.Document",
    L"wmffile",
};
bool IsBuiltInShellType(const std::wstring& name);

// The text of a REG_SZ or REG_EXPAND_SZ value as stored; empty for another type, a missing value or a
// key that did not open. A registration of an unexpected type is thereby skipped.
std::wstring ReadStringValue(const ScanKey& key, const std::wstring& valueName);
// The default string of root + path; empty when the key does not open.
std::wstring ReadDefaultString(const TRegeditScanClasses& scanner, RootKey root, const std::wstring& path);

// A registry text used as the name of one key below a known parent: non-empty and without a backslash, so
// that it cannot reach a key outside that parent (a ProgID of "CLSID\..." must not list another tree).
bool IsSingleKeyName(const std::wstring& name);

bool HasSubKeyName(const std::vector<std::wstring>& names, std::wstring_view name);
// parent + "\" + name, without a leading backslash (the form an opened key shows).
std::wstring JoinKeyPath(const std::wstring& parent, const std::wstring& name);

// The install-folder match of a command or server text (compared lower-cased).
bool TextNamesInstallDir(const TRegeditScanClasses& scanner, const std::wstring& text);

// "InprocServer32", then "LocalServer32" of the class: the default value, trimmed, in its long form when the path
// exists (short 8.3 components would hide the install folder), names the install folder.
bool ServerNamesInstallDir(const TRegeditScanClasses& scanner, const std::wstring& classPath,
                           const std::vector<std::wstring>& classSubKeys);

// Which classes name each AppID and type library, read once when first asked: a type library or AppID that
// another program's or the system's classes use too is not the program's to remove.
class ClassReferences {
public:
    explicit ClassReferences(TRegeditScanClasses& scanner) : scanner_(scanner) {}

    // Every class naming the AppID serves from the install folder.
    bool OnlyOwnClassesUseAppId(const std::wstring& appId) { return OnlyOwnClassesUse(true, appId); }
    // Every class naming the type library serves from the install folder.
    bool OnlyOwnClassesUseTypeLib(const std::wstring& typeLib) { return OnlyOwnClassesUse(false, typeLib); }

private:
    bool OnlyOwnClassesUse(bool appId, const std::wstring& reference);
    void Read();
    bool IsOwnClass(const std::wstring& classId);

    TRegeditScanClasses& scanner_;
    bool read_ = false;
    std::unordered_map<std::wstring, std::vector<std::wstring>> appIdUsers_;    // upper-cased AppID -> classes
    std::unordered_map<std::wstring, std::vector<std::wstring>> typeLibUsers_;  // upper-cased type library -> classes
    std::unordered_map<std::wstring, bool> ownClasses_;
};

// The label group of that name in the category, added when the scan did not create it beforehand.
TRegeditItemGroup& LabelGroupIn(CategoryList& list, const std::wstring& name);

}  // namespace zentu::class_rules
