// The forced uninstall window's decisions: the chosen file, the lookup of programs installed in its
// folder, the search by name, the "Next>" rule and the job it hands to the uninstall window.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "force/force_uninstall_texts.h"
#include "frame/message_texts.h"
#include "inventory/software_info.h"
#include "platform/platform.h"

namespace zentu {

inline constexpr int kKeyEscape = 27;
inline constexpr int kKeyEnter = 13;

// The "Next>" rule: enabled exactly when pressing it leads to a job.
bool NextEnabled(bool fileChosen, size_t itemCount, bool itemSelected);

struct ForcedJob {
    std::vector<std::wstring> entries;
    int kind = 0;  // job_kind: 0 the programs' indexes, 1 the file
};

// The job "Next>" starts: the file (kind 1) with an empty list, else the index (sub-item 8) of the only
// or the selected item (kind 0). False when the rule gives no job.
bool MakeForcedJob(const std::wstring& filePath, const std::vector<SoftwareListItem>& items, int selected,
                   ForcedJob& job);

class ForceUninstallView {
public:
    virtual ~ForceUninstallView() = default;
    ForceUninstallView(const ForceUninstallView&) = delete;
    ForceUninstallView& operator=(const ForceUninstallView&) = delete;

    // OK box with the window's caption.
    virtual void ShowMessage(const std::wstring& text) = 0;
    // The edits, the list, the panel or the buttons changed: redraw them from the presenter.
    virtual void Redraw() = 0;
    // Hides this window, hands the job to the uninstall window (SetJobList) and shows it modally over
    // the main window; returns when it has closed.
    virtual void RunUninstall(const ForcedJob& job) = 0;
    // RegJump: the Registry Editor at the key with the value selected.
    virtual void JumpToRegistry(const std::wstring& fullKeyPath, const std::wstring& valueName, bool view64) = 0;
    virtual void CloseWindow() = 0;

protected:
    ForceUninstallView() = default;
};

class ForceUninstallPresenter {
public:
    ForceUninstallPresenter(const Platform& platform, const TSoftwareInfo& inventory, ForceUninstallView& view,
                            MessageTexts messages = DefaultForceUninstallMessages(),
                            MessageTexts captions = DefaultForceUninstallCaptions());
    ForceUninstallPresenter(const ForceUninstallPresenter&) = delete;
    ForceUninstallPresenter& operator=(const ForceUninstallPresenter&) = delete;

    void Shown() { uninstallStarted_ = false; }  // FormShow
    // FormClose: both edits cleared, the list hidden (its items stay), "Next>" disabled.
    void Closed();

    // The file the dialog returned (empty: cancelled). A path IsSafeFolder refuses shows "M_SelectAgain"
    // and empties the window.
    void BrowseChosen(const std::wstring& path);
    // A dropped file, or the main window's (a drop on it, "/rightmenu"): a shortcut is followed; a missing
    // or refused file is ignored. True when the file was taken.
    bool DropFile(const std::wstring& path);
    // A file already accepted (AcceptForcedFile: a drop on the main window, "/rightmenu"): the path edit
    // takes it and the lookup runs; "Next>" then follows its rule as after any other chosen file.
    void TakeFile(const std::wstring& path);
    // The programs installed in the file's folder, or else the file's product name.
    void LookUpFile(const std::wstring& filePath);

    // Edit_FileExtractNameKeyUp with the edit's text after the key.
    void NameKeyUp(int keyCode, const std::wstring& text);
    void ClickSearch();
    void SelectItem(int index);  // -1 or any index outside the list: nothing selected

    // "Next>" and the pop-up menu's "Uninstall": the job to the uninstall window, then this window closes.
    void ClickNext();
    void ClickOpenFolder();
    void ClickViewEntry();
    void ClickCancel() { view_.CloseWindow(); }

    const std::wstring& FilePath() const { return filePath_; }
    const std::wstring& ProgramName() const { return programName_; }
    const std::vector<SoftwareListItem>& Items() const { return items_; }
    int Selected() const { return selected_; }
    bool ListVisible() const { return listVisible_; }
    bool InfoPanelVisible() const { return !listVisible_; }
    bool SearchEnabled() const { return searchEnabled_; }
    bool NextButtonEnabled() const { return nextEnabled_; }
    bool PopupMenuAvailable() const { return listVisible_ && selected_ >= 0; }
    bool UninstallStarted() const { return uninstallStarted_; }
    void ClearUninstallStarted() { uninstallStarted_ = false; }
    std::wstring DialogFilter() const;
    const MessageTexts& Messages() const { return messages_; }
    MessageTexts& Messages() { return messages_; }
    const MessageTexts& Captions() const { return captions_; }
    MessageTexts& Captions() { return captions_; }

private:
    void FillList(const std::vector<std::wstring>& indexes, bool setName);
    void ShowList();
    void ApplyNextRule();
    void Reset();
    const SoftwareListItem* SelectedItem() const;

    const Platform platform_;
    const TSoftwareInfo& inventory_;
    ForceUninstallView& view_;
    MessageTexts messages_;
    MessageTexts captions_;
    std::wstring filePath_;
    std::wstring programName_;
    std::vector<SoftwareListItem> items_;
    int selected_ = -1;
    bool listVisible_ = false;
    bool searchEnabled_ = false;
    bool nextEnabled_ = false;
    bool uninstallStarted_ = false;
};

}  // namespace zentu
