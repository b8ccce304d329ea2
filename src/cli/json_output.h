// The console's JSON documents (docs/console-json.md): stdout holds the one document, human text goes to stderr.
#pragma once

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "cli/cli_app.h"
#include "review/leftover_deletion.h"
#include "scan/review_tree.h"

namespace zentu {

// With --json every line meant for people goes to stderr, so that stdout is the document alone.
ConsoleStreams HumanStreams(const ConsoleStreams& console, bool json);

// The document indented by two blanks, on stdout; text that is not UTF-8 is replaced, never thrown.
void WriteJsonDocument(const ConsoleStreams& console, const nlohmann::ordered_json& document);

// "RegistryKey", "RegistryValue", "File" or "Folder".
std::string ItemKindName(const TMyTreeData& data);
std::string ItemKindName(DeletedItemKind kind);

// A program node's items counted by kind: "RegistryKeys", "RegistryValues", "Files", "Folders".
nlohmann::ordered_json KindCountsJson(const ReviewNode& program);

// The checked items of the tree as a dry run lists them: "Kind", "Text", "Result": "WouldDelete".
nlohmann::ordered_json WouldDeleteJson(const ReviewTree& tree);
// Their display texts, in the tree's order.
std::vector<std::wstring> CheckedItemTexts(const ReviewTree& tree);

// What a clean did: asked and declined, or each item tried with its result and reason, and the log.
struct CleanResult {
    bool declined = false;
    DeletionReport report;
    std::wstring logFile;
};
nlohmann::ordered_json CleanResultJson(const CleanResult& result);

}  // namespace zentu
