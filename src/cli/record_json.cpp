/*
 * Turns one inventory record into an ordered JSON object. The record's fields go in under their
 * own names, with texts converted to UTF-8, and the last four keys are derived from the record.
 * The object keeps its keys in the order they are assigned, so moving a line changes the printed
 * document.
 */
#include "cli/record_json.h"

#include "cli/iso_time.h"
#include "frame/date_time.h"
#include "frame/text_encoding.h"
#include "inventory/record_id.h"

namespace zentu {

nlohmann::ordered_json RecordToJson(const TSoftInfo& record, size_t index, const LocaleFormats& formats) {
    nlohmann::ordered_json json;
    json["Index"] = index;
    json["DisplayName"] = Utf8FromWide(record.DisplayName);
    json["HelpLink"] = Utf8FromWide(record.HelpLink);
    json["Publisher"] = Utf8FromWide(record.Publisher);
    json["DisplayVersion"] = Utf8FromWide(record.DisplayVersion);
    json["URLInfoAbout"] = Utf8FromWide(record.URLInfoAbout);
    json["URLUpdateInfo"] = Utf8FromWide(record.URLUpdateInfo);
    json["InstallDateText"] = Utf8FromWide(record.InstallDateText);
    json["SizeText"] = Utf8FromWide(record.SizeText);
    json["RootKeyName"] = Utf8FromWide(record.RootKeyName);
    json["KeyPath"] = Utf8FromWide(record.KeyPath);
    json["UninstallString"] = Utf8FromWide(record.UninstallString);
    json["DisplayIcon"] = Utf8FromWide(record.DisplayIcon);
    json["InstallLocation"] = Utf8FromWide(record.InstallLocation);
    json["IconIndex"] = record.IconIndex;
    json["ImageIndex"] = record.ImageIndex;
    json["Size"] = record.Size;
    json["InstallDate"] = record.InstallDate;
    json["LastAccessDate"] = record.LastAccessDate;
    // A date of 0 becomes an empty text without reaching FormatDateTime, while the number itself
    // is still written as 0 under the key before.
    json["LastAccessDateText"] =
        record.LastAccessDate == 0 ? std::string() : Utf8FromWide(FormatDateTime(record.LastAccessDate, formats));
    json["IsX64"] = record.IsX64;
    json["IsWindowsUpdate"] = record.IsWindowsUpdate;
    json["IsToolbar"] = record.IsToolbar;
    json["Hidden"] = record.Hidden;
    json["IsSystemComponent"] = record.IsSystemComponent;
    json["ToolbarClassId"] = Utf8FromWide(record.ToolbarClassId);
    json["ToolbarFile"] = Utf8FromWide(record.ToolbarFile);
    json["Readme"] = Utf8FromWide(record.Readme);
    json["Id"] = Utf8FromWide(RecordId(record));
    json["Root"] = Utf8FromWide(ShortRootName(record));
    // Taken from the same flag as "IsX64", so the two keys agree: true gives 64, false gives 32.
    json["View"] = record.IsX64 ? 64 : 32;
    json["InstallDateIso"] = IsoDate(record.InstallDate);
    return json;
}

}  // namespace zentu
