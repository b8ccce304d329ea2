#include "ui/application_windows.h"

#include <utility>

#include "frame/data_folder.h"

namespace zentu {

// Members initialise in declaration order, so dataFolder_ is ready for log_, and log_ for the
// windows that take it.
ApplicationWindows::ApplicationWindows(const Platform& platform)
    : platform_(platform),
      dataFolder_(GetDataFolder(platform)),
      log_(platform, dataFolder_),
      main_(platform),
      uninstall_(platform, restore_, log_, dataFolder_ + L"\\Select.ini"),
      forced_(platform),
      review_(platform, log_),
      logManager_(platform, log_.LogFolder()),
      about_(platform),
      community_(platform) {}

bool ApplicationWindows::Create(std::vector<std::wstring> arguments) {
    main_.SetStartupArguments(std::move(arguments));
    Wire();
    // The first failure stops the chain, and the windows after it are not created.
    return main_.Create() && uninstall_.Create() && forced_.Create() && review_.Create() && logManager_.Create() &&
           about_.Create() && community_.Create();
}

void ApplicationWindows::Wire() {
    MainWindowLinks links;
    links.uninstall = [this](HWND owner, const TSoftwareInfo& inventory, const std::vector<std::wstring>& jobs,
                             int jobKind) {
        uninstall_.SetProgramImages(main_.SmallImages());
        uninstall_.ShowModal(owner, inventory, jobs, jobKind);
    };
    links.forcedUninstall = [this](HWND owner, const TSoftwareInfo& inventory, const std::wstring& file) {
        forced_.SetSmallImages(main_.SmallImages());
        return forced_.ShowModal(owner, inventory, file);
    };
    links.logManager = [this](HWND owner) { logManager_.ShowModal(owner); };
    links.about = [this](HWND owner) { about_.ShowModal(owner); };
    links.community = [this](HWND owner) {
        if (!community_.Visible()) community_.ShowModal(owner);
    };
    links.promptOwner = [this]() -> HWND {
        const HWND candidates[] = {uninstall_.hwnd(), about_.hwnd(), review_.hwnd(), logManager_.hwnd(),
                                   forced_.hwnd()};
        for (HWND window : candidates)
            if (window && ::IsWindowVisible(window)) return window;
        return nullptr;
    };
    main_.SetLinks(std::move(links));

    forced_.SetUninstallHandler([this](HWND owner, const ForcedJob& job) {
        if (const TSoftwareInfo* inventory = main_.Inventory()) {
            uninstall_.SetProgramImages(main_.SmallImages());
            uninstall_.ShowModal(owner, *inventory, job.entries, job.kind);
        }
    });
    uninstall_.SetReviewWindow(&review_);
}

}  // namespace zentu
