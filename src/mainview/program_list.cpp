#include "mainview/program_list.h"

#include <algorithm>
#include <exception>
#include <iterator>
#include <numeric>
#include <string_view>

#include "frame/text_encoding.h"

namespace zentu {
namespace {

constexpr wchar_t kX64Suffix[] = L"(x64)";

// The name a search looks in: the display name, without the "(x64)" that the caption adds to it.
std::wstring UpperName(const SoftwareListItem& row) {
    std::wstring_view name = row.caption;
    const std::wstring_view suffix = kX64Suffix;
    if (row.subItems[9] != L"0" && !row.subItems[9].empty() && name.size() >= suffix.size() &&
        name.substr(name.size() - suffix.size()) == suffix) {
        name.remove_suffix(suffix.size());
    }
    return UpperCase(name);
}

}  // namespace

void ProgramList::Clear() {
    // Freeing thousands of rows' strings costs as much as making them: the next fill writes over them.
    try {
        if (spare_.empty()) {
            spare_.swap(rows_);
        } else {
            spare_.insert(spare_.end(), std::make_move_iterator(rows_.begin()), std::make_move_iterator(rows_.end()));
        }
    } catch (const std::exception&) {
        // out of memory: these rows are freed instead
    }
    rows_.clear();
    selectedRecord_ = kNone;
    IndexRows();
}

void ProgramList::AddItem(const SoftwareListItem& item) {
    try {
        rows_.push_back(item);
    } catch (const std::exception&) {
        return;  // out of memory: the row is left out
    }
    IndexRows();
}

void ProgramList::AddItems(std::vector<SoftwareListItem>&& items, size_t count) {
    count = std::min(count, items.size());
    const auto firstSpare = items.begin() + static_cast<std::ptrdiff_t>(count);
    try {
        spare_.insert(spare_.end(), std::make_move_iterator(firstSpare), std::make_move_iterator(items.end()));
    } catch (const std::exception&) {
        // out of memory: the spare rows are freed instead
    }
    items.erase(firstSpare, items.end());
    try {
        if (rows_.empty()) {
            rows_ = std::move(items);
        } else {
            rows_.insert(rows_.end(), std::make_move_iterator(items.begin()), std::make_move_iterator(items.end()));
        }
    } catch (const std::exception&) {
        // out of memory: the rows that did not fit are left out
    }
    IndexRows();
}

std::vector<SoftwareListItem> ProgramList::TakeSpareRows() {
    std::vector<SoftwareListItem> spare;
    spare.swap(spare_);
    return spare;
}

void ProgramList::IndexRows() {
    rowsChanged_ = true;
    try {
        upperNames_.resize(rows_.size());
        for (size_t row = 0; row < rows_.size(); ++row) upperNames_[row] = UpperName(rows_[row]);
        checked_.assign(rows_.size(), 0);
        sorted_.resize(rows_.size());
        std::iota(sorted_.begin(), sorted_.end(), 0u);
        recordsRepeat_ = false;
        rowOfRecord_.clear();
        size_t largest = 0;
        for (const SoftwareListItem& row : rows_) largest = std::max(largest, row.recordIndex);
        // Record numbers far beyond the rows' count would make a sparse table: UpdateItem then looks at every row.
        if (!rows_.empty() && largest <= rows_.size() * 4 + 4096) {
            rowOfRecord_.assign(largest + 1, -1);
            for (size_t row = rows_.size(); row-- > 0;) {
                int32_t& slot = rowOfRecord_[rows_[row].recordIndex];
                if (slot >= 0) recordsRepeat_ = true;
                slot = static_cast<int32_t>(row);
            }
        } else {
            recordsRepeat_ = !rows_.empty();
        }
    } catch (const std::exception&) {
        // out of memory: the list shows nothing rather than rows it cannot answer for
        rows_.clear();
        upperNames_.clear();
        checked_.clear();
        sorted_.clear();
        rowOfRecord_.clear();
    }
    ShowRows(upperFilter_);
}

bool ProgramList::Sort(const Compare& compare, const ListSortOrder& order) {
    const bool sameOrder =
        sortedBy_.column == order.column &&
        std::equal(std::begin(order.descending), std::end(order.descending), std::begin(sortedBy_.descending));
    const bool textsMoved = datesOrSizesChanged_ && order.column != list_column::kName;
    if (!rowsChanged_ && !textsMoved && sameOrder) return false;
    try {
        // Stable, so rows the comparison holds equal keep their order from one sort to the next.
        std::stable_sort(sorted_.begin(), sorted_.end(), [&](uint32_t a, uint32_t b) {
            try {
                return compare(rows_[a], rows_[b]) < 0;
            } catch (const std::exception&) {
                return false;  // out of memory while upper-casing: this pair counts as equal
            }
        });
    } catch (const std::exception&) {
        // no room to sort: the rows keep an order of their own
    }
    sortedBy_ = order;
    ++sortRuns_;
    rowsChanged_ = false;
    datesOrSizesChanged_ = false;
    ShowRows(upperFilter_);
    return true;
}

void ProgramList::Filter(const std::wstring& text) {
    std::wstring upper = UpperCase(text);
    if (upper == upperFilter_) return;
    ShowRows(upper);
    upperFilter_ = std::move(upper);
}

void ProgramList::ShowRows(const std::wstring& upperText) {
    try {
        shown_.clear();
        shown_.reserve(sorted_.size());
        positionOfRow_.assign(rows_.size(), -1);
        for (const uint32_t row : sorted_) {
            if (!upperText.empty() && upperNames_[row].find(upperText) == std::wstring::npos) continue;
            positionOfRow_[row] = static_cast<int32_t>(shown_.size());
            shown_.push_back(row);
        }
    } catch (const std::exception&) {
        shown_.clear();
        positionOfRow_.clear();
    }
    if (SelectedPosition() < 0) selectedRecord_ = kNone;
}

const SoftwareListItem* ProgramList::ShownRow(int position) const noexcept {
    if (position < 0 || static_cast<size_t>(position) >= shown_.size()) return nullptr;
    return &rows_[shown_[static_cast<size_t>(position)]];
}

int ProgramList::PositionOfRecord(size_t recordIndex) const noexcept {
    if (recordIndex >= rowOfRecord_.size()) return -1;
    const int32_t row = rowOfRecord_[recordIndex];
    if (row < 0 || static_cast<size_t>(row) >= positionOfRow_.size()) return -1;
    return positionOfRow_[static_cast<size_t>(row)];
}

void ProgramList::SelectPosition(int position) noexcept {
    const SoftwareListItem* row = ShownRow(position);
    selectedRecord_ = row ? row->recordIndex : kNone;
}

const SoftwareListItem* ProgramList::SelectedRow() const noexcept { return ShownRow(SelectedPosition()); }

int ProgramList::SelectedPosition() const noexcept {
    return selectedRecord_ == kNone ? -1 : PositionOfRecord(selectedRecord_);
}

bool ProgramList::IsChecked(int position) const noexcept {
    return position >= 0 && static_cast<size_t>(position) < shown_.size() &&
           checked_[shown_[static_cast<size_t>(position)]] != 0;
}

void ProgramList::ToggleCheck(int position) noexcept {
    if (position < 0 || static_cast<size_t>(position) >= shown_.size()) return;
    uint8_t& checked = checked_[shown_[static_cast<size_t>(position)]];
    checked = checked ? 0 : 1;
}

void ProgramList::ClearChecks() noexcept { std::fill(checked_.begin(), checked_.end(), 0); }

std::vector<const SoftwareListItem*> ProgramList::CheckedRows() const {
    std::vector<const SoftwareListItem*> rows;
    for (const uint32_t row : shown_) {
        if (checked_[row]) rows.push_back(&rows_[row]);
    }
    return rows;
}

void ProgramList::RewriteRow(size_t row, const SoftwareListItem& item) {
    SoftwareListItem& held = rows_[row];
    // A new size or date moves the row in those orders: the next sort by them runs again.
    if (held.subItems[0] != item.subItems[0] || held.subItems[1] != item.subItems[1]) datesOrSizesChanged_ = true;
    held.imageIndex = item.imageIndex;
    try {
        for (size_t sub = 0; sub <= 7; ++sub) held.subItems[sub] = item.subItems[sub];
    } catch (const std::exception&) {
        // out of memory: the row keeps what it could take
    }
    if (rowChanged_ && row < positionOfRow_.size() && positionOfRow_[row] >= 0) rowChanged_(positionOfRow_[row]);
}

void ProgramList::UpdateItem(const SoftwareListItem& item) {
    if (recordsRepeat_) {
        for (size_t row = 0; row < rows_.size(); ++row) {
            if (rows_[row].recordIndex == item.recordIndex) RewriteRow(row, item);
        }
        return;
    }
    if (item.recordIndex >= rowOfRecord_.size()) return;
    const int32_t row = rowOfRecord_[item.recordIndex];
    if (row >= 0) RewriteRow(static_cast<size_t>(row), item);
}

}  // namespace zentu
