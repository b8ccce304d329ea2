// What the analysis finds out about one record: folder size, icon file, install date, last use.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "frame/date_time.h"
#include "inventory/soft_info.h"
#include "platform/platform.h"

namespace zentu {

// Answers true when the walk should give up (the pass was stopped); may be empty.
using CancelCheck = std::function<bool()>;

// Bytes of every file in the folder and all folders below it, walked breadth first. Reparse points
// (junctions, folder links) are never followed, so link cycles end and a target inside the tree counts
// once. A folder that cannot be listed adds nothing. A cancelled walk answers what it counted so far.
int64_t GetFolderSize(const FileSystem& files, const std::wstring& folder, const CancelCheck& cancelled = {});

struct IconFile {
    std::wstring path;  // an existing file, or empty
    int32_t index = 0;  // icon number inside it; negative numbers name a resource id
};

// The icon file of a record: DisplayIcon, the installer's "ProductIcon" of an MSI product, or an
// .exe in the uninstaller's folder named like the program, or the uninstaller itself.
IconFile GetIconFile(const Platform& platform, const TSoftInfo& record);

struct InstallDate {
    TDateTime value = 0;
    std::wstring text;  // the user's short date format
};

// Dated by the uninstaller file's creation, else by the icon file's creation (the text then stays).
InstallDate GetInstallDate(const Platform& platform, const TSoftInfo& record);

// True when NTFS keeps last-access times ("NtfsDisableLastAccessUpdate" is an integer 0).
bool IsLastAccessUpdateEnabled(const Platform& platform);

// The icon file's last access when the system keeps those times, else now.
TDateTime GetLastAccessDate(const Platform& platform, const TSoftInfo& record);

// A record with folder, size, icon and install date: later passes skip it.
bool IsAnalysisComplete(const TSoftInfo& record);

// Icons extracted for one record; 0 is none. Whoever receives them releases them.
struct IconPair {
    IconHandle small = 0;
    IconHandle large = 0;
};

// The window's image lists as the analysis uses them. The GUI implements it over its image lists
// and the icon extraction of the shell; a front end without icons passes none.
class AnalysisImageLists {
public:
    virtual ~AnalysisImageLists() = default;
    AnalysisImageLists(const AnalysisImageLists&) = delete;
    AnalysisImageLists& operator=(const AnalysisImageLists&) = delete;

    // True when there is a small or a large list to add to.
    virtual bool HasLists() const = 0;
    // The icon at index of file in small and large size (worker thread); both 0 when it fails.
    virtual IconPair ExtractIcons(const std::wstring& file, int32_t index) = 0;
    // Adds both icons (owner thread): the new image number (small list's count - 1), 0 on failure.
    virtual int32_t AddIcons(const IconPair& icons) = 0;
    virtual void DestroyIcons(const IconPair& icons) = 0;

protected:
    AnalysisImageLists() = default;
};

// Everything one record's analysis found; PublishResult stores what the record lacks.
struct AnalysisResult {
    std::wstring foundFolder;
    int64_t size = 0;
    IconFile icon;
    IconPair icons;
    InstallDate installDate;
    TDateTime lastAccess = 0;
};

// Runs the slow part for one record (worker thread): folder, size, icon, dates.
AnalysisResult AnalyseRecord(const Platform& platform, const TSoftInfo& record, AnalysisImageLists* images,
                             const CancelCheck& cancelled = {});

}  // namespace zentu
