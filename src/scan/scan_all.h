// The full scan's fixed order: the class-id pass, then twenty rule-family steps, each run from one list.
#pragma once

#include <string>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// What the steps share: the uninstall key's name and its packed product code.
struct ScanAllContext {
    std::wstring keyName;     // last component of UninstallKeyPath; empty without a backslash
    std::wstring packedCode;  // PackGuid(keyName)
};

struct ScanAllStep {
    const wchar_t* name;
    bool needsInstallDir;  // skipped while InstallDir is empty
    void (*run)(TRegeditScanClasses& scanner, const ScanAllContext& context);
};

// The class-id pass first (it fills the sets later steps consult; the uninstall key's step fills the
// component folders the file stage lists), then steps 1 to 20.
const std::vector<ScanAllStep>& ScanAllSteps();

// ScanAll over a given list (tests run their own steps through the same state handling).
void RunScanAll(TRegeditScanClasses& scanner, const std::vector<ScanAllStep>& steps);

// The last backslash-separated component of a key path; empty when it holds no backslash.
std::wstring UninstallKeyName(const std::wstring& uninstallKeyPath);

}  // namespace zentu
