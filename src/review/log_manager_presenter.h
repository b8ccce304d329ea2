// The log manager's decisions: the listed log files, the enabled buttons, opening one in Notepad and
// deleting one or all with their confirmations.
#pragma once

#include <string>
#include <vector>

#include "frame/message_texts.h"
#include "platform/platform.h"
#include "review/log_manager_texts.h"

namespace zentu {

// One list item: the caption and the hidden sub-item.
struct LogListItem {
    std::wstring name;
    std::wstring path;
};

// How the log manager starts Notepad: the file is one quoted argument, never part of a command text.
struct NotepadCommand {
    std::wstring verb;
    std::wstring program;
    std::wstring parameters;
};

// The command that opens path in Notepad; false for a path that cannot be one quoted argument
// (empty, or holding a quote or a NUL).
bool MakeNotepadCommand(const std::wstring& path, NotepadCommand& command);

// The log files of folder in listing order: every file (no folder) whose upper-cased name holds ".LOG".
// A folder that cannot be listed gives none.
std::vector<LogListItem> ListLogFiles(const FileSystem& files, const std::wstring& folder);

class LogManagerView {
public:
    virtual ~LogManagerView() = default;
    LogManagerView(const LogManagerView&) = delete;
    LogManagerView& operator=(const LogManagerView&) = delete;

    // Yes/No with the question icon and the window's caption; true for Yes.
    virtual bool AskYesNo(const std::wstring& question) = 0;
    // The list or the buttons changed: redraw them from the presenter.
    virtual void Redraw() = 0;
    virtual void CloseWindow() = 0;

protected:
    LogManagerView() = default;
};

class LogManagerPresenter {
public:
    // logFolder: the data folder's "Log\" (UninstallLog::LogFolder).
    LogManagerPresenter(const Platform& platform, std::wstring logFolder, LogManagerView& view,
                        MessageTexts messages = DefaultLogManagerMessages(),
                        MessageTexts captions = DefaultLogManagerCaptions());
    LogManagerPresenter(const LogManagerPresenter&) = delete;
    LogManagerPresenter& operator=(const LogManagerPresenter&) = delete;

    void Shown();  // FormShow: fills the list, nothing selected
    // ListView_UninstallLogSelectItem; -1 (or any index outside the list): nothing selected.
    void Select(int index);
    void ClickOpen();  // also a double click on an item
    void ClickDelete();
    void ClickDeleteAll();
    void ClickCancel() { view_.CloseWindow(); }

    const std::vector<LogListItem>& Items() const { return items_; }
    int Selected() const { return selected_; }
    bool OpenEnabled() const { return selected_ >= 0; }
    bool DeleteEnabled() const { return selected_ >= 0; }
    bool DeleteAllEnabled() const { return !items_.empty(); }
    // What the list area says instead of rows: "No logs yet." once a filling found no file, else nothing.
    std::wstring EmptyListText() const;
    MessageTexts& Messages() { return messages_; }
    const MessageTexts& Captions() const { return captions_; }
    MessageTexts& Captions() { return captions_; }

private:
    // Deleted now or at the next restart; false when the file stays.
    bool DeleteLogFile(const std::wstring& path);

    const Platform platform_;
    std::wstring logFolder_;
    LogManagerView& view_;
    MessageTexts messages_;
    MessageTexts captions_;
    std::vector<LogListItem> items_;
    int selected_ = -1;
    bool filled_ = false;  // before the first showing the list has not been read
};

}  // namespace zentu
