/*
 * Runs the remove-entry command on a FakePlatform and checks that it deletes the right uninstall
 * key, in the right registry view, after a yes or --yes. A test first finds the index of its
 * program by reading the same inventory the command numbers, then runs the command and compares
 * exit code, messages and registry. Exit code 1 stands for a refused or failed deletion and 2 for
 * a wrong argument. The last tests send malformed command lines to the parser and check that help
 * and version succeed.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"

namespace zentu {
namespace {

using testing_cli::AddPrograms;
using testing_cli::CliOutcome;
using testing_cli::Lines;
using testing_cli::RunCliOn;

// Ends with a backslash, so a key name can be appended directly.
const std::wstring kUninstall = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Gives each test its own machine with the sample programs, and helpers that read it before and
// after a command. An index holds for the registry as it is at that moment, so look it up after
// the test's last registry change.
class RemoveEntryCommandTest : public ::testing::Test {
protected:
    RemoveEntryCommandTest() { AddPrograms(fake); }

    // The index of the record with this name and visibility, as the inventory numbers it; -1 when none.
    int IndexOf(const std::wstring& name, bool hidden = false) {
        // Built anew on each call, so the result reflects keys added or deleted since the last
        // one.
        TSoftwareInfo inventory(fake.platform(), InventoryOptions{});
        for (int i = 0; i < inventory.Count(); ++i) {
            TSoftInfo record;
            // Visibility is part of the match because a folded duplicate has the same name as the
            // record that is shown: Delta Sync exists once visible and once hidden.
            if (inventory.GetSoftInfo(i, record) && record.DisplayName == name && record.Hidden == hidden) return i;
        }
        return -1;
    }

    // Reads the names through the CLI and not through the inventory, so hidden records are left
    // out as a user would see it.
    std::vector<std::string> ListedNames() {
        std::vector<std::string> names;
        const auto list = nlohmann::json::parse(Utf8FromWide(RunCliOn(fake, {L"list", L"--json"}).out), nullptr, false);
        for (const auto& entry : list) names.push_back(entry.value("DisplayName", ""));
        return names;
    }

    FakePlatform fake;
};

// One set of typed answers to the question, and whether the entry must be gone afterwards.
struct AnswerCase {
    std::vector<std::wstring> answers;
    bool removed;
};

// Only y and yes count as consent, with case and surrounding blanks ignored, so " Yes \r" passes
// and "yess" does not. An empty line and the end of input both mean no.
TEST_F(RemoveEntryCommandTest, RemovesOnlyAfterAYes) {
    const AnswerCase cases[] = {
        {{L"y"}, true}, {{L"YES"}, true},   {{L" Yes \r"}, true}, {{L"n"}, false},
        {{L""}, false}, {{L"yess"}, false}, {{}, false},  // end of input
    };
    for (const AnswerCase& c : cases) {
        // The cases that say yes delete the entry, so each case starts with a machine of its own.
        FakePlatform machine;
        AddPrograms(machine);
        int index = -1;
        {
            // The inner block ends the inventory's life before the command runs on the same
            // machine.
            TSoftwareInfo inventory(machine.platform(), InventoryOptions{});
            for (int i = 0; i < inventory.Count(); ++i) {
                TSoftInfo record;
                if (inventory.GetSoftInfo(i, record) && record.DisplayName == L"Alpha Editor") index = i;
            }
        }
        ASSERT_GE(index, 0);
        // Just a label for failure messages; it makes the case without any input visible.
        const std::wstring answer = c.answers.empty() ? L"<end of input>" : c.answers[0];
        const CliOutcome outcome =
            RunCliOn(machine, {L"remove-entry", std::to_wstring(index)}, {c.answers.begin(), c.answers.end()});
        // One read in every case: an unclear answer is not asked again, and the read that meets
        // the end of input counts too.
        EXPECT_EQ(outcome.linesRead, 1) << Utf8FromWide(answer);
        EXPECT_NE(outcome.out.find(L"Alpha Editor"), std::wstring::npos) << "the question names the program";
        // A declined question is exit code 1, not 2, since the arguments were right.
        EXPECT_EQ(outcome.exitCode, c.removed ? 0 : 1) << Utf8FromWide(answer);
        EXPECT_EQ(machine.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Alpha"), !c.removed)
            << Utf8FromWide(answer);
        // Both sides are bools, so one check demands the message after a yes and forbids it after
        // a no.
        EXPECT_EQ(
            outcome.out.find(L"Removed the uninstall entry of \"Alpha Editor\" "
                             L"(HKEY_LOCAL_MACHINE\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Alpha)") !=
                std::wstring::npos,
            c.removed)
            << Utf8FromWide(outcome.out);
    }
}

// --yes takes the place of the answer, so no line may be read from the input. The program used
// here is a per-user one, which also covers deletion under the current user's root.
TEST_F(RemoveEntryCommandTest, YesSkipsTheQuestionAndTheEntryLeavesTheList) {
    const int index = IndexOf(L"Epsilon Player");
    ASSERT_GE(index, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(index), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_EQ(outcome.linesRead, 0);
    EXPECT_EQ(outcome.err, L"");
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::CurrentUser,
                                         L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Epsilon"));
    for (const auto& name : ListedNames()) EXPECT_NE(name, "Epsilon Player");
}

// Two keys with the same path can exist side by side, one per view. The command must take the view
// from the record, or it would delete the 32-bit key and leave Beta Tool in place.
TEST_F(RemoveEntryCommandTest, A64BitRecordIsDeletedThroughThe64BitView) {
    // The inventory is read after this line, so the index already accounts for the extra key.
    fake.registry.AddKey(RootKey::LocalMachine, kUninstall + L"Beta");  // same key name, 32-bit view, no name
    const int index = IndexOf(L"Beta Tool");
    ASSERT_GE(index, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(index), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 0) << outcome.err;
    EXPECT_NE(outcome.out.find(L"Beta Tool(x64)"), std::wstring::npos);
    // Both views are checked: the 64-bit key is gone and the 32-bit one of the same name is
    // untouched.
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Beta", RegView::Wow64_64));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Beta", RegView::Native));
}

// The hidden record has an index inside the inventory, but the list does not show it, so the user
// cannot have picked it there. The command refuses it and both registry keys stay.
TEST_F(RemoveEntryCommandTest, AFoldedDuplicateIsNotRemovable) {
    const int hidden = IndexOf(L"Delta Sync", true);
    ASSERT_GE(hidden, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(hidden), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 2);  // not a row of the list: a wrong argument, as in every command
    EXPECT_EQ(Lines(outcome.err).size(), 1u);
    EXPECT_NE(outcome.err.find(L"not shown"), std::wstring::npos) << Utf8FromWide(outcome.err);
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"DeltaSync", RegView::Wow64_64));
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"DeltaSync", RegView::Native));
}

// The command must tell a failed deletion from a successful one: exit code 1, one line on standard
// error and no "Removed" line.
TEST_F(RemoveEntryCommandTest, AKeyThatCannotBeDeletedIsReportedAndStays) {
    fake.registry.SetKeyReadOnly(RootKey::LocalMachine, kUninstall + L"Alpha");
    const int index = IndexOf(L"Alpha Editor");
    ASSERT_GE(index, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(index), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(Lines(outcome.err).size(), 1u);
    EXPECT_NE(outcome.err.find(L"could not delete"), std::wstring::npos) << Utf8FromWide(outcome.err);
    EXPECT_EQ(outcome.out.find(L"Removed"), std::wstring::npos);
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Alpha"));
}

// Following the link while deleting Alpha's sub-keys would empty Gamma's entry. The link itself
// has to be removed, because a key that still has a sub-key would keep Alpha from going away.
TEST_F(RemoveEntryCommandTest, ALinkInsideTheEntryGoesAsALinkAndTheKeyItNamesStays) {
    // A sub-key of Alpha's entry that is a registry link to Gamma's entry.
    ASSERT_TRUE(fake.registry.AddLink(RootKey::LocalMachine, kUninstall + L"Alpha\\Shared", RootKey::LocalMachine,
                                      kUninstall + testing_cli::kMsiCode));
    const int index = IndexOf(L"Alpha Editor");
    ASSERT_GE(index, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(index), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 0) << Utf8FromWide(outcome.err);
    EXPECT_FALSE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Alpha"));
    // Asks for a value and not just for the key, as a deletion through the link could empty the
    // key and leave it standing.
    EXPECT_TRUE(fake.registry.ValueExists(RootKey::LocalMachine, kUninstall + testing_cli::kMsiCode, L"DisplayName"));
    EXPECT_NE(IndexOf(L"Gamma Runtime"), -1);
}

TEST_F(RemoveEntryCommandTest, AnEntryStillThereAfterTheDeletionIsReportedAsAFailure) {
    // Deeper than any walk goes: the deletion cannot reach the bottom, so the entry stays.
    std::wstring deep = kUninstall + L"Alpha\\Deep";
    // The loop includes the limit, so it adds one level more than that below Deep: were the limit
    // 3, there would be four L keys, and the last would lie five levels below Alpha.
    for (int level = 0; level <= kMaxRegistryWalkDepth; ++level) deep += L"\\L";
    fake.registry.AddKey(RootKey::LocalMachine, deep);
    const int index = IndexOf(L"Alpha Editor");
    ASSERT_GE(index, 0);
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(index), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 1);
    // Success is judged by whether the key is gone, so a deletion that got part of the way is
    // still an error.
    EXPECT_NE(outcome.err.find(L"could not delete the uninstall key"), std::wstring::npos) << Utf8FromWide(outcome.err);
    EXPECT_EQ(outcome.out.find(L"Removed"), std::wstring::npos);
    EXPECT_TRUE(fake.registry.KeyExists(RootKey::LocalMachine, kUninstall + L"Alpha"));
}

// Tests both sides of the upper bound. With a count of 8, for example, index 8 is out of range and
// index 7 is not, and the message has to name 0 to 7.
TEST_F(RemoveEntryCommandTest, TheCountIsOnePastTheLastIndex) {
    const int count = TSoftwareInfo(fake.platform(), InventoryOptions{}).Count();
    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", std::to_wstring(count), L"--yes"});
    EXPECT_EQ(outcome.exitCode, 2);
    EXPECT_NE(outcome.err.find(L"valid indexes are 0 to " + std::to_wstring(count - 1)), std::wstring::npos)
        << Utf8FromWide(outcome.err);
    // The last index is inside the inventory (here a folded duplicate, which is refused for that reason alone).
    const CliOutcome last = RunCliOn(fake, {L"remove-entry", std::to_wstring(count - 1), L"--yes"});
    EXPECT_EQ(last.err.find(L"out of range"), std::wstring::npos) << Utf8FromWide(last.err);
}

// "010" must mean ten. Read as octal it would be eight, and the command would delete the entry of
// another program.
TEST(RemoveEntryIndexTest, LeadingZerosAreDecimalAsTheListShowsThem) {
    FakePlatform fake;
    // Twelve entries make index 10 valid. Starting the names at 100 gives all of them three
    // digits, so text order equals number order; with plain numbers "Program 10" would sort before
    // "Program 2".
    for (int i = 0; i < 12; ++i) {
        const std::wstring name = L"Program " + std::to_wstring(100 + i);  // sorts as numbered
        testing_inventory::AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"P" + std::to_wstring(i),
                                             {testing_inventory::Text(L"DisplayName", name),
                                              testing_inventory::Text(L"UninstallString", L"C:\\p\\un.exe")});
    }
    // Read before the command, because the deletion removes this very record. Index 10 counts from
    // zero.
    TSoftwareInfo before(fake.platform(), InventoryOptions{});
    TSoftInfo tenth;
    ASSERT_TRUE(before.GetSoftInfo(10, tenth));

    const CliOutcome outcome = RunCliOn(fake, {L"remove-entry", L"010", L"--yes"});

    EXPECT_EQ(outcome.exitCode, 0) << Utf8FromWide(outcome.err);
    // The quotation marks tie the match to the complete name.
    EXPECT_NE(outcome.out.find(L"\"" + tenth.DisplayName + L"\""), std::wstring::npos) << Utf8FromWide(outcome.out);
}

// A command line that must be refused, with the part of the message that shows the reason was
// understood.
struct BadInputCase {
    std::vector<std::wstring> args;
    std::wstring named;  // the problem the message must name
};

// The cases share one machine, which works because none of them may change it. Each must fail with
// one line on standard error, nothing on standard output and no question asked.
TEST(CliBadInputTest, WrongArgumentsGiveOneLineOnStderrAndExitCode2) {
    FakePlatform fake;
    AddPrograms(fake);
    // An index consists of decimal digits alone, so a sign, a hex prefix, a fraction or an
    // exponent makes it no index. A number of digits that does not fit gets its own message:
    // 2147483648 is one more than a signed 32-bit integer holds, while 99 fits and is merely out
    // of range.
    const BadInputCase cases[] = {
        {{L"list", L"--view", L"7"}, L"view code 7"},
        {{L"list", L"--view", L"-1"}, L"view code -1"},
        {{L"list", L"--view", L"abc"}, L"--view"},
        {{L"list", L"--view"}, L"--view"},
        {{L"list", L"--view", L"99999999999"}, L"--view"},
        {{L"list", L"--colour"}, L"--colour"},
        {{L"list", L"extra"}, L"extra"},
        {{L"remove-entry"}, L"INDEX"},
        {{L"remove-entry", L"abc"}, L"'abc' is not a program index"},
        {{L"remove-entry", L"1.5"}, L"'1.5' is not a program index"},
        {{L"remove-entry", L"99"}, L"index 99 is out of range"},
        {{L"remove-entry", L"-1", L"--yes"}, L"'-1' is not a program index"},
        {{L"remove-entry", L"0x0A", L"--yes"}, L"'0x0A' is not a program index"},
        {{L"remove-entry", L"+1", L"--yes"}, L"'+1' is not a program index"},
        {{L"remove-entry", L"1e1", L"--yes"}, L"'1e1' is not a program index"},
        {{L"remove-entry", L"99999999999999999999", L"--yes"}, L"index 99999999999999999999 is too large"},
        {{L"remove-entry", L"2147483648", L"--yes"}, L"index 2147483648 is too large"},
        {{L"nosuchcommand"}, L"nosuchcommand"},
        {{L"list", L"remove-entry", L"1"}, L"remove-entry"},
    };
    for (const BadInputCase& c : cases) {
        std::wstring shown;
        for (const auto& arg : c.args) shown += arg + L" ";
        const CliOutcome outcome = RunCliOn(fake, c.args);
        EXPECT_EQ(outcome.exitCode, 2) << Utf8FromWide(shown);
        EXPECT_EQ(outcome.out, L"") << Utf8FromWide(shown);
        EXPECT_EQ(Lines(outcome.err).size(), 1u) << Utf8FromWide(shown) << Utf8FromWide(outcome.err);
        EXPECT_NE(outcome.err.find(c.named), std::wstring::npos) << Utf8FromWide(shown) << Utf8FromWide(outcome.err);
        EXPECT_EQ(outcome.linesRead, 0);
    }
    // Checked once after the loop, as the counter covers all cases together. Filling the machine
    // in AddPrograms does not raise it.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0) << "bad input must not touch the registry";
}

// No command at all is treated like a request for help: text on standard output, nothing on
// standard error, exit code 0.
TEST(CliBadInputTest, HelpVersionAndNoCommandSucceed) {
    FakePlatform fake;
    for (const std::vector<std::wstring>& args : std::vector<std::vector<std::wstring>>{
             {}, {L"--help"}, {L"list", L"--help"}, {L"remove-entry", L"--help"}, {L"--version"}}) {
        const CliOutcome outcome = RunCliOn(fake, args);
        EXPECT_EQ(outcome.exitCode, 0);
        EXPECT_NE(outcome.out, L"");
        EXPECT_EQ(outcome.err, L"");
    }
    const CliOutcome help = RunCliOn(fake, {L"--help"});
    EXPECT_NE(help.out.find(L"list"), std::wstring::npos);
    EXPECT_NE(help.out.find(L"remove-entry"), std::wstring::npos);
    EXPECT_EQ(help.out.find(L"bench-inventory"), std::wstring::npos) << "the bench stays out of the help";
}

}  // namespace
}  // namespace zentu
