#include "review/log_manager_presenter.h"

#include <utility>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "platform/shell.h"

namespace zentu {

// On false, command is left untouched. The search set is built with an explicit length of 2,
// because its NUL would otherwise end the literal after the quote.
bool MakeNotepadCommand(const std::wstring& path, NotepadCommand& command) {
    // A quote would end the argument early and let the rest of the name read as further arguments.
    if (path.empty() || path.find_first_of(std::wstring(L"\"\0", 2)) != std::wstring::npos) return false;
    command.verb = L"open";
    command.program = L"notepad.exe";
    // The quotes keep a path with spaces together as one argument.
    command.parameters = L"\"" + path + L"\"";
    return true;
}

std::vector<LogListItem> ListLogFiles(const FileSystem& files, const std::wstring& folder) {
    std::vector<LogListItem> items;
    std::vector<FileEntry> entries;
    if (!files.ListFolder(folder, entries).ok()) return items;
    const std::wstring prefix = WithTrailingBackslash(folder);
    for (const FileEntry& entry : entries) {
        if (entry.IsFolder() || entry.name == L"." || entry.name == L"..") continue;
        // The match may be anywhere in the name, so "day.Log" and "day.log.bak" are both listed.
        if (UpperCase(entry.name).find(L".LOG") == std::wstring::npos) continue;
        items.push_back({entry.name, prefix + entry.name});
    }
    return items;
}

LogManagerPresenter::LogManagerPresenter(const Platform& platform, std::wstring logFolder, LogManagerView& view,
                                         MessageTexts messages, MessageTexts captions)
    : platform_(platform),
      logFolder_(std::move(logFolder)),
      view_(view),
      messages_(std::move(messages)),
      captions_(std::move(captions)) {}

void LogManagerPresenter::Shown() {
    items_ = ListLogFiles(platform_.files, logFolder_);
    selected_ = -1;
    filled_ = true;
    view_.Redraw();
}

void LogManagerPresenter::Select(int index) {
    // The sign is tested before the cast, which would turn -1 into a huge number. With three
    // items, 0 to 2 are accepted and 3 becomes -1.
    selected_ = index >= 0 && static_cast<size_t>(index) < items_.size() ? index : -1;
    view_.Redraw();
}

std::wstring LogManagerPresenter::EmptyListText() const {
    if (!filled_ || !items_.empty()) return std::wstring();
    return messages_.Text(log_manager_message::kNoLogs);
}

void LogManagerPresenter::ClickOpen() {
    if (selected_ < 0) return;
    NotepadCommand command;
    if (!MakeNotepadCommand(items_[static_cast<size_t>(selected_)].path, command)) return;
    platform_.shell.Execute(command.verb, command.program, command.parameters, L"", show::kNormal);
}

bool LogManagerPresenter::DeleteLogFile(const std::wstring& path) {
    const Status status = platform_.files.RemoveFile(path);
    if (status.ok() || status.notFound()) return true;
    return DelayDeleteFile(platform_, path, L"", kDelayDelete);
}

void LogManagerPresenter::ClickDelete() {
    if (selected_ < 0) return;
    if (!view_.AskYesNo(messages_.Text(log_manager_message::kSureDelSelect))) return;
    const auto item = items_.begin() + selected_;
    // A file that neither goes now nor at the restart stays listed: it is still there.
    if (DeleteLogFile(item->path)) items_.erase(item);
    // Erasing moves the later items down by one, so the old index would now name the next file.
    // The selection is also dropped when the file stays.
    selected_ = -1;
    view_.Redraw();
}

void LogManagerPresenter::ClickDeleteAll() {
    if (items_.empty()) return;
    if (!view_.AskYesNo(messages_.Text(log_manager_message::kSureDelAll))) return;
    std::vector<LogListItem> remaining;
    // Failures are collected in their listing order. Their items are moved out of items_, which
    // must therefore be replaced as a whole afterwards.
    for (LogListItem& item : items_)
        if (!DeleteLogFile(item.path)) remaining.push_back(std::move(item));
    items_ = std::move(remaining);
    selected_ = -1;
    view_.Redraw();
}

}  // namespace zentu
