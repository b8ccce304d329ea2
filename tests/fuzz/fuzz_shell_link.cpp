// Fuzzes the shell link reader with file bytes: it never reads outside them, and its answers agree.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/shell_link_reader.h"
#include "platform/fake/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int kind = zentu::LinkKindFromBytes(bytes);
    if (kind < zentu::link_kind::kLocal || kind > zentu::link_kind::kReadError || kind == zentu::link_kind::kMissing)
        std::abort();
    zentu::LinkBasePaths paths;
    const bool local = zentu::ReadLinkBasePaths(bytes, paths);
    if (local != (kind == zentu::link_kind::kLocal)) std::abort();
    if (paths.ansi.size() > 260) std::abort();

    // The whole road through a file, with the ANSI target existing when it is a plausible path.
    // One machine for the whole run (building one costs more than a run); each input removes what it added.
    static zentu::FakePlatform fake;
    const zentu::Platform platform = fake.platform();
    const std::wstring linkPath = L"C:\\Users\\Tester\\Desktop\\fuzz.lnk";
    fake.files.AddFile(linkPath, std::string(bytes));
    std::wstring added;
    if (paths.hasAnsi && paths.ansi.size() > 3 && paths.ansi.rfind("C:\\", 0) == 0 &&
        paths.ansi.find_first_of("<>|*?\"") == std::string::npos) {
        added = fake.system.FromAnsi(paths.ansi);
        if (fake.files.Exists(added))
            added.clear();
        else
            fake.files.AddFile(added);
    }
    if (zentu::GetLinkKind(fake.files, linkPath) != kind) std::abort();
    const std::wstring target = zentu::GetLinkTarget(platform, linkPath);
    if (!target.empty() && !fake.files.FileExists(target)) std::abort();
    if (!added.empty()) fake.files.RemoveFile(added);
    return 0;
}
