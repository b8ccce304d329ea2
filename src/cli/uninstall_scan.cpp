#include "cli/uninstall_scan.h"

#include "cli/json_output.h"
#include "cli/leftover_cli.h"
#include "frame/text_encoding.h"
#include "inventory/record_id.h"
#include "platform/console.h"
#include "uninstall/scan_step.h"

namespace zentu {

namespace {

// The ids of the run's programs, found by the names their tree nodes carry.
std::vector<std::wstring> TreeIds(const ReviewTree& tree, const TSoftwareInfo& inventory, const UninstallRun& run) {
    std::vector<std::wstring> ids;
    for (size_t p = 0; p < tree.RootCount(); ++p) {
        std::wstring id;
        TSoftInfo record;
        for (const std::wstring& entry : run.JobList()) {
            const int index = ParseJobIndex(entry);
            const std::wstring& text = tree.Root(p).Text;  // the name, then the count: "Alpha Editor(4 items)"
            if (index >= 0 && inventory.GetSoftInfo(index, record) &&
                (text == record.DisplayName || text.rfind(record.DisplayName + L"(", 0) == 0)) {
                id = RecordId(record);
                break;
            }
        }
        ids.push_back(id);
    }
    return ids;
}

}  // namespace

int ScanAfterUninstall(const Platform& platform, const TSoftwareInfo& inventory, UninstallRun& run, bool clean,
                       bool assumeYes, ConsoleInterrupt* interrupt, const ConsoleStreams& console,
                       nlohmann::ordered_json* scanJson) {
    nlohmann::ordered_json unused;
    nlohmann::ordered_json& json = scanJson ? *scanJson : unused;
    json["Programs"] = nlohmann::ordered_json::array();
    json["NotCleaned"] = nlohmann::ordered_json::array();
    json["Stopped"] = false;
    json["Clean"] = nullptr;
    if (run.State() != RunState::WaitingForScan) {
        json["Stopped"] = true;
        return 1;
    }
    // Deleting what a program still in use is made of would break it: clean leaves such a program whole.
    const bool skipsStillInstalled = clean && !run.StillInstalledPrograms().empty();
    if (skipsStillInstalled) {
        for (const ProgramResult& result : run.StillInstalledPrograms()) {
            console.out(L"[" + result.name + L"] not cleaned: still installed\n");
            json["NotCleaned"].push_back(Utf8FromWide(result.name));
        }
    }
    ConsoleLeftoverScan scan(platform, inventory);
    ReviewTree tree;
    {
        ScopedInterruptHandler onCtrlC(interrupt, [&run, &scan] {
            run.CancelWait();
            scan.RequestStop();
        });
        run.ScanClick(scan.Driver(), tree, scan.Images(),
                      clean ? StillInstalledScan::Skip : StillInstalledScan::Include);
    }

    json["Programs"] = ReviewTreeJson(tree, TreeIds(tree, inventory, run));
    switch (run.State()) {
        case RunState::NoLeftovers:
            console.out(run.Texts().Text(uninstall_message::kNoLeftFind) + L"\n");
            return skipsStillInstalled ? 1 : 0;
        case RunState::Reviewing:
            console.out(ReviewTreeText(tree));
            break;
        default:
            console.out(L"Scan stopped: nothing listed.\n");
            json["Stopped"] = true;
            return 1;
    }
    if (run.Cancelled()) {
        json["Stopped"] = true;
        console.out(L"Scan stopped: the programs above were scanned, nothing deleted.\n");
        return 1;
    }
    if (!clean) return 0;
    CheckItems(tree, CleanSelection::Everything);
    CleanResult cleaned;
    const int deleteCode = DeleteCheckedAndReport(platform, tree, assumeYes, interrupt, console, &cleaned);
    json["Clean"] = CleanResultJson(cleaned);
    return skipsStillInstalled ? 1 : deleteCode;
}

}  // namespace zentu
