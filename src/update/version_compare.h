// Comparing the published version with the program's own: dotted parts, the first three compared.
#pragma once

#include <string>
#include <vector>

namespace zentu {

// The parts between successive separators, then the rest after the last one (an empty text gives one
// empty part); parts is replaced. Answers the number of parts.
int SplitText(const std::wstring& text, const std::wstring& separator, std::vector<std::wstring>& parts);

// Whether published counts as newer than own. Deliberately loose, so that the maker can force an offer:
// only the first three parts are compared; when the first parts are equal, a published version with more
// parts than own counts as newer; a published part that is no number counts as newer, an own part that
// is none as older, and the comparison goes on past both. With an empty text: false when only published
// is empty, else true.
bool IsNewerVersion(const std::wstring& published, const std::wstring& own);

}  // namespace zentu
