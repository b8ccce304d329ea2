// Firewall rule lists: the program's rules are listed as values, rules of other programs and the system stay.
#include <string>
#include <vector>

#include "native/scan/families/system_rules_fixture.h"

namespace zentu::testing_system_rules {
namespace {

// The tests write firewall rule lists into a fake registry, scan for the install folder and
// compare the listed values in order. The lists are shared with the system and other programs, so
// matching values are listed one by one and their keys are not. The scan also fills a tree of
// labels for its category, which CollectLabels flattens for comparison. Keys, target and stop have
// to be set before the scan starts.
const std::wstring kPolicy = L"SYSTEM\\CurrentControlSet\\services\\SharedAccess\\Parameters\\FirewallPolicy\\";
const std::wstring kRules = kPolicy + L"FirewallRules";
const std::wstring kConfigurable = kPolicy + L"RestrictedServices\\Configurable\\System";
const std::wstring kStatic = kPolicy + L"RestrictedServices\\Static\\System";
const std::wstring kAuthorized = kPolicy + L"StandardProfile\\AuthorizedApplications\\List";

const std::wstring kFooRule =
    L"v2.10|Action=Allow|Active=TRUE|Dir=In|Protocol=6|App=C:\\Program Files\\Foo\\foo.exe|Name=Foo|";
// Both the field name and the path are in lower case, and the rule must still match.
const std::wstring kLowerFooRule = L"v2.10|Action=Allow|Dir=Out|app=c:\\program files\\foo\\foo.exe|";
const std::wstring kFoo2Rule = L"v2.10|Action=Allow|Dir=In|App=C:\\Program Files\\Foo2\\foo2.exe|Name=Foo2|";
const std::wstring kSystemRule = L"v2.10|Action=Allow|Dir=In|App=%SystemRoot%\\system32\\svchost.exe|Svc=Dnscache|";
// The macro is not replaced before the comparison, so this rule is left out although its path ends
// in Foo\foo.exe.
const std::wstring kMacroRule = L"v2.10|Action=Allow|Dir=In|App=%ProgramFiles%\\Foo\\foo.exe|";
// The rule blocks instead of allowing and names a service; the path alone makes it the program's.
const std::wstring kServiceRule = L"v2.10|Action=Block|Dir=Out|App=C:\\Program Files\\Foo\\foosvc.exe|Svc=FooSvc|";
// This older form has no App= field. The path stands at the start, followed by fields separated by
// colons.
const std::wstring kXpEntry = L"C:\\Program Files\\Foo\\foo.exe:*:Enabled:Foo";

using FirewallRulesTest = SystemRulesTest;

// The category's label tree as "a", "a\b", ... in order.
void CollectLabels(const CategoryList& list, const std::wstring& prefix, std::vector<std::wstring>& labels) {
    for (size_t i = 0; i < list.Count(); ++i) {
        const std::wstring name = prefix + list.NameAt(i);
        // Entries that stand for registry keys give no label, but the groups below them are still
        // visited.
        if (list.At(i).IsKey == 0) labels.push_back(name);
        // The name so far becomes the prefix, so System below RestrictedServices\Static gives
        // RestrictedServices\Static\System.
        CollectLabels(list.At(i).SubGroups, name + L"\\", labels);
    }
}

TEST_F(FirewallRulesTest, RulesWhoseDataNamesTheInstallFolderAreListedAsValues) {
    // Two of these five rules are expected, {rule-1} and FooOut. The value's name plays no part,
    // as {rule-1} does not mention the program.
    MachineKey(kRules, {Text(L"{rule-1}", kFooRule), Text(L"{rule-2}", kFoo2Rule), Text(L"{rule-3}", kSystemRule),
                        Text(L"{rule-4}", kMacroRule), Text(L"FooOut", kLowerFooRule)});
    MachineKey(kConfigurable, {Text(L"FooSvc-1", kServiceRule), Text(L"Dnscache-1", kSystemRule)});
    MachineKey(kStatic, {Text(L"Dnscache-2", kSystemRule)});
    MachineKey(kAuthorized, {Text(L"C:\\Program Files\\Bar\\bar.exe", L"C:\\Program Files\\Bar\\bar.exe:*:Enabled:Bar"),
                             Text(L"C:\\Program Files\\Foo\\foo.exe", kXpEntry)});

    Target(kInstallFolder);
    ScanFirewallRules(*scanner);

    // The order is that of the lists: the general rules, the configurable service rules, then the
    // authorized applications. The static list holds a system rule alone and adds nothing.
    const std::vector<std::wstring> expected = {
        HklmValue(kRules, L"{rule-1}", kFooRule),
        HklmValue(kRules, L"FooOut", kLowerFooRule),
        HklmValue(kConfigurable, L"FooSvc-1", kServiceRule),
        HklmValue(kAuthorized, L"C:\\Program Files\\Foo\\foo.exe", kXpEntry),
    };
    EXPECT_EQ(Listed(), expected);
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);

    std::vector<std::wstring> labels;
    CollectLabels(scanner->Category(ScanCategory::Firewall), L"", labels);
    // The groups for the static rules are expected although no rule in them matched: labels do not
    // depend on finds.
    const std::vector<std::wstring> expectedLabels = {
        L"FirewallRules",
        L"RestrictedServices",
        L"RestrictedServices\\Configurable",
        L"RestrictedServices\\Configurable\\System",
        L"RestrictedServices\\Static",
        L"RestrictedServices\\Static\\System",
        L"StandardProfile",
        L"StandardProfile\\AuthorizedApplications",
        L"StandardProfile\\AuthorizedApplications\\List",
    };
    EXPECT_EQ(labels, expectedLabels);
}

TEST_F(FirewallRulesTest, OnlyTheRulesGroupNeedsItsKey) {
    // No key has been written, so a missing list must lead to an empty result and not to a
    // failure.
    Target(kInstallFolder);
    ScanFirewallRules(*scanner);
    EXPECT_TRUE(regItems.empty());
    const CategoryList& category = scanner->Category(ScanCategory::Firewall);
    EXPECT_FALSE(category.Contains(L"FirewallRules"));
    EXPECT_TRUE(category.Contains(L"RestrictedServices"));
    EXPECT_TRUE(category.Contains(L"StandardProfile"));
}

TEST_F(FirewallRulesTest, StopIsSeenBeforeTheNextRule) {
    // Both rules hold the same matching data, so the stop alone can keep the second one out.
    MachineKey(kRules, {Text(L"{rule-1}", kFooRule), Text(L"{rule-2}", kFooRule)});
    MachineKey(kAuthorized, {Text(L"C:\\Program Files\\Foo\\foo.exe", kXpEntry)});
    Target(kInstallFolder);
    StopAtPump(2);
    ScanFirewallRules(*scanner);
    // The stop also ends the lists that follow, so the authorized application is missing too.
    EXPECT_EQ(Listed(), std::vector<std::wstring>{HklmValue(kRules, L"{rule-1}", kFooRule)});
}

}  // namespace
}  // namespace zentu::testing_system_rules
