/*
 * Deletes the uninstall entry of one program, chosen by its inventory index. The index is
 * range-checked, the record is read and must not be hidden, and the user is asked unless the
 * options say otherwise; only then is the inventory told to remove the entry. Each failed step
 * prints its reason and returns before anything is deleted.
 */
#include "cli/remove_entry_command.h"

#include <string>

#include "cli/cli_inventory.h"
#include "frame/text_encoding.h"
#include "inventory/software_info.h"

namespace zentu {

namespace {

// Blanks around the answer and its case do not matter: " yes " is accepted, while "yep" and an
// empty line count as no.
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
    const int count = inventory.Count();
    // Compared in 64 bits, before the narrowing below. A typed 4294967296 is refused here instead
    // of being cut down to index 0.
    if (options.index < 0 || options.index >= count) {
        console.err(L"index " + std::to_wstring(options.index) + L" is out of range (" +
                    (count == 0 ? std::wstring(L"the inventory is empty")
                                : L"valid indexes are 0 to " + std::to_wstring(count - 1)) +
                    L")\n");
        return 2;
    }
    const int index = static_cast<int>(options.index);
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
        // Tested from left to right, so a missing reader is not called. No reader, a failed read
        // and any answer other than yes all end in no removal.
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
