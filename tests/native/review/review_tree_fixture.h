// Review trees for the deletion and check-state tests, built the way the scan driver builds them.
#pragma once

#include <string>
#include <vector>

#include "inventory/soft_info.h"
#include "review/uninstall_log.h"
#include "scan/leftover_scan_driver.h"
#include "scan/review_tree.h"

namespace zentu::testing_review {

// Name and data stay empty, so the item stands for the key itself. Value called with both empty
// returns exactly the same item.
inline TShowRegInfo Key(RootKey root, const std::wstring& path) { return {root, path, L"", L""}; }
inline TShowRegInfo Value(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& data) {
    return {root, path, name, data};
}
inline TFileInfo File(const std::wstring& path) { return {path, 10, file_kind::kFile, 4}; }
inline TFileInfo Folder(const std::wstring& path) { return {path, 0, file_kind::kFolder, 4}; }

// Hands both lists to AddScanResultNodes, so the nodes come from the same code the scan uses and
// not from a tree assembled by hand. Only DisplayName and IsX64 are set; a test that depends on
// another record field has to extend this helper.
inline void AddProgram(ReviewTree& tree, const std::wstring& name, const std::vector<TShowRegInfo>& regItems,
                       const std::vector<TFileInfo>& fileItems, bool isX64 = false) {
    TSoftInfo record;
    record.DisplayName = name;
    record.IsX64 = isX64;
    AddScanResultNodes(tree, ScanTreeTexts{}, record, review_image::kFixedCount, regItems, fileItems);
}

// Keeps the lines instead of writing a file.
class RecordingLog final : public LogAppender {
public:
    bool AppendToLog(const std::vector<std::wstring>& lines) override {
        ++calls;
        if (!writable) return false;
        this->lines.insert(this->lines.end(), lines.begin(), lines.end());
        return true;
    }
    std::wstring TodaysLogPath() const override { return L"C:\\Data\\Log\\2024-03-15.log"; }
    bool writable = true;  // false: every write fails, as a read-only or locked log does
    int calls = 0;
    std::vector<std::wstring> lines;
};

}  // namespace zentu::testing_review
