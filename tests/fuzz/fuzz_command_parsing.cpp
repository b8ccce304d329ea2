// Fuzzes the uninstall command routines with command texts on a fake machine with a few files.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "inventory/command_parsing.h"
#include "platform/fake/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = zentu::WideFromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));

    const std::wstring cut = zentu::CutAtExecutableExtension(text);
    if (text.compare(0, cut.size(), cut) != 0) std::abort();  // always a prefix
    const std::wstring packed = zentu::MsiPackedGuid(text);
    if (!packed.empty() && packed.size() != 32) std::abort();

    // One machine for the whole run (building one costs more than a run); the routines only read it.
    static zentu::FakePlatform fake;
    static const bool filesAdded = [] {
        fake.files.AddFile(L"C:\\Program Files\\App\\unins000.exe");
        fake.files.AddFile(L"C:\\Program Files\\App\\readme.txt");
        fake.files.AddFile(L"C:\\Windows\\system32\\shell32.dll");
        fake.files.AddFile(L"C:\\Drivers\\pkg.inf");
        return true;
    }();
    (void)filesAdded;
    const zentu::Platform platform = fake.platform();

    zentu::CommandToFilePath(platform, text);
    const std::wstring folder = zentu::ExtractCommandFolder(platform, text);
    if (!folder.empty() && !fake.files.FolderExists(folder)) std::abort();

    zentu::CommandSource record;
    record.uninstallString = text;
    record.readme = L"C:\\Program Files\\App\\readme.txt";
    zentu::GetUninstallerFileDate(platform, record);
    const std::wstring installFolder = zentu::GetInstallFolderFromCommand(platform, record);
    if (!installFolder.empty() && (installFolder.back() != L'\\' || !zentu::IsSafeFolder(platform, installFolder)))
        std::abort();
    record.isToolbar = true;
    record.toolbarFile = text;
    zentu::GetUninstallerFileDate(platform, record);
    return 0;
}
