/*
 * Checks the tri-state check marks of the review tree and what ReviewChecks reports for the Delete
 * and Select All controls. A click toggles one node, carries the new state down to its descendants
 * and then works up through the parents, so a node ends as unchecked (1), checked (2) or partly
 * checked (3). The fixture builds one small program and reads its six nodes back as a flat list,
 * which lets a whole-tree result be compared in one step. ReviewChecks changes the fixture's own
 * tree, so states set directly and states set by clicks meet in the same nodes.
 */
#include "review/check_states.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "native/review/review_tree_fixture.h"
#include "review/review_messages.h"

namespace zentu {
namespace {

using namespace testing_review;
using check_state::kChecked;
using check_state::kPartlyChecked;
using check_state::kUnchecked;

// Foo: Registry with two items, File with one item. Nodes by name for the table below.
class CheckStatesTest : public ::testing::Test {
protected:
    // The registry group comes before the file group, and the accessors below depend on that
    // order: Child(0) is the registry group and Child(1) the file group.
    CheckStatesTest() {
        AddProgram(
            tree, L"Foo",
            {Key(RootKey::CurrentUser, L"Software\\Foo"), Value(RootKey::CurrentUser, L"Software\\Run", L"Foo", L"x")},
            {File(L"C:\\Foo\\foo.exe")});
    }
    ReviewNode& Program() { return tree.Root(0); }
    ReviewNode& Registry() { return Program().Child(0); }
    ReviewNode& Files() { return Program().Child(1); }
    // A name without a branch of its own resolves to the file item, so a new node name needs a
    // branch above the last return.
    ReviewNode& Node(const std::string& name) {
        if (name == "program") return Program();
        if (name == "registry") return Registry();
        if (name == "files") return Files();
        if (name == "key") return Registry().Child(0);
        if (name == "value") return Registry().Child(1);
        return Files().Child(0);  // "file"
    }
    // program, registry, key, value, files, file
    std::vector<int> States() {
        return {Program().StateIndex,           Registry().StateIndex, Registry().Child(0).StateIndex,
                Registry().Child(1).StateIndex, Files().StateIndex,    Files().Child(0).StateIndex};
    }

    ReviewTree tree;
    MessageTexts texts = DefaultReviewMessages();
};

// A partly checked node needs two clicks to clear: 3 becomes 2, then 2 becomes 1.
TEST(ToggledStateTest, CheckedClearsAndEverythingElseChecks) {
    EXPECT_EQ(ToggledState(kChecked), kUnchecked);
    EXPECT_EQ(ToggledState(kUnchecked), kChecked);
    EXPECT_EQ(ToggledState(kPartlyChecked), kChecked);
}

TEST_F(CheckStatesTest, ClicksGiveTheStatesOfTheWholeTree) {
    struct Case {
        std::vector<std::string> clicks;
        std::vector<int> states;  // program, registry, key, value, files, file
    };
    const Case cases[] = {
        {{}, {1, 1, 1, 1, 1, 1}},
        {{"key"}, {3, 3, 2, 1, 1, 1}},
        {{"key", "value"}, {3, 2, 2, 2, 1, 1}},
        // The file is the group's only child: the group follows it at once.
        {{"file"}, {3, 1, 1, 1, 2, 2}},
        {{"registry"}, {3, 2, 2, 2, 1, 1}},
        // The last unchecked item of the program turns it to 2.
        {{"registry", "file"}, {2, 2, 2, 2, 2, 2}},
        {{"program"}, {2, 2, 2, 2, 2, 2}},
        {{"program", "value"}, {3, 3, 2, 1, 2, 2}},
        // A partly checked program checks everything on a click.
        {{"key", "program"}, {2, 2, 2, 2, 2, 2}},
        {{"program", "program"}, {1, 1, 1, 1, 1, 1}},
        {{"key", "key"}, {1, 1, 1, 1, 1, 1}},
    };
    for (const Case& c : cases) {
        // The cases share the fixture's tree, so the states left by the previous case must be
        // cleared before the next clicks.
        SetAllStates(tree, kUnchecked);
        ReviewChecks checks(tree, texts);
        std::string trace;
        for (const std::string& click : c.clicks) {
            checks.ClickCheckPicture(Node(click));
            trace += click + " ";
        }
        EXPECT_EQ(States(), c.states) << "clicks: " << trace;
    }
}

TEST_F(CheckStatesTest, UpdateParentStatesKeepsAParentThatAlreadyShowsTheChildsState) {
    // Only a changed parent is recomputed: a parent already at the child's state stays, whatever the siblings.
    Registry().StateIndex = kChecked;
    Registry().Child(0).StateIndex = kChecked;
    Registry().Child(1).StateIndex = kUnchecked;
    UpdateParentStates(Registry().Child(0));
    EXPECT_EQ(Registry().StateIndex, kChecked);
}

TEST_F(CheckStatesTest, DeleteIsEnabledExactlyWhileSomethingIsChecked) {
    ReviewChecks checks(tree, texts);
    checks.Reset();
    EXPECT_FALSE(checks.DeleteEnabled());
    checks.ClickCheckPicture(Node("value"));
    EXPECT_TRUE(checks.DeleteEnabled());
    checks.ClickCheckPicture(Node("value"));
    EXPECT_FALSE(checks.DeleteEnabled());
}

TEST_F(CheckStatesTest, SelectAllChecksEverythingAndAClickOffersItAgain) {
    ReviewChecks checks(tree, texts);
    checks.Reset();
    EXPECT_EQ(checks.SelectAllCaption(), L"Select All");

    checks.ClickSelectAll();
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
    EXPECT_TRUE(checks.DeleteEnabled());
    EXPECT_EQ(checks.SelectAllCaption(), L"Deselect All");

    // This takes the file from 2 back to 1. The registry branch stays checked, so Delete remains
    // enabled although the caption changes back.
    checks.ClickCheckPicture(Node("file"));
    EXPECT_EQ(checks.SelectAllCaption(), L"Select All");
    EXPECT_TRUE(checks.DeleteEnabled());

    checks.ClickSelectAll();  // offers Select All again: checks all
    EXPECT_EQ(States(), (std::vector<int>{2, 2, 2, 2, 2, 2}));
    checks.ClickSelectAll();  // Deselect All
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    EXPECT_FALSE(checks.DeleteEnabled());
    EXPECT_EQ(checks.SelectAllCaption(), L"Select All");
}

TEST_F(CheckStatesTest, TheClickThatExpandedANodeDoesNotAlsoToggleIt) {
    ReviewChecks checks(tree, texts);
    checks.Reset();
    // The note suppresses one toggle and is then used up: the last mouse-down below works normally
    // again.
    checks.NoteExpandOrCollapse();
    checks.MouseDown(&Node("registry"));  // the same click's mouse-down: swallowed
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    checks.MouseDown(nullptr);  // a click beside the check picture toggles nothing
    EXPECT_EQ(States(), (std::vector<int>{1, 1, 1, 1, 1, 1}));
    checks.MouseDown(&Node("registry"));
    EXPECT_EQ(States(), (std::vector<int>{3, 2, 2, 2, 1, 1}));
}

TEST_F(CheckStatesTest, SetSubtreeStateReachesEveryDepthButLeavesTheNodeItself) {
    // The program stays at 1 above checked children, so a caller that wants the node changed too
    // must set it separately.
    SetSubtreeState(Program(), kChecked);
    EXPECT_EQ(States(), (std::vector<int>{1, 2, 2, 2, 2, 2}));
}

TEST_F(CheckStatesTest, ProgramsDoNotInfluenceEachOther) {
    // Bar has no registry items and therefore no registry group, which makes Child(0) its file
    // group.
    AddProgram(tree, L"Bar", {}, {File(L"C:\\Bar\\bar.exe")});
    ReviewChecks checks(tree, texts);
    checks.ClickCheckPicture(Node("program"));
    EXPECT_EQ(tree.Root(1).StateIndex, kUnchecked);
    EXPECT_EQ(tree.Root(1).Child(0).Child(0).StateIndex, kUnchecked);
    EXPECT_TRUE(checks.OffersSelectAll());
}

}  // namespace
}  // namespace zentu
