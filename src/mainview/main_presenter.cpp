#include "mainview/main_presenter.h"

#include "frame/text_encoding.h"
#include "mainview/list_commands.h"
#include "mainview/main_window_texts.h"

namespace zentu {

DetailsPane MakeDetailsPane(const SoftwareListItem* selected) {
    DetailsPane details;
    if (!selected) return details;
    details.showInfo = false;
    details.name = selected->caption;
    details.version = selected->subItems[2];
    details.publisher = selected->subItems[3];
    details.helpInfo = selected->subItems[4];
    // A field without a value is left out with its caption; "-" is how a record says it has no help link.
    if (details.helpInfo == L"-") details.helpInfo.clear();
    details.showVersion = !details.version.empty();
    details.showPublisher = !details.publisher.empty();
    details.showHelpInfo = !details.helpInfo.empty();
    details.helpIsLink = details.showHelpInfo;
    details.imageIndex = selected->imageIndex;
    return details;
}

int PairPicture(bool active, PointerEvent event) {
    switch (event) {
        case PointerEvent::Enter:
            return active ? pair_picture::kActiveOver : pair_picture::kOver;
        case PointerEvent::Down:
            return active ? pair_picture::kActiveDown : pair_picture::kDown;
        case PointerEvent::LeaveOrUp:
            break;
    }
    // Leaving or releasing ends here, as would an unknown event. Each active picture is the plain
    // one plus 3.
    return active ? pair_picture::kActiveNormal : pair_picture::kNormal;
}

MainPresenter::MainPresenter(MainView& view, const MessageTexts& messages, const System& system)
    : view_(view), messages_(messages), system_(system) {}

const std::wstring& MainPresenter::SearchPlaceholder() const { return messages_.Text(main_message::kSearchSoftware); }

void MainPresenter::SelectCategory(int index) {
    if (index < 0 || index >= static_cast<int>(kCategoryButtons.size())) return;
    if (skipSearchReset_) {
        skipSearchReset_ = false;
    } else {
        view_.SetSearchText(SearchPlaceholder());
        view_.SetSearchLook(SearchLook::Placeholder);
        view_.ShowSearchClearButton(false);
        view_.FocusList();
    }
    view_.ClearListSelection();
    categoryIndex_ = index;
    view_.ShowCategories();
    const int viewCode = kCategoryButtons[index].viewCode;
    if (loadedViewCode_ != viewCode) {
        loadedViewCode_ = viewCode;
        FillList(L"");
        UpdateListHeader();
    } else {
        SetCountCaption();
    }
}

void MainPresenter::HoverCategory(int index) {
    // Repeated moves over the same button cause no redraw.
    if (hoveredIndex_ == index) return;
    hoveredIndex_ = index;
    view_.ShowCategories();
}

int MainPresenter::CategoryPicture(int index) const {
    if (index == categoryIndex_) return category_picture::kSelected;
    if (index == hoveredIndex_) return category_picture::kHovered;
    return category_picture::kNone;
}

void MainPresenter::ApplyDefaultSort(int index) {
    if (index < 0 || index >= static_cast<int>(kCategoryButtons.size())) return;
    const CategoryButton& button = kCategoryButtons[index];
    sortOrder_.column = button.sortColumn;
    // Only this column's direction changes; the other columns keep theirs.
    sortOrder_.descending[button.sortColumn] = button.sortDescending;
    SortView();
}

void MainPresenter::ColumnClick(int column) {
    if (column < 0 || column >= list_column::kCount) return;
    // A second click on the sorted column reverses it; a click on another column starts from that
    // column's fixed direction, not from its last one.
    if (column == sortOrder_.column) {
        sortOrder_.descending[column] = !sortOrder_.descending[column];
    } else {
        sortOrder_.column = column;
        // Names start A to Z; sizes and dates start with the largest and newest.
        sortOrder_.descending[column] = column != list_column::kName;
    }
    SortView();
}

int MainPresenter::CompareItems(const SoftwareListItem& a, const SoftwareListItem& b) const {
    return CompareListItems(a, b, sortOrder_, sortFormats_, sortNow_);
}

void MainPresenter::SortView() {
    // Read once per sort: a date comparison runs for every pair of rows.
    sortFormats_ = system_.GetLocaleFormats();
    sortNow_ = Now(system_);
    view_.Programs().Sort([this](const SoftwareListItem& a, const SoftwareListItem& b) { return CompareItems(a, b); },
                          sortOrder_);
    ShowList();
}

void MainPresenter::UpdateListHeader() {
    SetCountCaption();
    // A sort order the user clicked ends here: each search key and each refill returns to the
    // category's default.
    ApplyDefaultSort(categoryIndex_);
}

void MainPresenter::SetCountCaption() {
    std::wstring caption = messages_.Text(main_message::kSoftwareFormat);
    ReplaceAll(caption, L"%d", std::to_wstring(view_.Programs().ShownCount()));
    view_.SetNameColumnCaption(caption);
}

std::wstring MainPresenter::EmptyListText() const {
    if (view_.Programs().ShownCount() > 0) return L"";
    if (searchText_.empty()) return messages_.Text(main_message::kNoProgramsInView);
    std::wstring text = messages_.Text(main_message::kNoProgramsMatch);
    ReplaceAll(text, L"%s", searchText_);
    return text;
}

void MainPresenter::ShowList() {
    view_.SetEmptyListText(EmptyListText());
    view_.ShowPrograms(sortOrder_);
}

void MainPresenter::FillList(const std::wstring& searchText) {
    // The view's rows are built once; a search only filters them.
    if (inventory_) inventory_->FillView(&view_.Programs(), loadedViewCode_, L"");
    FilterList(searchText);
}

void MainPresenter::FilterList(const std::wstring& searchText) {
    searchText_ = searchText;
    view_.Programs().Filter(searchText);
}

void MainPresenter::SearchEnter(const std::wstring& text) {
    view_.SetSearchLook(SearchLook::Active);
    const std::wstring trimmed = TrimBlanks(text);
    // The placeholder is real text in the box, so it has to be told apart from a search the user
    // typed.
    if (!trimmed.empty() && trimmed != SearchPlaceholder()) {
        view_.ShowSearchClearButton(true);
    } else {
        view_.SetSearchText(L"");
        view_.ShowSearchClearButton(false);
    }
}

void MainPresenter::SearchExit(const std::wstring& text) {
    const std::wstring trimmed = TrimBlanks(text);
    if (!trimmed.empty() && trimmed != SearchPlaceholder()) {
        view_.SetSearchLook(SearchLook::Active);
        view_.ShowSearchClearButton(true);
    } else {
        view_.SetSearchText(SearchPlaceholder());
        view_.SetSearchLook(SearchLook::Placeholder);
        view_.ShowSearchClearButton(false);
    }
}

void MainPresenter::SearchKeyUp(int keyCode, const std::wstring& text) {
    std::wstring current = text;
    if (keyCode == kEscapeKey) {
        current.clear();
        view_.SetSearchText(current);
        view_.ShowSearchClearButton(false);
    } else {
        view_.ShowSearchClearButton(!current.empty());
    }
    FilterList(TrimBlanks(current));
    UpdateListHeader();
}

void MainPresenter::SearchClearClick() {
    view_.FocusSearch();
    view_.SetSearchText(L"");
    FilterList(L"");
    view_.ShowSearchClearButton(false);
    UpdateListHeader();
}

void MainPresenter::SelectItem(const SoftwareListItem* selected) { view_.ShowDetails(MakeDetailsPane(selected)); }

void MainPresenter::ToggleBatchMode() {
    view_.FocusList();
    batchMode_ = !batchMode_;
    // Turning the mode off leaves the marks set; CollectUninstallJobs ignores them outside batch
    // mode.
    if (batchMode_) view_.ClearAllChecks();
    view_.ShowCheckBoxes(batchMode_);
}

std::vector<std::wstring> MainPresenter::CollectUninstallJobs(const SoftwareListItem* selected,
                                                              const std::vector<const SoftwareListItem*>& checked) {
    view_.FocusList();
    std::vector<std::wstring> jobs;
    if (batchMode_) {
        for (const SoftwareListItem* row : checked) {
            // A job is the inventory index as text, exactly as the row holds it.
            if (row) jobs.push_back(row->subItems[8]);
        }
    } else if (selected) {
        jobs.push_back(selected->subItems[8]);
    }
    if (jobs.empty()) {
        view_.ShowMessage(messages_.Text(batchMode_ ? main_message::kSelectOneItem : main_message::kSelectProgram));
        return jobs;
    }
    // A No gives the same empty answer as having no jobs, so the caller needs no message of its
    // own in either case.
    if (!view_.Confirm(messages_.Text(main_message::kSureUninstall))) jobs.clear();
    return jobs;
}

bool MainPresenter::RemoveEntry(const SoftwareListItem* selected) {
    // Without a selection the question is not asked.
    if (!selected || !view_.Confirm(messages_.Text(main_message::kSureRemoveEntry))) return false;
    // The index is taken from the row before Refresh refills the list.
    const int index = RowRecordIndex(*selected);
    if (index < 0 || !inventory_ || !inventory_->RemoveEntry(index)) return false;
    Refresh();
    return true;
}

void MainPresenter::PairPointer(bool forcedButton, PointerEvent event) {
    // False stands for Uninstall on both sides, so equal values mean that this button is the
    // active one.
    const bool active = forcedButton == forcedModeActive_;
    (forcedButton ? forcedPicture_ : uninstallPicture_) = PairPicture(active, event);
}

void MainPresenter::PairClick(bool forcedButton) {
    forcedModeActive_ = forcedButton;
    // The clicked button gets the "over" picture because the pointer still rests on it. After
    // PairClick(true) Uninstall shows 0 and Forced Uninstall 4.
    uninstallPicture_ = forcedButton ? pair_picture::kNormal : pair_picture::kActiveOver;
    forcedPicture_ = forcedButton ? pair_picture::kActiveOver : pair_picture::kNormal;
}

void MainPresenter::Refresh() {
    if (closing_) return;
    if (inventory_) inventory_->RefreshInventory();
    // Without this, SelectCategory would take the view as already loaded and keep the old rows.
    loadedViewCode_ = 0;
    view_.ClearListSelection();
    SelectCategory(categoryIndex_);
}

}  // namespace zentu
