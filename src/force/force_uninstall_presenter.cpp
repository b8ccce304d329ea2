/*
 * Holds the state behind the forced uninstall window and turns it into a job. A browsed or dropped
 * file is looked up by install folder, and a typed name by program name; both fill the same item
 * list. After a change of list or selection the rule for the Next button is applied again and the
 * view is told to redraw. ClickNext builds the job from that state: the chosen program if a list
 * is shown, else the file itself.
 */
#include "force/force_uninstall_presenter.h"

#include <cwchar>
#include <utility>

#include "force/forced_file.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "frame/version_routines.h"
#include "platform/shell.h"

namespace zentu {

namespace {

// The job kinds, then positions in a list item's subItems. The positions must match the order in
// which MakeListItem fills them.
constexpr int kJobKindPrograms = 0;
constexpr int kJobKindForcedFile = 1;
constexpr size_t kIndexSubItem = 8;
constexpr size_t kLocationSubItem = 5;
constexpr size_t kRootSubItem = 6;
constexpr size_t kKeySubItem = 7;
constexpr size_t kX64SubItem = 9;

// Accepts "1", "-1" and "True" in any case; everything else, an empty text included, is false.
bool IsTrueText(const std::wstring& text) { return text == L"-1" || text == L"1" || EqualsIgnoreCase(text, L"True"); }

}  // namespace

// With no items the file alone decides. A single item needs no selection because there is nothing
// to choose between, while with three items one must be selected.
bool NextEnabled(bool fileChosen, size_t itemCount, bool itemSelected) {
    if (itemCount == 0) return fileChosen;
    return itemCount == 1 || itemSelected;
}

bool MakeForcedJob(const std::wstring& filePath, const std::vector<SoftwareListItem>& items, int selected,
                   ForcedJob& job) {
    const bool hasSelection = selected >= 0 && static_cast<size_t>(selected) < items.size();
    // Past this check, a list of two or more items has a valid selection, so indexing with
    // selected below stays in range. On false, job is left untouched.
    if (!NextEnabled(!filePath.empty(), items.size(), hasSelection)) return false;
    if (items.empty()) {
        job = {{filePath}, kJobKindForcedFile};
    } else {
        const SoftwareListItem& item = items.size() == 1 ? items.front() : items[static_cast<size_t>(selected)];
        // A listed program is passed by its index text, to be uninstalled as a program. The file
        // path plays no part then, even if one was chosen.
        job = {{item.subItems[kIndexSubItem]}, kJobKindPrograms};
    }
    return true;
}

ForceUninstallPresenter::ForceUninstallPresenter(const Platform& platform, const TSoftwareInfo& inventory,
                                                 ForceUninstallView& view, MessageTexts messages, MessageTexts captions)
    : platform_(platform),
      inventory_(inventory),
      view_(view),
      messages_(std::move(messages)),
      captions_(std::move(captions)) {}

std::wstring ForceUninstallPresenter::DialogFilter() const { return BrowseFilter(messages_); }

// Does not redraw, so the caller must do that afterwards.
void ForceUninstallPresenter::Reset() {
    filePath_.clear();
    programName_.clear();
    items_.clear();
    selected_ = -1;
    listVisible_ = false;
    searchEnabled_ = false;
    nextEnabled_ = false;
}

// Unlike Reset, this leaves items_ filled and only hides the list. Code that reads items_
// therefore has to look at listVisible_ first.
void ForceUninstallPresenter::Closed() {
    filePath_.clear();
    programName_.clear();
    selected_ = -1;
    listVisible_ = false;
    searchEnabled_ = false;
    nextEnabled_ = false;
    view_.Redraw();
}

void ForceUninstallPresenter::BrowseChosen(const std::wstring& path) {
    if (path.empty()) return;
    // A refused file also discards the file and results chosen before, so Next cannot act on an
    // older choice after the message.
    if (!IsForcedFileAllowed(platform_, path)) {
        view_.ShowMessage(messages_.Text(force_message::kSelectAgain));
        Reset();
        view_.Redraw();
        return;
    }
    TakeFile(path);
}

// A refused drop changes nothing and shows no message; the caller learns of it from the result.
// The path taken over is the one AcceptForcedFile returns, not the dropped one.
bool ForceUninstallPresenter::DropFile(const std::wstring& path) {
    const std::wstring file = AcceptForcedFile(platform_, path);
    if (file.empty()) return false;
    TakeFile(file);
    return true;
}

void ForceUninstallPresenter::TakeFile(const std::wstring& path) {
    filePath_ = path;
    LookUpFile(path);
}

void ForceUninstallPresenter::LookUpFile(const std::wstring& filePath) {
    std::vector<std::wstring> indexes;
    const int count = inventory_.FindByInstallFolder(filePath, &indexes);
    platform_.system.DebugOutput(L"search count :" + std::to_wstring(count));
    // Set first as the fallback. A readable matching record replaces it in FillList, or else the
    // file's product name does, unless that is empty or itself "Unknown".
    programName_ = messages_.Text(force_message::kUnknown);
    if (indexes.empty()) {
        const std::wstring product = GetVersionField(platform_.versions, filePath, version_field::kProductName);
        if (!product.empty() && !EqualsIgnoreCase(product, L"Unknown")) programName_ = product;
        items_.clear();
        selected_ = -1;
    } else {
        FillList(indexes, true);
    }
    ShowList();
}

// Replaces the list and drops the selection, whose position would point into the old items. With
// setName, the first record that can be read gives the program name; records that cannot be read
// are skipped.
void ForceUninstallPresenter::FillList(const std::vector<std::wstring>& indexes, bool setName) {
    items_.clear();
    selected_ = -1;
    bool named = false;
    for (const std::wstring& text : indexes) {
        platform_.system.DebugOutput(L"IndexTemp :" + text);
        const int index = static_cast<int>(std::wcstol(text.c_str(), nullptr, 10));
        TSoftInfo record;
        if (!inventory_.GetSoftInfo(index, record)) continue;
        if (setName && !named) {
            programName_ = record.DisplayName;
            named = true;
        }
        items_.push_back(MakeListItem(record, static_cast<size_t>(index)));
    }
}

void ForceUninstallPresenter::ShowList() {
    listVisible_ = !items_.empty();
    ApplyNextRule();
    view_.Redraw();
}

void ForceUninstallPresenter::ApplyNextRule() {
    // A hidden list counts as zero items, so leftover entries cannot block or enable Next, and the
    // file alone decides.
    nextEnabled_ = NextEnabled(!filePath_.empty(), listVisible_ ? items_.size() : 0, selected_ >= 0);
}

void ForceUninstallPresenter::NameKeyUp(int keyCode, const std::wstring& text) {
    programName_ = text;
    // Escape clears only the name and the search button. The chosen file and the list stay as they
    // are.
    if (keyCode == kKeyEscape) {
        programName_.clear();
        searchEnabled_ = false;
        view_.Redraw();
        return;
    }
    if (keyCode == kKeyEnter) {
        if (!text.empty()) ClickSearch();
        return;
    }
    searchEnabled_ = !text.empty();
    view_.Redraw();
}

void ForceUninstallPresenter::ClickSearch() {
    std::vector<std::wstring> indexes;
    inventory_.FindByName(programName_, &indexes);
    // The name is not taken from the results, so the user's search text stays in place. If nothing
    // matches, the list is hidden and Next depends on the file again.
    FillList(indexes, false);
    ShowList();
}

void ForceUninstallPresenter::SelectItem(int index) {
    // An index outside the list becomes -1, so selected_ is either -1 or a valid position, which
    // SelectedItem relies on.
    selected_ = index >= 0 && static_cast<size_t>(index) < items_.size() ? index : -1;
    ApplyNextRule();
    view_.Redraw();
}

const SoftwareListItem* ForceUninstallPresenter::SelectedItem() const {
    // Points into items_, so the pointer is good only until the list is next filled or cleared.
    return selected_ >= 0 ? &items_[static_cast<size_t>(selected_)] : nullptr;
}

void ForceUninstallPresenter::ClickNext() {
    if (!nextEnabled_) return;
    ForcedJob job;
    // A hidden list holds the last lookup's items, not a choice of the user.
    if (!MakeForcedJob(filePath_, listVisible_ ? items_ : std::vector<SoftwareListItem>{}, selected_, job)) return;
    // Set before the view is called, so that code run from RunUninstall or CloseWindow already
    // sees it.
    uninstallStarted_ = true;
    view_.RunUninstall(job);
    view_.CloseWindow();
}

void ForceUninstallPresenter::ClickOpenFolder() {
    const SoftwareListItem* item = SelectedItem();
    if (!item) return;
    const std::wstring& folder = item->subItems[kLocationSubItem];
    // The recorded folder may be empty or gone from the disk; then the click does nothing.
    if (folder.empty() || !platform_.files.FolderExists(folder)) return;
    platform_.shell.Execute(L"open", folder, L"", L"", show::kNormal);
}

void ForceUninstallPresenter::ClickViewEntry() {
    const SoftwareListItem* item = SelectedItem();
    if (!item) return;
    // Root and key are joined as they stand, with no separator added. The last argument tells the
    // view whether the entry is marked as 64-bit.
    view_.JumpToRegistry(item->subItems[kRootSubItem] + item->subItems[kKeySubItem], L"DisplayName",
                         IsTrueText(item->subItems[kX64SubItem]));
}

}  // namespace zentu
