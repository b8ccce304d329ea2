/*
 * Helpers the class steps share: they read registry strings, build key paths and decide whether a
 * class's server lies in the install folder. ServerNamesInstallDir makes that decision for one
 * class, and ClassReferences applies it to the classes naming the same AppID or type library, so a
 * reference shared with a foreign class is told apart. The first such question reads the machine's
 * CLSID key into two maps; later ones are answered from them.
 */
#include "scan/families/class_rule_helpers.h"

#include "frame/text_encoding.h"

namespace zentu::class_rules {

bool IsBuiltInShellType(const std::wstring& name) {
    for (const wchar_t* type : kBuiltInShellTypes) {
        if (EqualsIgnoreCase(name, type)) return true;
    }
    return false;
}

// A null key, a failed read and a value that is not a string all give empty text, so callers need
// only one check. An empty valueName reads the key's default value.
std::wstring ReadStringValue(const ScanKey& key, const std::wstring& valueName) {
    if (!key) return {};
    RegValue value;
    if (!key->ReadValue(valueName, value).ok() || !value.IsString()) return {};
    return value.AsString();
}

std::wstring ReadDefaultString(const TRegeditScanClasses& scanner, RootKey root, const std::wstring& path) {
    return ReadStringValue(scanner.OpenKey(root, path), L"");
}

// References are appended to a parent path: an empty one would name the parent itself, and one
// with a backslash a deeper key.
bool IsSingleKeyName(const std::wstring& name) { return !name.empty() && name.find(L'\\') == std::wstring::npos; }

bool HasSubKeyName(const std::vector<std::wstring>& names, std::wstring_view name) {
    for (const auto& candidate : names) {
        if (EqualsIgnoreCase(candidate, name)) return true;
    }
    return false;
}

// Leading backslashes go and one separator is ensured: "\SOFTWARE\Classes\AppID" and "foo.exe"
// give "SOFTWARE\Classes\AppID\foo.exe". An empty parent gives the name alone.
std::wstring JoinKeyPath(const std::wstring& parent, const std::wstring& name) {
    size_t start = 0;
    while (start < parent.size() && parent[start] == L'\\') ++start;
    std::wstring path = parent.substr(start);
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    return path + name;
}

bool TextNamesInstallDir(const TRegeditScanClasses& scanner, const std::wstring& text) {
    return !text.empty() && scanner.NamesInstallDir(LowerCase(text));
}

TRegeditItemGroup& LabelGroupIn(CategoryList& list, const std::wstring& name) {
    if (TRegeditItemGroup* group = list.Find(name)) return *group;
    return AddLabelGroup(list, name);
}


bool ServerNamesInstallDir(const TRegeditScanClasses& scanner, const std::wstring& classPath,
                           const std::vector<std::wstring>& classSubKeys) {
    for (const wchar_t* serverKind : {L"InprocServer32", L"LocalServer32"}) {
        if (!HasSubKeyName(classSubKeys, serverKind)) continue;
        std::wstring server =
            TrimBlanks(ReadDefaultString(scanner, RootKey::LocalMachine, JoinKeyPath(classPath, serverKind)));
        if (server.empty()) continue;
        // A server registered by its short 8.3 path would not match the folder's long name; when
        // the lookup fails, the registered text is compared instead.
        std::wstring longServer;
        if (!scanner.GetPlatform().files.GetLongPath(server, longServer).ok() || longServer.empty()) {
            longServer = server;
        }
        if (TextNamesInstallDir(scanner, longServer)) return true;
    }
    return false;
}

namespace {
constexpr const wchar_t* kMachineClassIdsPath = L"SOFTWARE\\Classes\\CLSID";
}  // namespace

// One user whose server lies elsewhere makes the answer false; a reference no class was recorded
// for gives true.
bool ClassReferences::OnlyOwnClassesUse(bool appId, const std::wstring& reference) {
    if (!read_) Read();
    const auto& users = appId ? appIdUsers_ : typeLibUsers_;
    const auto found = users.find(UpperCase(reference));
    if (found == users.end()) return true;
    for (const auto& classId : found->second) {
        if (!IsOwnClass(classId)) return false;
    }
    return true;
}

void ClassReferences::Read() {
    // Set before the walk, so CLSID is walked at most once per object.
    read_ = true;
    ScanKey classIds = scanner_.OpenKey(RootKey::LocalMachine, kMachineClassIdsPath);
    for (const auto& classId : scanner_.SubKeyNames(classIds)) {
        scanner_.PumpMessages();
        if (scanner_.StopRequested()) return;
        ScanKey classKey = scanner_.OpenKey(RootKey::LocalMachine, JoinKeyPath(kMachineClassIdsPath, classId));
        if (!classKey) continue;
        const std::wstring appId = ReadStringValue(classKey, L"AppID");
        if (!appId.empty()) appIdUsers_[UpperCase(appId)].push_back(classId);
        const std::wstring typeLib =
            ReadDefaultString(scanner_, RootKey::LocalMachine, JoinKeyPath(classKey.path, L"TypeLib"));
        if (!typeLib.empty()) typeLibUsers_[UpperCase(typeLib)].push_back(classId);
    }
}

bool ClassReferences::IsOwnClass(const std::wstring& classId) {
    // The server test runs once per class id, whatever its case; a class key that cannot be opened
    // counts as foreign.
    const auto [answer, fresh] = ownClasses_.try_emplace(UpperCase(classId), false);
    if (fresh) {
        ScanKey classKey = scanner_.OpenKey(RootKey::LocalMachine, JoinKeyPath(kMachineClassIdsPath, classId));
        answer->second = classKey && ServerNamesInstallDir(scanner_, classKey.path, scanner_.SubKeyNames(classKey));
    }
    return answer->second;
}

}  // namespace zentu::class_rules
