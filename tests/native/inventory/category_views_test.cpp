/*
 * Checks which software records the view codes 0 to 6 show. Two table-driven tests call IsInView
 * with hand-built records and a fixed current time, first for limits of size and age, then for
 * toolbars and updates. The last test takes the longer way: it writes uninstall entries to a fake
 * registry, builds a TSoftwareInfo from them and collects what FillView hands to a sink. Both ways
 * share the same moment, since the fixed time equals the fake's clock.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "frame/date_time.h"
#include "inventory/software_info.h"
#include "native/inventory/uninstall_fixture.h"

namespace zentu {
namespace {

// 2024-03-15 14:30, the fake's clock.
const TDateTime kNow = EncodeDateTime(LocalTime{2024, 3, 5, 15, 14, 30, 0, 0});

// The last use is set to the current time so that a record is not rarely used unless a test makes
// it so.
TSoftInfo Program() {
    TSoftInfo record;
    record.DisplayName = L"P";
    record.LastAccessDate = kNow;
    return record;
}

TSoftInfo WithSize(int64_t size) {
    TSoftInfo record = Program();
    record.Size = size;
    return record;
}

// A TDateTime counts days, so subtracting moves the date back and a negative number moves it
// ahead. Passing kNow itself gives 0, which stands for no install date.
TSoftInfo InstalledDaysAgo(double days) {
    TSoftInfo record = Program();
    record.InstallDate = kNow - days;
    return record;
}

TSoftInfo UsedDaysAgo(double days) {
    TSoftInfo record = Program();
    record.LastAccessDate = kNow - days;
    return record;
}

TEST(CategoryViewTest, ThresholdsAtTheirBoundaries) {
    struct Case {
        const char* what;
        TSoftInfo record;
        int viewCode;
        bool shown;
    };
    // Sizes must exceed 50 * 1024 * 1024 = 52428800 bytes. The huge size, 5 * 2^40, has only zeros
    // in its low 32 bits, so cutting it to 32 bits would make it 0 and fail the case. Ages lose
    // their fraction before they are compared: 10.96 days count as 10 and are still recent, 30.96
    // count as 30 and are not yet rare.
    const Case cases[] = {
        {"exactly 50 MB is not large", WithSize(52428800), view::kLargePrograms, false},
        {"one byte more is", WithSize(52428801), view::kLargePrograms, true},
        {"a huge size", WithSize(int64_t{5} << 40), view::kLargePrograms, true},
        {"installed today", InstalledDaysAgo(0), view::kRecentlyInstalled, true},
        {"installed 10 days ago", InstalledDaysAgo(10), view::kRecentlyInstalled, true},
        {"10 days and 23 hours are 10 whole days", InstalledDaysAgo(10.96), view::kRecentlyInstalled, true},
        {"installed 11 days ago", InstalledDaysAgo(11), view::kRecentlyInstalled, false},
        {"install date ahead by 10 days counts the same", InstalledDaysAgo(-10), view::kRecentlyInstalled, true},
        {"no install date", InstalledDaysAgo(kNow), view::kRecentlyInstalled, false},
        {"used 30 days ago is not rare", UsedDaysAgo(30), view::kRarelyUsed, false},
        {"30 days and 23 hours are still 30", UsedDaysAgo(30.96), view::kRarelyUsed, false},
        {"used 31 days ago is", UsedDaysAgo(31), view::kRarelyUsed, true},
        {"used just now", UsedDaysAgo(0), view::kRarelyUsed, false},
        {"a last use that cannot be compared counts as 0 days", UsedDaysAgo(std::nan("")), view::kRarelyUsed, false},
        {"an unknown view code shows nothing", Program(), 7, false},
        {"a negative view code shows nothing", Program(), -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(IsInView(c.record, c.viewCode, kNow), c.shown);
    }
}

TEST(CategoryViewTest, KindsOfRecordPerView) {
    // At 60 MB, installed 1 day ago and last used 40 days ago, this record passes the size,
    // install and usage limits at once. The others are copies of it, so where they are not shown
    // their kind is the reason.
    TSoftInfo program = Program();
    program.Size = 60 * 1024 * 1024;
    program.InstallDate = kNow - 1;
    program.LastAccessDate = kNow - 40;
    TSoftInfo toolbar = program;
    toolbar.IsToolbar = true;
    TSoftInfo update = program;
    update.IsWindowsUpdate = true;
    TSoftInfo toolbarUpdate = update;
    toolbarUpdate.IsToolbar = true;

    struct Case {
        const char* what;
        const TSoftInfo& record;
        // Indexed by the view code without a range check, so each row needs seven entries.
        std::vector<bool> shownByViewCode;  // codes 0..6
    };
    const Case cases[] = {
        {"program", program, {true, true, false, false, true, true, true}},
        {"toolbar: all programs and toolbars only", toolbar, {true, true, true, false, false, false, false}},
        {"update: windows updates only", update, {true, false, false, true, false, false, false}},
        {"toolbar that is an update", toolbarUpdate, {true, false, true, true, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (int code = 0; code <= 6; ++code)
            EXPECT_EQ(IsInView(c.record, code, kNow), c.shownByViewCode[code]) << code;
    }
}

// The views on a whole inventory: the fake's clock is the "now" of the test.
TEST(CategoryViewTest, FillViewAppliesTheViewCodeInIndexOrder) {
    using testing_inventory::AddUninstallEntry;
    using testing_inventory::DWord;
    using testing_inventory::Text;
    FakePlatform fake;
    fake.system.SetIsWow64(false);
    // EstimatedSize is in KB, so 51201 becomes 52429824 bytes, 1024 over the limit. The install
    // date lies 74 days back, outside the recent view.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Big",
                      {Text(L"DisplayName", L"Big"), Text(L"UninstallString", L"u.exe"), DWord(L"EstimatedSize", 51201),
                       Text(L"InstallDate", L"20240101")});
    // The date has no time of day. Counted from midnight it lies about 10.6 days before 14:30 on
    // 15 March, which is cut to 10 and still recent.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"New",
                      {Text(L"DisplayName", L"New"), Text(L"UninstallString", L"u.exe"), DWord(L"EstimatedSize", 51200),
                       Text(L"InstallDate", L"20240305")});
    AddUninstallEntry(
        fake.registry, RootKey::LocalMachine, L"KB",
        {Text(L"DisplayName", L"Update (KB1)"), Text(L"UninstallString", L"u.exe"), Text(L"InstallDate", L"20240315")});
    // Size and date alone would put this entry in views 4 and 5; being a toolbar keeps it out of
    // both.
    AddUninstallEntry(fake.registry, RootKey::LocalMachine, L"Bar",
                      {Text(L"DisplayName", L"Bar"), Text(L"UninstallString", L"C:\\b\\V9QZN.exe"),
                       DWord(L"EstimatedSize", 60000), Text(L"InstallDate", L"20240315")});
    TSoftwareInfo inventory(fake.platform(), {});
    using Names = std::vector<std::wstring>;
    auto shown = [&](int code) {
        // The sink is new for each call, so names shown under one code cannot leak into the next
        // result.
        struct Sink final : SoftwareListSink {
            void Clear() override { names.clear(); }
            void AddItem(const SoftwareListItem& item) override { names.push_back(item.caption); }
            Names names;
        } sink;
        inventory.FillView(&sink, code, L"");
        return sink.names;
    };
    // Sorted by name, Bar would come first; the expected order is the one in which the entries
    // were added.
    EXPECT_EQ(shown(0), (Names{L"Big", L"New", L"Update (KB1)", L"Bar"}));
    EXPECT_EQ(shown(1), (Names{L"Big", L"New", L"Bar"}));
    EXPECT_EQ(shown(2), (Names{L"Bar"}));
    EXPECT_EQ(shown(3), (Names{L"Update (KB1)"}));
    EXPECT_EQ(shown(4), (Names{L"New"}));  // 10 days before 2024-03-15
    EXPECT_EQ(shown(5), (Names{L"Big"}));  // 51201 KB is over 50 MB, 51200 KB is not
    EXPECT_EQ(shown(6), Names{});          // the enumeration's time is the last use
}

}  // namespace
}  // namespace zentu
