// The contract tests over the real Windows services (run under Wine).
#include <cstring>
#include <memory>
#include <string>

#include "contract/contract_env.h"
#include "platform/win32/unique_handle.h"
#include "platform/win32/win32_platform.h"
#include "win32/loopback_http_server.h"

namespace zentu {

namespace {

// The kernel's name of an open key ("\REGISTRY\USER\S-1-5-...\Software\..."), the form a link's
// SymbolicLinkValue must hold; empty when it cannot be had.
std::wstring KernelKeyName(HKEY key) {
    using NtQueryKeyFunction = LONG(NTAPI*)(HANDLE, int, void*, ULONG, ULONG*);
    // ntdll is loaded in every Windows process, so asking for its handle is enough; this takes no
    // reference and nothing has to be freed.
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    FARPROC found = ntdll ? ::GetProcAddress(ntdll, "NtQueryKey") : nullptr;
    if (!found) return {};
    // The step through void (*)() keeps compilers from warning about a cast between unlike
    // function types.
    auto queryKey = reinterpret_cast<NtQueryKeyFunction>(reinterpret_cast<void (*)()>(found));
    constexpr int kKeyNameInformation = 3;
    // Aligned for the ULONG the call writes at its start. A name that does not fit makes the call
    // return a nonzero status, and the result is then empty.
    alignas(ULONG) unsigned char buffer[4096];
    ULONG length = 0;
    if (queryKey(key, kKeyNameInformation, buffer, sizeof buffer, &length) != 0) return {};
    ULONG nameBytes = 0;
    // The answer is the name's length in bytes followed by the name without a terminator, so the
    // text must be cut by that length.
    std::memcpy(&nameBytes, buffer, sizeof nameBytes);
    return std::wstring(reinterpret_cast<const wchar_t*>(buffer + sizeof nameBytes), nameBytes / sizeof(wchar_t));
}

// Gives the contract tests a scratch folder and scratch registry keys of their own, and removes
// them again in the destructor.
class Win32ContractEnv final : public ContractEnv {
public:
    Win32ContractEnv() {
        // Tests run one after another and each removes its leftovers first, so the process id suffices.
        Platform services = platform_.platform();
        std::wstring name = L"ZentuContract" + std::to_wstring(services.processes.CurrentProcessId());
        folder_ = services.system.GetTempFolder() + name;
        services.files.DeleteTree(folder_);
        services.files.CreateFolders(folder_);
        key_ = L"Software\\" + name;
        // Only cleared, not created: the user key need not exist until a test or
        // createRegistryLink makes it.
        services.registry.DeleteTree(RootKey::CurrentUser, key_, RegView::Native);
        std::wstring machineKey = L"SOFTWARE\\" + name;
        Status status;
        // Creating the key is a probe for write access to the machine hive. If it works the key is
        // deleted again, so tests start without it; if not, machineKey_ stays empty.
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
            // A 32-bit process on 64-bit Windows has this part of the machine hive redirected, so
            // keys made in the 64-bit view are a separate tree and need their own deletion.
            services.registry.DeleteTree(RootKey::LocalMachine, machineKey_, RegView::Wow64_64);
        }
    }

    Registry& registry() override { return platform_.platform().registry; }
    FileSystem& files() override { return platform_.platform().files; }
    Shell& shell() override { return platform_.platform().shell; }
    bool is64BitSystem() override { return platform_.platform().system.IsWow64(); }
    std::wstring scratchFolder() override { return folder_; }
    std::wstring scratchKeyPath() override { return key_; }
    std::wstring scratchMachineKeyPath() override { return machineKey_; }

    // Links take the kernel's name of the target, not a path below HKEY_CURRENT_USER, so the
    // method opens the scratch key, asks for its kernel name and puts that in place of the key_
    // prefix.
    bool createRegistryLink(const std::wstring& linkPath, const std::wstring& targetPath) override {
        // Only targets that begin with the scratch key's path can be translated; the comparison is
        // case-sensitive.
        if (targetPath.compare(0, key_.size(), key_) != 0) return false;
        UniqueHKey scratch;
        // Opens the key or creates it if needed, as the kernel's name can only be asked of an open
        // key.
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, key_.c_str(), 0, nullptr, 0, KEY_READ, nullptr, scratch.put(),
                              nullptr) != ERROR_SUCCESS) {
            return false;
        }
        const std::wstring scratchName = KernelKeyName(scratch.get());
        if (scratchName.empty()) return false;
        // With key_ "Software\ZentuContract42" and the target "Software\ZentuContract42\real",
        // what is appended to the kernel's name is "\real".
        const std::wstring target = scratchName + targetPath.substr(key_.size());
        UniqueHKey link;
        DWORD disposition = 0;
        // The link option only has an effect on a key that is being created. An existing key would
        // merely be opened, which is why any disposition but "created" counts as failure.
        if (::RegCreateKeyExW(HKEY_CURRENT_USER, linkPath.c_str(), 0, nullptr, REG_OPTION_CREATE_LINK,
                              KEY_WRITE | KEY_CREATE_LINK, nullptr, link.put(), &disposition) != ERROR_SUCCESS ||
            disposition != REG_CREATED_NEW_KEY) {
            return false;
        }
        // Stored without a terminator, as the kernel reads it.
        return ::RegSetValueExW(link.get(), L"SymbolicLinkValue", 0, REG_LINK,
                                reinterpret_cast<const BYTE*>(target.data()),
                                static_cast<DWORD>(target.size() * sizeof(wchar_t))) == ERROR_SUCCESS;
    }

    Http& http() override { return platform_.platform().http; }
    std::wstring serve(const std::string& path, const std::string& body, int statusCode) override {
        // Later calls use the same server, so all paths served in one test share a port.
        if (!server_) server_ = std::make_unique<loopback::HttpServer>();  // only the HTTP cases need one
        server_->Serve(path, body, statusCode);
        return server_->Url(path);
    }
    std::wstring refusedAddress() override {
        // Nothing listens on this port, so a connection to it is refused at once.
        return L"http://127.0.0.1:" + std::to_wstring(loopback::ClosedLoopbackPort()) + L"/refused";
    }

private:
    Win32Platform platform_;
    // Null until the first call of serve.
    std::unique_ptr<loopback::HttpServer> server_;
    std::wstring folder_;
    std::wstring key_;
    // Empty when the machine hive cannot be written; callers have to check for that.
    std::wstring machineKey_;
};

}  // namespace

std::unique_ptr<ContractEnv> MakeContractEnv() { return std::make_unique<Win32ContractEnv>(); }

}  // namespace zentu
