// The name of a Firefox extension, read from its "install.rdf" manifest.
#pragma once

#include <string>
#include <string_view>

#include "platform/file_system.h"

namespace zentu {

// The letters, digits and blanks of the first "em:name", in element (<em:name>X</em:name>) or
// attribute (em:name="X") form; empty when the text has none. Any bytes are accepted (UTF-8, or
// UTF-16 with its byte-order mark); the manifest is not parsed as XML, so broken markup cannot fail.
std::wstring ParseInstallRdfName(std::string_view bytes);

// ParseInstallRdfName of the file; empty when it cannot be read. Called by ScanToolbars.
std::wstring ReadInstallRdfName(const FileSystem& files, const std::wstring& path);

}  // namespace zentu
