// Event log sources whose message or category files lie in the install folder.
#include <string>

#include "scan/families/value_texts.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

constexpr wchar_t kEventLogPath[] = L"SYSTEM\\CurrentControlSet\\services\\eventlog\\";

bool SourceNamesInstallDir(const TRegeditScanClasses& scanner, const ScanKey& source) {
    for (const auto& [name, text] : ReadValueTexts(scanner, source)) {
        if (scanner.NamesInstallDir(text)) return true;
    }
    return false;
}

}  // namespace

void ScanEventLogs(TRegeditScanClasses& scanner) {
    CategoryList& category = scanner.Category(ScanCategory::EventLogs);
    for (const wchar_t* log : {L"Application", L"System"}) {
        if (scanner.StopRequested()) return;
        const ScanKey logKey = scanner.OpenKey(RootKey::LocalMachine, std::wstring(kEventLogPath) + log);
        if (!logKey) continue;
        // The log key itself belongs to the system; only the program's sources below it are listed.
        TRegeditItemGroup& group = AddLabelGroup(category, log);
        for (const auto& source : scanner.SubKeyNames(logKey)) {
            scanner.PumpMessages();
            if (scanner.StopRequested()) return;
            const ScanKey sourceKey = scanner.OpenKey(RootKey::LocalMachine, logKey.path + L"\\" + source);
            if (sourceKey && SourceNamesInstallDir(scanner, sourceKey)) {
                scanner.AddKeyItem(group.SubGroups, RootKey::LocalMachine, source, sourceKey.path);
            }
        }
    }
}

}  // namespace zentu
