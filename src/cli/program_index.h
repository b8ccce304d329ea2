// Programs as every console command takes them: a decimal index checked against the inventory, or a record's id.
#pragma once

#include <string>

#include "cli/cli_app.h"
#include "inventory/software_info.h"

namespace zentu {

enum class IndexProblem { None, NotAnIndex, TooLarge, OutOfRange, NotListed, UnknownId, IdNotListed };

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

// The record whose id (inventory/record_id.h) is typed, compared case-insensitively; a listed record before a
// hidden one of the same id. UnknownId when none has it, IdNotListed when only a record the list hides does.
TypedIndex FindProgramById(const std::wstring& typed, const TSoftwareInfo& inventory);

// --id ID: FindProgramById with its message on stderr; -1 when it is not one of the listed programs.
int ParseListedId(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console);

// INDEX as typed: digits are an index; other text is taken as an id when a record has it. Text that is
// neither is an unknown id when it has a backslash or is the branded toolbar's marker (ids all do), else
// not an index, with that message.
int ParseListedProgram(const std::string& typed, const TSoftwareInfo& inventory, const ConsoleStreams& console);

}  // namespace zentu
