/*
 * Runs the update check once and reports it as text or as a single JSON line. The parser fills the
 * options, the run step calls CheckForUpdate, and one of two formatters turns its result into the
 * output. A failed fetch adds a line on the error stream and changes the exit code, but the report
 * is printed either way.
 */
#include "cli/check_update_command.h"

#include <nlohmann/json.hpp>
#include <string>

#include "frame/text_encoding.h"
#include "update/update_check.h"

namespace zentu {

namespace {

std::wstring FormatText(const UpdateCheckResult& result) {
    return L"Own version: " + result.ownVersion + L"\nPublished version: " + result.publishedVersion + L"\nNewer: " +
           (result.newer ? L"yes" : L"no") + L"\nPage: " + result.downloadPage + L"\n";
}

std::wstring FormatJson(const UpdateCheckResult& result) {
    nlohmann::ordered_json object;
    object["OwnVersion"] = Utf8FromWide(result.ownVersion);
    object["PublishedVersion"] = Utf8FromWide(result.publishedVersion);
    object["Newer"] = result.newer;
    object["Page"] = Utf8FromWide(result.downloadPage);
    // An indent of -1 keeps the object on one line. The replace handler substitutes invalid UTF-8,
    // where the default handler would throw and lose the report.
    return WideFromUtf8(object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + L"\n";
}

}  // namespace

CLI::App* RegisterCheckUpdateCommand(CLI::App& app, CheckUpdateOptions& options) {
    CLI::App* command = app.add_subcommand("check-update", "Asks the update server whether a newer version exists.");
    command->add_flag("--json", options.json, "Print one JSON object");
    return command;
}

int RunCheckUpdateCommand(const Platform& platform, const CheckUpdateOptions& options, const ConsoleStreams& console) {
    const UpdateCheckResult result = CheckForUpdate(platform);
    if (!result.fetched) console.err(L"could not fetch the update information from " + result.address + L"\n");
    console.out(options.json ? FormatJson(result) : FormatText(result));
    // Only the fetch decides the exit code: a newer version also gives 0, so a script has to read
    // "Newer".
    return result.fetched ? 0 : 1;
}

}  // namespace zentu
