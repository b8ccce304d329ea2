#include "cli/leftover_cli.h"

#include "cli/json_output.h"
#include "frame/data_folder.h"
#include "frame/registry_routines.h"
#include "frame/text_encoding.h"
#include "platform/console.h"
#include "review/check_states.h"
#include "review/leftover_deletion.h"
#include "review/review_messages.h"
#include "review/uninstall_log.h"

namespace zentu {

namespace {

// Takes " yes " and "y" alike. Everything else, an empty line included, counts as no.
bool IsYes(const std::wstring& answer) {
    const std::wstring upper = UpperCase(TrimBlanks(answer));
    return upper == L"Y" || upper == L"YES";
}

// The console's JSON names its keys as the records name their fields ("DisplayName"). The tree's keys
// came lower-case first; scripts may read those, so each stays beside its capitalised twin.
void PutText(nlohmann::ordered_json& json, const std::wstring& text) {
    const std::string utf8 = Utf8FromWide(text);
    json["Text"] = utf8;
    json["text"] = utf8;
}

nlohmann::ordered_json ItemJson(const ReviewNode& item) {
    nlohmann::ordered_json json;
    PutText(json, item.Text);
    const TMyTreeData data = item.Data.value_or(TMyTreeData{});
    json["Kind"] = data.Kind;
    json["IsX64"] = data.IsX64;
    json["RootKey"] = data.RootKey;                                // the handle's value, as it always was
    json["RootKeyName"] = Utf8FromWide(RootKeyName(data.Root()));  // as "list" names a record's root
    json["KeyPath"] = Utf8FromWide(data.KeyPath);
    json["ValueName"] = Utf8FromWide(data.ValueName);
    json["ValueData"] = Utf8FromWide(data.ValueData);
    json["FilePath"] = Utf8FromWide(data.FilePath);
    json["FileSize"] = data.FileSize;
    json["FileKind"] = data.FileKind;
    json["ImageIndex"] = data.ImageIndex;
    return json;
}

// Groups are told apart by their image index, not by their displayed text.
bool GroupMatches(const ReviewNode& group, CleanSelection selection) {
    switch (selection) {
        case CleanSelection::Everything:
            return true;
        case CleanSelection::OnlyFiles:
            return group.ImageIndex == review_image::kFileGroup;
        case CleanSelection::OnlyRegistry:
            return group.ImageIndex == review_image::kRegistryGroup;
    }
    return false;
}

std::wstring ResultText(DeletionResult result) {
    switch (result) {
        case DeletionResult::Deleted:
            return L"deleted: ";
        case DeletionResult::ScheduledAtRestart:
            return L"deleted at the next restart: ";
        case DeletionResult::Failed:
            // Shares the final return with any value outside the enum, so an unknown result is
            // never reported as deleted.
            break;
    }
    return L"could not be removed: ";
}

}  // namespace

ConsoleLeftoverScan::ConsoleLeftoverScan(const Platform& platform, const TSoftwareInfo& inventory)
    : driver_(platform, inventory, filter_) {
    // Set in the body, when images_ and stopRequested_, declared after driver_, exist too. The
    // lambda keeps this, which is one reason the class must not be copied. RequestStop only sets
    // the flag, and the driver is told to stop from within its own pump.
    driver_.SetMessagePump([this] {
        if (stopRequested_.load()) driver_.StopLeftoverScan();
    });
}

std::wstring ReviewTreeText(const ReviewTree& tree) {
    std::wstring text;
    for (size_t p = 0; p < tree.RootCount(); ++p) {
        const ReviewNode& program = tree.Root(p);
        text += program.Text + L"\n";
        for (size_t g = 0; g < program.ChildCount(); ++g) {
            const ReviewNode& group = program.Child(g);
            text += L"  " + group.Text + L"\n";
            for (size_t i = 0; i < group.ChildCount(); ++i) text += L"    " + group.Child(i).Text + L"\n";
        }
    }
    return text;
}

nlohmann::ordered_json ReviewTreeJson(const ReviewTree& tree, const std::vector<std::wstring>& ids) {
    nlohmann::ordered_json programs = nlohmann::ordered_json::array();
    for (size_t p = 0; p < tree.RootCount(); ++p) {
        const ReviewNode& program = tree.Root(p);
        nlohmann::ordered_json groups = nlohmann::ordered_json::array();
        for (size_t g = 0; g < program.ChildCount(); ++g) {
            const ReviewNode& group = program.Child(g);
            nlohmann::ordered_json items = nlohmann::ordered_json::array();
            for (size_t i = 0; i < group.ChildCount(); ++i) items.push_back(ItemJson(group.Child(i)));
            nlohmann::ordered_json groupJson;
            PutText(groupJson, group.Text);
            groupJson["Items"] = items;
            groupJson["items"] = std::move(items);
            groups.push_back(std::move(groupJson));
        }
        nlohmann::ordered_json programJson;
        PutText(programJson, program.Text);
        programJson["Groups"] = groups;
        programJson["groups"] = std::move(groups);
        programJson["Id"] = p < ids.size() ? Utf8FromWide(ids[p]) : std::string();
        programJson["Counts"] = KindCountsJson(program);
        programs.push_back(std::move(programJson));
    }
    return programs;
}

int CheckItems(ReviewTree& tree, CleanSelection selection) {
    int checked = 0;
    for (size_t p = 0; p < tree.RootCount(); ++p) {
        ReviewNode& program = tree.Root(p);
        for (size_t g = 0; g < program.ChildCount(); ++g) {
            ReviewNode& group = program.Child(g);
            if (!GroupMatches(group, selection)) continue;
            // Set on the group and left to SetNodeState to carry to its items, which are what the
            // count adds up. Groups that do not match keep the state they had. With 2 files and 3
            // registry items, OnlyFiles answers 2.
            SetNodeState(group, check_state::kChecked);
            checked += static_cast<int>(group.ChildCount());
        }
    }
    return checked;
}

int DeleteCheckedAndReport(const Platform& platform, ReviewTree& tree, bool assumeYes, ConsoleInterrupt* interrupt,
                           const ConsoleStreams& console, CleanResult* result) {
    const MessageTexts texts = DefaultReviewMessages();
    if (!assumeYes) {
        console.out(texts.Text(review_message::kSureDeleteItems) + L" [y/N] ");
        std::wstring answer;
        if (!console.readLine || !console.readLine(answer) || !IsYes(answer)) {
            console.out(L"Nothing deleted.\n");
            if (result) result->declined = true;
            return 1;
        }
    }

    UninstallLog log(platform, GetDataFolder(platform));
    std::atomic<bool> cancel{false};
    SilentDeletionProgress progress(&cancel);
    DeletionReport report;
    {
        ScopedInterruptHandler onCtrlC(interrupt, [&cancel] { cancel.store(true); });
        report = DeleteCheckedItems(platform, tree, texts, progress, log, DeletionOptions{0});
    }

    for (const DeletedItem& item : report.items) console.out(ResultText(item.result) + item.text + L"\n");
    console.out(L"Deleted " + std::to_wstring(report.deleted) + L", scheduled for the next restart " +
                std::to_wstring(report.scheduledAtRestart) + L", could not be removed " +
                std::to_wstring(report.failed) + L".\n");
    const std::wstring logFile = log.LogFilePath(platform.system.GetLocalTime());
    const std::wstring logLine = (report.logWritten ? L"Log: " : L"Log: could not be written: ") + logFile;
    if (result) {
        result->report = report;
        result->logFile = logFile;
    }
    if (report.cancelled) {
        console.out(L"Cancelled: the remaining items were left. " + logLine + L"\n");
        return 1;
    }
    console.out(texts.Text(review_message::kDeleteFinish) + L" " + logLine + L"\n");
    return report.failed == 0 ? 0 : 1;
}

}  // namespace zentu
