/*
 * Fills a fake registry, file system and shell with a seeded Windows installation and returns one
 * planted program together with what belongs to it. Build draws the names, shuffles the neighbours
 * and calls Register for each product between two rounds of system entries. Only the planted
 * program passes a non-null PlantedProgram, so the Own and Expect helpers note its entries and do
 * nothing for the others. Owned entries are stored in upper case, expected ones keep their
 * spelling. One random generator serves every draw, so adding or moving a draw changes what
 * follows for the same seed.
 */
#include "native/scan/leftover_world.h"

#include <algorithm>
#include <random>

#include "frame/text_encoding.h"

namespace zentu::testing_world {

namespace {

// The 26 syllables give at most 26 * 26 = 676 two-syllable words, and Word never hands out one
// twice. The two rounds of system entries use 2 * (2 * 12 + 10) = 68 of them and each vendor takes
// one more, which bounds how many vendors a world can have.
constexpr const wchar_t* kSyllables[] = {L"al",  L"bor", L"cen", L"dra", L"eph", L"fal", L"gri", L"hel", L"ion",
                                         L"jax", L"kor", L"lum", L"mir", L"nov", L"orb", L"pax", L"qui", L"ryn",
                                         L"sol", L"tav", L"umb", L"vex", L"wyn", L"xel", L"yor", L"dak"};
constexpr const wchar_t* kVendorSuffixes[] = {L" Software", L" Labs", L" Inc", L"", L" Systems"};
// The empty suffix stands here twice on purpose of weight: two picks in five leave a product with
// its bare word as its name, against one in five for vendors.
constexpr const wchar_t* kProductSuffixes[] = {L"", L" Studio", L" Pro", L"", L" Manager"};

// The prefixes that end in a backslash are joined directly with a subkey. kFirewallRules and
// kMuiCache have none because they name the key that holds the values.
constexpr const wchar_t* kClasses = L"SOFTWARE\\Classes\\";
constexpr const wchar_t* kVersion = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\";
constexpr const wchar_t* kServices = L"SYSTEM\\CurrentControlSet\\services\\";
constexpr const wchar_t* kEnum = L"SYSTEM\\CurrentControlSet\\Enum\\";
constexpr const wchar_t* kFirewallRules =
    L"SYSTEM\\CurrentControlSet\\services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules";
constexpr const wchar_t* kMuiCache = L"Software\\Microsoft\\Windows\\ShellNoRoam\\MUICache";
// Interfaces of the products and of the system both name this class as their proxy, and
// AddSystemRegistrations serves it from oleaut32.dll. A link through it therefore says nothing
// about who owns an interface.
constexpr const wchar_t* kPsOaClass = L"{00020424-0000-0000-C000-000000000046}";
constexpr const wchar_t* kStdOleTypeLib = L"{00020430-0000-0000-C000-000000000046}";

// Registry and file names ignore case on Windows, so owned names and used words are brought to
// capitals before they are stored or compared.
std::wstring Upper(const std::wstring& text) { return UpperCase(text); }

std::wstring WithoutSpaces(std::wstring text) {
    text.erase(std::remove(text.begin(), text.end(), L' '), text.end());
    return text;
}

// A program as the generator lays it out.
struct Product {
    std::wstring vendor;
    std::wstring name;
    std::wstring id;      // the name without blanks, for ProgIDs, services and executables
    std::wstring folder;  // install folder, no trailing backslash
    // The view also decides the folder: ProgramFiles and CommonFiles derive their paths from it,
    // so a product's registry entries and files stay on the same side.
    RegView view = RegView::Native;
    std::wstring productCode;  // a Windows Installer product's code; empty for other installers
    bool perUser = false;      // its uninstall key lies below HKEY_CURRENT_USER

    // Register writes the uninstall key under this name and FillRecord puts the same name into the
    // record's KeyPath, so the two agree even when the key itself is not planted.
    std::wstring UninstallKeyName() const { return productCode.empty() ? name : productCode; }
};

// The registry's packed form of a braced code: the first three groups reversed, the pairs of the rest swapped.
std::wstring Packed(const std::wstring& code) {
    // Without braces and dashes a code leaves 32 digits. The iterator arithmetic below relies on
    // at least 16 of them, so only the output of Guid or text of the same shape may be passed in.
    std::wstring hex;
    for (wchar_t ch : code) {
        if (ch != L'{' && ch != L'}' && ch != L'-') hex += ch;
    }
    // rend() - 8 points at the eighth digit, so each of these ranges reads one group backwards.
    // {12345678-9ABC-DEF0-1234-56789ABCDEF0} starts 87654321, CBA9, 0FED; the loop then swaps
    // pairs, 1234 to 2143 and 56789ABCDEF0 to 6587A9CBED0F.
    std::wstring packed(hex.rend() - 8, hex.rend());
    packed.append(hex.rend() - 12, hex.rend() - 8);
    packed.append(hex.rend() - 16, hex.rend() - 12);
    for (size_t i = 16; i + 1 < hex.size(); i += 2) {
        packed += hex[i + 1];
        packed += hex[i];
    }
    return packed;
}

// Holds the state of one world: the fake it writes to, the options, the generator and the words
// already used. A second Build on the same object would go on from that state and add another
// world to the same fake, so GenerateWorld makes a new builder for each call.
class WorldBuilder {
public:
    WorldBuilder(FakePlatform& fake, const WorldOptions& options)
        : fake_(fake), options_(options), rng_(options.seed) {}

    PlantedProgram Build() {
        fake_.registry.SetSortSubKeys(options_.sortedListings);
        fake_.files.SetSortListings(options_.sortedListings);

        PlantedProgram planted;
        planted.view = ViewFor(options_.program64);
        const std::wstring vendor = VendorName();
        Product program = NewProduct(vendor, planted.view);
        // NewProduct may already have drawn a product code for the program. It is overwritten in
        // both branches, so the option alone decides whether the program counts as a Windows
        // Installer product.
        program.productCode = options_.installedByMsi ? Guid() : std::wstring();
        // This has to come before the siblings are made: they copy the folder and so end up right
        // beside the program, also below the local application data.
        if (options_.perUser) {
            program.perUser = true;
            program.folder = std::wstring(fake_paths::kLocalAppData) + L"\\Programs\\" + vendor + L"\\" + program.name;
        }

        // Products of the same vendor whose names and folders start like the program's.
        std::vector<Product> products;
        products.push_back(Sibling(program, L" Tools"));
        products.push_back(Sibling(program, L"2"));
        for (int v = 0; v < options_.vendors; ++v) {
            const std::wstring other = VendorName();
            // Each further vendor gets one to three products, since Pick(3) yields 0, 1 or 2.
            const int count = 1 + Pick(3);
            for (int p = 0; p < count; ++p)
                products.push_back(NewProduct(other, Chance(50) ? RegView::Native : RegView::Wow64_64));
        }
        // The order for a given seed also depends on the standard library, because the standard
        // does not fix how std::shuffle uses the generator.
        std::shuffle(products.begin(), products.end(), rng_);
        // One more position than there are products, so the program can also come last. With the
        // two siblings alone Pick(3) gives 0, 1 or 2, and 2 means after both; the loop below runs
        // up to and including size() to reach that position.
        const size_t programPosition = static_cast<size_t>(Pick(static_cast<int>(products.size()) + 1));

        // Each round draws new words and codes, so the second one adds entries instead of
        // repeating the first. Fixed ones such as .txt are set again with the same text.
        AddSystemRegistrations(vendor);
        for (size_t i = 0; i <= products.size(); ++i) {
            if (i == programPosition) Register(program, &planted);
            if (i < products.size()) Register(products[i], nullptr);
        }
        AddSystemRegistrations(vendor);  // system entries both before and after every program's
        AddJunctionLoops();
        // The record is filled last, so its own draw for the trailing backslash does not shift any
        // registration.
        FillRecord(program, planted);
        return planted;
    }

private:
    // ---- Randomness and names
    int Pick(int n) { return n <= 0 ? 0 : static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
    // Pick(100) gives 0 to 99, so Chance(30) holds for 0 to 29, Chance(0) never and Chance(100)
    // always. A draw is used up whatever the outcome.
    bool Chance(int percent) { return Pick(100) < percent; }

    std::wstring Guid() {
        static constexpr wchar_t kHex[] = L"0123456789ABCDEF";
        std::wstring text = L"{";
        for (int i = 0; i < 32; ++i) {
            // The dashes go in before digits 8, 12, 16 and 20, which gives the groups 8-4-4-4-12.
            // The digits are capitals, and Packed relies on there being exactly 32 of them. No
            // code is checked against earlier ones; 128 random bits make a repeat very unlikely.
            if (i == 8 || i == 12 || i == 16 || i == 20) text += L'-';
            text += kHex[Pick(16)];
        }
        return text + L"}";
    }

    std::wstring Word(int syllables) {
        // Draws again until the word is new, so the loop ends only while unused words of this
        // length remain. Uniqueness covers whole words only: Albor and Alborcen can both occur,
        // one being the start of the other. At least one syllable is needed, since word[0] is
        // written.
        for (;;) {
            std::wstring word;
            for (int i = 0; i < syllables; ++i) word += kSyllables[Pick(static_cast<int>(std::size(kSyllables)))];
            word[0] = static_cast<wchar_t>(towupper(word[0]));
            if (usedWords_.insert(Upper(word)).second) return word;
        }
    }
    std::wstring VendorName() { return Word(2) + kVendorSuffixes[Pick(static_cast<int>(std::size(kVendorSuffixes)))]; }

    // Native goes with the plain program folder and any other view with the 64-bit one. FillRecord
    // follows the same split when it sets IsX64.
    std::wstring ProgramFiles(RegView view) const {
        return view == RegView::Native ? fake_paths::kProgramFiles : fake_paths::kProgramFiles64;
    }
    std::wstring CommonFiles(RegView view) const { return ProgramFiles(view) + L"\\Common Files"; }

    Product NewProduct(const std::wstring& vendor, RegView view) {
        Product product;
        product.vendor = vendor;
        // The word has two or three syllables. The suffix may bring in a blank, which is why the
        // blank-free id is derived from the finished name and not from the word.
        product.name = Word(2 + Pick(2)) + kProductSuffixes[Pick(static_cast<int>(std::size(kProductSuffixes)))];
        product.id = WithoutSpaces(product.name);
        product.folder = ProgramFiles(view) + L"\\" + vendor + L"\\" + product.name;
        product.view = view;
        if (Chance(30)) product.productCode = Guid();
        return product;
    }
    // Makes the hardest neighbours to tell apart: same vendor and view, with name, id and folder
    // each beginning with the program's. A program Albor Pro gets Albor Pro Tools and Albor Pro2,
    // whose folders a plain prefix test would count as the program's.
    Product Sibling(const Product& program, const std::wstring& suffix) {
        Product sibling = program;
        sibling.name += suffix;
        sibling.id = WithoutSpaces(sibling.name);
        sibling.folder += suffix;
        // The code is drawn afresh or cleared, never copied. Sharing the program's code would give
        // two products the same uninstall and installer keys.
        sibling.productCode = Chance(50) ? Guid() : std::wstring();
        // Even beside a per-user program, the sibling's uninstall key goes below
        // HKEY_LOCAL_MACHINE.
        sibling.perUser = false;
        return sibling;
    }

    // ---- Registry and files
    void Key(RootKey root, const std::wstring& path, RegView view) { fake_.registry.AddKey(root, path, view); }
    // An empty name sets the key's default value. Callers do not add the key first; Key is used
    // only for keys that hold no value at all.
    void Str(RootKey root, const std::wstring& path, const std::wstring& name, const std::wstring& text, RegView view,
             RegType type = RegType::String) {
        fake_.registry.SetValue(root, path, RegValue::FromString(name, text, type), view);
    }
    void Dword(RootKey root, const std::wstring& path, const std::wstring& name, uint32_t value, RegView view) {
        fake_.registry.SetValue(root, path, RegValue::FromDWord(name, value), view);
    }
    // Only the machine side is written. The HKEY_CLASSES_ROOT twin that the expectations name is
    // Windows' merged view of these same keys, so it is not planted separately.
    void ClassDefault(const std::wstring& path, const std::wstring& text, RegView view) {
        Str(RootKey::LocalMachine, kClasses + path, L"", text, view);
    }
    void File(const std::wstring& path, size_t size = 16, uint32_t attributes = attr::kArchive) {
        fake_.files.AddFile(path, std::string(size, 'x'), attributes);
    }
    // The working folder is the target up to its last backslash, so C:\\Foo\\foo.exe gives
    // C:\\Foo. The target need not exist: the uninstall links name an unins000.exe that is not
    // planted.
    void Link(const std::wstring& linkPath, const std::wstring& target) {
        ShellLink link;
        link.targetPath = target;
        link.workingFolder = target.substr(0, target.rfind(L'\\'));
        fake_.shell.AddShellLink(linkPath, link);
    }

    // ---- Recording what belongs to the planted program
    std::wstring Physical(RootKey root, const std::wstring& path, RegView view) const {
        // The view takes part in the path, so the same logical path can stand for different keys
        // in the two views. Owned entries are therefore kept by physical path, in capitals.
        return Upper(fake_.registry.PhysicalPath(root, path, view));
    }
    // Owning a key covers its whole tree, so one entry is enough for a class with all its subkeys.
    static void OwnKey(PlantedProgram* p, const std::wstring& physical) {
        if (p) p->ownedKeyTrees.push_back(physical);
    }
    void OwnKey(PlantedProgram* p, RootKey root, const std::wstring& path, RegView view) const {
        OwnKey(p, Physical(root, path, view));
    }
    // For lists that many programs share, such as Run, where the key itself belongs to nobody. The
    // entry is the physical key, a bar and the value's name, all in capitals, for example
    // ...\\RUN|ALBORTRAY.
    void OwnValue(PlantedProgram* p, RootKey root, const std::wstring& path, const std::wstring& name,
                  RegView view) const {
        if (p) p->ownedValues.insert(Physical(root, path, view) + L"|" + Upper(name));
    }
    static void ExpectKey(PlantedProgram* p, RootKey root, const std::wstring& path) {
        if (p) p->expectedKeys.push_back({root, path});
    }
    static void ExpectValue(PlantedProgram* p, RootKey root, const std::wstring& path, const std::wstring& name) {
        if (p) p->expectedValues.push_back({root, path, name});
    }
    // A key below SOFTWARE\Classes that the scan lists on the machine side and as its class-root twin.
    void OwnClassKey(PlantedProgram* p, const std::wstring& path, RegView view, bool twin = true) const {
        // Ownership is noted once, on the machine side, while the expectations get up to two
        // entries for the same key.
        OwnKey(p, RootKey::LocalMachine, kClasses + path, view);
        ExpectKey(p, RootKey::LocalMachine, kClasses + path);
        if (twin) ExpectKey(p, RootKey::ClassesRoot, path);
    }

    // ---- One program's registrations. The planted program (p set) gets every kind; the others a random share.
    void Register(const Product& product, PlantedProgram* p) {
        const bool all = p != nullptr;
        // For the planted program the test stops at all, so no draw is made and every optional
        // part is planted. For the others each call uses one draw.
        auto want = [&](int percent) { return all || Chance(percent); };
        const RegView view = product.view;
        const std::wstring& f = product.folder;
        const std::wstring exe = f + L"\\" + product.id + L".exe";

        // Install folder: files, a sub-tree, a hidden file and a junction into the vendor's shared folder.
        File(exe, 4096);
        File(f + L"\\" + product.id + L"Core.dll", 8192);
        File(f + L"\\shellext.dll");
        File(f + L"\\tray.exe");
        File(f + L"\\svc.exe");
        File(f + L"\\msg.dll");
        File(f + L"\\" + product.id + L".tlb");
        File(f + L"\\Docs\\readme.txt");
        File(f + L"\\Docs\\Images\\logo.png");
        File(f + L"\\state.bin", 8, attr::kHidden | attr::kArchive);
        const std::wstring shared = CommonFiles(view) + L"\\" + product.vendor;
        File(shared + L"\\" + WithoutSpaces(product.vendor) + L"Shared.dll");
        // The shared folder belongs to the vendor, not to this product. What is reached through
        // the junction must not count as the program's, so only the junction itself is recorded.
        fake_.files.AddJunction(f + L"\\Shared", shared);
        if (p) {
            p->ownedFolderTrees.push_back(Upper(f));
            p->junctions.push_back(Upper(f + L"\\Shared"));
            // The list comes from the fake file system, so it has to be taken after the folder's
            // files are planted. rfind with position 0 is a starts-with test; it leaves out the
            // junction and anything listed below it.
            for (const auto& below : fake_.files.ListTree(f)) {
                if (Upper(below).rfind(Upper(f + L"\\Shared"), 0) != 0) p->expectedFiles.push_back(below);
            }
            p->expectedFiles.push_back(f);
        }

        // COM: a class served from the install folder with ProgID, version-independent ProgID, type library
        // and AppID; a shell extension class; a class known only by a verb's command.
        const std::wstring clsid = Guid(), appId = Guid(), typeLib = Guid(), shellClass = Guid();
        // The version-independent name is the start of the versioned one, so the two differ only
        // by the ending .1.
        const std::wstring progId = product.id + L".Document.1", versionless = product.id + L".Document";
        const std::wstring classKey = L"CLSID\\" + clsid;
        ClassDefault(classKey, product.name + L" Document", view);
        Str(RootKey::LocalMachine, kClasses + classKey, L"AppID", appId, view);
        // This is a plain Chance and not want, so the planted program too has only one kind of
        // server, in-process or local. Both kinds are covered across seeds, not within one world.
        if (Chance(50)) {
            ClassDefault(classKey + L"\\InprocServer32", f + L"\\" + product.id + L"Core.dll", view);
            Str(RootKey::LocalMachine, kClasses + classKey + L"\\InprocServer32", L"ThreadingModel", L"Apartment",
                view);
        } else {
            ClassDefault(classKey + L"\\LocalServer32", L"\"" + exe + L"\" /automation", view);
        }
        // From here the keys are joined by names and codes. The ProgID keys hold no path, so they
        // lead to the product only through the class: the class names both ProgIDs, each names the
        // class back, and CurVer ties the plain name to the versioned one.
        ClassDefault(classKey + L"\\ProgID", progId, view);
        ClassDefault(classKey + L"\\VersionIndependentProgID", versionless, view);
        ClassDefault(classKey + L"\\TypeLib", typeLib, view);
        Key(RootKey::LocalMachine, kClasses + classKey + L"\\Implemented Categories\\" + Guid(), view);
        OwnClassKey(p, classKey, view);

        ClassDefault(progId, product.name + L" Document", view);
        ClassDefault(progId + L"\\CLSID", clsid, view);
        OwnClassKey(p, progId, view);
        ClassDefault(versionless + L"\\CLSID", clsid, view);
        ClassDefault(versionless + L"\\CurVer", progId, view);
        OwnClassKey(p, versionless, view);

        // The folder shows up only in deeper keys, 1.0\\0\\win32 and 1.0\\HELPDIR, yet the whole
        // tree under the library's code is the product's and is what has to be listed.
        const std::wstring typeLibKey = L"TypeLib\\" + typeLib;
        ClassDefault(typeLibKey + L"\\1.0", product.name + L" Type Library", view);
        ClassDefault(typeLibKey + L"\\1.0\\0\\win32", f + L"\\" + product.id + L".tlb", view);
        ClassDefault(typeLibKey + L"\\1.0\\FLAGS", L"0", view);
        ClassDefault(typeLibKey + L"\\1.0\\HELPDIR", f, view);
        OwnClassKey(p, typeLibKey, view);

        // Neither AppID key holds a path. The first is named by the class's AppID value; the
        // second is named after the executable and points to the first by its own AppID value.
        ClassDefault(L"AppID\\" + appId, product.name, view);
        OwnClassKey(p, L"AppID\\" + appId, view);
        Str(RootKey::LocalMachine, std::wstring(kClasses) + L"AppID\\" + product.id + L".exe", L"AppID", appId, view);
        OwnClassKey(p, L"AppID\\" + product.id + L".exe", view);

        // Interfaces: one described by the type library, one with its own proxy class.
        const std::wstring byTypeLib = L"Interface\\" + Guid(), byProxy = L"Interface\\" + Guid();
        ClassDefault(byTypeLib, L"I" + product.id, view);
        // The proxy here is the system's, so the TypeLib entry is this interface's only tie to the
        // product. The next interface is the reverse: it has no type library, and its proxy is the
        // product's class.
        ClassDefault(byTypeLib + L"\\ProxyStubClsid32", kPsOaClass, view);
        ClassDefault(byTypeLib + L"\\TypeLib", typeLib, view);
        Str(RootKey::LocalMachine, kClasses + byTypeLib + L"\\TypeLib", L"Version", L"1.0", view);
        OwnClassKey(p, byTypeLib, view);
        ClassDefault(byProxy, L"I" + product.id + L"Events", view);
        ClassDefault(byProxy + L"\\ProxyStubClsid32", clsid, view);
        OwnClassKey(p, byProxy, view);

        // The shell extension: a context-menu handler for every file and an entry in the approved list.
        ClassDefault(L"CLSID\\" + shellClass, product.name + L" Shell Extension", view);
        ClassDefault(L"CLSID\\" + shellClass + L"\\InprocServer32", f + L"\\shellext.dll", view);
        OwnClassKey(p, L"CLSID\\" + shellClass, view);
        // The handler has a key of its own and is owned as a key. The approved list is one key for
        // all programs, so there only the value named by the class code is owned.
        if (want(60)) {
            const std::wstring handler = L"*\\shellex\\ContextMenuHandlers\\" + product.id + L"Menu";
            ClassDefault(handler, shellClass, view);
            OwnClassKey(p, handler, view);
            const std::wstring approved = std::wstring(kVersion) + L"Shell Extensions\\Approved";
            Str(RootKey::LocalMachine, approved, shellClass, product.name + L" Shell Extension", view);
            OwnValue(p, RootKey::LocalMachine, approved, shellClass, view);
            ExpectValue(p, RootKey::LocalMachine, approved, shellClass);
        }

        // A class with no server whose open verb starts the program: only the verb's key is found.
        if (want(40)) {
            // The whole class key is owned, but only its open verb is expected, once on each side.
            // Both the icon and the command carry the executable's path, the icon with an index
            // after a comma.
            const std::wstring verbClass = L"CLSID\\" + Guid();
            ClassDefault(verbClass, product.name + L" Folder", view);
            ClassDefault(verbClass + L"\\DefaultIcon", exe + L",0", view);
            ClassDefault(verbClass + L"\\shell\\open\\command", L"\"" + exe + L"\" /folder", view);
            OwnKey(p, RootKey::LocalMachine, kClasses + verbClass, view);
            ExpectKey(p, RootKey::LocalMachine, kClasses + verbClass + L"\\shell\\open");
            ExpectKey(p, RootKey::ClassesRoot, verbClass + L"\\shell\\open");
        }

        // A document type with its extension, opened by the program through a verb.
        if (want(70)) {
            // For a product Albor these are AlborFile and .albor. The extension key holds no path;
            // it leads to the product only because its default value names the document type.
            const std::wstring docClass = product.id + L"File", extension = L"." + LowerCase(product.id);
            ClassDefault(docClass, product.name + L" File", view);
            ClassDefault(docClass + L"\\DefaultIcon", exe + L",1", view);
            ClassDefault(docClass + L"\\shell\\open\\command", L"\"" + exe + L"\" \"%1\"", view);
            OwnClassKey(p, docClass, view, false);  // found through its verb: listed without twin
            ClassDefault(extension, docClass, view);
            Str(RootKey::LocalMachine, kClasses + extension, L"Content Type", L"application/x-" + LowerCase(product.id),
                view);
            OwnClassKey(p, extension, view);
        }
        // A verb on every folder.
        if (want(40)) {
            // Directory\\shell is shared, and the system rounds put a cmd verb there too, so
            // ownership starts at the product's own verb.
            const std::wstring verb = L"Directory\\shell\\" + product.id + L"Open";
            ClassDefault(verb, L"Open with " + product.name, view);
            ClassDefault(verb + L"\\command", L"\"" + exe + L"\" \"%V\"", view);
            OwnClassKey(p, verb, view);
        }
        // The per-user copy of the class and its ProgID.
        if (want(40)) {
            // This copy holds nothing but the server path, without the ProgID or AppID links of
            // the machine side. The per-user ProgID again has just the class code to tie it to the
            // product.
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
            // The path is unquoted and an argument follows. Folders such as Program Files contain
            // blanks, so the path's end cannot be found by cutting at the first one.
            Str(RootKey::CurrentUser, run, product.id + L"Updater", f + L"\\tray.exe /update", view);
            OwnValue(p, RootKey::CurrentUser, run, product.id + L"Updater", view);
            ExpectValue(p, RootKey::CurrentUser, run, product.id + L"Updater");
        }
        if (want(60)) {
            // The key is named after the executable and both its values name the folder, so it is
            // owned as a whole although App Paths is shared.
            const std::wstring appPath = std::wstring(kVersion) + L"App Paths\\" + product.id + L".exe";
            Str(RootKey::LocalMachine, appPath, L"", exe, view);
            Str(RootKey::LocalMachine, appPath, L"Path", f, view);
            OwnKey(p, RootKey::LocalMachine, appPath, view);
            ExpectKey(p, RootKey::LocalMachine, appPath);
        }

        // The vendor's key: the product's settings beside the vendor's other products.
        const std::wstring vendorKey = L"SOFTWARE\\" + product.vendor + L"\\" + product.name;
        Str(RootKey::LocalMachine, vendorKey, L"InstallDir", f, view);
        Str(RootKey::LocalMachine, vendorKey, L"Version", L"2." + std::to_wstring(Pick(9)), view);
        Str(RootKey::LocalMachine, vendorKey + L"\\Settings", L"DataFolder",
            L"%APPDATA%\\" + product.vendor + L"\\" + product.name, view);
        // This plug-in is not planted as a file, so the value can be matched only by its text and
        // not by checking that the target exists.
        Str(RootKey::LocalMachine, vendorKey + L"\\Settings", L"LastPlugin", f + L"\\plugins\\ocr.dll", view);
        Dword(RootKey::LocalMachine, vendorKey + L"\\Settings", L"Flags", 3, view);
        OwnKey(p, RootKey::LocalMachine, vendorKey, view);
        ExpectValue(p, RootKey::LocalMachine, vendorKey, L"InstallDir");
        ExpectValue(p, RootKey::LocalMachine, vendorKey + L"\\Settings", L"LastPlugin");
        const std::wstring userKey = L"Software\\" + product.vendor + L"\\" + product.name;
        // On the user side it is the recent file that names the install folder. The window
        // position is owned along with the key but not expected.
        Str(RootKey::CurrentUser, userKey + L"\\Recent", L"File1", f + L"\\Docs\\readme.txt", view);
        Dword(RootKey::CurrentUser, userKey + L"\\Window", L"Left", 100, view);
        OwnKey(p, RootKey::CurrentUser, userKey, view);
        ExpectValue(p, RootKey::CurrentUser, userKey + L"\\Recent", L"File1");
        // This key lies directly under SOFTWARE and has no path and no vendor in it, so the
        // product's name is its only tie to the program. Neighbours never get such a key.
        if (p && options_.ownProductKey) {
            const std::wstring ownKey = L"SOFTWARE\\" + product.name;
            Str(RootKey::LocalMachine, ownKey, L"Edition", L"Home", view);
            Dword(RootKey::LocalMachine, ownKey + L"\\License", L"Trial", 1, view);
            OwnKey(p, RootKey::LocalMachine, ownKey, view);
            ExpectKey(p, RootKey::LocalMachine, ownKey);
        }

        // A service with its legacy device key and an event source.
        if (want(50)) {
            const std::wstring service = product.id + L"Svc";
            const std::wstring key = kServices + service;
            // The service and its device point at each other: the value 0 below the service's Enum
            // names Root\\LEGACY_...\\0000, and the instance's Service value names the service.
            // The device key holds no path, so it is reached only over this link. For AlborSvc the
            // device is Root\\LEGACY_ALBORSVC.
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
            // Ownership starts at the LEGACY_ key, one level above the instance 0000 that the
            // service names, so no empty device key stays behind.
            OwnKey(p, RootKey::LocalMachine, kEnum + device, view);
            ExpectKey(p, RootKey::LocalMachine, key);
            ExpectKey(p, RootKey::LocalMachine, kEnum + device);
        }
        if (want(40)) {
            // The source key is named by the product's full name, blanks included, while the
            // service uses the blank-free id. The message file is what carries the folder.
            const std::wstring source = std::wstring(kServices) + L"eventlog\\Application\\" + product.name;
            Str(RootKey::LocalMachine, source, L"EventMessageFile", f + L"\\msg.dll", view, RegType::ExpandString);
            Dword(RootKey::LocalMachine, source, L"TypesSupported", 7, view);
            OwnKey(p, RootKey::LocalMachine, source, view);
            ExpectKey(p, RootKey::LocalMachine, source);
        }
        if (want(50)) {
            // Two rules are planted, each under a random code that says nothing about the product.
            // The executable's path sits in the middle of the text, between App= and the next bar,
            // so a comparison from the start of the value would not find it.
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
            // The panel file named here is not planted. The key is a shared list, so just the
            // value is owned.
            const std::wstring cpls = std::wstring(kVersion) + L"Control Panel\\Cpls";
            Str(RootKey::LocalMachine, cpls, product.id, f + L"\\" + product.id + L".cpl", view);
            OwnValue(p, RootKey::LocalMachine, cpls, product.id, view);
            ExpectValue(p, RootKey::LocalMachine, cpls, product.id);
        }
        if (want(20)) {
            // The path is three levels down in the open command, but the client's key as a whole
            // belongs to the product and is what is expected.
            const std::wstring client = L"SOFTWARE\\Clients\\StartMenuInternet\\" + product.id + L".exe";
            Str(RootKey::LocalMachine, client, L"", product.name, view);
            Str(RootKey::LocalMachine, client + L"\\shell\\open\\command", L"", L"\"" + exe + L"\"", view);
            OwnKey(p, RootKey::LocalMachine, client, view);
            ExpectKey(p, RootKey::LocalMachine, client);
        }
        if (want(60)) {
            // Here the path is the value's name and the data is only the product's name, so the
            // match has to look at names as well as data.
            Str(RootKey::CurrentUser, kMuiCache, exe, product.name, view);
            OwnValue(p, RootKey::CurrentUser, kMuiCache, exe, view);
            ExpectValue(p, RootKey::CurrentUser, kMuiCache, exe);
        }
        const std::wstring uninstallKey = std::wstring(kVersion) + L"Uninstall\\" + product.UninstallKeyName();
        const RootKey uninstallRoot = product.perUser ? RootKey::CurrentUser : RootKey::LocalMachine;
        // A neighbour always keeps its uninstall key. The planted program has one if the option
        // asks for it or if it has a product code; otherwise the record's KeyPath names a key that
        // does not exist, as after an uninstaller has run.
        if (!p || options_.keepsUninstallKey || !product.productCode.empty()) {
            Str(uninstallRoot, uninstallKey, L"DisplayName", product.name, view);
            if (product.productCode.empty()) {
                Str(uninstallRoot, uninstallKey, L"UninstallString", L"\"" + f + L"\\unins000.exe\"", view);
            } else {
                Str(uninstallRoot, uninstallKey, L"UninstallString", L"MsiExec.exe /X" + product.productCode, view,
                    RegType::ExpandString);
                Str(uninstallRoot, uninstallKey, L"Comments", product.name + L" package", view);
            }
            // The folder is written with a trailing backslash here, while other values give it
            // without one, so comparisons have to accept both.
            Str(uninstallRoot, uninstallKey, L"InstallLocation", f + L"\\", view);
            Str(uninstallRoot, uninstallKey, L"Publisher", product.vendor, view);
            OwnKey(p, uninstallRoot, uninstallKey, view);
            ExpectKey(p, uninstallRoot, uninstallKey);
        }
        if (!product.productCode.empty()) RegisterInstallerData(product, p);

        // Data folders below the vendor's folder, with a junction back up to the vendor's folder.
        const std::wstring commonData =
            std::wstring(fake_paths::kProgramData) + L"\\" + product.vendor + L"\\" + product.name;
        const std::wstring userData =
            std::wstring(fake_paths::kAppData) + L"\\" + product.vendor + L"\\" + product.name;
        File(commonData + L"\\library.db", 2048);
        File(commonData + L"\\Logs\\install.log", 300);
        File(userData + L"\\settings.ini", 120);
        // The target contains the folder the junction is in, so a walk that followed it would meet
        // Cache again below itself and never end.
        fake_.files.AddJunction(userData + L"\\Cache", std::wstring(fake_paths::kAppData) + L"\\" + product.vendor);
        // The Start menu folder and the desktop shortcut.
        const std::wstring menu = std::wstring(fake_paths::kCommonStartMenu) + L"\\Programs\\" + product.name;
        Link(menu + L"\\" + product.name + L".lnk", exe);
        Link(menu + L"\\Uninstall " + product.name + L".lnk", f + L"\\unins000.exe");
        const std::wstring desktopLink = std::wstring(fake_paths::kDesktop) + L"\\" + product.name + L".lnk";
        if (want(60)) Link(desktopLink, exe);
        if (p) {
            // The lists are read back after all files and links are in place. The Cache junction
            // goes to junctions and not to the expected files.
            for (const std::wstring& folder : {commonData, userData, menu}) {
                p->ownedFolderTrees.push_back(Upper(folder));
                for (const auto& below : fake_.files.ListTree(folder)) {
                    if (Upper(below) != Upper(userData + L"\\Cache")) p->expectedFiles.push_back(below);
                }
            }
            p->junctions.push_back(Upper(userData + L"\\Cache"));
            // The desktop is shared, so the single link is owned as a file. For the planted
            // program want is always true, so the link exists whenever it is expected here.
            p->ownedFiles.insert(Upper(desktopLink));
            p->expectedFiles.push_back(desktopLink);
        }
    }

    // What Windows Installer keeps of a product: its upgrade code, per-user product and component keys (one
    // component shared with another product, one naming the install folder), folder entries, the class keys
    // and the cached package folder.
    void RegisterInstallerData(const Product& product, PlantedProgram* p) {
        const RegView view = product.view;
        const std::wstring& f = product.folder;
        // The product and its upgrade code are two different codes. Installer data names both in
        // packed form, so the braced code from the uninstall key cannot be found there as it
        // stands.
        const std::wstring packed = Packed(product.productCode), upgrade = Packed(Guid());
        const std::wstring installer = std::wstring(kVersion) + L"Installer\\";
        const std::wstring system = installer + L"UserData\\S-1-5-18\\";

        // The upgrade key is named by a code the record does not show. The product appears in it
        // only as a value name with empty data.
        Str(RootKey::LocalMachine, installer + L"UpgradeCodes\\" + upgrade, packed, L"", view);
        OwnKey(p, RootKey::LocalMachine, installer + L"UpgradeCodes\\" + upgrade, view);
        ExpectKey(p, RootKey::LocalMachine, installer + L"UpgradeCodes\\" + upgrade);
        const std::wstring productKey = system + L"Products\\" + packed;
        Str(RootKey::LocalMachine, productKey + L"\\InstallProperties", L"DisplayName", product.name, view);
        Str(RootKey::LocalMachine, productKey + L"\\InstallProperties", L"InstallLocation", f + L"\\", view);
        OwnKey(p, RootKey::LocalMachine, productKey, view);
        ExpectKey(p, RootKey::LocalMachine, productKey);
        // One component is keyed by the executable, the other by the folder itself with its
        // trailing backslash. Each has a key of its own with a new code, and the product's packed
        // code is the value's name.
        for (const std::wstring& keyPath : {f + L"\\" + product.id + L".exe", f + L"\\"}) {
            const std::wstring component = system + L"Components\\" + Packed(Guid());
            Str(RootKey::LocalMachine, component, packed, keyPath, view);
            OwnKey(p, RootKey::LocalMachine, component, view);
            ExpectKey(p, RootKey::LocalMachine, component);
        }
        // The vendor's shared library, installed by another product too: only this product's value is its own.
        const std::wstring shared = system + L"Components\\" + Packed(Guid());
        const std::wstring sharedDll =
            CommonFiles(view) + L"\\" + product.vendor + L"\\" + WithoutSpaces(product.vendor) + L"Shared.dll";
        // Two values with the same data stand side by side, named by different products. The
        // library lies outside the install folder, so only the packed code in the name tells this
        // product's value from the other one.
        Str(RootKey::LocalMachine, shared, Packed(Guid()), sharedDll, view);
        Str(RootKey::LocalMachine, shared, packed, sharedDll, view);
        OwnValue(p, RootKey::LocalMachine, shared, packed, view);
        ExpectValue(p, RootKey::LocalMachine, shared, packed);

        const std::wstring folders = installer + L"Folders";
        // In this list the folder is the value's name and the data is empty. The vendor's common
        // folder is added after the loop without being owned, because other products use it too.
        for (const std::wstring& folder : {f + L"\\", f + L"\\Docs\\"}) {
            Str(RootKey::LocalMachine, folders, folder, L"", view);
            OwnValue(p, RootKey::LocalMachine, folders, folder, view);
            ExpectValue(p, RootKey::LocalMachine, folders, folder);
        }
        Str(RootKey::LocalMachine, folders, CommonFiles(view) + L"\\" + product.vendor + L"\\", L"", view);

        ClassDefault(L"Installer\\Products\\" + packed, L"", view);
        // The parentheses build a std::wstring first; without them two wchar_t pointers would be
        // added, which does not compile.
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\Products\\" + packed), L"ProductName", product.name, view);
        OwnClassKey(p, L"Installer\\Products\\" + packed, view);
        // The features key holds neither a path nor the product's name. Its own name, the packed
        // code, is the only tie. The upgrade key below uses the same code as the one under the
        // installer's UpgradeCodes.
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\Features\\" + packed), L"Complete", L"", view);
        OwnClassKey(p, L"Installer\\Features\\" + packed, view);
        Str(RootKey::LocalMachine, kClasses + (L"Installer\\UpgradeCodes\\" + upgrade), packed, L"", view);
        OwnClassKey(p, L"Installer\\UpgradeCodes\\" + upgrade, view);

        // Unlike the registry keys, this folder is named by the braced code, unpacked. The folder
        // itself is expected along with the icon in it.
        const std::wstring cache =
            std::wstring(fake_paths::kProgramData) + L"\\Microsoft\\Installer\\" + product.productCode;
        File(cache + L"\\" + product.id + L".ico");
        if (p) {
            p->ownedFolderTrees.push_back(Upper(cache));
            p->expectedFiles.push_back(cache);
            p->expectedFiles.push_back(cache + L"\\" + product.id + L".ico");
        }
    }

    // ---- What the system and the shared folders hold
    void AddSystemRegistrations(const std::wstring& programVendor) {
        // The class entries are planted in both views, so a program finds system neighbours around
        // it whichever view it uses.
        const RegView views[] = {RegView::Native, RegView::Wow64_64};
        for (RegView view : views) {
            ClassDefault(std::wstring(L"CLSID\\") + kPsOaClass + L"\\InprocServer32",
                         L"C:\\Windows\\system32\\oleaut32.dll", view);
            ClassDefault(std::wstring(L"TypeLib\\") + kStdOleTypeLib + L"\\2.0\\0\\win32",
                         L"C:\\Windows\\system32\\stdole2.tlb", view);
            for (int i = 0; i < 12; ++i) {
                const std::wstring name = Word(2);
                const std::wstring key = L"CLSID\\" + Guid();
                // The four shapes vary what a path match has to read: an unexpanded variable, a
                // plain path, a path with an argument, and in the default case, for 3, no server
                // but a command deep inside the class.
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
                // substr(6) cuts off CLSID and its backslash, which are six characters, and leaves
                // the braced code. The ProgID and the class thus point at each other as a
                // product's do.
                ClassDefault(L"Windows." + name + L".1\\CLSID", key.substr(6), view);
                const std::wstring iface = L"Interface\\" + Guid();
                ClassDefault(iface + L"\\ProxyStubClsid32", kPsOaClass, view);
                ClassDefault(iface + L"\\TypeLib", kStdOleTypeLib, view);
                File(std::wstring(fake_paths::kSystem) + L"\\" + name + L".dll");
            }
            // The vendor's class shared by all its products, served from its common folder: no one program's.
            const std::wstring sharedDll =
                CommonFiles(view) + L"\\" + programVendor + L"\\" + WithoutSpaces(programVendor) + L"Shared.dll";
            ClassDefault(L"CLSID\\" + Guid() + L"\\InprocServer32", sharedDll, view);
            // These two keys share their parents with the handlers and folder verbs that Register
            // plants, so a scan may list a product's subkey there but never the parent.
            ClassDefault(L"*\\shellex\\ContextMenuHandlers\\ModernSharing", L"{e2bf9676-5f8f-435c-97eb-11607a5bedf7}",
                         view);
            ClassDefault(L"Directory\\shell\\cmd\\command", L"cmd.exe /s /k pushd \"%V\"", view);
            // This command starts with a placeholder and names no program, so there is no path in
            // it to attribute to a product.
            ClassDefault(L"exefile\\shell\\open\\command", L"\"%1\" %*", view);
            ClassDefault(L"txtfile\\shell\\open\\command", L"%SystemRoot%\\system32\\NOTEPAD.EXE %1", view);
            ClassDefault(L".txt", L"txtfile", view);
            // Neighbours for the shared lists: the products' values in Approved, Run and App Paths
            // stand beside these, which belong to the system.
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Shell Extensions\\Approved", Guid(), L"Shell view",
                view);
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"Run", L"SecurityHealth",
                L"%windir%\\system32\\SecurityHealthSystray.exe", view, RegType::ExpandString);
            Str(RootKey::LocalMachine, std::wstring(kVersion) + L"App Paths\\wordpad.exe", L"",
                L"%ProgramFiles%\\Windows NT\\Accessories\\WORDPAD.EXE", view, RegType::ExpandString);
            // Lies under the planted program's vendor, next to the product's own settings key. It
            // shows that the vendor's key as a whole is not the program's.
            Str(RootKey::LocalMachine, L"SOFTWARE\\" + programVendor + L"\\Shared", L"CommonDir",
                CommonFiles(view) + L"\\" + programVendor, view);
        }
        for (int i = 0; i < 10; ++i) {
            const std::wstring name = Word(2);
            const std::wstring key = kServices + name;
            // Half the services run in svchost.exe. The other half are drivers with a path that
            // begins with \\SystemRoot and a legacy device, linked as in Register, so device keys
            // exist that belong to no product.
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
            // This rule has the same layout as a product's, with a system program after App=, so
            // only the path can tell them apart.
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
        // This one is no loop but a second way to the same folder. A walk that followed it would
        // meet the program's user data twice.
        fake_.files.AddJunction(std::wstring(fake_paths::kProfile) + L"\\Application Data", fake_paths::kAppData);
        // The target is two levels up, so the loop closes over Programs and not over the
        // junction's direct parent.
        fake_.files.AddJunction(std::wstring(fake_paths::kStartMenu) + L"\\Programs\\Loop", fake_paths::kStartMenu);
        fake_.files.AddJunction(std::wstring(fake_paths::kAppData) + L"\\Loop", fake_paths::kAppData);
    }

    void FillRecord(const Product& program, PlantedProgram& planted) {
        TSoftInfo& record = planted.record;
        record.DisplayName = program.name;
        record.Publisher = program.vendor;
        record.DisplayVersion = L"2.1";
        // Both spellings of the folder occur across seeds, with and without the trailing
        // backslash, and must lead to the same result.
        record.InstallLocation = Chance(50) ? program.folder : program.folder + L"\\";
        record.RootKeyName = program.perUser ? L"HKEY_CURRENT_USER" : L"HKEY_LOCAL_MACHINE";
        // The path starts with a backslash, which kVersion lacks, and the root is kept apart in
        // RootKeyName.
        record.KeyPath = std::wstring(L"\\") + kVersion + L"Uninstall\\" + program.UninstallKeyName();
        record.UninstallString = L"\"" + program.folder + L"\\unins000.exe\"";
        record.DisplayIcon = program.folder + L"\\" + program.id + L".exe";
        record.IsX64 = planted.view == RegView::Wow64_64;
    }

    FakePlatform& fake_;
    WorldOptions options_;
    // Seeded once in the constructor and shared by every draw, including the shuffle, so the order
    // of calls is part of what a seed means.
    std::mt19937 rng_;
    std::set<std::wstring> usedWords_;
};

}  // namespace

// The builder lives only for this expression. The world stays in the fake, which the caller keeps,
// and the planted program is returned by value.
PlantedProgram GenerateWorld(FakePlatform& fake, const WorldOptions& options) {
    return WorldBuilder(fake, options).Build();
}

}  // namespace zentu::testing_world
