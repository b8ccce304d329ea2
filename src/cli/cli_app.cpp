#include "cli/cli_app.h"

#include <CLI/CLI.hpp>

#include "frame/text_encoding.h"

namespace zentu {

namespace {

std::wstring OwnFileVersion(const Platform& platform) {
    static const std::wstring kNames[] = {L"FileVersion"};
    VersionResource resource;
    if (!platform.versions.Read(platform.system.GetExecutablePath(), kNames, 1, resource).ok()) return L"Unknown";
    auto it = resource.strings.find(L"FileVersion");
    return it == resource.strings.end() ? L"Unknown" : it->second;
}

}  // namespace

int RunCli(const Platform& platform, const std::vector<std::wstring>& args, const ConsoleStreams& console) {
    CLI::App app{"Zentu Uninstaller console: lists and removes installed programs.", "zentu-cli"};
    app.set_version_flag("--version", [&platform] { return Utf8FromWide(L"zentu-cli " + OwnFileVersion(platform)); });
    app.require_subcommand(0, 1);

    std::vector<std::string> utf8Args;
    for (size_t i = args.size(); i > 1; --i) utf8Args.push_back(Utf8FromWide(args[i - 1]));
    try {
        app.parse(utf8Args);
    } catch (const CLI::CallForHelp&) {
        console.out(WideFromUtf8(app.help()));
        return 0;
    } catch (const CLI::CallForVersion& e) {
        console.out(WideFromUtf8(e.what()) + L"\n");
        return 0;
    } catch (const CLI::ParseError& e) {
        console.err(WideFromUtf8(e.what()) + L"\n");
        return 2;
    }
    if (app.get_subcommands().empty()) {
        console.out(WideFromUtf8(app.help()));
    }
    return 0;
}

}  // namespace zentu
