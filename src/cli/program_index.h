// Program indexes as every console command takes them: decimal digits only, checked against the inventory.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "inventory/software_info.h"

namespace zentu {

enum class IndexProblem { None, NotAnIndex, TooLarge, OutOfRange, NotListed };

struct TypedIndex {
    int index = -1;
    IndexProblem problem = IndexProblem::NotAnIndex;
};

// Digits only, as 'list' prints them: no sign, blank, base prefix or exponent, and leading zeros
// stay decimal ("010" is 10). TooLarge beyond int.
TypedIndex ParseIndexText(const std::wstring& typed);

// The same, then checked against the inventory: OutOfRange, or NotListed for a record the list hides.
TypedIndex CheckProgramIndex(const std::wstring& typed, const TSoftwareInfo& inventory);

// The one-line message (with its newline) for a problem of the typed text.
std::wstring IndexProblemMessage(const std::wstring& typed, IndexProblem problem, int count);

// CheckProgramIndex with its message on stderr; -1 when the text is not one of the listed programs.
int ParseListedIndex(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console);

}  // namespace zentu
