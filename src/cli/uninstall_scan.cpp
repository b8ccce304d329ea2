/*
 * Takes a run that has finished uninstalling through its leftover scan, prints what was found and,
 * on request, deletes it. The run's state drives the flow: it must be waiting for the scan on
 * entry, and the state after ScanClick tells whether there is a tree to show. Deletion is reached
 * only with a tree under review and no cancellation.
 */
#include "cli/uninstall_scan.h"

#include "cli/console_interrupt.h"
#include "cli/leftover_cli.h"
#include "uninstall/scan_step.h"

namespace zentu {

int ScanAfterUninstall(const Platform& platform, const TSoftwareInfo& inventory, UninstallRun& run, bool clean,
                       bool assumeYes, ConsoleInterrupt* interrupt, const ConsoleStreams& console) {
    if (run.State() != RunState::WaitingForScan) return 1;
    ConsoleLeftoverScan scan(platform, inventory);
    ReviewTree tree;
    {
        // Ctrl+C has to reach both objects: the run, which goes through the jobs, and the scanner
        // working on the current one.
        ScopedInterruptHandler onCtrlC(interrupt, [&run, &scan] {
            run.CancelWait();
            scan.RequestStop();
        });
        run.ScanClick(scan.Driver(), tree, scan.Images());
    }

    switch (run.State()) {
        case RunState::NoLeftovers:
            console.out(run.Texts().Text(uninstall_message::kNoLeftFind) + L"\n");
            return 0;
        case RunState::Reviewing:
            console.out(ReviewTreeText(tree));
            break;
        default:
            console.out(L"Scan stopped: nothing listed.\n");
            return 1;
    }
    // A cancelled run can still have a tree from the programs scanned so far. It is shown, but
    // this return keeps an incomplete scan from being cleaned.
    if (run.Cancelled()) {
        console.out(L"Scan stopped: the programs above were scanned, nothing deleted.\n");
        return 1;
    }
    if (!clean) return 0;
    // The deletion works on checked items, so all of them are checked first.
    CheckItems(tree, CleanSelection::Everything);
    return DeleteCheckedAndReport(platform, tree, assumeYes, interrupt, console);
}

}  // namespace zentu
