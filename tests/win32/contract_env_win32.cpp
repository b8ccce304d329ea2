// The contract tests over the real Windows services (run under Wine).
#include <string>

#include "contract/contract_env.h"
#include "platform/win32/win32_platform.h"

namespace zentu {

namespace {

// Gives the shared contract tests a real file system and registry, with a private folder and keys
// to work in. The constructor builds the paths from the process id and deletes whatever an earlier
// run left there; the accessors hand them out, and the destructor deletes the trees again. The
// machine-wide key is optional: its path stays empty when it cannot be created.
class Win32ContractEnv final : public ContractEnv {
public:
    Win32ContractEnv() {
        // Tests run one after another and each removes its leftovers first, so the process id suffices.
        Platform services = platform_.platform();
        std::wstring name = L"ZentuContract" + std::to_wstring(services.processes.CurrentProcessId());
        // Nothing is put between the two parts, so the temp path must already end in a backslash.
        folder_ = services.system.GetTempPath() + name;
        services.files.DeleteTree(folder_);
        services.files.CreateFolders(folder_);
        key_ = L"Software\\" + name;
        services.registry.DeleteTree(RootKey::CurrentUser, key_, RegView::Native);
        std::wstring machineKey = L"SOFTWARE\\" + name;
        Status status;
        // Creating the key is a probe for write access to the machine hive. On success the path is
        // kept and the key deleted, so tests start without it.
        if (services.registry.CreateKey(RootKey::LocalMachine, machineKey, RegView::Native, &status)) {
            machineKey_ = machineKey;
            services.registry.DeleteTree(RootKey::LocalMachine, machineKey_, RegView::Native);
        }
    }

    ~Win32ContractEnv() override {
        Platform services = platform_.platform();
        services.files.DeleteTree(folder_);
        services.registry.DeleteTree(RootKey::CurrentUser, key_, RegView::Native);
        if (!machineKey_.empty()) {
            services.registry.DeleteTree(RootKey::LocalMachine, machineKey_, RegView::Native);
            services.registry.DeleteTree(RootKey::LocalMachine, machineKey_, RegView::Wow64_64);
        }
    }

    Registry& registry() override { return platform_.platform().registry; }
    FileSystem& files() override { return platform_.platform().files; }
    bool is64BitSystem() override { return platform_.platform().system.IsWow64(); }
    std::wstring scratchFolder() override { return folder_; }
    std::wstring scratchKeyPath() override { return key_; }
    std::wstring scratchMachineKeyPath() override { return machineKey_; }

private:
    Win32Platform platform_;
    std::wstring folder_;
    std::wstring key_;
    std::wstring machineKey_;
};

}  // namespace

std::unique_ptr<ContractEnv> MakeContractEnv() { return std::make_unique<Win32ContractEnv>(); }

}  // namespace zentu
