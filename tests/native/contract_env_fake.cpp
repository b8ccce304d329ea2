// The contract tests over the in-memory fakes.
#include "contract/contract_env.h"
#include "platform/fake/fake_platform.h"

namespace zentu {

namespace {

class FakeContractEnv final : public ContractEnv {
public:
    // Makes the scratch folder up front, since scratchFolder only returns the path: a test can
    // then write there at once.
    FakeContractEnv() { fake_.files.CreateFolders(kFolder); }

    Registry& registry() override { return fake_.registry; }
    FileSystem& files() override { return fake_.files; }
    Shell& shell() override { return fake_.shell; }
    bool is64BitSystem() override { return fake_.registry.Is64BitSystem(); }
    std::wstring scratchFolder() override { return kFolder; }
    std::wstring scratchKeyPath() override { return L"Software\\ZentuContract1"; }
    std::wstring scratchMachineKeyPath() override { return L"SOFTWARE\\ZentuContract1"; }
    bool createRegistryLink(const std::wstring& linkPath, const std::wstring& targetPath) override {
        // Link and target both lie under CurrentUser, so a path from scratchMachineKeyPath cannot
        // take part in a link.
        return fake_.registry.AddLink(RootKey::CurrentUser, linkPath, RootKey::CurrentUser, targetPath);
    }

    Http& http() override { return fake_.http; }
    std::wstring serve(const std::string& path, const std::string& body, int statusCode) override {
        // Widens the path one char at a time, which keeps the text right for ASCII only.
        const std::wstring url = L"http://127.0.0.1:8080" + std::wstring(path.begin(), path.end());
        fake_.http.SetDocument(url, body, statusCode);
        return url;
    }
    std::wstring refusedAddress() override {
        // The failure is registered before the address is handed out, so a request for it ends in
        // kCannotConnect.
        fake_.http.SetFailure(L"http://127.0.0.1:9/refused", http_err::kCannotConnect);
        return L"http://127.0.0.1:9/refused";
    }

private:
    static constexpr const wchar_t* kFolder = L"C:\\Users\\Tester\\AppData\\Local\\Temp\\ZentuContract1";
    // One platform backs all the accessors, so a document set by serve is found through http.
    FakePlatform fake_;
};

}  // namespace

std::unique_ptr<ContractEnv> MakeContractEnv() { return std::make_unique<FakeContractEnv>(); }

}  // namespace zentu
