// The last word on a scan's findings: of what the rule families listed, only what is the program's alone is
// kept. A key listed whole that holds another program's or the system's data gives way to the program's own
// sub-keys and values inside it; a file or folder of another program, of the system or one of the folders
// that are never one program's is dropped. Every scan of the driver passes through it.
#pragma once

#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// Filters both result lists of a finished scan in place, keeping their order. The scanner's categories still
// hold what the scan found (the program's class ids, type libraries and AppIDs).
void KeepOwnedItems(const TRegeditScanClasses& scanner, std::vector<TShowRegInfo>& regItems,
                    std::vector<TFileInfo>& fileItems);

}  // namespace zentu
