// The browser registrations of a toolbar known only by its class id: the toolbar value, the class key below
// HKEY_CLASSES_ROOT and the user's WebBrowser value.
#include "frame/text_encoding.h"
#include "scan/families/class_rule_helpers.h"
#include "scan/rule_families.h"

namespace zentu {

using namespace class_rules;

namespace {

void ListToolbarValue(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, const std::wstring& classId,
                      TRegeditItemGroup& label) {
    ScanKey key = scanner.OpenKey(root, path);
    if (key && scanner.HasValue(key, classId)) scanner.AddValueItem(classId, key, &label);
}

}  // namespace

void ScanToolbar(TRegeditScanClasses& scanner, const std::wstring& classId) {
    if (TrimBlanks(classId).empty()) return;
    TRegeditItemGroup& toolbar = AddLabelGroup(scanner.Category(ScanCategory::ToolbarLabel), L"Toolbar");
    ListToolbarValue(scanner, RootKey::LocalMachine, L"\\SOFTWARE\\Microsoft\\Internet Explorer\\Toolbar", classId,
                     toolbar);
    if (scanner.StopRequested()) return;
    // The class id comes from the toolbar's registration: it must name one key below CLSID, not a path.
    const std::wstring classPath = L"\\CLSID\\" + classId;
    if (IsSingleKeyName(classId) && scanner.KeyExists(RootKey::ClassesRoot, classPath)) {
        TRegeditItemGroup& classIds = AddLabelGroup(scanner.Category(ScanCategory::ClassIds), L"CLSID");
        scanner.AddKeyItem(classIds.SubGroups, RootKey::ClassesRoot, classId, classPath);
    }
    if (scanner.StopRequested()) return;
    TRegeditItemGroup& webBrowser = AddLabelGroup(scanner.Category(ScanCategory::WebBrowserLabel), L"WebBrowser");
    ListToolbarValue(scanner, RootKey::CurrentUser, L"\\Software\\Microsoft\\Internet Explorer\\Toolbar\\WebBrowser",
                     classId, webBrowser);
}

}  // namespace zentu
