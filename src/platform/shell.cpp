#include "platform/shell.h"

namespace zentu {

Status Shell::SetShellLinkArguments(const std::wstring&, const std::wstring&) { return Status(err::kNotSupported); }

}  // namespace zentu
