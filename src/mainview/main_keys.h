// What a key does in the main window, decided from the key, its modifiers and where the focus is; the
// window runs the command it answers and otherwise leaves the key to the control and the system.
#pragma once

namespace zentu {

// Virtual-key codes the main window acts on.
namespace key_code {
inline constexpr int kReturn = 0x0D;
inline constexpr int kSpace = 0x20;
inline constexpr int kDelete = 0x2E;
inline constexpr int kLetterF = 0x46;
inline constexpr int kApps = 0x5D;  // the Applications (context menu) key
inline constexpr int kF3 = 0x72;
inline constexpr int kF5 = 0x74;
inline constexpr int kF10 = 0x79;
}  // namespace key_code

// Where a key goes.
enum class KeyFocus { List, SearchBox, Button, Other };

struct KeyEvent {
    int key = 0;
    bool pressed = true;    // false: released
    bool repeated = false;  // a press repeated while the key is held
    bool ctrl = false;
    bool shift = false;
    bool alt = false;
};

enum class MainKeyCommand {
    None,         // the control and the system take the key as usual
    Consumed,     // a key whose press ran a command, repeated or released: nothing more
    FocusSearch,  // Ctrl+F, F3
    Refresh,      // F5
    Uninstall,    // Enter or Delete on the list, at its release: as the Uninstall button, without its pictures
    ListMenu,     // the Applications key or Shift+F10 on the list: its pop-up menu at the selected row
    PressButton,  // Enter on a focused button, at its release, as Space does
};

// One per main window: remembers the key whose press ran a command, so that its release (which the search
// box would take as typing) goes nowhere.
class MainWindowKeys {
public:
    // rowSelected, batchMode: the list's state when the key comes. Enter and Delete uninstall only with a
    // selected row, or in batch mode (the checked rows).
    MainKeyCommand OnKey(const KeyEvent& key, KeyFocus focus, bool rowSelected, bool batchMode);

private:
    int commandKey_ = 0;  // 0: no command key is down
    MainKeyCommand onRelease_ = MainKeyCommand::Consumed;  // what the command key's release runs
};

// The system's keyboard menu command (Alt alone, F10, Alt+letter) with the character it carries: only
// Alt+Space opens the window menu; the window has no menu bar, so anything else opens nothing.
bool KeyMenuOpensWindowMenu(int character);

}  // namespace zentu
