#include "cli/program_index.h"

#include <climits>

#include "frame/text_encoding.h"
#include "inventory/record_id.h"
#include "inventory/toolbar_inventory.h"

namespace zentu {

TypedIndex ParseIndexText(const std::wstring& typed) {
    if (typed.empty()) return {};
    long long value = 0;
    for (const wchar_t ch : typed) {
        if (ch < L'0' || ch > L'9') return {};
        // Kept below the overflow point however many digits follow; the rest of the text is still checked.
        if (value <= INT_MAX) value = value * 10 + (ch - L'0');
    }
    if (value > INT_MAX) return {-1, IndexProblem::TooLarge};
    return {static_cast<int>(value), IndexProblem::None};
}

TypedIndex CheckProgramIndex(const std::wstring& typed, const TSoftwareInfo& inventory) {
    TypedIndex parsed = ParseIndexText(typed);
    if (parsed.problem != IndexProblem::None) return parsed;
    TSoftInfo record;
    if (parsed.index >= inventory.Count() || !inventory.GetSoftInfo(parsed.index, record))
        return {parsed.index, IndexProblem::OutOfRange};
    if (record.Hidden) return {parsed.index, IndexProblem::NotListed};
    return parsed;
}

std::wstring IndexProblemMessage(const std::wstring& typed, IndexProblem problem, int count) {
    const std::wstring range =
        count == 0 ? std::wstring(L"the inventory is empty") : L"valid indexes are 0 to " + std::to_wstring(count - 1);
    switch (problem) {
        case IndexProblem::None:
            break;
        case IndexProblem::NotAnIndex:
            return L"'" + typed + L"' is not a program index (see 'zentu-cli list')\n";
        case IndexProblem::TooLarge:
            return L"index " + typed + L" is too large (" + range + L")\n";
        case IndexProblem::OutOfRange:
            return L"index " + typed + L" is out of range (" + range + L")\n";
        case IndexProblem::NotListed:
            return L"index " + typed + L" is not shown in the list\n";
        case IndexProblem::UnknownId:
            return L"no program has the id '" + typed + L"' (see 'zentu-cli list --json')\n";
        case IndexProblem::IdNotListed:
            return L"the program with the id '" + typed + L"' is not shown in the list\n";
    }
    return L"";
}

int ParseListedIndex(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console) {
    const std::wstring entry = WideFromUtf8(typed);
    const TypedIndex checked = CheckProgramIndex(entry, inventory);
    if (checked.problem == IndexProblem::None) return checked.index;
    console.err(IndexProblemMessage(entry, checked.problem, inventory.Count()));
    return -1;
}

TypedIndex FindProgramById(const std::wstring& typed, const TSoftwareInfo& inventory) {
    TypedIndex hidden{-1, IndexProblem::UnknownId};
    TSoftInfo record;
    for (int index = 0; index < inventory.Count(); ++index) {
        if (!inventory.GetSoftInfo(index, record) || !SameRecordId(RecordId(record), typed)) continue;
        if (!record.Hidden) return {index, IndexProblem::None};
        if (hidden.index < 0) hidden = {index, IndexProblem::IdNotListed};
    }
    return hidden;
}

int ParseListedId(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console) {
    const std::wstring id = WideFromUtf8(typed);
    const TypedIndex found = FindProgramById(id, inventory);
    if (found.problem == IndexProblem::None) return found.index;
    console.err(IndexProblemMessage(id, found.problem, inventory.Count()));
    return -1;
}

int ParseListedProgram(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console) {
    const std::wstring entry = WideFromUtf8(typed);
    if (ParseIndexText(entry).problem != IndexProblem::NotAnIndex) return ParseListedIndex(typed, inventory, console);
    const TypedIndex found = FindProgramById(entry, inventory);
    if (found.problem == IndexProblem::None) return found.index;
    const bool looksLikeId = entry.find(L'\\') != std::wstring::npos || EqualsIgnoreCase(entry, kBrandedToolbarCommand);
    console.err(IndexProblemMessage(entry, looksLikeId ? found.problem : IndexProblem::NotAnIndex, inventory.Count()));
    return -1;
}

}  // namespace zentu
