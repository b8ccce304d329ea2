// The rule families of the leftover scan, as free functions over one scanner; ScanAll runs them in its fixed order.
//
// Each family lives in one file below src/scan/families/:
//   class_registrations.cpp      class ids, AppIDs, shell types, class keys, interfaces, shell extensions, toolbar
//   installer_data.cpp, installer_user_data.cpp
//                                the uninstall key and Windows Installer data
//   services.cpp, firewall_rules.cpp, event_logs.cpp
//                                services and device keys, firewall rules, event logs
//   run_keys.cpp, app_paths.cpp, software_keys.cpp, publisher_keys.cpp, control_panel.cpp, clients.cpp,
//   mui_cache.cpp, maker_keys.cpp
//                                Run keys, App Paths, vendor and publisher keys, Control Panel, Clients, MUICache,
//                                maker keys
//   file_leftovers.cpp           install, component, data and Start menu folders, shortcuts, maker paths
//
// Every family records through the scanner's primitives (AddKeyItem, AddValueItem, AddFileItem,
// AddUnopenedKeyItem), opens keys only through TRegeditScanClasses::OpenKey (read-only, the record's view, or the
// view a ScopedScanView sets for data the system keeps in one view), calls PumpMessages before each key of a long
// enumeration and returns as soon as StopRequested().
#pragma once

#include <string>
#include <unordered_set>
#include <vector>

#include "scan/leftover_scanner.h"

namespace zentu {

// ---- Class registrations and browser extensions (class_registrations.cpp)

// Classes whose server (or a command in their sub-tree) lies in the install folder, and what they reference.
void ScanClassIdPass(TRegeditScanClasses& scanner);
void ScanAppIds(TRegeditScanClasses& scanner);
void ScanShellTypes(TRegeditScanClasses& scanner);
// root + path ("\Software\Classes") into target; twins in ProgIdsTwin only for HKEY_LOCAL_MACHINE.
void ScanClassKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target);
// The extension keys (".foo") whose default value is a class found through its shell command.
void ScanExtensions(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target,
                    CategoryList& shellFoundClasses);
// The extension keys below root + path whose default value or "OpenWithProgids" names one of the ProgIDs and
// classes found so far (ProgIds, ProgIdsUser): the key whole into target (with its twin for the machine) when it
// holds nothing else, else only those values. Runs after both class-key steps, so that a user's extension also
// sees the classes found below the machine's.
void ScanProgIdExtensions(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory target);
void ScanInterfaces(TRegeditScanClasses& scanner);
// Whether the type library key (or one of its version and locale levels) has a "win32" server in the
// install folder.
bool TypeLibNamesInstallDir(TRegeditScanClasses& scanner, const std::wstring& typeLibKeyPath);
void ScanShellExtensions(TRegeditScanClasses& scanner);
// The browser registrations of a toolbar known only by its class id.
void ScanToolbar(TRegeditScanClasses& scanner, const std::wstring& classId);

// ---- Uninstall key and Windows Installer data (installer_data.cpp, installer_user_data.cpp)

// The packed form of a braced product code (38 characters); empty for any other length.
std::wstring PackGuid(const std::wstring& text);
void ScanUninstallKey(TRegeditScanClasses& scanner, const std::wstring& uninstallKeyPath, const std::wstring& keyName,
                      const std::wstring& packedCode);
// Upgrade codes, per-user product and component keys and folder entries below HKLM's Installer key; on 64-bit
// Windows read (and carried for deletion) in the 64-bit view, where the system keeps them for every product.
void ScanInstallerData(TRegeditScanClasses& scanner, const std::wstring& packedCode);
// Features, products and upgrade codes below root + base; twins in InstallerClassKeysTwin for HKEY_LOCAL_MACHINE.
void ScanInstallerKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& base,
                       const std::wstring& packedCode, ScanCategory category);

// ---- Services, device keys, event logs and firewall rules (services.cpp, firewall_rules.cpp, event_logs.cpp)

void ScanServices(TRegeditScanClasses& scanner);
// Device instance paths (Root\LEGACY_FOO\0000) to their device keys below Enum.
void ScanEnumKeys(TRegeditScanClasses& scanner, const std::vector<std::wstring>& devicePaths);
void ScanFirewallRules(TRegeditScanClasses& scanner);
void ScanEventLogs(TRegeditScanClasses& scanner);

// ---- Startup entries, application registrations and vendor keys (run_keys.cpp ... maker_keys.cpp)

void ScanRunKey(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory category);
void ScanAppPaths(TRegeditScanClasses& scanner);
void ScanSoftwareKeys(TRegeditScanClasses& scanner, RootKey root, const std::wstring& path, ScanCategory category);
// SOFTWARE\<Publisher>\<DisplayName> (and the name without its version) below HKLM, in both views on 64-bit
// Windows, and below HKCU, each listed whole; never the publisher's key itself.
void ScanPublisherKeys(TRegeditScanClasses& scanner);
void ScanControlPanel(TRegeditScanClasses& scanner);
void ScanClients(TRegeditScanClasses& scanner);
void ScanMuiCache(TRegeditScanClasses& scanner);
void ScanMakerKeys(TRegeditScanClasses& scanner);

// ---- File-system leftovers (file_leftovers.cpp)

// Lower-cased full paths already listed (or kept out) by one ScanFiles call.
using SeenPaths = std::unordered_set<std::wstring>;

// keyName: the uninstall key's name (empty for a path scan); fileName: the file a path scan started from.
void ScanFiles(TRegeditScanClasses& scanner, const std::wstring& keyName, const std::wstring& fileName);
// Lists the folder's contents depth first (each folder before its contents); never follows reparse points.
void ScanFolder(TRegeditScanClasses& scanner, const std::wstring& folder, SeenPaths& seen);
// The first folder named lowerName below base, depth first in listing order; empty when none.
std::wstring FindFolderByName(TRegeditScanClasses& scanner, const std::wstring& base, const std::wstring& lowerName);
void ScanDataFolders(TRegeditScanClasses& scanner, const std::wstring& lowerName, const std::wstring& lowerPublisher,
                     SeenPaths& seen, int csidl);
void ScanDesktopShortcuts(TRegeditScanClasses& scanner, const std::wstring& installFolder, int csidl);
void ScanMakerPaths(TRegeditScanClasses& scanner, SeenPaths& seen);
void ScanMakerPathsByFile(TRegeditScanClasses& scanner, SeenPaths& seen, const std::wstring& filePath);

}  // namespace zentu
