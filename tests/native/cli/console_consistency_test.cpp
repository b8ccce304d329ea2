// What every console command does alike: indexes, missing paths, help, view names and JSON keys.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <vector>

#include "frame/text_encoding.h"
#include "inventory/software_info.h"
#include "native/cli/cli_fixture.h"
#include "native/cli/cli_programs.h"

namespace zentu {
namespace {

using testing_cli::CliOutcome;
using testing_cli::RunCliOn;

constexpr wchar_t kRun[] = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// Joins the arguments with a space after each one, so that a failed expectation inside a loop
// names the command line that caused it.
std::string Shown(const std::vector<std::wstring>& args) {
    std::wstring line;
    for (const auto& arg : args) line += arg + L" ";
    return Utf8FromWide(line);
}

// The test machine, with leftovers of "Alpha Editor" so that a scan has registry and file items.
class ConsoleConsistencyTest : public ::testing::Test {
protected:
    // The inventory is built last, from the same fake the tests later run commands on, so that its
    // indexes are the ones the console will see. Adding an entry after this point could shift them
    // and make count and hidden stale.
    ConsoleConsistencyTest() {
        testing_cli::AddPrograms(fake);
        fake.files.AddFile(L"C:\\Program Files (x86)\\Alpha\\alpha.exe", "x");
        fake.files.AddFile(L"C:\\Tools\\Foo\\setup.exe", "x");
        // The value's data points into Alpha's install folder, which ties it to the program
        // although it lies outside the uninstall key.
        fake.registry.SetValue(RootKey::LocalMachine, kRun,
                               RegValue::FromString(L"AlphaTray", L"C:\\Program Files (x86)\\Alpha\\tray.exe"));
        TSoftwareInfo inventory(fake.platform(), InventoryOptions{});
        count = inventory.Count();
        // Walks hidden records too, because they take up indexes like the visible ones. If several
        // are hidden, the last one is kept; if none is, hidden stays empty and the index test
        // stops at its first assertion.
        for (int i = 0; i < count; ++i) {
            TSoftInfo record;
            if (inventory.GetSoftInfo(i, record) && record.Hidden) hidden = std::to_wstring(i);
        }
    }

    FakePlatform fake;
    // Counts hidden records as well, so the highest valid index is count - 1 even though the list
    // shows fewer programs.
    int count = 0;
    std::wstring hidden;  // a folded duplicate: in the inventory, not in the list
};

// One command line that must be turned down, with the exact message and exit code. The arguments
// leave out the program name, which RunCliOn puts in front.
struct ExpectedFailure {
    std::vector<std::wstring> args;
    int exitCode;
    std::wstring err;  // the whole of stderr
};

// Runs the cases one after another on the same fake. That is sound only because a rejected command
// changes nothing, which the two checks after the loop confirm for all the runs together.
void ExpectFailures(FakePlatform& fake, const std::vector<ExpectedFailure>& cases) {
    for (const ExpectedFailure& c : cases) {
        const CliOutcome outcome = RunCliOn(fake, c.args);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << Shown(c.args);
        EXPECT_EQ(outcome.err, c.err) << Shown(c.args);
        // An error must leave stdout empty, also with --json, so a script reading it gets no half
        // document.
        EXPECT_EQ(outcome.out, L"") << Shown(c.args);
        // RunCliOn counts an attempt to read even when no answer is waiting, so zero shows that
        // the arguments were rejected before any question was asked.
        EXPECT_EQ(outcome.linesRead, 0) << Shown(c.args);
    }
    // Both counters build up over the life of the fake, so they also cover commands a test ran
    // before calling this helper. Values the fixture sets directly do not count as opening for
    // writing.
    EXPECT_EQ(fake.registry.writeOpenCount(), 0);
    EXPECT_TRUE(fake.processes.startedCommands().empty());
}

// Crosses six command forms with six bad indexes, 36 runs in all, so a command with its own index
// parsing would show up by a different message.
TEST_F(ConsoleConsistencyTest, EveryCommandTakingAnIndexGivesTheSameMessageAndExitCodeTwo) {
    ASSERT_FALSE(hidden.empty()) << "the machine has a folded duplicate";
    // With a count of 7, for example, the message says 0 to 6, and 7 itself is the first index
    // outside. Both are derived from count so that adding a program to the machine does not break
    // the test.
    const std::wstring range = L"(valid indexes are 0 to " + std::to_wstring(count - 1) + L")\n";
    const std::wstring outside = std::to_wstring(count);
    // The cases differ in how far the text gets: not a whole number from zero up, a number past
    // the end, a number too big for 32 bits, and a number within the range whose record is hidden.
    // Each has its own wording.
    const std::pair<std::wstring, std::wstring> indexes[] = {
        {L"abc", L"'abc' is not a program index (see 'zentu-cli list')\n"},
        {L"-1", L"'-1' is not a program index (see 'zentu-cli list')\n"},
        {L"1.5", L"'1.5' is not a program index (see 'zentu-cli list')\n"},
        {outside, L"index " + outside + L" is out of range " + range},
        {L"99999999999", L"index 99999999999 is too large " + range},
        {hidden, L"index " + hidden + L" is not shown in the list\n"},
    };
    // INDEX is a placeholder replaced below. In the form with "0" before it the first program is
    // valid, so the run also shows that one bad index stops the whole command before the good one
    // is uninstalled.
    const std::vector<std::vector<std::wstring>> commands = {
        {L"remove-entry", L"INDEX", L"--yes"},    {L"uninstall", L"INDEX", L"--yes", L"--no-restore-point"},
        {L"uninstall", L"0", L"INDEX", L"--yes"}, {L"scan", L"INDEX"},
        {L"scan", L"INDEX", L"--json"},           {L"clean", L"INDEX", L"--yes"},
    };
    std::vector<ExpectedFailure> cases;
    for (const auto& command : commands) {
        for (const auto& [typed, message] : indexes) {
            // The command is copied into the case, so replacing the placeholder leaves the
            // template intact for the next index.
            ExpectedFailure c{command, 2, message};
            for (auto& arg : c.args)
                if (arg == L"INDEX") arg = typed;
            cases.push_back(c);
        }
    }
    ExpectFailures(fake, cases);
}

TEST_F(ConsoleConsistencyTest, AMissingFileIsAWrongArgumentInUninstallFileAndScanPath) {
    // The two paths differ in what is missing: here the folder itself does not exist, while the
    // next one names a missing file in a folder that does.
    const wchar_t kGoneFolder[] = L"C:\\NoSuchFolder\\gone.exe";
    const wchar_t kGoneFile[] = L"C:\\Program Files (x86)\\Alpha\\gone.exe";
    // The uninstall messages repeat the path as typed, while scan and clean work on the folder and
    // name the path cut after its last backslash. A bare "gone.exe" has no backslash to cut at and
    // is shown whole.
    ExpectFailures(
        fake,
        {
            {{L"uninstall", L"--file", kGoneFolder, L"--yes"},
             2,
             L"no such file: C:\\NoSuchFolder\\gone.exe (give the file's full path)\n"},
            {{L"uninstall", L"--file", kGoneFile, L"--yes"},
             2,
             L"no such file: C:\\Program Files (x86)\\Alpha\\gone.exe (give the file's full path)\n"},
            {{L"uninstall", L"--file", L"gone.exe", L"--yes"},
             2,
             L"no such file: gone.exe (give the file's full path)\n"},
            {{L"scan", L"--path", kGoneFolder}, 2, L"no such folder: C:\\NoSuchFolder\\ (give the file's full path)\n"},
            {{L"scan", L"--path", kGoneFolder, L"--json"},
             2,
             L"no such folder: C:\\NoSuchFolder\\ (give the file's full path)\n"},
            {{L"clean", L"--path", kGoneFolder, L"--yes"},
             2,
             L"no such folder: C:\\NoSuchFolder\\ (give the file's full path)\n"},
            {{L"scan", L"--path", L"gone.exe"}, 2, L"no such folder: gone.exe (give the file's full path)\n"},
        });
}

TEST_F(ConsoleConsistencyTest, HelpCommandPrintsWhatTheHelpFlagPrints) {
    const std::pair<std::vector<std::wstring>, std::vector<std::wstring>> cases[] = {
        {{L"help"}, {L"--help"}},
        {{L"help", L"list"}, {L"list", L"--help"}},
        {{L"help", L"remove-entry"}, {L"remove-entry", L"--help"}},
        {{L"help", L"uninstall"}, {L"uninstall", L"--help"}},
        {{L"help", L"scan"}, {L"scan", L"--help"}},
        {{L"help", L"clean"}, {L"clean", L"--help"}},
        {{L"help", L"help"}, {L"help", L"--help"}},
    };
    // Compares the complete output of both spellings, so the two cannot drift apart by even a
    // line. The check for non-empty text keeps two silent commands from passing as equal.
    for (const auto& [asCommand, asFlag] : cases) {
        const CliOutcome command = RunCliOn(fake, asCommand);
        const CliOutcome flag = RunCliOn(fake, asFlag);
        EXPECT_EQ(command.exitCode, 0) << Shown(asCommand);
        EXPECT_EQ(flag.exitCode, 0) << Shown(asFlag);
        EXPECT_NE(command.out, L"") << Shown(asCommand);
        EXPECT_EQ(command.out, flag.out) << Shown(asCommand);
        EXPECT_EQ(command.err, L"") << Shown(asCommand);
    }
    EXPECT_NE(RunCliOn(fake, {L"--help"}).out.find(L"help"), std::wstring::npos);
    // Without this, the comparisons above would also hold if each command printed the general help
    // and ignored the name given to it.
    EXPECT_NE(RunCliOn(fake, {L"help", L"list"}).out, RunCliOn(fake, {L"help"}).out);
    ExpectFailures(fake,
                   {
                       {{L"help", L"nosuchcommand"}, 2, L"unknown command 'nosuchcommand' (see 'zentu-cli help')\n"},
                   });
}

TEST_F(ConsoleConsistencyTest, ViewHelpNamesEveryViewAndEachNameListsAsItsCode) {
    const std::wstring help = RunCliOn(fake, {L"list", L"--help"}).out;
    const std::pair<std::wstring, std::wstring> views[] = {
        {L"everything", L"0"}, {L"all", L"1"},   {L"toolbars", L"2"},    {L"updates", L"3"},
        {L"recent", L"4"},     {L"large", L"5"}, {L"rarely-used", L"6"},
    };
    // The help must contain name and code together, as in "updates (3) ", and both spellings must
    // then give the same JSON. A name wired to the wrong code therefore fails even if the help
    // text is right.
    for (const auto& [name, code] : views) {
        EXPECT_NE(help.find(name + L" (" + code + L") "), std::wstring::npos) << Utf8FromWide(name);
        const CliOutcome byName = RunCliOn(fake, {L"list", L"--view", name, L"--json"});
        const CliOutcome byCode = RunCliOn(fake, {L"list", L"--view", code, L"--json"});
        EXPECT_EQ(byName.exitCode, 0) << Utf8FromWide(name) << Utf8FromWide(byName.err);
        EXPECT_EQ(byName.out, byCode.out) << Utf8FromWide(name);
    }
    // View names are matched without regard to case.
    EXPECT_EQ(RunCliOn(fake, {L"list", L"--view", L"UPDATES"}).out, RunCliOn(fake, {L"list", L"--view", L"3"}).out);
    // Two views with different contents must differ, otherwise an ignored --view option would
    // satisfy the equalities above.
    EXPECT_NE(RunCliOn(fake, {L"list", L"--view", L"all"}).out, RunCliOn(fake, {L"list", L"--view", L"3"}).out);
}

// The document's objects and the objects they hold.
void CollectObjects(const nlohmann::json& json, std::vector<const nlohmann::json*>& objects) {
    if (json.is_object()) {
        // The stored pointers lead into the document itself, so it must outlive the vector and
        // stay unchanged while they are used. An object is added before those nested in it.
        objects.push_back(&json);
        for (const auto& [key, value] : json.items()) CollectObjects(value, objects);
    } else if (json.is_array()) {
        for (const auto& value : json) CollectObjects(value, objects);
    }
}

// A capital letter, then letters and digits only (std::regex trips GCC's uninitialised-use warning
// under the sanitizers' optimisation).
bool IsCapitalisedKey(const std::string& key) {
    // The empty test comes first because key[0] is the terminator, not a letter, for an empty key.
    // "RootKeyName" passes, while "rootKeyName" and "Root_Key" do not.
    if (key.empty() || key[0] < 'A' || key[0] > 'Z') return false;
    return std::all_of(key.begin(), key.end(), [](char ch) {
        return (ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z') || (ch >= '0' && ch <= '9');
    });
}

TEST_F(ConsoleConsistencyTest, EveryJsonKeyIsCapitalisedAndRootsAreNamed) {
    // The review tree's first keys, kept for scripts beside their capitalised twins.
    const std::map<std::string, std::string> keptKeys = {{"text", "Text"}, {"groups", "Groups"}, {"items", "Items"}};
    const std::set<std::string> rootNames = {
        "", "HKEY_CLASSES_ROOT", "HKEY_CURRENT_USER", "HKEY_LOCAL_MACHINE", "HKEY_USERS", "HKEY_CURRENT_CONFIG"};
    // Covers both commands that print a tree or list without changing the machine, so all the runs
    // can share the fixture's fake.
    const std::vector<std::vector<std::wstring>> documents = {
        {L"list", L"--json"},
        {L"list", L"--view", L"all", L"--json"},
        {L"scan", L"0", L"--json"},
        {L"scan", L"--path", L"C:\\Tools\\Foo\\setup.exe", L"--json"},
    };
    for (const auto& args : documents) {
        const CliOutcome outcome = RunCliOn(fake, args);
        ASSERT_EQ(outcome.exitCode, 0) << Shown(args);
        // With exceptions off, bad JSON gives a discarded value instead of a throw. Text after the
        // document also makes the parse fail.
        const nlohmann::json document = nlohmann::json::parse(Utf8FromWide(outcome.out), nullptr, false);
        ASSERT_FALSE(document.is_discarded()) << Shown(args);
        std::vector<const nlohmann::json*> objects;
        CollectObjects(document, objects);
        ASSERT_FALSE(objects.empty()) << Shown(args);
        int roots = 0;
        for (const nlohmann::json* object : objects) {
            for (const auto& [key, value] : object->items()) {
                const auto kept = keptKeys.find(key);
                if (kept != keptKeys.end()) {
                    // A missing twin yields null here and so fails against a real value; the two
                    // spellings must carry the same content.
                    EXPECT_EQ(object->value(kept->second, nlohmann::json()), value) << Shown(args) << key;
                    continue;
                }
                EXPECT_TRUE(IsCapitalisedKey(key)) << Shown(args) << key;
                if (key == "RootKeyName") {
                    ++roots;
                    // The type is tested first because get<std::string>() throws on a value that
                    // is not a string.
                    EXPECT_TRUE(value.is_string() && rootNames.count(value.get<std::string>()) == 1)
                        << Shown(args) << value.dump();
                }
            }
        }
        // Counted anew for each document. A document without a single RootKeyName would otherwise
        // pass the name check by having nothing to check.
        EXPECT_GT(roots, 0) << Shown(args) << ": the registry roots are named";
    }
}

}  // namespace
}  // namespace zentu
