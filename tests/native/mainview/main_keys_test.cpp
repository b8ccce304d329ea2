/*
 * Feeds key presses and releases one at a time into MainWindowKeys::OnKey, together with the
 * focus, whether a row is selected and whether batch mode is on, and compares the command that
 * comes back. A command is returned either at the press or, where the press gives Consumed, at the
 * release of the same key. The object remembers the key between the two calls, so the order of
 * events matters and leftover state would change the next result. The last test covers a separate
 * function that keeps no state.
 */
#include "mainview/main_keys.h"

#include <gtest/gtest.h>

namespace zentu {
namespace {

using Command = MainKeyCommand;

// The constants below fill these fields by position, so swapping two of them would compile and
// quietly turn Ctrl cases into Shift or Alt ones.
struct Modifiers {
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

// Gives a first press, not a repeat; a test that needs a repeat sets repeated on the returned
// event.
KeyEvent Press(int key, Modifiers modifiers = {}) {
    return KeyEvent{key, true, false, modifiers.ctrl, modifiers.shift, modifiers.alt};
}

// Carries no modifiers, even after a press that had them, as when Ctrl comes up before F. The
// release must therefore be matched by its key alone.
KeyEvent Release(int key) { return KeyEvent{key, false, false, false, false, false}; }

constexpr Modifiers kCtrl{true, false, false};
constexpr Modifiers kShift{false, true, false};
constexpr Modifiers kAlt{false, false, true};
constexpr Modifiers kCtrlShift{true, true, false};
// Released ahead of the letter in the sequence test, to show that it is told apart from the
// release being waited for.
constexpr int kControlKey = 0x11;

// The command a press runs, or for a press that waits for its key to come up, the one its release runs.
Command PressAndRelease(MainWindowKeys& keys, const KeyEvent& press, KeyFocus focus, bool rowSelected,
                        bool batchMode) {
    // No case in the table expects Consumed, so a press that is swallowed and whose release runs
    // nothing either fails its case instead of passing unnoticed.
    const Command pressed = keys.OnKey(press, focus, rowSelected, batchMode);
    if (pressed != Command::Consumed) return pressed;
    return keys.OnKey(Release(press.key), focus, rowSelected, batchMode);
}

// Modifiers must match exactly: Ctrl+F searches, Ctrl+Shift+F does nothing. Enter and Delete
// uninstall only with the focus on the list and either a selected row or batch mode.
TEST(MainWindowKeys, EachShortcutRunsItsCommandWhereTheFocusAllowsIt) {
    struct Case {
        const char* what;
        KeyEvent key;
        KeyFocus focus;
        bool rowSelected;
        bool batchMode;
        Command expected;
    };
    // OnKey hears of batch mode but not of the checked rows, so Enter in batch mode gives
    // Uninstall with no row selected. Whether a row is checked has to be settled by whoever runs
    // the command.
    const Case cases[] = {
        {"Ctrl+F on the list", Press(key_code::kLetterF, kCtrl), KeyFocus::List, true, false, Command::FocusSearch},
        {"Ctrl+F on a button", Press(key_code::kLetterF, kCtrl), KeyFocus::Button, false, false, Command::FocusSearch},
        {"Ctrl+F in the box", Press(key_code::kLetterF, kCtrl), KeyFocus::SearchBox, false, false,
         Command::FocusSearch},
        {"F alone types", Press(key_code::kLetterF), KeyFocus::SearchBox, false, false, Command::None},
        {"Ctrl+Shift+F", Press(key_code::kLetterF, kCtrlShift), KeyFocus::List, true, false, Command::None},
        {"F3", Press(key_code::kF3), KeyFocus::Other, false, false, Command::FocusSearch},
        {"Shift+F3", Press(key_code::kF3, kShift), KeyFocus::List, true, false, Command::None},
        {"F5 on the list", Press(key_code::kF5), KeyFocus::List, false, false, Command::Refresh},
        {"F5 in the box", Press(key_code::kF5), KeyFocus::SearchBox, false, false, Command::Refresh},
        {"Ctrl+F5", Press(key_code::kF5, kCtrl), KeyFocus::List, false, false, Command::None},
        {"Enter on a selected row", Press(key_code::kReturn), KeyFocus::List, true, false, Command::Uninstall},
        {"Delete on a selected row", Press(key_code::kDelete), KeyFocus::List, true, false, Command::Uninstall},
        {"Enter without a selection", Press(key_code::kReturn), KeyFocus::List, false, false, Command::None},
        {"Delete without a selection", Press(key_code::kDelete), KeyFocus::List, false, false, Command::None},
        {"Enter in batch mode: the checked rows", Press(key_code::kReturn), KeyFocus::List, false, true,
         Command::Uninstall},
        {"Shift+Delete", Press(key_code::kDelete, kShift), KeyFocus::List, true, false, Command::None},
        {"Delete in the box edits", Press(key_code::kDelete), KeyFocus::SearchBox, true, false, Command::None},
        {"Enter in the box", Press(key_code::kReturn), KeyFocus::SearchBox, true, false, Command::None},
        {"Alt+Enter", Press(key_code::kReturn, kAlt), KeyFocus::List, true, false, Command::None},
        {"Applications key on the list", Press(key_code::kApps), KeyFocus::List, true, false, Command::ListMenu},
        {"Applications key without a selection", Press(key_code::kApps), KeyFocus::List, false, false,
         Command::ListMenu},
        {"Shift+F10 on the list", Press(key_code::kF10, kShift), KeyFocus::List, true, false, Command::ListMenu},
        {"F10 alone", Press(key_code::kF10), KeyFocus::List, true, false, Command::None},
        {"Applications key in the box: its own menu", Press(key_code::kApps), KeyFocus::SearchBox, true, false,
         Command::None},
        {"Enter on a button", Press(key_code::kReturn), KeyFocus::Button, false, false, Command::PressButton},
        {"Delete on a button", Press(key_code::kDelete), KeyFocus::Button, true, false, Command::None},
        {"Enter elsewhere", Press(key_code::kReturn), KeyFocus::Other, true, false, Command::None},
        {"a letter on the list", Press('A'), KeyFocus::List, true, false, Command::None},
    };
    for (const Case& c : cases) {
        // A new object for each case, so that a key still remembered from one row of the table
        // cannot alter the result of the next.
        MainWindowKeys keys;
        EXPECT_EQ(PressAndRelease(keys, c.key, c.focus, c.rowSelected, c.batchMode), c.expected) << c.what;
    }
}

// One object lives through the whole sequence and each step builds on those before it. The presses
// that set up a state use ASSERT, because the expectations after them mean nothing if that state
// was not reached.
TEST(MainWindowKeys, TheReleaseAndTheRepeatsOfACommandKeyGoNowhereOtherKeysPass) {
    MainWindowKeys keys;
    ASSERT_EQ(keys.OnKey(Press(key_code::kLetterF, kCtrl), KeyFocus::List, true, false), Command::FocusSearch);
    // The focus is in the box now: the release of F must not filter the list as typing would.
    EXPECT_EQ(keys.OnKey(Release(kControlKey), KeyFocus::SearchBox, true, false), Command::None);
    // Swallowing the release also forgets the key: the same release sent again has no press behind
    // it and passes as None.
    EXPECT_EQ(keys.OnKey(Release(key_code::kLetterF), KeyFocus::SearchBox, true, false), Command::Consumed);
    EXPECT_EQ(keys.OnKey(Release(key_code::kLetterF), KeyFocus::SearchBox, true, false), Command::None);

    // Uninstall asks at the release: held down, the key's repeats would answer the question's default, Yes.
    ASSERT_EQ(keys.OnKey(Press(key_code::kDelete), KeyFocus::List, true, false), Command::Consumed);
    KeyEvent held = Press(key_code::kDelete);
    held.repeated = true;
    // A repeat must neither run the command nor cancel the one that waits, since the release after
    // two repeats still has to give Uninstall.
    EXPECT_EQ(keys.OnKey(held, KeyFocus::List, true, false), Command::Consumed) << "nothing while it is held";
    EXPECT_EQ(keys.OnKey(held, KeyFocus::List, true, false), Command::Consumed) << "nothing while it is held";
    EXPECT_EQ(keys.OnKey(Release(key_code::kDelete), KeyFocus::List, true, false), Command::Uninstall);
    EXPECT_EQ(keys.OnKey(Release(key_code::kDelete), KeyFocus::List, true, false), Command::None)
        << "one uninstall per press";

    // Shift+F10 released: the system would take F10 as the menu key.
    ASSERT_EQ(keys.OnKey(Press(key_code::kF10, kShift), KeyFocus::List, true, false), Command::ListMenu);
    // Here the command already ran at the press, so the release gives Consumed and not a second
    // ListMenu. Delete works the other way round: Consumed first, the command at the release.
    EXPECT_EQ(keys.OnKey(Release(key_code::kF10), KeyFocus::List, true, false), Command::Consumed);

    // A key that ran nothing keeps its release.
    EXPECT_EQ(keys.OnKey(Press('A'), KeyFocus::SearchBox, false, false), Command::None);
    EXPECT_EQ(keys.OnKey(Release('A'), KeyFocus::SearchBox, false, false), Command::None);

    // An Enter whose release never came (another key was pressed first) asks nothing; a later Enter in the box
    // keeps its release.
    ASSERT_EQ(keys.OnKey(Press(key_code::kReturn), KeyFocus::List, true, false), Command::Consumed);
    // This press replaces the Enter remembered from the list. If the old one stayed, the release
    // in the search box would return Uninstall.
    EXPECT_EQ(keys.OnKey(Press(key_code::kReturn), KeyFocus::SearchBox, true, false), Command::None);
    EXPECT_EQ(keys.OnKey(Release(key_code::kReturn), KeyFocus::SearchBox, true, false), Command::None);
}

TEST(MainWindowKeys, OnlyAltSpaceOpensTheWindowMenu) {
    struct Case {
        int character;
        bool opens;
    };
    const Case cases[] = {{' ', true}, {0, false}, {'f', false}, {'U', false}, {'-', false}};
    // The character is an int, so a failure prints its code: 32 for the space.
    for (const Case& c : cases) EXPECT_EQ(KeyMenuOpensWindowMenu(c.character), c.opens) << c.character;
}

}  // namespace
}  // namespace zentu
