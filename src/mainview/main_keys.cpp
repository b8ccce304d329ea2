#include "mainview/main_keys.h"

namespace zentu {
namespace {

MainKeyCommand CommandOfPress(const KeyEvent& key, KeyFocus focus, bool rowSelected, bool batchMode) {
    const bool plain = !key.ctrl && !key.shift && !key.alt;
    if (key.key == key_code::kLetterF && key.ctrl && !key.shift && !key.alt) return MainKeyCommand::FocusSearch;
    if (key.key == key_code::kF3 && plain) return MainKeyCommand::FocusSearch;
    if (key.key == key_code::kF5 && plain) return MainKeyCommand::Refresh;
    switch (focus) {
        case KeyFocus::List:
            if ((key.key == key_code::kReturn || key.key == key_code::kDelete) && plain && (rowSelected || batchMode))
                return MainKeyCommand::Uninstall;
            if ((key.key == key_code::kApps && plain) ||
                (key.key == key_code::kF10 && key.shift && !key.ctrl && !key.alt))
                return MainKeyCommand::ListMenu;
            return MainKeyCommand::None;
        case KeyFocus::Button:
            return key.key == key_code::kReturn && plain ? MainKeyCommand::PressButton : MainKeyCommand::None;
        default:
            return MainKeyCommand::None;
    }
}

}  // namespace

MainKeyCommand MainWindowKeys::OnKey(const KeyEvent& key, KeyFocus focus, bool rowSelected, bool batchMode) {
    if (!key.pressed) {
        if (commandKey_ == 0 || key.key != commandKey_) return MainKeyCommand::None;
        commandKey_ = 0;
        const MainKeyCommand released = onRelease_;
        onRelease_ = MainKeyCommand::Consumed;
        return released;
    }
    if (key.repeated && key.key == commandKey_) return MainKeyCommand::Consumed;  // one command per press
    // A release that never came here (the menu or the message box the command opened took it) is forgotten.
    commandKey_ = 0;
    onRelease_ = MainKeyCommand::Consumed;
    const MainKeyCommand command = CommandOfPress(key, focus, rowSelected, batchMode);
    if (command != MainKeyCommand::None) commandKey_ = key.key;
    // Uninstall and a pressed button wait for the key's release: a held Enter would otherwise repeat into the
    // question box they open and answer its default button, Yes.
    if (command == MainKeyCommand::Uninstall || command == MainKeyCommand::PressButton) {
        onRelease_ = command;
        return MainKeyCommand::Consumed;
    }
    return command;
}

bool KeyMenuOpensWindowMenu(int character) { return character == key_code::kSpace; }

}  // namespace zentu
