#include "cli/json_output.h"

#include "frame/text_encoding.h"
#include "review/check_states.h"

namespace zentu {

namespace {

std::string ResultName(DeletionResult result) {
    switch (result) {
        case DeletionResult::Deleted:
            return "Deleted";
        case DeletionResult::ScheduledAtRestart:
            return "ScheduledAtRestart";
        case DeletionResult::Failed:
            break;
    }
    return "Failed";
}

// The deletion keeps no system error per item: the reason says what became of it.
std::string ResultReason(DeletionResult result) {
    switch (result) {
        case DeletionResult::Deleted:
            return "deleted (or already gone)";
        case DeletionResult::ScheduledAtRestart:
            return "in use: deleted at the next restart";
        case DeletionResult::Failed:
            break;
    }
    return "could not be removed: it is still there";
}

template <typename Visit>
void ForEachCheckedItem(const ReviewTree& tree, Visit visit) {
    for (size_t p = 0; p < tree.RootCount(); ++p) {
        const ReviewNode& program = tree.Root(p);
        for (size_t g = 0; g < program.ChildCount(); ++g) {
            const ReviewNode& group = program.Child(g);
            for (size_t i = 0; i < group.ChildCount(); ++i) {
                const ReviewNode& item = group.Child(i);
                if (item.StateIndex == check_state::kChecked) visit(item);
            }
        }
    }
}

}  // namespace

ConsoleStreams HumanStreams(const ConsoleStreams& console, bool json) {
    if (!json) return console;
    ConsoleStreams human = console;
    human.out = console.err;
    return human;
}

void WriteJsonDocument(const ConsoleStreams& console, const nlohmann::ordered_json& document) {
    console.out(WideFromUtf8(document.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace)) + L"\n");
}

std::string ItemKindName(const TMyTreeData& data) {
    if (data.Kind == tree_data_kind::kRegistry) return data.IsValueItem() ? "RegistryValue" : "RegistryKey";
    return data.FileKind == file_kind::kFolder ? "Folder" : "File";
}

std::string ItemKindName(DeletedItemKind kind) {
    switch (kind) {
        case DeletedItemKind::RegistryKey:
            return "RegistryKey";
        case DeletedItemKind::RegistryValue:
            return "RegistryValue";
        case DeletedItemKind::File:
            return "File";
        case DeletedItemKind::Folder:
            break;
    }
    return "Folder";
}

nlohmann::ordered_json KindCountsJson(const ReviewNode& program) {
    nlohmann::ordered_json counts;
    counts["RegistryKeys"] = 0;
    counts["RegistryValues"] = 0;
    counts["Files"] = 0;
    counts["Folders"] = 0;
    for (size_t g = 0; g < program.ChildCount(); ++g) {
        const ReviewNode& group = program.Child(g);
        for (size_t i = 0; i < group.ChildCount(); ++i) {
            const std::string kind = ItemKindName(group.Child(i).Data.value_or(TMyTreeData{}));
            const std::string key = kind == "RegistryKey"     ? "RegistryKeys"
                                    : kind == "RegistryValue" ? "RegistryValues"
                                    : kind == "File"          ? "Files"
                                                              : "Folders";
            counts[key] = counts[key].get<int>() + 1;
        }
    }
    return counts;
}

nlohmann::ordered_json WouldDeleteJson(const ReviewTree& tree) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    ForEachCheckedItem(tree, [&items](const ReviewNode& item) {
        nlohmann::ordered_json json;
        json["Kind"] = ItemKindName(item.Data.value_or(TMyTreeData{}));
        json["Text"] = Utf8FromWide(item.Text);
        json["Result"] = "WouldDelete";
        json["Reason"] = "dry run: nothing was deleted";
        items.push_back(std::move(json));
    });
    return items;
}

std::vector<std::wstring> CheckedItemTexts(const ReviewTree& tree) {
    std::vector<std::wstring> texts;
    ForEachCheckedItem(tree, [&texts](const ReviewNode& item) { texts.push_back(item.Text); });
    return texts;
}

nlohmann::ordered_json CleanResultJson(const CleanResult& result) {
    nlohmann::ordered_json items = nlohmann::ordered_json::array();
    for (const DeletedItem& item : result.report.items) {
        nlohmann::ordered_json json;
        json["Kind"] = ItemKindName(item.kind);
        json["Text"] = Utf8FromWide(item.text);
        json["Result"] = ResultName(item.result);
        json["Reason"] = ResultReason(item.result);
        items.push_back(std::move(json));
    }
    nlohmann::ordered_json json;
    json["Declined"] = result.declined;
    json["Cancelled"] = result.report.cancelled;
    json["Deleted"] = result.report.deleted;
    json["ScheduledAtRestart"] = result.report.scheduledAtRestart;
    json["Failed"] = result.report.failed;
    json["Items"] = std::move(items);
    json["LogFile"] = Utf8FromWide(result.logFile);
    json["LogWritten"] = result.report.logWritten;
    return json;
}

}  // namespace zentu
