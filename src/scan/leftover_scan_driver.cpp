#include "scan/leftover_scan_driver.h"

#include <algorithm>

#include "frame/registry_routines.h"
#include "frame/system_routines.h"
#include "frame/text_encoding.h"
#include "scan/ownership_check.h"
#include "scan/rule_families.h"

namespace zentu {

namespace {

// The record of a scan that starts from a file: its name and folder, nothing else.
TSoftInfo RecordForPath(const std::wstring& path) {
    TSoftInfo record;
    const size_t backslash = path.find_last_of(L'\\');
    record.DisplayName = backslash == std::wstring::npos ? path : path.substr(backslash + 1);
    record.InstallLocation = backslash == std::wstring::npos ? std::wstring() : path.substr(0, backslash + 1);
    return record;
}

std::wstring WithCount(const std::wstring& text, const ScanTreeTexts& texts, int count) {
    return text + L"(" + CountText(texts, count) + L")";
}

}  // namespace

std::wstring CountText(const ScanTreeTexts& texts, int count) {
    if (count == 1) return texts.oneItemText;
    // Only the integer placeholder is filled: a translated format is never handed to printf.
    std::wstring text = texts.itemsText;
    // Only the first %d is replaced: "%d items" with 3 gives "3 items". A text without the
    // placeholder is returned unchanged, so the count is then not shown.
    const size_t placeholder = text.find(L"%d");
    if (placeholder != std::wstring::npos) text.replace(placeholder, 2, std::to_wstring(count));
    return text;
}

void RunLeftoverScan(TRegeditScanClasses& scanner, LeftoverScanKind kind) {
    switch (kind) {
        case LeftoverScanKind::All:
            scanner.ScanAll();
            return;
        case LeftoverScanKind::ToolbarThenFiles: {
            ScanToolbar(scanner, scanner.SoftInfo.ToolbarClassId);
            if (scanner.StopRequested()) return;  // the file stage would start scanning afresh
            // The file stage splits the location at its last backslash: a folder without one would
            // make it list the parent folder.
            std::wstring& location = scanner.SoftInfo.InstallLocation;
            // The reference changes the scanner's own record, so ScanFilesOnly sees the added
            // backslash. Empty text and paths that are not existing folders stay as they are.
            if (!location.empty() && location.back() != L'\\' && scanner.GetPlatform().files.FolderExists(location))
                location += L'\\';
            scanner.ScanFilesOnly();
            return;
        }
        case LeftoverScanKind::FilesOnly:
            scanner.ScanFilesOnly();
            return;
    }
}

void AddScanResultNodes(ReviewTree& tree, const ScanTreeTexts& texts, const TSoftInfo& record, int programImage,
                        const std::vector<TShowRegInfo>& regItems, const std::vector<TFileInfo>& fileItems) {
    // The program node's count covers both lists, while each group node below shows only its own.
    const int total = static_cast<int>(regItems.size() + fileItems.size());
    if (total == 0) return;
    ReviewNode& program =
        tree.AddRoot(WithCount(record.DisplayName, texts, total), check_state::kUnchecked, programImage);
    if (!regItems.empty()) {
        ReviewNode& group = program.AddChild(WithCount(texts.registryCaption, texts, static_cast<int>(regItems.size())),
                                             check_state::kUnchecked, review_image::kRegistryGroup);
        for (const auto& item : regItems) {
            ReviewNode& node = group.AddChild(
                FormatRegistryPath(item.RootKey, item.KeyPath, item.ValueName, item.ValueData), check_state::kUnchecked,
                item.IsValueItem() ? review_image::kRegistryValue : review_image::kRegistryKey);
            // Each leaf carries its item's data together with the program's 64-bit flag; the group
            // nodes get no data here.
            node.Data = TreeDataFrom(item, record.IsX64);
        }
    }
    if (!fileItems.empty()) {
        ReviewNode& group = program.AddChild(WithCount(texts.fileCaption, texts, static_cast<int>(fileItems.size())),
                                             check_state::kUnchecked, review_image::kFileGroup);
        for (const auto& item : fileItems) {
            ReviewNode& node = group.AddChild(item.FilePath, check_state::kUnchecked, item.ImageIndex);
            node.Data = TreeDataFrom(item, record.IsX64);
        }
    }
}

TLeftoverScanDriver::TLeftoverScanDriver(const Platform& platform, const SoftwareRecords& records,
                                         const TFileterManage& filter, const ImageList* smallImages)
    : platform_(platform), records_(records), filter_(filter), smallImages_(smallImages) {}

// With an inventory the records come from it, and its captions are fetched again at each scan. The
// other constructor leaves texts_ without that refresh.
TLeftoverScanDriver::TLeftoverScanDriver(const Platform& platform, const TSoftwareInfo& inventory,
                                         const TFileterManage& filter, const ImageList* smallImages)
    : platform_(platform),
      records_(inventory.Records()),
      inventory_(&inventory),
      filter_(filter),
      smallImages_(smallImages) {}

int TLeftoverScanDriver::ScanLeftovers(int index, ReviewTree& tree, const std::wstring& path, ImageList& images) {
    if (scanner_) return 0;  // one scan at a time: a pumped handler must not start a second one
    TSoftInfo record;
    const bool inRange = index >= 0 && records_.Copy(static_cast<size_t>(index), record);
    if (inRange && record.UninstallString == scan_constants::kBrandedToolbarMarker) return 0;
    if (!inRange) record = RecordForPath(path);
    if (inventory_) {
        texts_.registryCaption = inventory_->RegistryCaption();
        texts_.fileCaption = inventory_->FileCaption();
        texts_.oneItemText = inventory_->OneItemText();
        texts_.itemsText = inventory_->ItemsText();
    }

    std::vector<TShowRegInfo> regItems;
    std::vector<TFileInfo> fileItems;
    int count = 0;
    {
        TRegeditScanClasses scanner(platform_, filter_);
        scanner.SetMessagePump(pump_);
        scanner_ = &scanner;
        scanner.SetTarget(regItems, fileItems, record, images);
        scanStopped_ = false;

        // Without a record every registry rule would start from empty names: a missing record scans its path.
        LeftoverScanKind kind = LeftoverScanKind::All;
        if (!inRange || !path.empty())
            kind = LeftoverScanKind::FilesOnly;
        else if (record.IsToolbar && record.UninstallString.empty())
            kind = LeftoverScanKind::ToolbarThenFiles;
        if (runner_)
            runner_(scanner, kind);
        else
            RunLeftoverScan(scanner, kind);
        KeepOwnedItems(scanner, regItems, fileItems);

        count = scanStopped_ ? 0 : static_cast<int>(regItems.size() + fileItems.size());
        if (count > 0) AddScanResultNodes(tree, texts_, record, AddProgramIcon(record, images), regItems, fileItems);
        scanner.Clear();
        scanner_ = nullptr;
    }
    return count;
}

// Has no effect between scans. The flag is kept in the driver because the result is decided after
// the scan call returns.
void TLeftoverScanDriver::StopLeftoverScan() {
    if (!scanner_) return;
    scanner_->Stop();
    scanStopped_ = true;
}

int TLeftoverScanDriver::AddProgramIcon(const TSoftInfo& record, ImageList& images) const {
    IconHandle icon = 0;
    if (smallImages_) {
        // An index outside the small image list falls back to image 0: with 10 images, both -1 and
        // 10 give 0.
        const int imageIndex =
            record.ImageIndex >= 0 && record.ImageIndex < smallImages_->Count() ? record.ImageIndex : 0;
        icon = smallImages_->GetIcon(imageIndex);
    } else {
        icon = GetFileIcon(platform_, record.DisplayIcon, false);
    }
    if (icon != 0) {
        images.AddIcon(icon);
        // The handle is released here whichever way it was obtained, after the list has been given
        // the icon.
        platform_.shell.DestroyIcon(icon);
    }
    // The last position in the list, so 5 images give 4; an empty list gives 0 instead of -1.
    return std::max(images.Count() - 1, 0);
}

}  // namespace zentu
