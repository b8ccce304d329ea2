#include "cli/remove_entry_command.h"

#include <string>

#include "cli/cli_inventory.h"
#include "cli/program_index.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"

namespace zentu {

namespace {

bool IsYes(const std::wstring& answer) {
    const std::wstring upper = UpperCase(TrimBlanks(answer));
    return upper == L"Y" || upper == L"YES";
}

// The name as the list shows it.
std::wstring Caption(const TSoftInfo& record) {
    return record.IsX64 ? record.DisplayName + L"(x64)" : record.DisplayName;
}

}  // namespace

int RunRemoveEntryCommand(const Platform& platform, const RemoveEntryOptions& options, const ConsoleStreams& console) {
    TSoftwareInfo inventory(platform, PlainInventoryOptions(platform));
    const std::wstring typed = WideFromUtf8(options.index);
    const TypedIndex checked = CheckProgramIndex(typed, inventory);
    if (checked.problem != IndexProblem::None && checked.problem != IndexProblem::NotListed) {
        console.err(IndexProblemMessage(typed, checked.problem, inventory.Count()));
        return 2;
    }
    const int index = checked.index;
    TSoftInfo record;
    if (!inventory.GetSoftInfo(index, record)) {
        console.err(L"entry " + std::to_wstring(index) + L" cannot be read\n");
        return 1;
    }
    const std::wstring description = L"\"" + Caption(record) + L"\" (" + RecordKeyText(record) + L")";
    if (record.Hidden) {
        // A duplicate folded into another record, or an entry removed before: not shown, not removable.
        console.err(L"entry " + std::to_wstring(index) + L" " + description + L" is not shown in the list\n");
        return 1;
    }

    if (!options.assumeYes) {
        console.out(L"Remove the uninstall entry of " + description + L"? [y/N] ");
        std::wstring answer;
        if (!console.readLine || !console.readLine(answer) || !IsYes(answer)) {
            console.out(L"Nothing removed.\n");
            return 1;
        }
    }
    if (!inventory.RemoveEntry(index)) {
        console.err(L"could not delete the uninstall key " + RecordKeyText(record) + L"\n");
        return 1;
    }
    console.out(L"Removed the uninstall entry of " + description + L"\n");
    return 0;
}

}  // namespace zentu
