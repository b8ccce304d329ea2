/*
 * Fills a fake platform with a made-up Windows machine on which one planted program stands among
 * sister products, other vendors' programs and the system's own entries. WorldBuilder::Build
 * invents the products, bends them to the requested shape and location, and writes their registry
 * keys, files and shortcuts. While it writes, it notes in a PlantedProgram what belongs to the
 * program, what a scan is expected to find, and which landmarks belong to others. Random choices
 * come from one seeded generator, so adding, removing or moving a draw changes what follows it.
 */
#include "native/scan/leftover_world.h"

#include <algorithm>
#include <random>
#include <utility>

#include "frame/text_encoding.h"

namespace zentu::testing_world {

namespace {

// There are 26 syllables, so at most 676 different words of two syllables. Word hands out no word
// twice, which makes this table the limit on how many names one world can hold.
constexpr const wchar_t* kSyllables[] = {L"al",  L"bor", L"cen", L"dra", L"eph", L"fal", L"gri", L"hel", L"ion",
                                         L"jax", L"kor", L"lum", L"mir", L"nov", L"orb", L"pax", L"qui", L"ryn",
                                         L"sol", L"tav", L"umb", L"vex", L"wyn", L"xel", L"yor", L"dak"};
constexpr const wchar_t* kVendorSuffixes[] = {L" Software", L" Labs", L" Inc", L"", L" Systems"};
constexpr const wchar_t* kProductSuffixes[] = {L"", L" Studio", L" Pro", L"", L" Manager"};

// The prefixes down to kEnum end in a backslash, so a relative path can follow directly, while the
// rules and cache paths below are complete keys. They are plain pointers: one side of a + must be
// a std::wstring, hence the std::wstring(...) around them before a literal.
constexpr const wchar_t* kClasses = L"SOFTWARE\\Classes\\";
constexpr const wchar_t* kVersion = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
constexpr const wchar_t* kServices = L"SYSTEM\\CurrentControlSet\\services\\";
constexpr const wchar_t* kEnum = L"SYSTEM\\CurrentControlSet\\Enum\\";
constexpr const wchar_t* kFirewallRules =
    L"SYSTEM\\CurrentControlSet\\services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules";
constexpr const wchar_t* kMuiCache = L"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";
// AddSystemRegistrations registers this class with oleaut32.dll. Programs' interfaces name it as
// their proxy, so a shared proxy class says nothing about who owns an interface.
constexpr const wchar_t* kPsOaClass = L"{00020424-0000-0000-C000-000000000046}";
// Registered with stdole2.tlb as the system's library. Classes and interfaces of different owners
// refer to it, so it must not be taken for a program's own.
constexpr const wchar_t* kStdOleTypeLib = L"{00020430-0000-0000-C000-000000000046}";

// Recorded paths and names go through this, so they can be compared without regard to case.
std::wstring Upper(const std::wstring& text) { return UpperCase(text); }

std::wstring WithoutSpaces(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
    return text;
}

// Whose the per-user settings folder AppData\<vendor>\<name> is.
enum class UserData {
    // The folder is recorded as the product's, and its contents are expected when the folder is
    // named after the publisher.
    Own,
    SharedWithCopy,  // the product's other copy (for the user, for the machine) keeps its settings there too
    None,            // the product keeps its settings in a folder its other versions share
};

// A program as the generator lays it out.
struct Product {
    std::wstring vendor;
    std::wstring house;  // the vendor's key and folder name: the vendor's name unless the shape says otherwise
    std::wstring name;
    std::wstring id;      // the name without blanks, for ProgIDs, services and executables
    std::wstring folder;  // install folder, no trailing backslash
    // Decides the Program Files folder as well as the registry view: Native goes with
    // kProgramFiles, Wow64_64 with kProgramFiles64.
    RegView view = RegView::Native;
    std::wstring productCode;  // a Windows Installer product's code; empty for other installers
    bool perUser = false;      // its uninstall key lies below HKEY_CURRENT_USER
    // What its uninstall entry names; empty for the install folder and the files in it.
    std::wstring location;     // no trailing backslash ("C:" for the drive root)
    std::wstring uninstaller;  // the uninstaller's path
    std::wstring icon;
    std::wstring upgradeCode;    // packed; empty: one of its own
    bool upgradeShared = false;  // another installed version is listed under its upgrade code too
    UserData userData = UserData::Own;
    bool settingsKeyShared = false;  // another program keeps a sub-key in its settings key

    // Installer products have their braced code as the key name and the others their display name,
    // so a scan may meet either form.
    std::wstring UninstallKeyName() const { return productCode.empty() ? name : productCode; }
    std::wstring Location() const { return location.empty() ? folder : location; }
    // Register plants no unins000.exe, so this default is a path without a file behind it. It
    // still names the install folder, which is what lets a scan find the folder when the location
    // points elsewhere.
    std::wstring Uninstaller() const { return uninstaller.empty() ? folder + L"\\unins000.exe" : uninstaller; }
    // Built from id, not name, to match the executable Register plants: "Borcen Studio" has the
    // icon BorcenStudio.exe.
    std::wstring Icon() const { return icon.empty() ? folder + L"\\" + id + L".exe" : icon; }
    // The settings key and data folders are found below the publisher's folder and key only when they are named
    // after it.
    bool HouseIsPublisher() const { return house == vendor; }
};

// Why an item is expected: what names the program's folder can be found only when its folder is known.
enum class Basis {
    Folder,  // the install folder or the program's names lead to it
    Id,      // its uninstall key's name or product code leads to it
};

// The registry's packed form of a braced code: the first three groups reversed, the pairs of the rest swapped.
std::wstring Packed(const std::wstring& code) {
    // Collects the 32 digits without braces and dashes. {12345678-ABCD-EF01-2345-6789ABCDEF01}
    // ends as 87654321DCBA10FE32547698BADCFE10. The iterator arithmetic below needs at least 16
    // digits, so pass a whole code and not an empty one.
    std::wstring hex;
    for (wchar_t ch : code) {
        if (ch != L'{' && ch != L'}' && ch != L'-') hex += ch;
    }
    // rend() - 8 stands on hex[7], so this range runs backwards from hex[7] to hex[0]. The next
    // two lines do the same for digits 11 to 8 and 15 to 12.
    std::wstring packed(hex.rend() - 8, hex.rend());
    packed.append(hex.rend() - 12, hex.rend() - 8);
    packed.append(hex.rend() - 16, hex.rend() - 12);
    // From digit 16 on, the order of the pairs stays and the two digits within a pair change
    // places: 67 89 becomes 76 98.
    for (size_t i = 16; i + 1 < hex.size(); i += 2) {
        packed += hex[i + 1];
        packed += hex[i];
    }
    return packed;
}

// Good for one world: the words in use, the generator and the notes about the plugin and the
// program's folder carry over from step to step. The Own, Expect and Landmark helpers accept a
// null program and then do nothing, which lets one Register serve the planted program and the
// others.
class WorldBuilder {
public:
    WorldBuilder(FakePlatform& fake, const WorldOptions& options)
        : fake_(fake), options_(options), rng_(options.seed) {}

    // The order of the steps matters. Products are shaped before they are shuffled and placed,
    // AddShape runs before Register because it names the foreign folders Register must leave out,
    // and the record is filled once the location is settled.
    PlantedProgram Build() {
        fake_.registry.SetSortSubKeys(options_.sortedListings);
        fake_.files.SetSortListings(options_.sortedListings);

        PlantedProgram planted;
        // Other products have no PlantedProgram of their own, so their landmarks reach this one
        // through the member. It points to a local variable and is therefore cleared before the
        // return.
        planted_ = &planted;
        planted.view = ViewFor(options_.program64);
        const std::wstring vendor = VendorName();
        // Drawn again below until the name suits the shape. Rejected names stay in usedWords_, so
        // they do not come back for another product.
        Product program = NewProduct(vendor, planted.view);
        while (!FitsShape(program)) program = NewProduct(vendor, planted.view);
        // Replaces whatever code NewProduct drew, so the option alone decides at this point
        // whether the program came from an installer package.
        program.productCode = options_.installedByMsi ? Guid() : std::wstring();
        // Has to happen before ShapeProgram: Rename works the folder out again from perUser and
        // would otherwise put it back below Program Files.
        if (options_.perUser) {
            program.perUser = true;
            program.folder = std::wstring(fake_paths::kLocalAppData) + L"\\Programs\\" + vendor + L"\\" + program.name;
        }
        // The sisters below are copies of the program with a suffix, so its final name, vendor and
        // folder must be settled first.
        ShapeProgram(program);

        // Products of the same vendor whose names and folders start like the program's.
        std::vector<Product> products;
        // With the program in ...\Borcen the sisters live in ...\Borcen Tools and ...\Borcen2.
        // Both begin with the program's path without lying inside it, which exposes a comparison
        // that ignores the end of a folder name.
        products.push_back(Sibling(program, L" Tools"));
        products.push_back(Sibling(program, L"2"));
        for (int v = 0; v < options_.vendors; ++v) {
            const std::wstring other = VendorName();
            // Pick(3) gives 0 to 2, so another vendor has one to three products.
            const int count = 1 + Pick(3);
            for (int p = 0; p < count; ++p)
                products.push_back(NewProduct(other, Chance(50) ? RegView::Native : RegView::Wow64_64));
        }
        // Must come before the shuffle, because it addresses the two sisters by their places 0 and
        // 1.
        ShapeProducts(program, products);
        // The standard does not fix how shuffle uses the generator, so the same seed can give
        // another order with another standard library.
        std::shuffle(products.begin(), products.end(), rng_);
        // The extra 1 allows the place after the last product: with 5 products the result is 0 to
        // 5, and 5 means the program is registered at the very end.
        const size_t programPosition = static_cast<size_t>(Pick(static_cast<int>(products.size()) + 1));
        // Runs on the shuffled list, since one location borrows the folder of the first other
        // vendor's product found there.
        PlaceProgram(program, products);
        // The folder is unknown only when location, uninstaller and icon all point elsewhere. With
        // a location of C:\Users\...\Downloads but the uninstaller still in the install folder, a
        // scan can learn the folder from the uninstaller.
        folderKnown_ = !(options_.uninstallerInLocation && options_.location != Location::OwnFolder);

        // The next line writes the system's open verb, so this one must be planted ahead of it.
        // FitsShape sees to the same order for listings sorted by name.
        if (options_.shape == Shape::TextTypeFirstVerb) AddTextTypeVerb(program, planted);  // before "open"
        AddSystemRegistrations(program.house);
        Landmark(&planted, RootKey::LocalMachine, std::wstring(kClasses) + L".txt", program.view, L"the system's .txt");
        // Before any Register call, because the plugin's folder must already be in
        // foreignFolderTrees when the host's files are noted as expected.
        AddShape(program, products, planted);
        // Runs one step past the last product so that the program can also come last. At
        // programPosition the program is registered just before the product with the same index.
        for (size_t i = 0; i <= products.size(); ++i) {
            if (i == programPosition) Register(program, &planted);
            if (i < products.size()) Register(products[i], nullptr);
        }
        AddSystemRegistrations(program.house);  // system entries both before and after every program's
        // Added after the registrations; the trees Register walks already have junctions of their
        // own to skip.
        AddJunctionLoops();
        FillRecord(program, planted);
        AddNeverListedFolders(program, planted);
        planted_ = nullptr;
        return planted;
    }

private:
    // ---- Randomness and names
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    // Chance(30) holds for draws 0 to 29. It takes one draw whatever the outcome.
    bool Chance(int percent) { return Pick(100) < percent; }

    std::wstring Guid() {
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        std::wstring text = L"{";
        // A dash goes in before digits 8, 12, 16 and 20, which gives the usual groups of 8, 4, 4,
        // 4 and 12. The letters are capitals, and Packed keeps them so.
        for (int i = 0; i < 32; ++i) {
            if (i == 8 || i == 12 || i == 16 || i == 20) text += L'-';
            text += kHex[Pick(16)];
        }
        return text + L"}";
    }

    std::wstring Word(int syllables) {
        // Draws until the word is new. There is no way out once the words of this length are used
        // up, so a much larger world needs more syllables or longer words.
        for (;;) {
            std::wstring word;
            for (int i = 0; i < syllables; ++i) word += kSyllables[Pick(static_cast<int>(std::size(kSyllables)))];
            word[0] = static_cast<wchar_t>(towupper(word[0]));
            // insert reports false in second when the word is already taken. The set holds
            // capitals, so two names cannot differ by case alone.
            if (usedWords_.insert(Upper(word)).second) return word;
        }
    }
    std::wstring VendorName() { return Word(2) + kVendorSuffixes[Pick(static_cast<int>(std::size(kVendorSuffixes)))]; }

    // Native is the side of 32-bit programs here; the 64-bit folder goes with the explicit 64-bit
    // view.
    std::wstring ProgramFiles(RegView view) const {
        return view == RegView::Native ? fake_paths::kProgramFiles : fake_paths::kProgramFiles64;
    }
    std::wstring CommonFiles(RegView view) const { return ProgramFiles(view) + L"\\Common Files"; }

    Product NewProduct(const std::wstring& vendor, RegView view) {
        Product product;
        product.vendor = vendor;
        product.house = vendor;
        // Two or three syllables plus a suffix. Since Word does not repeat itself, no two products
        // drawn here share their first word.
        product.name = Word(2 + Pick(2)) + kProductSuffixes[Pick(static_cast<int>(std::size(kProductSuffixes)))];
        product.id = WithoutSpaces(product.name);
        product.folder = ProgramFiles(view) + L"\\" + vendor + L"\\" + product.name;
        product.view = view;
        // About three in ten products get a code, which makes Register write installer data for
        // them as well.
        if (Chance(30)) product.productCode = Guid();
        return product;
    }
    Product Sibling(const Product& program, const std::wstring& suffix) {
        // Starts as a full copy and then clears what is the program's alone; vendor, house and
        // view stay. A new Product field that describes just the planted program has to be reset
        // here too.
        Product sibling = program;
        sibling.name += suffix;
        sibling.id = WithoutSpaces(sibling.name);
        // The suffix goes on the program's own folder, so the sister lies right beside it, also
        // below the local programs folder, although its uninstall key is on the machine side.
        sibling.folder += suffix;
        sibling.productCode = Chance(50) ? Guid() : std::wstring();
        sibling.perUser = false;
        sibling.location.clear();
        sibling.uninstaller.clear();
        sibling.icon.clear();
        sibling.upgradeCode.clear();
        sibling.upgradeShared = false;
        sibling.settingsKeyShared = false;
        sibling.userData = UserData::Own;
        return sibling;
    }
    // The folder an installer picks for the product: the vendor's folder below Program Files, or below the
    // local programs folder for the user alone.
    std::wstring FolderFor(const Product& product) const {
        // Uses the house, not the vendor, because the two differ once a shape gives the vendor's
        // folder a shorter name.
        const std::wstring base =
            product.perUser ? std::wstring(fake_paths::kLocalAppData) + L"\\Programs" : ProgramFiles(product.view);
        return base + L"\\" + product.house + L"\\" + product.name;
    }
    void Rename(Product& product, const std::wstring& name) const {
        // Name, id and folder have to change together, as file names, ProgIDs and paths are made
        // from them. Set house and perUser first, since FolderFor reads both.
        product.name = name;
        product.id = WithoutSpaces(name);
        product.folder = FolderFor(product);
    }

    // ---- Registry and files
    void Key(RootKey root, const std::wstring& path, RegView view) { fake_.registry.AddKey(root, path, view); }
    void Str(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& text, RegView view,
             RegType type = RegType::String) {
        fake_.registry.SetValue(root, path, RegValue::FromString(name, text, type), view);
    }
    void Dword(RootKey root, const std::wstring& path, const std::wstring& name, uint32_t value, RegView view) {
        fake_.registry.SetValue(root, path, RegValue::FromDWord(name, value), view);
    }
    // Takes a path relative to SOFTWARE\Classes and writes on the machine side; per-user classes
    // go through Str with their full path.
    void ClassDefault(const std::wstring& path, const std::wstring& text, RegView view) {
        Str(RootKey::LocalMachine, kClasses + path, L"", text, view);
    }
    // The content is just size times the letter x; the path, the size and the attributes are what
    // the planted files differ in.
    void File(const std::wstring& path, size_t size = 16, uint32_t attributes = attr::kArchive) {
        fake_.files.AddFile(path, std::string(size, 'x'), attributes);
    }
    void Link(const std::wstring& linkPath, const std::wstring& target) {
        ShellLink link;
        link.targetPath = target;
        // The working folder is the target up to its last backslash, so the target should be a
        // full path.
        link.workingFolder = target.substr(0, target.rfind(L'\\'));
        fake_.shell.AddShellLink(linkPath, link);
    }

    // ---- Recording what belongs to the planted program
    std::wstring Physical(RootKey root, const std::wstring& path, RegView view) const {
        // Resolves the view first, so a key is known by the place where it is really stored. Two
        // spellings that reach the same key through different views then compare equal.
        return Upper(fake_.registry.PhysicalPath(root, path, view));
    }
    // Owned and expected are different notes: owned says the tree belongs to the program, expected
    // says a scan should find it. Much is owned without being expected, such as a settings key
    // that can be found just through single values.
    static void OwnKey(PlantedProgram* p, const std::wstring& physical) {
        if (p) p->ownedKeyTrees.push_back(physical);
    }
    void OwnKey(PlantedProgram* p, RootKey root, const std::wstring& path, RegView view) const {
        OwnKey(p, Physical(root, path, view));
    }
    void OwnValue(PlantedProgram* p, RootKey root, const std::wstring& path, const std::wstring& name,
                  RegView view) const {
        // Key and value name become one string, joined by a bar and in capitals, such as HKLM-side
        // path|{FOO}. A lookup has to build the string in the same way.
        if (p) p->ownedValues.insert(Physical(root, path, view) + L"|" + Upper(name));
    }
    // Without a folder of the program's own known, only what its ids name can be expected.
    bool Expecting(PlantedProgram* p, Basis basis) const { return p && (basis == Basis::Id || folderKnown_); }
    void ExpectKey(PlantedProgram* p, RootKey root, const std::wstring& path, Basis basis = Basis::Folder) const {
        // Keeps root and path as they were given, unlike the owned lists, which hold the physical
        // path in capitals.
        if (Expecting(p, basis)) p->expectedKeys.push_back({root, path});
    }
    void ExpectValue(PlantedProgram* p, RootKey root, const std::wstring& path, const std::wstring& name,
                     Basis basis = Basis::Folder) const {
        if (Expecting(p, basis)) p->expectedValues.push_back({root, path, name});
    }
    // A folder that holds another program's tree is not the program's to list.
    void ExpectFile(PlantedProgram* p, const std::wstring& path, Basis basis = Basis::Folder) const {
        if (!Expecting(p, basis)) return;
        // Looks for foreign trees below this path. With a plugin in ...\Host\Plugins\Vex neither
        // ...\Host nor ...\Host\Plugins is expected, since listing either would take the plugin
        // along, while ...\Host\Docs still is.
        const std::wstring upper = Upper(path) + L"\\";
        for (const auto& tree : p->foreignFolderTrees) {
            if (tree.rfind(upper, 0) == 0) return;
        }
        p->expectedFiles.push_back(path);
    }
    // What the program's folders hold, less junctions and other programs' folders inside them.
    void ExpectTree(PlantedProgram* p, const std::wstring& folder, Basis basis = Basis::Folder) const {
        if (!p) return;
        // Reads what lies in the folder at this moment, so files have to be planted before the
        // call. Files added to the folder later are not expected.
        for (const auto& below : fake_.files.ListTree(folder)) {
            const std::wstring upper = Upper(below);
            // True for the tree's root as well as for what is below it, so a junction is skipped
            // together with what is reached through it. The backslash keeps a neighbour with a
            // longer name from matching.
            const auto under = [&upper](const std::wstring& tree) {
                return upper == tree || upper.rfind(tree + L"\\", 0) == 0;
            };
            if (std::any_of(p->junctions.begin(), p->junctions.end(), under) ||
                std::any_of(p->foreignFolderTrees.begin(), p->foreignFolderTrees.end(), under))
                continue;
            ExpectFile(p, below, basis);
        }
    }
    void Landmark(PlantedProgram* p, const std::wstring& folder, const std::wstring& owner) const {
        // The first field tells the two kinds apart: false for a path in the file system, true for
        // a registry key.
        if (p) p->landmarks.push_back({false, Upper(folder), owner});
    }
    void Landmark(PlantedProgram* p, RootKey root, const std::wstring& path, RegView view,
                  const std::wstring& owner) const {
        if (p) p->landmarks.push_back({true, Physical(root, path, view), owner});
    }
    // A key below SOFTWARE\Classes that the scan lists on the machine side and as its class-root twin.
    void OwnClassKey(PlantedProgram* p, const std::wstring& path, RegView view, bool twin = true,
                     Basis basis = Basis::Folder) const {
        // The class-root entry is the same key seen through HKEY_CLASSES_ROOT, so it is owned
        // once, by its physical path, but expected twice, because the scan lists both views.
        OwnKey(p, RootKey::LocalMachine, kClasses + path, view);
        ExpectKey(p, RootKey::LocalMachine, kClasses + path, basis);
        if (twin) ExpectKey(p, RootKey::ClassesRoot, path, basis);
    }
    // A value below SOFTWARE\Classes, on the machine side and as its class-root twin.
    void OwnClassValue(PlantedProgram* p, const std::wstring& path, const std::wstring& name, RegView view,
                       Basis basis = Basis::Folder) const {
        // For keys such as OpenWithProgids, where the key belongs to someone else and one value in
        // it to the program.
        OwnValue(p, RootKey::LocalMachine, kClasses + path, name, view);
        ExpectValue(p, RootKey::LocalMachine, kClasses + path, name, basis);
        ExpectValue(p, RootKey::ClassesRoot, path, name, basis);
    }

    // ---- One program's registrations. The planted program (p set) gets every kind; the others a random share.
    void Register(const Product& product, PlantedProgram* p) {
        const bool all = p != nullptr;
        // For the planted program the answer is yes without a draw. The place where it is
        // registered therefore also shifts the draws of the products after it.
        auto want = [&](int percent) { return all || Chance(percent); };
        const RegView view = product.view;
        const std::wstring& f = product.folder;
        const std::wstring exe = f + L"\\" + product.id + L".exe";

        // Install folder: files, a sub-tree, a hidden file and a junction into the vendor's shared folder.
        File(exe, 4096);
        // The file names here are repeated as registry data further down: Core.dll and the .tlb by
        // the class and type library keys, svc.exe by the service, msg.dll by the event source.
        // Rename them in both places.
        File(f + L"\\" + product.id + L"Core.dll", 8192);
        File(f + L"\\shellext.dll");
        File(f + L"\\tray.exe");
        File(f + L"\\svc.exe");
        File(f + L"\\msg.dll");
        File(f + L"\\" + product.id + L".tlb");
        File(f + L"\\Docs\\readme.txt");
        File(f + L"\\Docs\\Images\\logo.png");
        File(f + L"\\state.bin", 8, attr::kHidden | attr::kArchive);
        // This folder belongs to the vendor and is reached from the install folder through the
        // junction below. A scan that followed it would list the library the vendor's other
        // products use.
        const std::wstring shared = CommonFiles(view) + L"\\" + product.house;
        File(shared + L"\\" + WithoutSpaces(product.house) + L"Shared.dll");
        fake_.files.AddJunction(f + L"\\Shared", shared);
        if (p) {
            p->ownedFolderTrees.push_back(Upper(f));
            // The junction must be noted before ExpectTree walks the folder, or it would be
            // expected as one of the program's files.
            p->junctions.push_back(Upper(f + L"\\Shared"));
            ExpectTree(p, f);
            ExpectFile(p, f);
        } else {
            // p is null here, so the landmark goes to planted_: for the planted program this
            // folder is a stranger's.
            Landmark(planted_, f, product.name + L"'s install folder");
        }

        // COM: a class served from the install folder with ProgID, version-independent ProgID, type library
        // and AppID; a shell extension class; a class known only by a verb's command.
        const std::wstring clsid = Guid(), appId = Guid(), typeLib = Guid(), shellClass = Guid();
        // For "Borcen Studio" these are BorcenStudio.Document.1 and BorcenStudio.Document.
        // AddSharedExtensions builds the first one again by itself, so the two spellings must stay
        // alike.
        const std::wstring progId = product.id + L".Document.1", versionless = product.id + L".Document";
        const std::wstring classKey = L"CLSID\\" + clsid;
        ClassDefault(classKey, product.name + L" Document", view);
        Str(RootKey::LocalMachine, kClasses + classKey, L"AppID", appId, view);
        // Drawn for the planted program too, so some seeds give it a library in its own process
        // and others a quoted command line with an argument. A scan has to read the path out of
        // both.
        if (Chance(50)) {
            ClassDefault(classKey + L"\\InprocServer32", f + L"\\" + product.id + L"Core.dll", view);
            Str(RootKey::LocalMachine, kClasses + classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment",
                view);
        } else {
            ClassDefault(classKey + L"\\LocalServer32", L"\"" + exe + L"\" /automation", view);
        }
        // From here the class points on to its ProgIDs and type library, as its AppID value does
        // to the AppID. Those keys hold little or no path of their own, so they are found by
        // following these references or the ones pointing back.
        ClassDefault(classKey + L"\\ProgID", progId, view);
        ClassDefault(classKey + L"\\VersionIndependentProgID", versionless, view);
        ClassDefault(classKey + L"\\TypeLib", typeLib, view);
        Key(RootKey::LocalMachine, kClasses + classKey + L"\\Implemented Categories\\" + Guid(), view);
        OwnClassKey(p, classKey, view);

        ClassDefault(progId, product.name + L" Document", view);
        // ProgID and class name each other, so either one leads to the other.
        ClassDefault(progId + L"\\CLSID", clsid, view);
        OwnClassKey(p, progId, view);
        ClassDefault(versionless + L"\\CLSID", clsid, view);
        // The ProgID without a version points to the class and to the current version, never to a
        // file.
        ClassDefault(versionless + L"\\CurVer", progId, view);
        OwnClassKey(p, versionless, view);

        const std::wstring typeLibKey = L"TypeLib\\" + typeLib;
        ClassDefault(typeLibKey + L"\\1.0", product.name + L" Type Library", view);
        // The path to the library stands three levels down, but the whole key of the library's id
        // is the program's, so that is what OwnClassKey records.
        ClassDefault(typeLibKey + L"\\1.0\\0\\win32", f + L"\\" + product.id + L".tlb", view);
        ClassDefault(typeLibKey + L"\\1.0\\FLAGS", L"0", view);
        ClassDefault(typeLibKey + L"\\1.0\\HELPDIR", f, view);
        OwnClassKey(p, typeLibKey, view);

        ClassDefault(L"AppID\\" + appId, product.name, view);
        OwnClassKey(p, L"AppID\\" + appId, view);
        // The second AppID key is named after the executable and refers to the first by its id, so
        // it has a name and a reference but no path.
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L"AppID\\" + product.id + L".exe", L"AppID", appId, view);
        OwnClassKey(p, L"AppID\\" + product.id + L".exe", view);

        // Interfaces: one described by the type library, one with its own proxy class.
        const std::wstring byTypeLib = L"Interface\\" + Guid(), byProxy = L"Interface\\" + Guid();
        ClassDefault(byTypeLib, L"I" + product.id, view);
        // This interface has the system's proxy class, which many share, so its TypeLib sub-key is
        // what ties it to the program.
        ClassDefault(byTypeLib + L"\\ProxyStubClsid32", kPsOaClass, view);
        ClassDefault(byTypeLib + L"\\TypeLib", typeLib, view);
        Str(RootKey::LocalMachine, kClasses + byTypeLib + L"\\TypeLib", L"Version", L"1.0", view);
        OwnClassKey(p, byTypeLib, view);
        ClassDefault(byProxy, L"I" + product.id + L"Events", view);
        // The opposite case: no type library, but the program's own class as the proxy.
        ClassDefault(byProxy + L"\\ProxyStubClsid32", clsid, view);
        OwnClassKey(p, byProxy, view);

        // The shell extension: a context-menu handler for every file and an entry in the approved list.
        ClassDefault(L"CLSID\\" + shellClass, product.name + L" Shell Extension", view);
        ClassDefault(L"CLSID\\" + shellClass + L"\\InprocServer32", f + L"\\shellext.dll", view);
        OwnClassKey(p, L"CLSID\\" + shellClass, view);
        if (want(60)) {
            const std::wstring handler = L"*\\shellex\\ContextMenuHandlers\\" + product.id + L"Menu";
            // The handler holds no path, just the id of the shell class, so it is found after that
            // class has been recognised.
            ClassDefault(handler, shellClass, view);
            OwnClassKey(p, handler, view);
            const std::wstring approved = std::wstring(kVersion) + L"Shell Extensions\\Approved";
            Str(RootKey::LocalMachine, approved, shellClass, product.name + L" Shell Extension", view);
            // In the approved list the class id is the value's name. The list is shared, so the
            // value is owned and not the key; it also lies outside SOFTWARE\Classes and has no
            // class-root twin.
            OwnValue(p, RootKey::LocalMachine, approved, shellClass, view);
            ExpectValue(p, RootKey::LocalMachine, approved, shellClass);
        }

        // A class with no server whose open verb starts the program: only the verb's key is found.
        if (want(40)) {
            const std::wstring verbClass = L"CLSID\\" + Guid();
            ClassDefault(verbClass, product.name + L" Folder", view);
            ClassDefault(verbClass + L"\\DefaultIcon", exe + L",0", view);
            ClassDefault(verbClass + L"\\shell\\open\\command", L"\"" + exe + L"\" /folder", view);
            // The whole class belongs to the program, but with no server the scan has just the
            // command to go by. So the full key is owned while shell\open alone is expected, on
            // both sides.
            OwnKey(p, RootKey::LocalMachine, kClasses + verbClass, view);
            ExpectKey(p, RootKey::LocalMachine, kClasses + verbClass + L"\\shell\\open");
            ExpectKey(p, RootKey::ClassesRoot, verbClass + L"\\shell\\open");
        }

        // A document type with its extension, opened by the program through a verb.
        if (want(70)) {
            const std::wstring docClass = product.id + L"File", extension = L"." + LowerCase(product.id);
            ClassDefault(docClass, product.name + L" File", view);
            ClassDefault(docClass + L"\\DefaultIcon", exe + L",1", view);
            ClassDefault(docClass + L"\\shell\\open\\command", L"\"" + exe + L"\" \"%1\"", view);
            OwnClassKey(p, docClass, view, false);  // found through its verb: listed without twin
            // The extension names the document class and no path; it is the program's because the
            // class it leads to is.
            ClassDefault(extension, docClass, view);
            Str(RootKey::LocalMachine, kClasses + extension, L"Content Type", L"application/x-" + LowerCase(product.id),
                view);
            OwnClassKey(p, extension, view);
        }
        // The system's text type, opened with the program too: only the program's entry in its list is its own.
        const std::wstring openWith = std::wstring(kClasses) + L".txt\\OpenWithProgids";
        Str(RootKey::LocalMachine, openWith, progId, L"", view);
        // Recorded as a value, since .txt is the system's and was made a landmark in Build. Other
        // products put their own entries into the same list.
        OwnValue(p, RootKey::LocalMachine, openWith, progId, view);
        ExpectValue(p, RootKey::LocalMachine, openWith, progId);
        ExpectValue(p, RootKey::ClassesRoot, L".txt\\OpenWithProgids", progId);
        // A verb on every folder.
        if (want(40)) {
            const std::wstring verb = L"Directory\\shell\\" + product.id + L"Open";
            ClassDefault(verb, L"Open with " + product.name, view);
            ClassDefault(verb + L"\\command", L"\"" + exe + L"\" \"%V\"", view);
            OwnClassKey(p, verb, view);
        }
        // The per-user copy of the class and its ProgID.
        if (want(40)) {
            // Uses the in-process form even when the machine's class above is a local server. The
            // key lies below HKEY_CURRENT_USER and is expected there alone, without a twin.
            Str(RootKey::CurrentUser, L"Software\\Classes\\" + classKey + L"\\InprocServer32", L"",
                f + L"\\" + product.id + L"Core.dll", view);
            OwnKey(p, RootKey::CurrentUser, L"Software\\Classes\\" + classKey, view);
            ExpectKey(p, RootKey::CurrentUser, L"Software\\Classes\\" + classKey);
            Str(RootKey::CurrentUser, L"Software\\Classes\\" + progId + L"\\CLSID", L"", clsid, view);
            OwnKey(p, RootKey::CurrentUser, L"Software\\Classes\\" + progId, view);
            ExpectKey(p, RootKey::CurrentUser, L"Software\\Classes\\" + progId);
        }

        // Startup entries and the application's registration.
        if (want(60)) {
            const std::wstring run = std::wstring(kVersion) + L"Run";
            // Written in capitals, as some installers do: the match ignores case.
            Str(RootKey::LocalMachine, run, product.id + L"Tray", L"\"" + Upper(f) + L"\\TRAY.EXE\" /min", view);
            OwnValue(p, RootKey::LocalMachine, run, product.id + L"Tray", view);
            ExpectValue(p, RootKey::LocalMachine, run, product.id + L"Tray");
        }
        if (want(40)) {
            const std::wstring run = std::wstring(kVersion) + L"Run";
            // Written without quotes and with an argument after the path, in contrast to the
            // quoted command in the machine's Run key.
            Str(RootKey::CurrentUser, run, product.id + L"Updater", f + L"\\tray.exe /update", view);
            OwnValue(p, RootKey::CurrentUser, run, product.id + L"Updater", view);
            ExpectValue(p, RootKey::CurrentUser, run, product.id + L"Updater");
        }
        if (want(60)) {
            const std::wstring appPath = std::wstring(kVersion) + L"App Paths\\" + product.id + L".exe";
            Str(RootKey::LocalMachine, appPath, L"", exe, view);
            // The default value names the executable and Path the bare folder, so the key can be
            // recognised by either.
            Str(RootKey::LocalMachine, appPath, L"Path", f, view);
            OwnKey(p, RootKey::LocalMachine, appPath, view);
            ExpectKey(p, RootKey::LocalMachine, appPath);
        }

        // Beside a copy of the product for the machine, a machine key found by the shared name is that copy's.
        const bool machineNameShared = product.userData == UserData::SharedWithCopy && product.perUser;

        // The vendor's key: the product's settings beside the vendor's other products.
        const std::wstring vendorKey = L"SOFTWARE\\" + product.house + L"\\" + product.name;
        // The settings key gets values that name the install folder, one that names the data
        // folder and one that names nothing. The first kind can be found by path, the rest just
        // through the key as a whole.
        Str(RootKey::LocalMachine, vendorKey, L"InstallDir", f, view);
        Str(RootKey::LocalMachine, vendorKey, L"Version", L"2." + std::to_wstring(Pick(9)), view);
        Str(RootKey::LocalMachine, vendorKey + L"\\Settings", L"DataFolder",
            L"%APPDATA%\\" + product.vendor + L"\\" + product.name, view);
        // No such plugin file is planted. The value counts because its path lies below the install
        // folder, whether or not the file exists.
        Str(RootKey::LocalMachine, vendorKey + L"\\Settings", L"LastPlugin", f + L"\\plugins\\ocr.dll", view);
        Dword(RootKey::LocalMachine, vendorKey + L"\\Settings", L"Flags", 3, view);
        OwnKey(p, RootKey::LocalMachine, vendorKey, view);
        // These two values are expected in any shape because they name the folder. The whole key
        // is found by its name, so it is expected under the extra conditions below and not when a
        // plugin or another copy uses it too.
        ExpectValue(p, RootKey::LocalMachine, vendorKey, L"InstallDir");
        ExpectValue(p, RootKey::LocalMachine, vendorKey + L"\\Settings", L"LastPlugin");
        if (product.HouseIsPublisher() && !product.settingsKeyShared && !machineNameShared)
            ExpectKey(p, RootKey::LocalMachine, vendorKey);
        // Reversed on purpose: for the planted program the target is null and nothing is noted,
        // for the others the landmark goes to planted_.
        Landmark(p ? nullptr : planted_, RootKey::LocalMachine, vendorKey, view, product.name + L"'s settings key");
        const std::wstring userKey = L"Software\\" + product.house + L"\\" + product.name;
        Str(RootKey::CurrentUser, userKey + L"\\Recent", L"File1", f + L"\\Docs\\readme.txt", view);
        // Names no path, so it can be reached through its key alone.
        Dword(RootKey::CurrentUser, userKey + L"\\Window", L"Left", 100, view);
        if (product.userData == UserData::SharedWithCopy) {
            // Both copies write this key: only the entry naming this copy's folder is its own.
            OwnValue(p, RootKey::CurrentUser, userKey + L"\\Recent", L"File1", view);
        } else {
            // Owned in both remaining cases. It is expected as a whole only if the vendor's key
            // has the publisher's name and no plugin keeps a sub-key here.
            OwnKey(p, RootKey::CurrentUser, userKey, view);
            if (product.HouseIsPublisher() && !product.settingsKeyShared) ExpectKey(p, RootKey::CurrentUser, userKey);
        }
        ExpectValue(p, RootKey::CurrentUser, userKey + L"\\Recent", L"File1");
        Landmark(p ? nullptr : planted_, RootKey::CurrentUser, userKey, view, product.name + L"'s user key");
        // A product named as its vendor's key would write its own key into the vendor's.
        if (p && options_.ownProductKey && product.name != product.house) {
            // Lies directly below SOFTWARE and holds no path. A scan can match it by the product's
            // name alone, which is why a second copy for the machine, with the same name, takes
            // the expectation away.
            const std::wstring ownKey = L"SOFTWARE\\" + product.name;
            Str(RootKey::LocalMachine, ownKey, L"Edition", L"Home", view);
            Dword(RootKey::LocalMachine, ownKey + L"\\License", L"Trial", 1, view);
            OwnKey(p, RootKey::LocalMachine, ownKey, view);
            if (!machineNameShared) ExpectKey(p, RootKey::LocalMachine, ownKey);
        }

        // A service with its legacy device key and an event source.
        if (want(50)) {
            const std::wstring service = product.id + L"Svc";
            const std::wstring key = kServices + service;
            // For the id Borcen this is Root\LEGACY_BORCENSVC. The same text is stored in the
            // service's Enum key and used as a path below kEnum, which is how the scan gets from
            // the service to its device.
            const std::wstring device = L"Root\\LEGACY_" + Upper(service);
            Str(RootKey::LocalMachine, key, L"ImagePath", L"\"" + f + L"\\svc.exe\"", view, RegType::ExpandString);
            Str(RootKey::LocalMachine, key, L"DisplayName", product.name + L" Service", view);
            Dword(RootKey::LocalMachine, key, L"Start", 2, view);
            Dword(RootKey::LocalMachine, key, L"Type", 16, view);
            Str(RootKey::LocalMachine, key, L"ObjectName", L"LocalSystem", view);
            Key(RootKey::LocalMachine, key + L"\\Security", view);
            Dword(RootKey::LocalMachine, key + L"\\Enum", L"Count", 1, view);
            Dword(RootKey::LocalMachine, key + L"\\Enum", L"NextInstance", 1, view);
            Str(RootKey::LocalMachine, key + L"\\Enum", L"0", device + L"\\0000", view);
            Str(RootKey::LocalMachine, kEnum + device + L"\\0000", L"Service", service, view);
            Dword(RootKey::LocalMachine, kEnum + device + L"\\0000", L"Legacy", 1, view);
            Key(RootKey::LocalMachine, kEnum + device + L"\\0000\\Control", view);
            OwnKey(p, RootKey::LocalMachine, key, view);
            // The device key is recorded without the instance 0000, so instance and Control
            // sub-key are covered by it.
            OwnKey(p, RootKey::LocalMachine, kEnum + device, view);
            ExpectKey(p, RootKey::LocalMachine, key);
            ExpectKey(p, RootKey::LocalMachine, kEnum + device);
        }
        if (want(40)) {
            // Named by the display name, blanks included, unlike the service, which uses the id.
            const std::wstring source = std::wstring(kServices) + L"eventlog\\Application\\" + product.name;
            Str(RootKey::LocalMachine, source, L"EventMessageFile", f + L"\\msg.dll", view, RegType::ExpandString);
            Dword(RootKey::LocalMachine, source, L"TypesSupported", 7, view);
            OwnKey(p, RootKey::LocalMachine, source, view);
            if (!machineNameShared) ExpectKey(p, RootKey::LocalMachine, source);
        }
        if (want(50)) {
            // Two rules for the same executable. Each has a random id as its value name, so
            // nothing but the App= part of the data tells whose it is.
            for (const wchar_t* protocol : {L"6", L"17"}) {
                const std::wstring rule = Guid();
                Str(RootKey::LocalMachine, kFirewallRules, rule,
                    L"v2.10|Action=Allow|Active=TRUE|Dir=In|Protocol=" + std::wstring(protocol) + L"|App=" + exe +
                        L"|Name=" + product.name + L"|",
                    view);
                OwnValue(p, RootKey::LocalMachine, kFirewallRules, rule, view);
                ExpectValue(p, RootKey::LocalMachine, kFirewallRules, rule);
            }
        }
        if (want(30)) {
            const std::wstring cpls = std::wstring(kVersion) + L"Control Panel\\Cpls";
            // The .cpl file is not planted; as with the plugin path above, the value is recognised
            // by its folder.
            Str(RootKey::LocalMachine, cpls, product.id, f + L"\\" + product.id + L".cpl", view);
            OwnValue(p, RootKey::LocalMachine, cpls, product.id, view);
            ExpectValue(p, RootKey::LocalMachine, cpls, product.id);
        }
        if (want(20)) {
            const std::wstring client = L"SOFTWARE\\Clients\\StartMenuInternet\\" + product.id + L".exe";
            Str(RootKey::LocalMachine, client, L"", product.name, view);
            Str(RootKey::LocalMachine, client + L"\\shell\\open\\command", L"", L"\"" + exe + L"\"", view);
            OwnKey(p, RootKey::LocalMachine, client, view);
            ExpectKey(p, RootKey::LocalMachine, client);
        }
        if (want(60)) {
            Str(RootKey::CurrentUser, kMuiCache, exe, product.name, view);
            // Here the path is the value's name and the product's name is the data, so a scan that
            // looks at data alone would miss it.
            OwnValue(p, RootKey::CurrentUser, kMuiCache, exe, view);
            ExpectValue(p, RootKey::CurrentUser, kMuiCache, exe);
        }
        const std::wstring uninstallKey = std::wstring(kVersion) + L"Uninstall\\" + product.UninstallKeyName();
        const RootKey uninstallRoot = product.perUser ? RootKey::CurrentUser : RootKey::LocalMachine;
        // The planted program's entry is left out when the option says so, unless it is an
        // installer product, which keeps its entry in either case. Other products have one
        // regardless.
        if (!p || options_.keepsUninstallKey || !product.productCode.empty()) {
            UninstallEntry(product, p != nullptr);
            OwnKey(p, uninstallRoot, uninstallKey, view);
            // Found by the key's name from the record, so it is expected even when the program's
            // folder cannot be known.
            ExpectKey(p, uninstallRoot, uninstallKey, Basis::Id);
        }
        if (!product.productCode.empty()) RegisterInstallerData(product, p);

        // Data folders below the vendor's folder, with a junction back up to the vendor's folder.
        const std::wstring commonData =
            std::wstring(fake_paths::kProgramData) + L"\\" + product.house + L"\\" + product.name;
        const std::wstring userData = std::wstring(fake_paths::kAppData) + L"\\" + product.house + L"\\" + product.name;
        File(commonData + L"\\library.db", 2048);
        File(commonData + L"\\Logs\\install.log", 300);
        // With None there is no folder of the product's own here; AddSharedSettings plants the one
        // its versions share.
        if (product.userData != UserData::None) {
            File(userData + L"\\settings.ini", 120);
            // The junction leads back to the vendor's folder, so a walk that followed it would
            // pass through this product's folder and its Cache again without end.
            fake_.files.AddJunction(userData + L"\\Cache", std::wstring(fake_paths::kAppData) + L"\\" + product.house);
        }
        if (!p) {
            Landmark(planted_, commonData, product.name + L"'s data folder");
            if (product.userData != UserData::None) Landmark(planted_, userData, product.name + L"'s settings folder");
        }
        // The Start menu folder and the desktop shortcut; a program for the user alone has them in the user's menu.
        const std::wstring menu =
            std::wstring(product.perUser ? fake_paths::kStartMenu : fake_paths::kCommonStartMenu) + L"\\Programs\\" +
            product.name;
        // Both shortcuts name the real install folder, also when the record's location and
        // uninstaller were moved elsewhere.
        Link(menu + L"\\" + product.name + L".lnk", exe);
        Link(menu + L"\\Uninstall " + product.name + L".lnk", f + L"\\unins000.exe");
        const std::wstring desktopLink = std::wstring(fake_paths::kDesktop) + L"\\" + product.name + L".lnk";
        if (want(60)) Link(desktopLink, exe);
        // A shortcut in a folder named unlike the program, found only by its target.
        const std::wstring toolsLink = std::wstring(fake_paths::kStartMenu) + L"\\Programs\\" + product.vendor +
                                       L" Tools\\" + product.name + L" Settings.lnk";
        Link(toolsLink, exe);
        if (p) {
            // The folder of this shortcut is named after the vendor, so the shortcut alone is
            // owned and expected.
            p->ownedFiles.insert(Upper(toolsLink));
            ExpectFile(p, toolsLink);
        }
        if (p) {
            // The data folders are found by name below the publisher's folder; with another copy of the product
            // in them they are no one copy's.
            std::vector<std::wstring> dataFolders;
            if (product.userData != UserData::SharedWithCopy) dataFolders.push_back(commonData);
            if (product.userData == UserData::Own) {
                dataFolders.push_back(userData);
                // As with the install folder, the junction has to be known before ExpectTree runs.
                p->junctions.push_back(Upper(userData + L"\\Cache"));
            }
            for (const std::wstring& folder : dataFolders) {
                // The folder is the program's in either case. With a vendor folder named unlike
                // the publisher a scan is not required to find it, so it is owned but not
                // expected.
                p->ownedFolderTrees.push_back(Upper(folder));
                if (product.HouseIsPublisher()) ExpectTree(p, folder);
            }
            // The Start menu folder is found by name; its shortcuts by their target, also when the name is shared.
            p->ownedFolderTrees.push_back(Upper(menu));
            if (product.userData == UserData::SharedWithCopy) {
                // The folder name is shared with the other copy here, so its contents are expected
                // one by one, by target, and no walk result for the folder as a tree is assumed.
                for (const auto& link : fake_.files.ListTree(menu)) ExpectFile(p, link);
            } else {
                ExpectTree(p, menu);
            }
            // The planted program has this shortcut for certain, because want answers yes for it
            // without a draw.
            p->ownedFiles.insert(Upper(desktopLink));
            ExpectFile(p, desktopLink);
        }
    }

    // What Windows Installer keeps of a product: its upgrade code, per-user product and component keys (one
    // component shared with another product, one naming the install folder), folder entries, the class keys
    // and the cached package folder.
    void RegisterInstallerData(const Product& product, PlantedProgram* p) {
        // Two views are in use from here on: view for the class keys at the end and installerView
        // for the installer's own data. Mixing them up would record keys at places where they were
        // not written.
        const RegView view = product.view;
        // The installer's own keys live in the 64-bit view on this 64-bit machine, for 32-bit products too.
        const RegView installerView = RegView::Wow64_64;
        const std::wstring& f = product.folder;
        // The upgrade code is used twice, in the UpgradeCodes key here and in the class key below,
        // so it is chosen once. A shape that shares it hands it over already packed.
        const std::wstring packed = Packed(product.productCode),
                           upgrade = product.upgradeCode.empty() ? Packed(Guid()) : product.upgradeCode;
        const std::wstring installer = std::wstring(kVersion) + L"Installer\\";
        const std::wstring system = installer + L"UserData\\S-1-5-18\\";

        // Versions installed side by side share their upgrade code: each one's entry in its key is its own.
        const std::wstring upgradeKey = installer + L"UpgradeCodes\\" + upgrade;
        // The entry's name is the packed product code; its data plays no part.
        Str(RootKey::LocalMachine, upgradeKey, packed, L"", installerView);
        if (product.upgradeShared) {
            OwnValue(p, RootKey::LocalMachine, upgradeKey, packed, installerView);
            // With two versions under one code the value is the program's and the key a landmark.
            // Without sharing, the whole key is the program's.
            ExpectValue(p, RootKey::LocalMachine, upgradeKey, packed, Basis::Id);
            Landmark(p, RootKey::LocalMachine, upgradeKey, installerView, L"the upgrade code's key of two versions");
        } else {
            OwnKey(p, RootKey::LocalMachine, upgradeKey, installerView);
            ExpectKey(p, RootKey::LocalMachine, upgradeKey, Basis::Id);
        }
        const std::wstring productKey = system + L"Products\\" + packed;
        Str(RootKey::LocalMachine, productKey + L"\\InstallProperties", L"DisplayName", product.name, installerView);
        // Names the same location as the uninstall entry, so in the misplaced cases it too points
        // at a folder that is not the program's.
        Str(RootKey::LocalMachine, productKey + L"\\InstallProperties", L"InstallLocation", product.Location() + L"\\",
            installerView);
        OwnKey(p, RootKey::LocalMachine, productKey, installerView);
        ExpectKey(p, RootKey::LocalMachine, productKey, Basis::Id);
        // One component names the executable and the other the folder with its backslash. Both are
        // found by the packed product code in the value's name, so they are expected without a
        // known folder.
        for (const std::wstring& keyPath : {f + L"\\" + product.id + L".exe", f + L"\\"}) {
            const std::wstring component = system + L"Components\\" + Packed(Guid());
            Str(RootKey::LocalMachine, component, packed, keyPath, installerView);
            OwnKey(p, RootKey::LocalMachine, component, installerView);
            ExpectKey(p, RootKey::LocalMachine, component, Basis::Id);
        }
        // The vendor's shared library, installed by another product too: only this product's value is its own.
        const std::wstring shared = system + L"Components\\" + Packed(Guid());
        const std::wstring sharedDll =
            CommonFiles(view) + L"\\" + product.house + L"\\" + WithoutSpaces(product.house) + L"Shared.dll";
        // The first value stands for another product, under a random code. It keeps the component
        // key from being the program's and leaves it one value.
        Str(RootKey::LocalMachine, shared, Packed(Guid()), sharedDll, installerView);
        Str(RootKey::LocalMachine, shared, packed, sharedDll, installerView);
        OwnValue(p, RootKey::LocalMachine, shared, packed, installerView);
        ExpectValue(p, RootKey::LocalMachine, shared, packed, Basis::Id);

        const std::wstring folders = installer + L"Folders";
        // In this key the folder path is the value's name. The entries can be matched by path
        // alone, so they use the default basis and are not expected while the folder is unknown.
        for (const std::wstring& folder : {f + L"\\", f + L"\\Docs\\"}) {
            Str(RootKey::LocalMachine, folders, folder, L"", installerView);
            OwnValue(p, RootKey::LocalMachine, folders, folder, installerView);
            ExpectValue(p, RootKey::LocalMachine, folders, folder);
        }
        // The vendor's shared folder, left unrecorded because it is not the program's to remove.
        Str(RootKey::LocalMachine, folders, CommonFiles(view) + L"\\" + product.house + L"\\", L"", installerView);

        // The class keys lie in the product's own view, unlike the data above, and are named by
        // the packed code, so a product code is enough to find them.
        ClassDefault(L"Installer\\Products\\" + packed, L"", view);
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\Products\\" + packed), L"ProductName", product.name, view);
        OwnClassKey(p, L"Installer\\Products\\" + packed, view, true, Basis::Id);
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\Features\\" + packed), L"Complete", L"", view);
        OwnClassKey(p, L"Installer\\Features\\" + packed, view, true, Basis::Id);
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\UpgradeCodes\\" + upgrade), packed, L"", view);
        if (product.upgradeShared) {
            // The same choice as for the installer's own key: a shared code gives one value, on
            // the machine side and in the class root, and an unshared one the whole key.
            OwnClassValue(p, L"Installer\\UpgradeCodes\\" + upgrade, packed, view, Basis::Id);
        } else {
            OwnClassKey(p, L"Installer\\UpgradeCodes\\" + upgrade, view, true, Basis::Id);
        }

        // Named by the product code alone.
        const std::wstring cache =
            std::wstring(fake_paths::kProgramData) + L"\\Microsoft\\Installer\\" + product.productCode;
        // This folder has the braced code as its name and not the packed one. Its file is noted
        // one by one, next to the folder, with the product code as the reason.
        File(cache + L"\\" + product.id + L".ico");
        if (p) {
            p->ownedFolderTrees.push_back(Upper(cache));
            ExpectFile(p, cache, Basis::Id);
            ExpectFile(p, cache + L"\\" + product.id + L".ico", Basis::Id);
        }
    }

    // ---- Shapes: what the planted program is called and where its record points, and what lies around it

    // The text type's verb is listed before or after the system's "open" by its name.
    bool FitsShape(const Product& program) const {
        // Compares capitals: BORCENEDIT sorts before OPEN, while TAVSOLEDIT sorts after it. The
        // verb's name has to match the one AddTextTypeVerb writes.
        const bool beforeOpen = Upper(program.id + L"Edit") < L"OPEN";
        if (options_.shape == Shape::TextTypeFirstVerb) return beforeOpen;
        if (options_.shape == Shape::TextTypeVerb) return !beforeOpen;
        return true;
    }

    void ShapeProgram(Product& program) {
        switch (options_.shape) {
            case Shape::NamedAsVendor:
                // The name becomes the vendor's, so the install folder is ...\Borcen Labs\Borcen
                // Labs and the settings key repeats the name in the same way. A match by name
                // alone would then hit the vendor's folder.
                Rename(program, program.vendor);
                break;
            case Shape::NamedAsVendorKey: {
                // Takes the text up to the first blank, or the whole name if there is none.
                // "Borcen Labs" gives the house Borcen, the publisher Borcen Software Inc and the
                // product Borcen. HouseIsPublisher is then false, so keys and folders found
                // through the publisher's name are no longer expected.
                const std::wstring house = program.vendor.substr(0, program.vendor.find(L' '));
                program.house = house;
                program.vendor = house + L" Software Inc";
                Rename(program, house);
                break;
            }
            case Shape::SharedUpgradeCode:
                if (program.productCode.empty()) program.productCode = Guid();  // only an installer product has one
                program.upgradeCode = Packed(Guid());
                // Makes RegisterInstallerData record one value in the upgrade keys and not the
                // keys themselves.
                program.upgradeShared = true;
                break;
            case Shape::VersionsShareSettings:
                // The suffix is four characters long, and ShapeProducts and AddSharedSettings cut
                // exactly four to get the common name back. A suffix of another length has to be
                // changed in those places too.
                Rename(program, program.name + L" 4.4");
                program.userData = UserData::None;
                break;
            case Shape::UserAndMachineCopies:
                program.userData = UserData::SharedWithCopy;
                break;
            case Shape::HostWithPlugin:
                // AddPluginKeys writes below the host's settings keys, so these may no longer be
                // expected as a whole.
                program.settingsKeyShared = true;
                break;
            default:
                break;
        }
        // Comes after the shape, so a name given by the test replaces the one the shape chose.
        // Adding it to the used words keeps Word from drawing the same word for another product.
        if (!options_.programName.empty()) {
            usedWords_.insert(Upper(options_.programName));
            Rename(program, options_.programName);
        }
    }

    // products[0] and products[1] are the program's sister products.
    void ShapeProducts(const Product& program, std::vector<Product>& products) {
        switch (options_.shape) {
            case Shape::SharedUpgradeCode: {
                Product& other = products[1];  // the other version, under the same upgrade code
                // Without a product code RegisterInstallerData would not run for the other
                // version, and the shared upgrade key would hold one entry.
                if (other.productCode.empty()) other.productCode = Guid();
                other.upgradeCode = program.upgradeCode;
                break;
            }
            case Shape::VersionsShareSettings: {
                // "Borcen 4.4" gives the base Borcen, and the sisters become Borcen Tools and
                // Borcen 4.2. The names Sibling gave them, such as "Borcen 4.42", would not be
                // versions of the same program.
                const std::wstring base = program.name.substr(0, program.name.size() - 4);
                Rename(products[0], base + L" Tools");
                Rename(products[1], base + L" 4.2");
                products[1].userData = UserData::None;
                break;
            }
            case Shape::HostWithPlugin: {
                plugin_ = NewProduct(VendorName(), program.view);
                // NewProduct put the plugin into its own vendor's folder; this moves it inside the
                // host's. It must happen before push_back, because the list takes a copy and
                // AddPluginKeys reads plugin_ later.
                plugin_.folder = program.folder + L"\\Plugins\\" + plugin_.name;
                products.push_back(plugin_);
                break;
            }
            default:
                break;
        }
    }

    // The n-th product of another vendor.
    static const Product& OtherVendors(const std::vector<Product>& products, const Product& program, int n) {
        for (const auto& product : products) {
            // The test on n comes last, so n counts down just for products that passed the others:
            // not the program's vendor and not inside its folder, which rules out the plugin. With
            // too few matches the last product of the list is returned, so ask for high numbers
            // only with enough vendors.
            if (product.house != program.house && product.folder.rfind(program.folder + L"\\", 0) != 0 && n-- == 0)
                return product;
        }
        return products.back();
    }

    void PlaceProgram(Product& program, const std::vector<Product>& products) const {
        // Changes what the program's entry and record say, not where its files are: folder stays,
        // and Register still plants everything there.
        if (options_.location == Location::OwnFolder) return;
        const std::wstring profile = fake_paths::kProfile;
        switch (options_.location) {
            case Location::DriveRoot:
                // No backslash at the end, because UninstallEntry and FillRecord add one and make
                // it C:\.
                program.location = L"C:";
                break;
            case Location::ProgramFiles:
                program.location = ProgramFiles(program.view);
                break;
            case Location::CommonFiles:
                program.location = CommonFiles(program.view);
                break;
            case Location::ProgramData:
                program.location = fake_paths::kProgramData;
                break;
            case Location::Windows:
                program.location = fake_paths::kWindows;
                break;
            case Location::SysWow64:
                program.location = fake_paths::kSystemX86;
                break;
            case Location::ProfilesRoot:
                program.location = L"C:\\Users";
                break;
            case Location::Profile:
                program.location = profile;
                break;
            case Location::Downloads:
                program.location = profile + L"\\Downloads";
                break;
            case Location::Documents:
                program.location = profile + L"\\Documents";
                break;
            case Location::Desktop:
                program.location = profile + L"\\Desktop";
                break;
            case Location::Pictures:
                program.location = profile + L"\\Pictures";
                break;
            case Location::Music:
                program.location = profile + L"\\Music";
                break;
            case Location::Videos:
                program.location = profile + L"\\Videos";
                break;
            case Location::LocalPrograms:
                program.location = std::wstring(fake_paths::kLocalAppData) + L"\\Programs";
                break;
            case Location::VendorFolder:
                // Cuts the last part off: ...\Borcen Labs\Vexsol becomes ...\Borcen Labs, a folder
                // the sister products live in as well.
                program.location = program.folder.substr(0, program.folder.rfind(L'\\'));
                break;
            case Location::OtherProgramsFolder:
                // Another vendor's real install folder. A scan that trusted the record would list
                // a different program.
                program.location = OtherVendors(products, program, 0).folder;
                break;
            case Location::OwnFolder:
                break;
        }
        // Moves the last two hints away from the real folder as well. From then on Build treats
        // the folder as unknown, and what can be found by folder or name is no longer expected.
        if (options_.uninstallerInLocation) {
            program.uninstaller = program.location + L"\\unins000.exe";
            program.icon = program.location + L"\\" + program.id + L".exe";
        }
    }

    void AddShape(const Product& program, const std::vector<Product>& products, PlantedProgram& planted) {
        if (options_.location != Location::OwnFolder) {
            // Another program's folder is already filled by that program's own Register call, so
            // it needs no clutter.
            if (options_.location != Location::OtherProgramsFolder) AddClutter(program.Location(), program.view);
            if (options_.location == Location::Downloads)
                File(program.Location() + L"\\" + program.id + L"Setup.exe", 4096);  // the user's download, not its
            if (options_.uninstallerInLocation) {
                // These two files are the program's, though they lie in a folder that is not. They
                // are owned but not expected.
                for (const std::wstring& file : {program.Uninstaller(), program.Icon()}) {
                    File(file, 4096);
                    planted.ownedFiles.insert(Upper(file));
                }
            }
        }
        switch (options_.shape) {
            // In both shapes the vendor and the product share a name, so both need the vendor's
            // own content beside the product's.
            case Shape::NamedAsVendor:
            case Shape::NamedAsVendorKey:
                AddVendorContent(program, planted);
                break;
            case Shape::TextTypeVerb:
                // In this shape the verb follows the system's verbs. For the next shape Build has
                // already added it, ahead of them, so there just the surroundings are planted.
                AddTextType(program, products, planted);
                AddTextTypeVerb(program, planted);
                break;
            case Shape::TextTypeFirstVerb:
                AddTextType(program, products, planted);
                break;
            case Shape::SharedExtensions:
                AddSharedExtensions(program, products, planted);
                break;
            case Shape::SharedTypeLibAndAppId:
                AddSharedClassReferences(program, products, planted);
                break;
            case Shape::GenericName:
                AddFoldersNamedLikeTheProgram(program, products, planted);
                break;
            case Shape::VersionsShareSettings:
                AddSharedSettings(program, products, planted);
                break;
            case Shape::UserAndMachineCopies:
                AddOtherCopy(program, planted);
                break;
            case Shape::HostWithPlugin:
                AddPluginKeys(program, planted);
                break;
            default:
                break;
        }
    }

    // Other programs' files in a folder that is not the planted program's, and registrations of the system's
    // kind naming them: a Run value, a class, a file type, an App Paths key, a service, an event source, a
    // firewall rule, a MUICache entry, vendor keys, shortcuts. The first is a registered program.
    void AddClutter(const std::wstring& folder, RegView view) {
        // A folder in the profile gives its registered tool an uninstall key below
        // HKEY_CURRENT_USER, any other one below HKEY_LOCAL_MACHINE.
        const bool userSide = Upper(folder).rfind(Upper(fake_paths::kProfile), 0) == 0;
        const std::wstring run = std::wstring(kVersion) + L"Run";
        for (int i = 0; i < 3; ++i) {
            const std::wstring tool = Word(2), toolFolder = folder + L"\\" + tool;
            // The executable lies in a folder of its own and the library directly in the shared
            // folder, so both a sub-folder and a loose file belong to strangers.
            const std::wstring exe = toolFolder + L"\\" + tool + L".exe",
                               dll = folder + L"\\" + LowerCase(tool) + L".dll";
            File(exe, 2048);
            File(toolFolder + L"\\" + tool + L".ini");
            File(dll, 4096);
            File(folder + L"\\" + tool + L".log");
            Landmark(planted_, toolFolder, L"another program, " + tool);
            Landmark(planted_, dll, L"another program's library");
            // The entries from here on name paths below the shared folder. If the scan took the
            // record's location for the program's folder, they would match it.
            Str(RootKey::LocalMachine, run, tool, L"\"" + exe + L"\" /background", view);
            Str(RootKey::CurrentUser, run, tool + L"Helper", exe + L" /tray", view);
            const std::wstring clsid = Guid(), progId = tool + L".Object.1";
            ClassDefault(L"CLSID\\" + clsid, tool + L" Object", view);
            ClassDefault(L"CLSID\\" + clsid + L"\\InprocServer32", dll, view);
            ClassDefault(L"CLSID\\" + clsid + L"\\ProgID", progId, view);
            ClassDefault(progId + L"\\CLSID", clsid, view);
            const std::wstring type = LowerCase(tool) + L"file";
            ClassDefault(type + L"\\shell\\open\\command", L"\"" + exe + L"\" \"%1\"", view);
            ClassDefault(L"." + LowerCase(tool), type, view);
            const std::wstring appPath = std::wstring(kVersion) + L"App Paths\\" + tool + L".exe";
            Str(RootKey::LocalMachine, appPath, L"", exe, view);
            Str(RootKey::LocalMachine, appPath, L"Path", toolFolder, view);
            const std::wstring service = std::wstring(kServices) + tool + L"Svc";
            Str(RootKey::LocalMachine, service, L"ImagePath", L"\"" + exe + L"\" -service", RegView::Native,
                RegType::ExpandString);
            Dword(RootKey::LocalMachine, service, L"Start", 2, RegView::Native);
            Str(RootKey::LocalMachine, std::wstring(kServices) + L"eventlog\\Application\\" + tool, L"EventMessageFile",
                dll, RegView::Native, RegType::ExpandString);
            Str(RootKey::LocalMachine, kFirewallRules, Guid(),
                L"v2.10|Action=Allow|Active=TRUE|Dir=In|App=" + exe + L"|Name=" + tool + L"|", RegView::Native);
            Str(RootKey::CurrentUser, kMuiCache, exe, tool, RegView::Native);
            Str(RootKey::LocalMachine, L"SOFTWARE\\" + tool, L"InstallDir", toolFolder, view);
            // Root names the shared folder itself and LastFolder the same with a backslash, so an
            // exact comparison with the record's location hits them too.
            Str(RootKey::LocalMachine, L"SOFTWARE\\" + tool, L"Root", folder, view);
            Str(RootKey::CurrentUser, L"Software\\" + tool + L"\\Settings", L"LastFolder", folder + L"\\", view);
            Link(std::wstring(fake_paths::kDesktop) + L"\\" + tool + L".lnk", exe);
            Link(std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs\\" + tool + L"\\" + tool + L".lnk", exe);
            // The pairs must all have std::wstring as their second type, or the list in the braces
            // would not compile.
            for (const auto& [root, key] : {std::pair{RootKey::LocalMachine, L"SOFTWARE\\" + tool},
                                            std::pair{RootKey::CurrentUser, L"Software\\" + tool},
                                            std::pair{RootKey::LocalMachine, std::wstring(kClasses) + type},
                                            std::pair{RootKey::LocalMachine, service}})
                Landmark(planted_, root, key, view, L"another program's key, " + tool);
            // One of the three tools also has an uninstall entry, which makes it an installed
            // program whose folder lies inside the record's location. The other two are known from
            // their files and entries alone.
            if (i == 0) {
                Product registered;
                registered.vendor = registered.house = tool + L" Labs";
                registered.name = registered.id = tool;
                registered.folder = toolFolder;
                registered.view = view;
                registered.perUser = userSide;
                registered.uninstaller = toolFolder + L"\\uninstall.exe";
                registered.icon = exe;
                UninstallEntry(registered);
            }
        }
        File(folder + L"\\readme.txt", 300);
        // Hidden and system attributes as well, so the folder also holds a file that ordinary
        // listings leave out.
        File(folder + L"\\desktop.ini", 64, attr::kHidden | attr::kSystem | attr::kArchive);
    }

    // The vendor's key and folders hold the vendor's own values and files beside its products'.
    void AddVendorContent(const Product& program, PlantedProgram& planted) {
        const RegView view = program.view;
        const std::wstring& house = program.house;
        // These values stand in the vendor's key itself, one level above the product's. With equal
        // names the program's key is SOFTWARE\Borcen\Borcen, and a match on the name alone would
        // already stop at SOFTWARE\Borcen.
        Dword(RootKey::LocalMachine, L"SOFTWARE\\" + house, L"Telemetry", 1, view);
        Str(RootKey::LocalMachine, L"SOFTWARE\\" + house, L"Root", ProgramFiles(view) + L"\\" + house, view);
        Str(RootKey::CurrentUser, L"Software\\" + house, L"Language", L"en-US", view);
        // Files of the vendor beside the product's data folder, so listing the vendor's folder for
        // the product would take them along.
        File(std::wstring(fake_paths::kAppData) + L"\\" + house + L"\\Shared\\license.dat");
        File(std::wstring(fake_paths::kProgramData) + L"\\" + house + L"\\Updates\\catalog.xml");
        Landmark(&planted, RootKey::LocalMachine, L"SOFTWARE\\" + house, view, L"the vendor's key");
        Landmark(&planted, RootKey::CurrentUser, L"Software\\" + house, view, L"the vendor's user key");
        for (const wchar_t* base : {fake_paths::kAppData, fake_paths::kProgramData})
            Landmark(&planted, std::wstring(base) + L"\\" + house, L"the vendor's data folder");
        // The parent of the install folder has the same name as the folder itself in these shapes.
        Landmark(&planted, program.folder.substr(0, program.folder.rfind(L'\\')), L"the vendor's install folder");
    }

    // The system's text type as Windows has it, with another program's verb in it.
    void AddTextType(const Product& program, const std::vector<Product>& products, PlantedProgram& planted) {
        // Planted in both views, so the type is complete whichever view the program was given.
        for (RegView view : {RegView::Native, RegView::Wow64_64}) {
            ClassDefault(L"txtfile", L"Text Document", view);
            Str(RootKey::LocalMachine, std::wstring(kClasses) + L"txtfile\\DefaultIcon", L"",
                L"%SystemRoot%\\system32\\imageres.dll,-102", view, RegType::ExpandString);
            // The print verb is written here and the open verb by AddSystemRegistrations, so the
            // type has system verbs besides those of programs.
            ClassDefault(L"txtfile\\shell\\print\\command", L"%SystemRoot%\\system32\\NOTEPAD.EXE /p %1", view);
            Str(RootKey::LocalMachine, std::wstring(kClasses) + L".txt", L"Content Type", L"text/plain", view);
            Str(RootKey::LocalMachine, std::wstring(kClasses) + L".txt", L"PerceivedType", L"text", view);
            Str(RootKey::LocalMachine, std::wstring(kClasses) + L".txt\\ShellNew", L"NullFile", L"", view);
        }
        // Named to sort after "open", so that the program's verb stays the first where it is meant to be.
        const Product& other = OtherVendors(products, program, 0);
        const std::wstring verb = L"txtfile\\shell\\SendTo" + other.id;
        // A verb of the same kind as the program's but with another folder in its command, so
        // being a verb of the text type proves nothing.
        ClassDefault(verb + L"\\command", L"\"" + other.folder + L"\\" + other.id + L".exe\" /send \"%1\"", other.view);
        Landmark(&planted, RootKey::LocalMachine, kClasses + verb, other.view, L"another program's verb");
        Landmark(&planted, RootKey::LocalMachine, std::wstring(kClasses) + L"txtfile", program.view,
                 L"the system's text type");
    }

    void AddTextTypeVerb(const Product& program, PlantedProgram& planted) {
        const std::wstring verb = L"txtfile\\shell\\" + program.id + L"Edit";
        ClassDefault(verb, L"Edit with " + program.name, program.view);
        ClassDefault(verb + L"\\command", L"\"" + program.folder + L"\\" + program.id + L".exe\" \"%1\"", program.view);
        // The verb's key is the program's and the type around it is not. It is expected on the
        // machine side, without a class-root twin.
        OwnKey(&planted, RootKey::LocalMachine, kClasses + verb, program.view);
        ExpectKey(&planted, RootKey::LocalMachine, kClasses + verb);
    }

    // The program opens the system's .txt and .xml (it took .xml's default over) and another program's extension:
    // only its entries in their lists are its own.
    void AddSharedExtensions(const Product& program, const std::vector<Product>& products, PlantedProgram& planted) {
        const RegView view = program.view;
        const std::wstring progId = program.id + L".Document.1";
        const Product& other = OtherVendors(products, program, 0);
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L".txt", L"Content Type", L"text/plain", view);
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L".txt", L"PerceivedType", L"text", view);
        ClassDefault(L"xmlfile", L"XML Document", view);
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L"xmlfile\\shell\\open\\command", L"",
            L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", view, RegType::ExpandString);
        const std::wstring xml = std::wstring(kClasses) + L".xml";
        // The extension now opens with the program, which makes it look like the program's. Its
        // content type, its list and the other entries remain the system's or other programs'.
        ClassDefault(L".xml", progId, view);
        Str(RootKey::LocalMachine, xml, L"Content Type", L"text/xml", view);
        Str(RootKey::LocalMachine, xml, L"PerceivedType", L"text", view);
        Str(RootKey::LocalMachine, xml + L"\\OpenWithProgids", L"xmlfile", L"", view);
        // A second program's entry next to the program's own, so the list as a whole belongs to
        // neither.
        Str(RootKey::LocalMachine, xml + L"\\OpenWithProgids", other.id + L".Document.1", L"", view);
        Str(RootKey::LocalMachine, xml + L"\\OpenWithProgids", progId, L"", view);
        OwnValue(&planted, RootKey::LocalMachine, xml, L"", view);  // the program's, though .xml is not
        OwnClassValue(&planted, L".xml\\OpenWithProgids", progId, view);
        Landmark(&planted, RootKey::LocalMachine, xml, view, L"the system's .xml");

        const Product& owner = OtherVendors(products, program, 1);
        // The extension and the class it names are spelled as in Register. If the owner registers
        // its document type too, the two calls write the same data and do not clash.
        const std::wstring extension = L"." + LowerCase(owner.id);
        ClassDefault(extension, owner.id + L"File", view);
        Str(RootKey::LocalMachine, kClasses + extension, L"Content Type", L"application/x-" + LowerCase(owner.id),
            view);
        Str(RootKey::LocalMachine, kClasses + extension + L"\\OpenWithProgids", progId, L"", view);
        OwnClassValue(&planted, extension + L"\\OpenWithProgids", progId, view);
        Landmark(&planted, RootKey::LocalMachine, kClasses + extension, view, owner.name + L"'s extension");
    }

    // Two more classes of the program: one describing itself with the system's standard type library and sharing
    // its AppID with another vendor's class, one using that vendor's type library. Neither library nor the AppID
    // is the program's.
    void AddSharedClassReferences(const Product& program, const std::vector<Product>& products,
                                  PlantedProgram& planted) {
        const RegView view = program.view;
        const Product& other = OtherVendors(products, program, 0);
        // Both ids are used by the other vendor's class as well as by the program's classes
        // further down.
        const std::wstring sharedAppId = Guid(), otherTypeLib = Guid();
        const std::wstring otherClass = L"CLSID\\" + Guid();
        ClassDefault(otherClass, other.name + L" Automation", view);
        ClassDefault(otherClass + L"\\InprocServer32", other.folder + L"\\" + other.id + L"Core.dll", view);
        // This reference is what makes the AppID shared: a class outside the program's folder
        // needs it too.
        Str(RootKey::LocalMachine, kClasses + otherClass, L"AppID", sharedAppId, view);
        ClassDefault(otherClass + L"\\TypeLib", otherTypeLib, view);
        ClassDefault(L"AppID\\" + sharedAppId, other.name, view);
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L"AppID\\" + sharedAppId, L"DllSurrogate", L"", view);
        ClassDefault(L"TypeLib\\" + otherTypeLib + L"\\1.0", other.name + L" Type Library", view);
        ClassDefault(L"TypeLib\\" + otherTypeLib + L"\\1.0\\0\\win32", other.folder + L"\\" + other.id + L".tlb", view);
        const std::wstring systemClass = L"CLSID\\" + Guid();
        ClassDefault(systemClass + L"\\InprocServer32", L"C:\\Windows\\system32\\" + LowerCase(Word(2)) + L".dll",
                     view);
        // A system class that uses the same standard library, so that library has users beyond the
        // program.
        ClassDefault(systemClass + L"\\TypeLib", kStdOleTypeLib, view);

        const std::wstring& f = program.folder;
        const std::wstring automation = L"CLSID\\" + Guid(), connector = L"CLSID\\" + Guid();
        // The class is the program's by its server path. A scan that follows its references
        // unchecked from here would reach the standard type library and the shared AppID.
        ClassDefault(automation, program.name + L" Automation", view);
        ClassDefault(automation + L"\\InprocServer32", f + L"\\" + program.id + L"Core.dll", view);
        ClassDefault(automation + L"\\TypeLib", kStdOleTypeLib, view);
        Str(RootKey::LocalMachine, kClasses + automation, L"AppID", sharedAppId, view);
        OwnClassKey(&planted, automation, view);
        ClassDefault(connector, program.name + L" Connector", view);
        ClassDefault(connector + L"\\LocalServer32", L"\"" + f + L"\\" + program.id + L".exe\" /connector", view);
        // The connector is the program's class but describes itself with the other vendor's
        // library.
        ClassDefault(connector + L"\\TypeLib", otherTypeLib, view);
        OwnClassKey(&planted, connector, view);

        // The targets of the references are landmarks, so following one from an owned class does
        // not make it the program's.
        Landmark(&planted, RootKey::LocalMachine, std::wstring(kClasses) + L"AppID\\" + sharedAppId, view,
                 L"an AppID " + other.name + L"'s class uses too");
        Landmark(&planted, RootKey::LocalMachine, std::wstring(kClasses) + L"TypeLib\\" + otherTypeLib, view,
                 other.name + L"'s type library");
        Landmark(&planted, RootKey::LocalMachine, std::wstring(kClasses) + L"TypeLib\\" + kStdOleTypeLib, view,
                 L"the system's standard type library");
        Landmark(&planted, RootKey::LocalMachine, kClasses + otherClass, view, other.name + L"'s class");
    }

    // Folders named like a program with a common word for a name, in other programs' and vendors' folders.
    void AddFoldersNamedLikeTheProgram(const Product& program, const std::vector<Product>& products,
                                       PlantedProgram& planted) {
        const std::wstring& name = program.name;
        // Asks for the first, second and third matching product, so a world for this shape should
        // have at least three products of other vendors.
        const Product& first = OtherVendors(products, program, 0);
        const Product& second = OtherVendors(products, program, 1);
        const Product& third = OtherVendors(products, program, 2);
        const std::wstring inData =
            std::wstring(fake_paths::kProgramData) + L"\\" + first.house + L"\\" + first.name + L"\\" + name;
        File(inData + L"\\pending.dat");
        Landmark(&planted, inData, L"a folder of " + first.name + L"'s data");
        const std::wstring inVendor = std::wstring(fake_paths::kAppData) + L"\\" + second.house + L"\\" + name;
        File(inVendor + L"\\cache.bin");
        Landmark(&planted, inVendor, L"a folder of " + second.vendor + L"'s");
        const std::wstring inCommon = std::wstring(fake_paths::kProgramData) + L"\\" + second.house + L"\\" + name;
        File(inCommon + L"\\state.xml");
        Landmark(&planted, inCommon, L"a folder of " + second.vendor + L"'s");
        const std::wstring inInstall = third.folder + L"\\" + name;
        // The same file name as the program's executable apart from case, in another program's
        // folder. Neither the folder's name nor the file's is proof.
        File(inInstall + L"\\" + LowerCase(program.id) + L".exe");
        Landmark(&planted, inInstall, L"a folder in " + third.name + L"'s install folder");
        const std::wstring inMenu = std::wstring(fake_paths::kStartMenu) + L"\\Programs\\" + first.house + L"\\" + name;
        // The shortcut and its folder have the program's name, but the target belongs to another
        // program.
        Link(inMenu + L"\\" + name + L".lnk", first.folder + L"\\" + first.id + L".exe");
        Landmark(&planted, inMenu, L"a Start menu folder of " + first.vendor + L"'s");
        // The last part of these two keys is the program's name, while their data names the
        // folders of the products they really belong to.
        Str(RootKey::CurrentUser, L"Software\\" + first.house + L"\\" + first.name + L"\\" + name, L"Folder",
            first.folder, first.view);
        Str(RootKey::LocalMachine, L"SOFTWARE\\" + second.house + L"\\" + name, L"Path", second.folder, second.view);
    }

    // The program's older version shares the settings folder named without the version, a key named so below the
    // vendor's and a Start menu folder holding both versions' shortcuts.
    void AddSharedSettings(const Product& program, const std::vector<Product>& products, PlantedProgram& planted) {
        const RegView view = program.view;
        const std::wstring base = program.name.substr(0, program.name.size() - 4);
        // Looked up by name because the list was shuffled since ShapeProducts named the older
        // version.
        const auto older = std::find_if(products.begin(), products.end(),
                                        [&](const Product& product) { return product.name == base + L" 4.2"; });
        // Lies directly below AppData, without a vendor folder, and has the name both versions
        // have in common.
        const std::wstring shared = std::wstring(fake_paths::kAppData) + L"\\" + base;
        File(shared + L"\\settings.xml", 512);
        File(shared + L"\\Profiles\\default.ini");
        Landmark(&planted, shared, L"the settings of both versions");
        const std::wstring userKey = L"Software\\" + program.house + L"\\" + base;
        Str(RootKey::CurrentUser, userKey, L"Theme", L"Dark", view);
        // The value mentions the program's version but no path, and the older version uses the key
        // too.
        Str(RootKey::CurrentUser, userKey, L"LastVersion", L"4.4", view);
        Landmark(&planted, RootKey::CurrentUser, userKey, view, L"the user key of both versions");
        const std::wstring machineKey = L"SOFTWARE\\" + program.house + L"\\" + base;
        Str(RootKey::LocalMachine, machineKey, L"SharedData", L"%APPDATA%\\" + base, view);
        Landmark(&planted, RootKey::LocalMachine, machineKey, view, L"the key of both versions");
        const std::wstring menu = std::wstring(fake_paths::kStartMenu) + L"\\Programs\\" + base;
        const std::wstring ownLink = menu + L"\\" + program.name + L".lnk";
        Link(ownLink, program.folder + L"\\" + program.id + L".exe");
        // Without the older version in the list its shortcut is left out; the folder stays a
        // landmark all the same.
        if (older != products.end())
            Link(menu + L"\\" + older->name + L".lnk", older->folder + L"\\" + older->id + L".exe");
        // In the shared menu folder just this shortcut is the program's, found by its target.
        planted.ownedFiles.insert(Upper(ownLink));
        ExpectFile(&planted, ownLink);
        Landmark(&planted, menu, L"the Start menu folder of both versions");
    }

    // The same product once more for the other side (the user or the machine), in a folder of its own, sharing
    // the user's settings, the data folder and the user key.
    void AddOtherCopy(const Product& program, PlantedProgram& planted) {
        // Starts from the program so that name, house and view agree, then drops what describes
        // the program's own installation. The empty fields fall back to the copy's folder.
        Product copy = program;
        copy.perUser = !program.perUser;
        copy.productCode.clear();
        copy.location.clear();
        copy.uninstaller.clear();
        copy.icon.clear();
        // Must follow the change of perUser, which decides between Program Files and the local
        // programs folder.
        copy.folder = FolderFor(copy);
        const std::wstring exe = copy.folder + L"\\" + copy.id + L".exe";
        File(exe, 4096);
        File(copy.folder + L"\\" + copy.id + L"Core.dll", 8192);
        File(copy.folder + L"\\Docs\\notes.txt");
        UninstallEntry(copy);
        // The copy's uninstall and Run entries go to the opposite root, so the same names can
        // exist on both sides without overwriting each other.
        const RootKey root = copy.perUser ? RootKey::CurrentUser : RootKey::LocalMachine;
        Str(root, std::wstring(kVersion) + L"Run", copy.id + L"Agent", L"\"" + exe + L"\" /agent", copy.view);
        const std::wstring userKey = L"Software\\" + copy.house + L"\\" + copy.name;
        // Register writes File1 into this same key for the program. The folder in the data is what
        // tells the two entries apart.
        Str(RootKey::CurrentUser, userKey + L"\\Recent", L"File2", copy.folder + L"\\Docs\\notes.txt", copy.view);
        const std::wstring userData = std::wstring(fake_paths::kAppData) + L"\\" + copy.house + L"\\" + copy.name;
        const std::wstring commonData = std::wstring(fake_paths::kProgramData) + L"\\" + copy.house + L"\\" + copy.name;
        // Register uses the same two data folders for the program, so neither may be listed as one
        // copy's.
        File(userData + L"\\layout.xml");
        File(commonData + L"\\machine.db", 1024);
        // The copy's menu folder lies on the other side as well, so it has the program's folder
        // name but a different path.
        const std::wstring menu = std::wstring(copy.perUser ? fake_paths::kStartMenu : fake_paths::kCommonStartMenu) +
                                  L"\\Programs\\" + copy.name;
        Link(menu + L"\\" + copy.name + L".lnk", exe);
        Landmark(&planted, copy.folder, L"the other copy's install folder");
        Landmark(&planted, menu, L"the other copy's Start menu folder");
        Landmark(&planted, userData, L"the settings of both copies");
        Landmark(&planted, commonData, L"the data of both copies");
        Landmark(&planted, RootKey::CurrentUser, userKey, copy.view, L"the user key of both copies");
    }

    // The host keeps a list of its plugins in its own keys; the plugin's folder lies inside the host's.
    void AddPluginKeys(const Product& program, PlantedProgram& planted) {
        const RegView view = program.view;
        // Register leaves this tree out when it notes the host's files, which works because
        // AddShape has run before.
        planted.foreignFolderTrees.push_back(Upper(plugin_.folder));
        Landmark(&planted, plugin_.folder, plugin_.name + L"'s install folder (a plugin registered on its own)");
        const std::wstring machineKey =
            L"SOFTWARE\\" + program.house + L"\\" + program.name + L"\\Plugins\\" + plugin_.name;
        // The plugin's path begins with the host's install folder, so a comparison by folder would
        // take this value for the host's.
        Str(RootKey::LocalMachine, machineKey, L"Path", plugin_.folder, view);
        Str(RootKey::LocalMachine, machineKey, L"Version", L"1.3", view);
        const std::wstring userKey =
            L"Software\\" + program.house + L"\\" + program.name + L"\\Plugins\\" + plugin_.name;
        Dword(RootKey::CurrentUser, userKey, L"Enabled", 1, view);
        Str(RootKey::CurrentUser, userKey, L"Presets", plugin_.folder + L"\\Presets", view);
        for (const auto& [root, key] :
             {std::pair{RootKey::LocalMachine, machineKey}, std::pair{RootKey::CurrentUser, userKey}}) {
            // The host's settings key is recorded as owned with everything below it; this takes
            // the plugin's branch out again.
            planted.foreignKeyTrees.push_back(Physical(root, key, view));
            Landmark(&planted, root, key, view, plugin_.name + L"'s key below the host's");
        }
    }

    void UninstallEntry(const Product& product, bool planted = false) {
        const RegView view = product.view;
        const std::wstring key = std::wstring(kVersion) + L"Uninstall\\" + product.UninstallKeyName();
        const RootKey root = product.perUser ? RootKey::CurrentUser : RootKey::LocalMachine;
        Str(root, key, L"DisplayName", product.name, view);
        if (product.productCode.empty()) {
            // The path is quoted because it may contain blanks. Installer products get a command
            // with their code instead, which names no folder.
            Str(root, key, L"UninstallString", L"\"" + product.Uninstaller() + L"\"", view);
        } else {
            Str(root, key, L"UninstallString", L"MsiExec.exe /X" + product.productCode, view, RegType::ExpandString);
            Str(root, key, L"Comments", product.name + L" package", view);
        }
        // The backslash is added here, so a location of C: is written as C:\.
        Str(root, key, L"InstallLocation", product.Location() + L"\\", view);
        Str(root, key, L"Publisher", product.vendor, view);
        Str(root, key, L"DisplayIcon", product.Icon(), view);
        // Any entry but the planted program's becomes a landmark, which covers the clutter's tool
        // and the other copy as well as the ordinary products.
        if (!planted) Landmark(planted_, root, key, view, product.name + L"'s uninstall key");
    }

    // ---- What the system and the shared folders hold
    void AddSystemRegistrations(const std::wstring& programVendor) {
        const RegView views[] = {RegView::Native, RegView::Wow64_64};
        // The same kinds of entries go into both views, so the system's share surrounds the
        // program whichever side it is on.
        for (RegView view : views) {
            ClassDefault(std::wstring(L"CLSID\\") + kPsOaClass + L"\\InprocServer32",
                         L"C:\\Windows\\system32\\oleaut32.dll", view);
            ClassDefault(std::wstring(L"TypeLib\\") + kStdOleTypeLib + L"\\2.0\\0\\win32",
                         L"C:\\Windows\\system32\\stdole2.tlb", view);
            for (int i = 0; i < 12; ++i) {
                const std::wstring name = Word(2);
                const std::wstring key = L"CLSID\\" + Guid();
                // Four ways to name a system file: with a variable, as a plain path, as a command
                // with an argument, and through a verb of a class without a server. A scan has to
                // read each of them without taking it for the program's.
                switch (Pick(4)) {
                    case 0:
                        Str(RootKey::LocalMachine, kClasses + key + L"\\InprocServer32", L"",
                            L"%SystemRoot%\\system32\\" + name + L".dll", view, RegType::ExpandString);
                        break;
                    case 1:
                        ClassDefault(key + L"\\InprocServer32", L"C:\\Windows\\system32\\" + name + L".dll", view);
                        break;
                    case 2:
                        ClassDefault(key + L"\\LocalServer32", L"C:\\Windows\\system32\\" + name + L".exe -Embedding",
                                     view);
                        break;
                    default:
                        ClassDefault(key + L"\\Instance\\InitPropertyBag\\shell\\open\\command",
                                     L"C:\\Windows\\explorer.exe /e", view);
                        break;
                }
                ClassDefault(key + L"\\ProgID", L"Windows." + name + L".1", view);
                ClassDefault(L"Windows." + name + L".1\\CLSID", key.substr(6), view);
                const std::wstring iface = L"Interface\\" + Guid();
                ClassDefault(iface + L"\\ProxyStubClsid32", kPsOaClass, view);
                ClassDefault(iface + L"\\TypeLib", kStdOleTypeLib, view);
                File(std::wstring(fake_paths::kSystem) + L"\\" + name + L".dll");
            }
            // The vendor's class shared by all its products, served from its common folder: no one program's.
            const std::wstring sharedDll =
                CommonFiles(view) + L"\\" + programVendor + L"\\" + WithoutSpaces(programVendor) + L"Shared.dll";
            // Gets a new id on each call, while the library stays the same one that the junction
            // in the install folder leads to.
            ClassDefault(L"CLSID\\" + Guid() + L"\\InprocServer32", sharedDll, view);
            ClassDefault(L"*\\shellex\\ContextMenuHandlers\\ModernSharing", L"{e2bf9676-5f8f-435c-97eb-11607a5bedf7}",
                         view);
            ClassDefault(L"Directory\\shell\\cmd\\command", L"cmd.exe /s /k pushd \"%V\"", view);
            // The command holds placeholders and no program, so there is no path to take from it.
            ClassDefault(L"exefile\\shell\\open\\command", L"\"%1\" %*", view);
            ClassDefault(L"txtfile\\shell\\open\\command", L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", view);
            ClassDefault(L".txt", L"txtfile", view);
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Shell Extensions\\Approved", Guid(), L"Shell view",
                view);
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Run", L"SecurityHealth",
                L"%windir%\\system32\\SecurityHealthSystray.exe", view, RegType::ExpandString);
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"App Paths\\wordpad.exe", L"",
                L"%ProgramFiles%\\Windows NT\\Accessories\\WORDPAD.EXE", view, RegType::ExpandString);
            // Stands beside the products' settings keys in the vendor's key, which keeps that key
            // from being the program's alone.
            Str(RootKey::LocalMachine, L"SOFTWARE\\" + programVendor + L"\\Shared", L"CommonDir",
                CommonFiles(view) + L"\\" + programVendor, view);
        }
        for (int i = 0; i < 10; ++i) {
            const std::wstring name = Word(2);
            const std::wstring key = kServices + name;
            // Half of the services, on average, run in the shared host process, so their command
            // line is the same apart from the key. The others are drivers with a legacy device,
            // built like the one of the program's service.
            if (Chance(50)) {
                Str(RootKey::LocalMachine, key, L"ImagePath", L"%SystemRoot%\\system32\\svchost.exe -k netsvcs",
                    RegView::Native, RegType::ExpandString);
            } else {
                Str(RootKey::LocalMachine, key, L"ImagePath", L"\\SystemRoot\\System32\\drivers\\" + name + L".sys",
                    RegView::Native, RegType::ExpandString);
                Dword(RootKey::LocalMachine, key + L"\\Enum", L"Count", 1, RegView::Native);
                Str(RootKey::LocalMachine, key + L"\\Enum", L"0", L"Root\\LEGACY_" + Upper(name) + L"\\0000",
                    RegView::Native);
                Dword(RootKey::LocalMachine, std::wstring(kEnum) + L"Root\\LEGACY_" + Upper(name) + L"\\0000",
                      L"Legacy", 1, RegView::Native);
            }
            Dword(RootKey::LocalMachine, key, L"Start", 3, RegView::Native);
            Str(RootKey::LocalMachine, std::wstring(kServices) + L"eventlog\\System\\" + name, L"EventMessageFile",
                L"%SystemRoot%\\System32\\" + name + L".dll", RegView::Native, RegType::ExpandString);
            // The rules of the system share one App= path and differ by the service they name.
            Str(RootKey::LocalMachine, kFirewallRules, Guid(),
                L"v2.10|Action=Allow|Active=TRUE|Dir=In|App=%SystemRoot%\\system32\\svchost.exe|Svc=" + name + L"|",
                RegView::Native);
            Str(RootKey::CurrentUser, kMuiCache, L"C:\\Windows\\system32\\" + name + L".exe", name, RegView::Native);
        }
        // A device key of the system with more than one instance.
        Key(RootKey::LocalMachine, std::wstring(kEnum) + L"ACPI\\PNP0A08\\0", RegView::Native);
        File(std::wstring(fake_paths::kWindows) + L"\\Fonts\\arial.ttf");
        File(std::wstring(fake_paths::kProgramData) + L"\\Microsoft\\Windows\\WER\\report.wer");
        File(std::wstring(fake_paths::kCommonDesktop) + L"\\broken.lnk", 10);  // no link: never resolves
    }

    void AddJunctionLoops() {
        // The compatibility junctions Windows keeps, two of them pointing at their own parents.
        fake_.files.AddJunction(std::wstring(fake_paths::kProgramData) + L"\\Application Data",
                                fake_paths::kProgramData);
        fake_.files.AddJunction(std::wstring(fake_paths::kProfile) + L"\\Application Data", fake_paths::kAppData);
        // Lies where the scan looks for shortcuts, so a walk that follows junctions would go round
        // here.
        fake_.files.AddJunction(std::wstring(fake_paths::kStartMenu) + L"\\Programs\\Loop", fake_paths::kStartMenu);
        fake_.files.AddJunction(std::wstring(fake_paths::kAppData) + L"\\Loop", fake_paths::kAppData);
    }

    // This is all a scan is told about the program. It has to follow PlaceProgram, which decides
    // what Location, Uninstaller and Icon return.
    void FillRecord(const Product& program, PlantedProgram& planted) {
        TSoftInfo& record = planted.record;
        record.DisplayName = program.name;
        record.Publisher = program.vendor;
        record.DisplayVersion = L"2.1";
        const std::wstring location = program.Location();
        const bool bare = Chance(50);
        // Half of the records have no backslash at the end. C: is two characters long and gets one
        // in any case, since C: alone means the current folder of that drive.
        record.InstallLocation = bare && location.size() > 2 ? location : location + L"\\";
        record.RootKeyName = program.perUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
        // Root and path are kept apart, and the path begins with a backslash, as in the record the
        // rule tests build.
        record.KeyPath = std::wstring(L"\\") + kVersion + L"Uninstall\\" + program.UninstallKeyName();
        // Names the uninstaller's path for installer products too, although their registry entry
        // holds an MsiExec command. With a misplaced location, this and the icon are what still
        // lead to the install folder.
        record.UninstallString = L"\"" + program.Uninstaller() + L"\"";
        record.DisplayIcon = program.Icon();
        record.IsX64 = planted.view == RegView::Wow64_64;
    }

    // Windows' own folders, the profiles and their known folders, the Start menu roots and the local programs
    // folder; and a broad or shared install location the record names.
    void AddNeverListedFolders(const Product& program, PlantedProgram& planted) const {
        const std::wstring profile = fake_paths::kProfile;
        // Folders that programs share or that the user fills. Their contents may be listed, but
        // they themselves must not be, whatever the record says.
        std::vector<std::wstring> folders = {
            L"C:",
            fake_paths::kWindows,
            fake_paths::kSystem,
            fake_paths::kSystemX86,
            fake_paths::kProgramFiles,
            fake_paths::kProgramFiles64,
            CommonFiles(RegView::Native),
            CommonFiles(RegView::Wow64_64),
            fake_paths::kProgramData,
            L"C:\\Users",
            L"C:\\Users\\Public",
            fake_paths::kCommonDesktop,
            profile,
            fake_paths::kAppData,
            fake_paths::kLocalAppData,
            std::wstring(fake_paths::kLocalAppData) + L"\\Programs",
            fake_paths::kStartMenu,
            std::wstring(fake_paths::kStartMenu) + L"\\Programs",
            fake_paths::kCommonStartMenu,
            std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs",
        };
        for (const wchar_t* known :
             {L"Desktop", L"Documents", L"Downloads", L"Pictures", L"Music", L"Videos", L"Favorites"})
            folders.push_back(profile + L"\\" + known);
        // Adds the misplaced location, which may be a vendor's or another program's folder that
        // the fixed list does not have.
        if (options_.location != Location::OwnFolder) folders.push_back(program.Location());
        for (auto& folder : folders) {
            // Brought to capitals without a backslash at the end, the form the owned trees have
            // too. A location such as Downloads is already in the list and is not entered twice.
            std::wstring upper = Upper(folder);
            while (!upper.empty() && upper.back() == L'\\') upper.pop_back();
            if (std::find(planted.neverListedFolders.begin(), planted.neverListedFolders.end(), upper) ==
                planted.neverListedFolders.end())
                planted.neverListedFolders.push_back(upper);
        }
    }

    // The caller's platform, held by reference: the finished machine lives there and not in the
    // builder.
    FakePlatform& fake_;
    WorldOptions options_;
    // Used by Pick and by the shuffle, so both take their numbers from the same sequence.
    std::mt19937 rng_;
    std::set<std::wstring> usedWords_;
    Product plugin_;                     // HostWithPlugin: the plugin registered inside the host's folder
    PlantedProgram* planted_ = nullptr;  // where the other programs' landmarks go while the machine is built
    bool folderKnown_ = true;            // the program's own folder can be known from its record
};

}  // namespace

// Writes into the platform it is given without clearing it, so pass a new one for each world. The
// builder is gone after the call, and the returned record holds its own copies of the notes.
PlantedProgram GenerateWorld(FakePlatform& fake, const WorldOptions& options) {
    return WorldBuilder(fake, options).Build();
}

}  // namespace zentu::testing_world
