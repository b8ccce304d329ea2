#include "cli/uninstall_scan.h"

#include "cli/console_interrupt.h"
#include "cli/leftover_cli.h"
#include "uninstall/scan_step.h"

namespace zentu {

int ScanAfterUninstall(const Platform& platform, const TSoftwareInfo& inventory, UninstallRun& run, bool clean,
                       bool assumeYes, ConsoleInterrupt* interrupt, const ConsoleStreams& console) {
    if (run.State() != RunState::WaitingForScan) return 1;
    // Deleting what a program still in use is made of would break it: clean leaves such a program whole.
    const bool skipsStillInstalled = clean && !run.StillInstalledPrograms().empty();
    if (skipsStillInstalled) {
        for (const ProgramResult& result : run.StillInstalledPrograms()) {
            console.out(L"[" + result.name + L"] not cleaned: still installed\n");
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

    switch (run.State()) {
        case RunState::NoLeftovers:
            console.out(run.Texts().Text(uninstall_message::kNoLeftFind) + L"\n");
            return skipsStillInstalled ? 1 : 0;
        case RunState::Reviewing:
            console.out(ReviewTreeText(tree));
            break;
        default:
            console.out(L"Scan stopped: nothing listed.\n");
            return 1;
    }
    if (run.Cancelled()) {
        console.out(L"Scan stopped: the programs above were scanned, nothing deleted.\n");
        return 1;
    }
    if (!clean) return 0;
    CheckItems(tree, CleanSelection::Everything);
    const int deleteCode = DeleteCheckedAndReport(platform, tree, assumeYes, interrupt, console);
    return skipsStillInstalled ? 1 : deleteCode;
}

}  // namespace zentu
