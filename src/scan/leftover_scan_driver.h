// The leftover scan of one program or file for the review window: builds the scanner, runs it, adds the nodes.
#pragma once

#include <functional>
#include <string>

#include "inventory/software_info.h"
#include "platform/platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"
#include "scan/review_tree.h"

namespace zentu {

namespace scan_constants {
// The branded toolbar entry, which the toolbar cleanup removes: never scanned.
inline constexpr wchar_t kBrandedToolbarMarker[] = L"_SPECIAL_ZENTUTOOLBAR_";
}  // namespace scan_constants

// The texts the tree is labelled with (the inventory's captions; the window hands over translations).
struct ScanTreeTexts {
    std::wstring registryCaption = L"Registry";
    std::wstring fileCaption = L"File";
    std::wstring oneItemText = L"1 item";
    std::wstring itemsText = L"%d items";  // one integer placeholder
};

// "1 item" for exactly one, else the items format filled with count.
std::wstring CountText(const ScanTreeTexts& texts, int count);

// Which scan a program gets.
enum class LeftoverScanKind {
    All,               // every rule family
    ToolbarThenFiles,  // a toolbar known only from its browser registration
    FilesOnly,         // a scan that starts from a file path
};

// Runs the chosen scan on a scanner whose target is set (tests replace it to plant findings).
using LeftoverScanRunner = std::function<void(TRegeditScanClasses& scanner, LeftoverScanKind kind)>;
void RunLeftoverScan(TRegeditScanClasses& scanner, LeftoverScanKind kind);

// Appends the program node with its "Registry" and "File" groups and their items (nothing when both lists
// are empty). programImage is the program node's picture.
void AddScanResultNodes(ReviewTree& tree, const ScanTreeTexts& texts, const TSoftInfo& record, int programImage,
                        const std::vector<TShowRegInfo>& regItems, const std::vector<TFileInfo>& fileItems);

// The inventory's scan operations. One driver per inventory; it holds at most one scanner, during
// ScanLeftovers. User-interface thread only: StopLeftoverScan arrives through the message pump.
class TLeftoverScanDriver {
public:
    // smallImages: the program list's small icons by record ImageIndex; may be null.
    TLeftoverScanDriver(const Platform& platform, const SoftwareRecords& records, const TFileterManage& filter,
                        const ImageList* smallImages = nullptr);
    // The inventory's records and texts.
    TLeftoverScanDriver(const Platform& platform, const TSoftwareInfo& inventory, const TFileterManage& filter,
                        const ImageList* smallImages = nullptr);
    TLeftoverScanDriver(const TLeftoverScanDriver&) = delete;
    TLeftoverScanDriver& operator=(const TLeftoverScanDriver&) = delete;

    // Scans the record at index (or, for an index outside the records, the file at path) and appends one
    // program node to tree. Answers the number of items added: 0 when nothing was found, the scan was
    // stopped or the entry is the branded toolbar. images is the tree's image list.
    int ScanLeftovers(int index, ReviewTree& tree, const std::wstring& path, ImageList& images);
    // Stops the scan in progress, if any; ScanLeftovers then adds nothing for that program.
    void StopLeftoverScan();

    bool Scanning() const { return scanner_ != nullptr; }
    bool ScanStopped() const { return scanStopped_; }
    void SetTexts(ScanTreeTexts texts) { texts_ = std::move(texts); }
    const ScanTreeTexts& Texts() const { return texts_; }
    // Called before each key of the long enumerations (the window pumps its queue).
    void SetMessagePump(std::function<void()> pump) { pump_ = std::move(pump); }
    void SetScanRunner(LeftoverScanRunner runner) { runner_ = std::move(runner); }

private:
    // Appends the program's icon to the tree's image list; answers its index there.
    int AddProgramIcon(const TSoftInfo& record, ImageList& images) const;

    Platform platform_;
    const SoftwareRecords& records_;
    const TSoftwareInfo* inventory_ = nullptr;  // texts read afresh per scan when given
    const TFileterManage& filter_;
    const ImageList* smallImages_;
    ScanTreeTexts texts_;
    std::function<void()> pump_;
    LeftoverScanRunner runner_;
    TRegeditScanClasses* scanner_ = nullptr;  // the scan in progress; set only inside ScanLeftovers
    bool scanStopped_ = false;
};

}  // namespace zentu
