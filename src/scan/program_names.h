// Names a program is known by beside its display name: the display name without a trailing version, as
// installers write it ("Foo version 1.2", "Foo 4.4", "Foo v2"), which is how its folders and keys are named.
#pragma once

#include <string>

namespace zentu {

// The display name without its trailing version ("Foo version 1.2" and "Foo 1.2" give "Foo"); the name
// itself when it ends in no version, and empty when nothing but a version is left.
std::wstring NameWithoutVersion(const std::wstring& displayName);

}  // namespace zentu
