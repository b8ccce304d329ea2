// Firewall rules and authorised applications whose data names a program in the install folder.
#include <initializer_list>
#include <string>

#include "scan/families/value_texts.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kFirewallPolicyPath[] =
    L"SYSTEM\\CurrentControlSet\\services\\SharedAccess\\Parameters\\FirewallPolicy\\";

// The label group at the end of a chain of labels below the category, each made once.
TRegeditItemGroup& LabelChain(CategoryList& category, std::initializer_list<const wchar_t*> labels) {
    CategoryList* list = &category;
    TRegeditItemGroup* group = nullptr;
    for (const wchar_t* label : labels) {
        group = list->Find(label);
        if (group == nullptr) group = &AddLabelGroup(*list, label);
        list = &group->SubGroups;
    }
    return *group;
}

// Lists every value of the rule list whose data names the install folder. False when a stop was requested.
bool ScanRuleList(TRegeditScanClasses& scanner, const ScanKey& rules, TRegeditItemGroup& group) {
    for (const auto& [name, text] : ReadValueTexts(scanner, rules)) {
        scanner.PumpMessages();
        if (scanner.StopRequested()) return false;
        if (scanner.NamesInstallDir(text)) scanner.AddValueItem(name, rules, &group);
    }
    return true;
}

}  // namespace

void ScanFirewallRules(TRegeditScanClasses& scanner) {
    struct RuleList {
        const wchar_t* path;
        std::initializer_list<const wchar_t*> labels;
        bool labelOnlyWhenOpen;
    };
    const RuleList lists[] = {
        {L"FirewallRules", {L"FirewallRules"}, true},
        {L"RestrictedServices\\Configurable\\System", {L"RestrictedServices", L"Configurable", L"System"}, false},
        {L"RestrictedServices\\Static\\System", {L"RestrictedServices", L"Static", L"System"}, false},
        {L"StandardProfile\\AuthorizedApplications\\List",
         {L"StandardProfile", L"AuthorizedApplications", L"List"},
         false},
    };
    CategoryList& category = scanner.Category(ScanCategory::Firewall);
    for (const RuleList& list : lists) {
        if (scanner.StopRequested()) return;
        const ScanKey rules = scanner.OpenKey(RootKey::LocalMachine, std::wstring(kFirewallPolicyPath) + list.path);
        if (!rules && list.labelOnlyWhenOpen) continue;
        TRegeditItemGroup& group = LabelChain(category, list.labels);
        if (rules && !ScanRuleList(scanner, rules, group)) return;
    }
}

}  // namespace zentu
