// The program list's small and large image lists; picture 0 is a default program icon drawn here.
#pragma once

#include "inventory/usage_analysis.h"
#include "ui/dpi_scale.h"

namespace zentu {

class ProgramImages final : public AnalysisImageLists {
public:
    explicit ProgramImages(const DpiScale& scale);

    HIMAGELIST Small() const noexcept { return small_.get(); }
    HIMAGELIST Large() const noexcept { return large_.get(); }

    bool HasLists() const override { return small_ || large_; }
    IconPair ExtractIcons(const std::wstring& file, int32_t index) override;
    int32_t AddIcons(const IconPair& icons) override;
    void DestroyIcons(const IconPair& icons) override;

private:
    UniqueImageList small_;
    UniqueImageList large_;
};

// A program window with its title bar, in the system's highlight colours, size × size pixels.
UniqueHIcon DrawDefaultProgramIcon(int size) noexcept;

}  // namespace zentu
