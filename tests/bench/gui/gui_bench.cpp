// zentu_gui_bench.exe startup|search [ROUNDS]: the real main window under Wine, timed in its own process.
// startup: from creating the window to its list holding the All Programs view (first activation, start-up
// timer, inventory with its analysis, fill), against the inventory alone collecting the same keys.
// search: one key release in the search box, timed until the list is refilled and repainted.
// bench_gui.sh writes the uninstall keys and runs this under Xvfb; prints figures and ratios.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cwctype>
#include <functional>
#include <string>
#include <vector>

#include "gui/gui_test_support.h"
#include "inventory/analysis_thread.h"
#include "inventory/software_cache.h"
#include "inventory/software_info.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "platform/win32/windows_header.h"
#include "ui/main_window.h"
#include "ui/ui_windows_header.h"

namespace zentu {
namespace {

using Clock = std::chrono::steady_clock;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

double Median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

double Fastest(const std::vector<double>& values) {
    return values.empty() ? 0 : *std::min_element(values.begin(), values.end());
}

class CountingSink final : public SoftwareListSink {
public:
    void Clear() override { count = 0; }
    void AddItem(const SoftwareListItem& /*item*/) override { ++count; }
    size_t count = 0;
};

// Where the pump spent its time until its condition held.
struct PumpTrace {
    double longestDispatchMs = 0;  // the one message that took longest (the start-up timer's)
    double beforeLongestMs = 0;    // from the pump's start to that message's dispatch
};

// Runs this thread's messages until done() holds, checking after every message so that the time ends
// with the message that made it hold. False when the time is up.
bool TimedPump(const std::function<bool()>& done, PumpTrace* trace = nullptr, int timeoutMs = 120000) {
    const auto start = Clock::now();
    while (!done()) {
        if (MillisecondsSince(start) > timeoutMs) return false;
        MSG message{};
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 1, QS_ALLINPUT);
            continue;
        }
        if (message.message == WM_QUIT) continue;  // a window closed by the previous round
        const auto dispatchStart = Clock::now();
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
        const double took = MillisecondsSince(dispatchStart);
        if (trace && took > trace->longestDispatchMs) {
            trace->longestDispatchMs = took;
            trace->beforeLongestMs = std::chrono::duration<double, std::milli>(dispatchStart - start).count();
        }
    }
    return true;
}

// Runs messages until none came for quietMs (the analysis has published what it found), at most limitMs.
void PumpUntilQuiet(int quietMs, int limitMs) {
    const auto start = Clock::now();
    auto lastMessage = Clock::now();
    while (MillisecondsSince(start) < limitMs && MillisecondsSince(lastMessage) < quietMs) {
        MSG message{};
        if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 5, QS_ALLINPUT);
            continue;
        }
        lastMessage = Clock::now();
        if (message.message == WM_QUIT) continue;
        ::TranslateMessage(&message);
        ::DispatchMessageW(&message);
    }
}

InventoryOptions ProductOptions(const Platform& platform) {
    InventoryOptions options;
    options.cachePath = GetSoftwareCachePath(platform);
    return options;
}

// The rows the window's All Programs view shows, as the inventory alone fills them.
size_t AllProgramsCount(const Platform& platform) {
    TSoftwareInfo inventory(platform, ProductOptions(platform));
    CountingSink sink;
    inventory.FillView(&sink, view::kAllPrograms, L"");
    return sink.count;
}

// The two steps the start-up timer's message adds to the inventory, timed again beside the open window.
void PrintStartupSteps(TUninstallForm_Main& window) {
    ProgramList& rows = window.ProgramRows();
    const MainPresenter& presenter = window.Presenter();
    const ProgramList::Compare compare = [&](const SoftwareListItem& a, const SoftwareListItem& b) {
        return presenter.CompareItems(a, b);
    };
    std::vector<double> fill, sort;
    for (int round = 0; round < 5; ++round) {
        auto start = Clock::now();
        window.Inventory()->FillView(&rows, view::kAllPrograms, L"");
        fill.push_back(MillisecondsSince(start));
        start = Clock::now();
        rows.Sort(compare, presenter.SortOrder());
        sort.push_back(MillisecondsSince(start));
    }
    window.List().ShowRows(presenter.SortOrder());
    std::printf("steps after the inventory in the start-up timer's message (%zu rows), median of 5:\n",
                rows.ShownCount());
    std::printf("  FillView into the program list (rows and index):    %7.2f ms\n", Median(fill));
    std::printf("  sort by name:                                       %7.2f ms\n", Median(sort));
}

struct StartupRound {
    double createMs = 0;   // Create
    double showMs = 0;     // Show (the first paint of the empty window)
    double filledMs = 0;   // from before Create until the list holds the view
    double paintedMs = 0;  // ... and the list has painted it
    PumpTrace trace;       // inside the pump after Show
    bool filled = false;
};

StartupRound OpenWindowOnce(const Platform& platform, size_t expectedRows, bool screenshot) {
    StartupRound round;
    const auto start = Clock::now();
    TUninstallForm_Main window(platform);
    if (!window.Create()) return round;
    round.createMs = MillisecondsSince(start);
    const auto showStart = Clock::now();
    window.Show(SW_SHOWNORMAL);
    ::SetForegroundWindow(window.hwnd());
    round.showMs = MillisecondsSince(showStart);
    round.filled = TimedPump([&] { return window.Inventory() != nullptr && window.List().ItemCount() == expectedRows; },
                             &round.trace);
    round.filledMs = MillisecondsSince(start);
    ::RedrawWindow(window.List().hwnd(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    round.paintedMs = MillisecondsSince(start);
    if (screenshot) {
        PumpUntilQuiet(300, 5000);
        gui_test::TakeScreenshot(window.hwnd(), L"gui_bench_startup");
        PrintStartupSteps(window);
    }
    return round;
}

int RunStartup(int rounds) {
    Win32Platform win32;
    const Platform platform = win32.platform();
    const size_t expected = AllProgramsCount(platform);
    std::printf("All Programs view: %zu programs\n", expected);

    std::vector<double> collect, inventory, analysed, filled, painted, create, show, waited, built;
    for (int round = 0; round <= rounds; ++round) {  // round 0 is the cold one: libraries, fonts, first window
        size_t collected = 0;
        double collectMs = 0;
        double inventoryMs = 0;
        double analysedMs = 0;
        StartupRound gui;
        // Each round in another order, so that what one step leaves behind does not always slow the same next.
        for (int step = 0; step < 4; ++step) {
            const auto start = Clock::now();
            switch ((step + round) % 4) {
                case 0:
                    collected = CollectSoftware(platform).size();
                    collectMs = MillisecondsSince(start);
                    break;
                case 1: {
                    TSoftwareInfo alone(platform, ProductOptions(platform));
                    inventoryMs = MillisecondsSince(start);
                    break;
                }
                case 2: {  // as the window makes it, without the window (the analysis ends untimed)
                    QueuedDispatcher dispatcher;
                    InventoryOptions options = ProductOptions(platform);
                    options.analysisFactory = MakeAnalysisFactory(platform, dispatcher, nullptr, nullptr);
                    TSoftwareInfo inventory(platform, std::move(options));
                    analysedMs = MillisecondsSince(start);
                    break;
                }
                default:
                    gui = OpenWindowOnce(platform, expected, round == rounds);
                    PumpUntilQuiet(50, 2000);  // what the closed window left
                    break;
            }
        }
        if (!gui.filled) {
            std::fprintf(stderr, "the window's list never held the %zu programs (%zu collected)\n", expected,
                         collected);
            return 1;
        }
        if (round == 0) {
            std::printf("cold round: collect %.1f ms, inventory %.1f ms, window filled %.1f ms (ratio %.2fx)\n",
                        collectMs, inventoryMs, gui.filledMs, gui.filledMs / inventoryMs);
            continue;
        }
        collect.push_back(collectMs);
        inventory.push_back(inventoryMs);
        analysed.push_back(analysedMs);
        filled.push_back(gui.filledMs);
        painted.push_back(gui.paintedMs);
        create.push_back(gui.createMs);
        show.push_back(gui.showMs);
        waited.push_back(gui.trace.beforeLongestMs);
        built.push_back(gui.trace.longestDispatchMs);
    }
    std::printf("median of %d rounds (fastest):\n", rounds);
    auto line = [](const char* what, const std::vector<double>& values) {
        std::printf("  %-44s %8.1f ms  (%.1f)\n", what, Median(values), Fastest(values));
    };
    line("CollectSoftware", collect);
    line("TSoftwareInfo alone (no analysis)", inventory);
    line("TSoftwareInfo with its analysis started", analysed);
    line("window: Create", create);
    line("window: Show", show);
    line("window: activation and start-up timer", waited);
    line("window: the timer's message (inventory, fill)", built);
    line("window: created until the list holds the view", filled);
    line("window: ... and the list painted", painted);
    std::printf("ratio window filled / TSoftwareInfo alone: %.2fx (target <= 1.3)\n",
                Median(filled) / Median(inventory));
    std::printf("ratio window filled / TSoftwareInfo alone, fastest rounds: %.2fx\n",
                Fastest(filled) / Fastest(inventory));
    std::printf("ratio window filled / CollectSoftware:     %.2fx\n", Median(filled) / Median(collect));
    std::printf("ratio window painted / TSoftwareInfo alone: %.2fx\n", Median(painted) / Median(inventory));
    return 0;
}

WPARAM KeyOf(const std::wstring& text) {
    if (text.empty()) return VK_BACK;  // the last letter deleted: the whole view comes back
    return static_cast<WPARAM>(std::towupper(text.back()));
}

// Where a refill of the whole view goes (a category change; a keystroke only filters): the inventory's
// rows, the program list's index, the sort, the filter, the control's new count.
void PrintRefillSteps(TUninstallForm_Main& window) {
    const TSoftwareInfo& inventory = *window.Inventory();
    SoftwareListView& list = window.List();
    ProgramList& rows = window.ProgramRows();
    const MainPresenter& presenter = window.Presenter();
    const ProgramList::Compare compare = [&](const SoftwareListItem& a, const SoftwareListItem& b) {
        return presenter.CompareItems(a, b);
    };
    const ProgramList::Compare plainCompare = [](const SoftwareListItem& a, const SoftwareListItem& b) {
        return a.caption.compare(b.caption);
    };
    ListSortOrder otherOrder = presenter.SortOrder();
    otherOrder.descending[otherOrder.column] = !otherOrder.descending[otherOrder.column];
    std::vector<double> rowsOnly, fill, sort, plainSort, filter, count, caption;
    for (int round = 0; round < 5; ++round) {
        CountingSink sink;
        auto start = Clock::now();
        inventory.FillView(&sink, view::kAllPrograms, L"");
        rowsOnly.push_back(MillisecondsSince(start));
        start = Clock::now();
        inventory.FillView(&rows, view::kAllPrograms, L"");
        fill.push_back(MillisecondsSince(start));
        start = Clock::now();
        rows.Sort(compare, presenter.SortOrder());
        sort.push_back(MillisecondsSince(start));
        start = Clock::now();
        rows.Sort(plainCompare, otherOrder);  // another order, so that it sorts
        plainSort.push_back(MillisecondsSince(start));
        rows.Sort(compare, presenter.SortOrder());
        start = Clock::now();
        rows.Filter(L"product 1");
        rows.Filter(L"");
        filter.push_back(MillisecondsSince(start) / 2);
        rows.Filter(L"zz");
        list.ShowRows(presenter.SortOrder());
        rows.Filter(L"");
        start = Clock::now();
        list.ShowRows(presenter.SortOrder());
        count.push_back(MillisecondsSince(start));
        start = Clock::now();
        list.SetColumnCaption(0, L"Software Name (Total:" + std::to_wstring(list.ItemCount()) + L")");
        caption.push_back(MillisecondsSince(start));
    }
    std::printf("steps of a refill of the whole view (%zu rows), median of 5:\n", list.ItemCount());
    std::printf("  the inventory's rows alone (FillView into a counter): %7.2f ms\n", Median(rowsOnly));
    std::printf("  FillView into the program list (rows and index):      %7.2f ms\n", Median(fill));
    std::printf("  one filter of the sorted index:                       %7.2f ms\n", Median(filter));
    std::printf("  the control's new count, 0 to all rows:               %7.2f ms\n", Median(count));
    std::printf("  sort by name:                                         %7.2f ms\n", Median(sort));
    std::printf("  sort by name with a plain (case-sensitive) compare:   %7.2f ms\n", Median(plainSort));
    std::printf("  the name column's caption:                            %7.2f ms\n", Median(caption));
}

class CollectingSink final : public SoftwareListSink {
public:
    void Clear() override { rows.clear(); }
    void AddItem(const SoftwareListItem& item) override { rows.push_back(item); }
    std::vector<SoftwareListItem> rows;
};

// A bare list view of the program list's styles in a window of its own, to tell the control's own costs
// from the product's and to time other ways of filling it.
class BareList {
public:
    BareList(const std::vector<SoftwareListItem>& rows, bool ownerData) : rows_(rows) {
        WNDCLASSW type{};
        type.lpfnWndProc = &BareList::ParentProcedure;
        type.hInstance = ::GetModuleHandleW(nullptr);
        type.lpszClassName = L"ZentuGuiBenchParent";
        ::RegisterClassW(&type);  // fails harmlessly when registered before
        parent_ = ::CreateWindowExW(0, type.lpszClassName, L"bench", WS_POPUP | WS_VISIBLE, 0, 0, 640, 400, nullptr,
                                    nullptr, type.hInstance, nullptr);
        ::SetWindowLongPtrW(parent_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        list_ = ::CreateWindowExW(0, WC_LISTVIEWW, L"",
                                  WS_CHILD | WS_VISIBLE | WS_BORDER | LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS |
                                      LVS_SHAREIMAGELISTS | (ownerData ? LVS_OWNERDATA : 0),
                                  0, 0, 600, 340, parent_, reinterpret_cast<HMENU>(1), type.hInstance, nullptr);
        ListView_SetExtendedListViewStyle(list_, LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_LABELTIP);
        const int widths[] = {380, 80, 110};
        for (int column = 0; column < 3; ++column) {
            LVCOLUMNW info{};
            info.mask = LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
            info.cx = widths[column];
            info.pszText = const_cast<wchar_t*>(L"");
            info.iSubItem = column;
            ListView_InsertColumn(list_, column, &info);
        }
        ::UpdateWindow(parent_);
    }
    ~BareList() { ::DestroyWindow(parent_); }
    BareList(const BareList&) = delete;
    BareList& operator=(const BareList&) = delete;

    HWND list() const { return list_; }
    bool answerDeleteAll = false;  // true: the control sends no notice per deleted row
    std::vector<size_t> order;     // owner data: the rows shown, by position

    // The product's way: every text set into the control.
    void InsertWithTexts() {
        for (size_t i = 0; i < rows_.size(); ++i) {
            LVITEMW info{};
            info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            info.iItem = static_cast<int>(i);
            info.pszText = const_cast<wchar_t*>(rows_[i].caption.c_str());
            info.lParam = static_cast<LPARAM>(i);
            const int position = ListView_InsertItem(list_, &info);
            ListView_SetItemText(list_, position, 1, const_cast<wchar_t*>(rows_[i].subItems[0].c_str()));
            ListView_SetItemText(list_, position, 2, const_cast<wchar_t*>(rows_[i].subItems[1].c_str()));
        }
    }
    // The control asks for the texts of the rows it paints.
    void InsertWithCallbacks() {
        for (size_t i = 0; i < rows_.size(); ++i) {
            LVITEMW info{};
            info.mask = LVIF_TEXT | LVIF_IMAGE | LVIF_PARAM;
            info.iItem = static_cast<int>(i);
            info.pszText = LPSTR_TEXTCALLBACKW;
            info.iImage = I_IMAGECALLBACK;
            info.lParam = static_cast<LPARAM>(i);
            ListView_InsertItem(list_, &info);
        }
    }

private:
    static LRESULT CALLBACK ParentProcedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        auto* self = reinterpret_cast<BareList*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_NOTIFY && self) {
            const auto& header = *reinterpret_cast<const NMHDR*>(lParam);
            if (header.code == LVN_DELETEALLITEMS) return self->answerDeleteAll ? TRUE : FALSE;
            if (header.code == LVN_GETDISPINFOW) {
                auto& item = reinterpret_cast<NMLVDISPINFOW*>(lParam)->item;
                const size_t index = self->order.empty() ? static_cast<size_t>(item.lParam)
                                                         : self->order[static_cast<size_t>(item.iItem)];
                if (index >= self->rows_.size()) return 0;
                const SoftwareListItem& row = self->rows_[index];
                if ((item.mask & LVIF_TEXT) && item.pszText && item.cchTextMax > 0) {
                    const std::wstring& text = item.iSubItem == 0 ? row.caption : row.subItems[item.iSubItem - 1];
                    ::lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
                }
                if (item.mask & LVIF_IMAGE) item.iImage = row.imageIndex;
                return 0;
            }
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    const std::vector<SoftwareListItem>& rows_;
    HWND parent_ = nullptr;
    HWND list_ = nullptr;
};

// One refill of the bare control: clear, insert (inside the no-redraw bracket), sort, paint.
template <typename Insert>
double TimeBareRefill(BareList& bare, Insert&& insert) {
    const auto start = Clock::now();
    ::SendMessageW(bare.list(), WM_SETREDRAW, FALSE, 0);
    ListView_DeleteAllItems(bare.list());
    insert();
    ::SendMessageW(bare.list(), WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(bare.list(), nullptr, TRUE);
    ::RedrawWindow(bare.list(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
    return MillisecondsSince(start);
}

// The whole view refilled into bare controls filled in other ways, with the product's rows and sort.
void PrintControlAlternatives(const TSoftwareInfo& inventory, const MainPresenter& presenter) {
    CollectingSink sink;
    inventory.FillView(&sink, view::kAllPrograms, L"");
    const std::vector<SoftwareListItem>& rows = sink.rows;
    std::vector<double> texts, textsAnswered, callbacks, ownerData, memorySort, ownerCount;
    for (int round = 0; round < 5; ++round) {
        {
            BareList bare(rows, false);
            TimeBareRefill(bare, [&] { bare.InsertWithTexts(); });  // the rows the first refill clears
            texts.push_back(TimeBareRefill(bare, [&] { bare.InsertWithTexts(); }));
            bare.answerDeleteAll = true;
            textsAnswered.push_back(TimeBareRefill(bare, [&] { bare.InsertWithTexts(); }));
            callbacks.push_back(TimeBareRefill(bare, [&] { bare.InsertWithCallbacks(); }));
        }
        {
            BareList bare(rows, true);
            ListView_SetItemCountEx(bare.list(), 1, LVSICF_NOSCROLL);
            const auto start = Clock::now();
            bare.order.resize(rows.size());
            for (size_t i = 0; i < rows.size(); ++i) bare.order[i] = i;
            std::stable_sort(bare.order.begin(), bare.order.end(),
                             [&](size_t a, size_t b) { return presenter.CompareItems(rows[a], rows[b]) < 0; });
            memorySort.push_back(MillisecondsSince(start));
            ListView_SetItemCountEx(bare.list(), static_cast<int>(rows.size()), LVSICF_NOSCROLL);
            ::InvalidateRect(bare.list(), nullptr, TRUE);
            ownerCount.push_back(MillisecondsSince(start) - memorySort.back());
            ::RedrawWindow(bare.list(), nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            ownerData.push_back(MillisecondsSince(start));
        }
        PumpUntilQuiet(20, 500);
    }
    std::printf("a bare list control refilled with the same %zu rows and painted, median of 5:\n", rows.size());
    std::printf("  texts set (as the product), a notice per deleted row:  %7.2f ms\n", Median(texts));
    std::printf("  texts set, deletions answered at once (LVN_DELETEALLITEMS): %7.2f ms\n", Median(textsAnswered));
    std::printf("  texts asked for by the control (LPSTR_TEXTCALLBACK):   %7.2f ms\n", Median(callbacks));
    std::printf("  owner data, order sorted in memory (LVS_OWNERDATA):    %7.2f ms (sort %.2f ms, count %.2f ms)\n",
                Median(ownerData), Median(memorySort), Median(ownerCount));
}

int RunSearch(int rounds) {
    Win32Platform win32;
    const Platform platform = win32.platform();
    const size_t expected = AllProgramsCount(platform);
    std::printf("All Programs view: %zu programs\n", expected);

    TUninstallForm_Main window(platform);
    if (!window.Create()) return 1;
    window.Show(SW_SHOWNORMAL);
    ::SetForegroundWindow(window.hwnd());
    if (!TimedPump([&] { return window.Inventory() != nullptr && window.List().ItemCount() == expected; })) {
        std::fprintf(stderr, "the window's list never held the %zu programs\n", expected);
        return 1;
    }
    // Typing starts once the analysis has published its first pass, as after a moment's look at the list.
    PumpUntilQuiet(500, 60000);
    HWND edit = ::GetDlgItem(window.hwnd(), main_control::kSearchEdit);
    HWND list = window.List().hwnd();
    ::SetFocus(edit);  // takes the placeholder away
    PumpUntilQuiet(50, 1000);

    // From every row to none; the empty box (the last letter deleted) shows the whole view again.
    const std::vector<std::wstring> texts = {
        L"p", L"pr", L"product 1", L"product 4", L"contoso", L"fabrikam product 12", L"x", L"zz", L"", L"northwind"};
    std::vector<double> all;
    std::vector<std::vector<double>> byText(texts.size());
    std::vector<std::vector<double>> refillByText(texts.size());
    std::vector<size_t> rows(texts.size());
    for (int round = 0; round <= rounds; ++round) {  // round 0 warms the paths up
        for (size_t i = 0; i < texts.size(); ++i) {
            ::SetWindowTextW(edit, texts[i].c_str());
            PumpUntilQuiet(20, 1000);
            const auto start = Clock::now();
            ::SendMessageW(edit, WM_KEYUP, KeyOf(texts[i]), 0xC0000001);
            const double refillMs = MillisecondsSince(start);
            ::RedrawWindow(list, nullptr, nullptr, RDW_UPDATENOW | RDW_ALLCHILDREN);
            const double totalMs = MillisecondsSince(start);
            rows[i] = window.List().ItemCount();
            if (round == 0) continue;
            all.push_back(totalMs);
            byText[i].push_back(totalMs);
            refillByText[i].push_back(refillMs);
        }
    }
    std::printf("one key release until the list is refilled and repainted, median of %d rounds:\n", rounds);
    for (size_t i = 0; i < texts.size(); ++i) {
        const std::string text(texts[i].begin(), texts[i].end());
        std::printf("  %-24s %5zu rows  %7.2f ms  (refill %.2f ms, paint %.2f ms)\n", ("\"" + text + "\"").c_str(),
                    rows[i], Median(byText[i]), Median(refillByText[i]), Median(byText[i]) - Median(refillByText[i]));
    }
    const double median = Median(all);
    std::printf("median keystroke over %zu: %.2f ms (target < 16 ms): %.2fx of the target\n", all.size(), median,
                median / 16.0);
    PrintRefillSteps(window);
    PrintControlAlternatives(*window.Inventory(), window.Presenter());
    ::SetWindowTextW(edit, L"product 1");
    ::SendMessageW(edit, WM_KEYUP, '1', 0xC0000001);
    gui_test::TakeScreenshot(window.hwnd(), L"gui_bench_search");
    return 0;
}

}  // namespace
}  // namespace zentu

int main(int argc, char** argv) {
    const std::string mode = argc > 1 ? argv[1] : "";
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 5;
    INITCOMMONCONTROLSEX controls{sizeof controls, ICC_LISTVIEW_CLASSES | ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&controls);
    zentu::ComInit com;
    if (mode == "startup") return zentu::RunStartup(rounds);
    if (mode == "search") return zentu::RunSearch(rounds);
    std::fprintf(stderr, "usage: zentu_gui_bench startup|search [ROUNDS]\n");
    return 2;
}
