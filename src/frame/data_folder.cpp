#include "frame/data_folder.h"

#include "frame/app_frame.h"

namespace zentu {

std::wstring GetDataFolder(const Platform& platform) {
    std::wstring appData = TAppFrame(platform).AppDataDir;
    while (!appData.empty() && appData.back() == L'\\') appData.pop_back();
    const std::wstring vendorFolder = appData + L"\\Zentu";
    const std::wstring dataFolder = vendorFolder + L"\\Zentu Uninstaller";
    // Without an application-data folder the path would start at a drive root; leave that uncreated.
    if (!appData.empty()) {
        platform.files.CreateFolders(vendorFolder);
        platform.files.CreateFolders(dataFolder);
    }
    return dataFolder;
}

}  // namespace zentu
