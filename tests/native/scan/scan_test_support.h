// Shared set-up of the scanner tests: a fake machine, the table, and image lists that record what they get.
#pragma once

#include <string>
#include <vector>

#include "platform/fake/fake_platform.h"
#include "scan/leftover_scanner.h"
#include "scan/protected_items.h"

namespace zentu::testing_scan {

// Keeps the handles it was given (a real list copies the picture; the handle's owner still frees it).
class RecordingImageList final : public ImageList {
public:
    explicit RecordingImageList(int fixedPictures = 4) : count_(fixedPictures) {}
    bool AddIcon(IconHandle icon) override {
        if (icon == 0 || refuseAdds) return false;
        added.push_back(icon);
        ++count_;
        return true;
    }
    int Count() const override { return count_; }
    IconHandle GetIcon(int index) const override {
        requested.push_back(index);
        return iconToGive;
    }

    std::vector<IconHandle> added;
    mutable std::vector<int> requested;
    IconHandle iconToGive = 0;
    bool refuseAdds = false;

private:
    int count_;
};

inline RegValue Text(const std::wstring& name, const std::wstring& text) { return RegValue::FromString(name, text); }

}  // namespace zentu::testing_scan
