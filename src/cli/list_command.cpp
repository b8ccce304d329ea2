#include "cli/list_command.h"

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_analysis.h"
#include "cli/cli_inventory.h"
#include "cli/record_json.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"

namespace zentu {

namespace {

constexpr int kFirstViewCode = view::kEverything;
constexpr int kLastViewCode = view::kRarelyUsed;

// The views by the names --view also takes, with what each lists (the inventory's view rules).
struct ViewName {
    int code;
    const char* name;
    const char* lists;
};
constexpr ViewName kViewNames[] = {
    {view::kEverything, "everything", "every program the list shows (the default)"},
    {view::kAllPrograms, "all", "all programs but Windows updates"},
    {view::kToolbars, "toolbars", "browser toolbars"},
    {view::kWindowsUpdates, "updates", "Windows updates and service packs"},
    {view::kRecentlyInstalled, "recent", "installed 10 days ago or less"},
    {view::kLargePrograms, "large", "larger than 50 MB"},
    {view::kRarelyUsed, "rarely-used", "last used more than 30 days ago"},
};

// Columns of the plain listing: the index (what remove-entry takes), then what the list view shows.
constexpr size_t kColumnCount = 6;
using TableRow = std::array<std::wstring, kColumnCount>;

// The widest a column's cell gets: one odd name must not pad every other row to its width.
constexpr std::array<size_t, kColumnCount> kMaxCellWidths = {12, 60, 24, 40, 16, 24};
constexpr wchar_t kEllipsis = L'\u2026';

// Control characters would split the row or reach the terminal as commands: blanks for the spacing
// ones, '?' for the rest.
wchar_t VisibleStandIn(wchar_t ch) {
    if (ch == L'\t' || ch == L'\r' || ch == L'\n' || ch == L'\v' || ch == L'\f') return L' ';
    if (ch < 0x20 || (ch >= 0x7F && ch <= 0x9F)) return L'?';
    return ch;
}

bool IsHighSurrogate(wchar_t ch) { return ch >= 0xD800 && ch <= 0xDBFF; }

std::wstring TableCell(const std::wstring& text, size_t maxWidth) {
    std::wstring cell;
    const bool cut = text.size() > maxWidth;
    size_t keep = cut ? maxWidth - 1 : text.size();
    if (cut && keep > 0 && IsHighSurrogate(text[keep - 1])) --keep;  // never half a character
    cell.reserve(keep + 1);
    for (size_t i = 0; i < keep; ++i) cell += VisibleStandIn(text[i]);
    if (cut) cell += kEllipsis;
    return cell;
}

TableRow RowOf(const SoftwareListItem& item) {
    const TableRow texts = {item.subItems[8], item.caption,     item.subItems[2],
                            item.subItems[3], item.subItems[0], item.subItems[1]};
    TableRow row;
    for (size_t c = 0; c < kColumnCount; ++c) row[c] = TableCell(texts[c], kMaxCellWidths[c]);
    return row;
}

}  // namespace

std::string ViewOptionHelp() {
    std::string help = "The view, by name or code:";
    for (const ViewName& entry : kViewNames) {
        help += std::string(entry.code == kFirstViewCode ? " " : "; ") + entry.name + " (" +
                std::to_string(entry.code) + ") " + entry.lists;
    }
    return help;
}

CLI::App* RegisterListCommand(CLI::App& app, ListOptions& options) {
    CLI::App* command = app.add_subcommand("list", "Lists the installed programs of a view, in index order.");
    std::map<std::string, std::string> codeOfName;
    for (const ViewName& entry : kViewNames) codeOfName[entry.name] = std::to_string(entry.code);
    // A name becomes its code before the number is read; anything else reaches the number check as typed.
    command->add_option("--view", options.viewCode, ViewOptionHelp())
        ->transform(CLI::Transformer(codeOfName, CLI::ignore_case).description(""))
        ->type_name("VIEW");
    command->add_option_function<std::string>(
        "--search", [&options](const std::string& text) { options.searchText = WideFromUtf8(text); },
        "Only programs whose name contains this text (any case)");
    command->add_flag("--analyze", options.analyze,
                      "Measure sizes, dates and icons first (one analysis pass; updates the cache)");
    command->add_flag("--json", options.json, "Every field of each listed record as a JSON array");
    return command;
}

std::wstring FormatListingTable(const std::vector<SoftwareListItem>& items) {
    std::vector<TableRow> rows;
    rows.push_back({L"#", L"Name", L"Version", L"Publisher", L"Size", L"Installed"});
    for (const auto& item : items) rows.push_back(RowOf(item));

    // The heading row is measured with the others, so a column is at least as wide as its title,
    // and an empty list still prints the headings.
    std::array<size_t, kColumnCount> widths{};
    for (const auto& row : rows)
        for (size_t c = 0; c < kColumnCount; ++c) widths[c] = std::max(widths[c], row[c].size());

    std::wstring text;
    for (const auto& row : rows) {
        std::wstring line;
        for (size_t c = 0; c < kColumnCount; ++c) {
            // The width is the maximum over these same rows, so the unsigned subtraction cannot
            // wrap. With a widest index of "120", the index "7" gets two blanks.
            const std::wstring padding(widths[c] - row[c].size(), L' ');
            if (c == 0) {
                line += padding + row[c];  // numbers right-aligned
            } else {
                line += L"  " + row[c] + padding;
            }
        }
        // For a line of blanks only, find_last_not_of gives npos, and npos + 1 is 0, so the whole
        // line is erased.
        line.erase(line.find_last_not_of(L' ') + 1);
        text += line + L"\n";
    }
    return text;
}

std::wstring FormatListingJson(const TSoftwareInfo& inventory, const std::vector<SoftwareListItem>& items,
                               const LocaleFormats& formats) {
    // One record per line: readable, and a third of the indented form's size for thousands of records.
    std::string text = "[";
    for (const auto& item : items) {
        TSoftInfo record;
        // A record that cannot be read is left out, so the array may be shorter than the list of
        // rows.
        if (!inventory.GetSoftInfo(static_cast<int>(item.recordIndex), record)) continue;
        // A length of 1 means that only the bracket has been written. Testing the text instead of
        // the loop position keeps the commas right when the first rows are skipped.
        text += text.size() == 1 ? "\n" : ",\n";
        // Replacement instead of an exception for text that is not UTF-8 (none should be).
        text += RecordToJson(record, item.recordIndex, formats)
                    .dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
    }
    text += text.size() == 1 ? "]\n" : "\n]\n";
    return WideFromUtf8(text);
}

int RunListCommand(const Platform& platform, const ListOptions& options, const ConsoleStreams& console) {
    if (options.viewCode < kFirstViewCode || options.viewCode > kLastViewCode) {
        console.err(L"unknown view code " + std::to_wstring(options.viewCode) + L" (the view codes are 0 to 6)\n");
        return 2;
    }

    // Declared before the inventory and so destroyed after it, because the inventory is given a
    // factory that comes from this object.
    std::unique_ptr<ConsoleAnalysis> analysis;
    InventoryOptions inventoryOptions = PlainInventoryOptions(platform);
    if (options.analyze) {
        analysis = std::make_unique<ConsoleAnalysis>(platform);
        inventoryOptions.analysisFactory = analysis->Factory();
    }
    TSoftwareInfo inventory(platform, std::move(inventoryOptions));
    if (analysis) analysis->WaitForPassEnd();

    CollectingListSink sink;
    inventory.FillView(&sink, options.viewCode, options.searchText);
    if (options.json) {
        console.out(FormatListingJson(inventory, sink.items(), platform.system.GetLocaleFormats()));
    } else {
        console.out(FormatListingTable(sink.items()));
    }
    return 0;
}

}  // namespace zentu
