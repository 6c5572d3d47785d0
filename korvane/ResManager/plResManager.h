#ifndef KORVANE_PLRESMANAGER_H
#define KORVANE_PLRESMANAGER_H

#include "ResManager/plAgeInfo.h"
#include "ResManager/plKey.h"
#include "ResManager/plKeyCollector.h"
#include "ResManager/plLocation.h"
#include "ResManager/plPageInfo.h"
#include "Util/PlasmaVer.h"
#include "Util/hsMutex.h"

#include <functional>
#include <memory>
#include <vector>

class hsKeyedObject;
class hsStream;
class pfPrcHelper;
class pfPrcTag;
class plCreatable;

/// The resource manager: holds the loaded pages and owns their objects.
///
/// Every object whose key is filed in the manager's key collector belongs
/// to the manager: unloading its page, deleting it or destroying the
/// manager frees it. Keys stay valid (without their object) as long as a
/// handle holds them.
///
/// The current version is set by every page read and by `setVer`; every
/// write uses it. Page files follow docs/formats.md; every read checks its
/// bounds, and a bad file throws an hsException whose message starts with
/// the file's path.
class plResManager {
public:
    using ProgressFunc = std::function<void(const plPageInfo* page, size_t done, size_t total)>;
    using PageUnloadFunc = std::function<void(const plLocation& location)>;

    explicit plResManager(PlasmaVer ver = PlasmaVer::pvUnknown);
    ~plResManager();
    plResManager(const plResManager&) = delete;
    plResManager& operator=(const plResManager&) = delete;

    /// Sets the current version. With `force`, every loaded page record
    /// takes the version too (its getVer then tells the version its next
    /// write uses).
    void setVer(PlasmaVer ver, bool force = false);
    PlasmaVer getVer() const { return fVer; }

    /// Reads a page file with every object and key, and returns its record
    /// (the manager owns it). The current version becomes the page's. A
    /// page whose location is loaded already replaces it: the old page is
    /// unloaded first, with the page-unload callback. With `stub`, every
    /// object is kept as raw bytes exactly as stored (no class is parsed);
    /// without it, modelled classes are parsed and the others kept raw.
    plPageInfo* ReadPage(const plString& path, bool stub = false);
    /// Reads an age file and returns its record (the manager owns it).
    /// With `readPages`, every page of the age and its common pages whose
    /// file exists beside the age file are read too (the 2.0-family name
    /// "Age_District_Page.prp" is tried first, then "Age_Page.prp"); a
    /// missing page file is skipped.
    plAgeInfo* ReadAge(const plString& path, bool readPages);
    /// Writes a loaded page in the current version: header, every loaded
    /// object of the page (class by class, ascending, each class's keys in
    /// filing order), keyed index and sums. The file is written under a
    /// temporary name and renamed over `path` when complete. Afterwards the
    /// keys hold their records' new offsets and sizes and the page record
    /// its object count.
    void WritePage(const plString& path, plPageInfo* page);

    plPageInfo* FindPage(const plLocation& location) const;
    /// The loaded pages' locations, ascending.
    std::vector<plLocation> getLocations() const;
    /// The classes present in a page, ascending; `checkKeys` as in
    /// plKeyCollector (true: only classes with a loaded object).
    std::vector<short> getTypes(const plLocation& location, bool checkKeys = false) const;
    /// The page's keys of a class in filing order; `checkKeys`: true lists
    /// only keys whose object is loaded.
    std::vector<plKey> getKeys(
        const plLocation& location, short type, bool checkKeys = false) const;
    hsKeyedObject* getObject(const plKey& key) const;

    /// Takes over a page record. A page already loaded at that location is
    /// unloaded first (with the page-unload callback).
    void AddPage(plPageInfo* page);
    /// Takes over an object and files its key in a page. An object without
    /// a key gets one (named after nothing) first.
    void AddObject(const plLocation& location, hsKeyedObject* obj);
    /// Frees the object and unfiles its key; the key data stays valid.
    void DelObject(const plKey& key);
    /// Runs the page-unload callback, then frees the page record and its
    /// objects. Keys that other holders still refer to stay filed, without
    /// object, so a later read of the page gives them their objects again.
    void UnloadPage(const plLocation& location);
    /// Moves a loaded page and all its keys to another location. A target
    /// that is loaded already, or a source that is not, is refused with a
    /// warning in the debug log.
    void ChangeLocation(plLocation from, plLocation to);

    /// Reads one object record: class index (as stored for the stream's
    /// version), the object's own key for keyed classes, then the body.
    /// `size` is the whole record's size in bytes, or 0 when the record
    /// runs to the end of the stream. `stub` keeps the body as raw bytes
    /// whatever the class. Returns a new object the caller owns, or null for
    /// the null-object marker or a class number that names no class (its
    /// bytes are skipped); bad data throws. A new object's key is not filed
    /// in any page until AddObject or MoveKey files it.
    plCreatable* ReadCreatable(hsStream* S, bool stub = false, int size = 0);
    /// Writes one object record (null writes the null-object marker).
    void WriteCreatable(hsStream* S, const plCreatable* obj);

    /// A key reference inside an object body: a u8 (0 empty, 1 present),
    /// then the uoid. Read references resolve to the filed key of the same
    /// object, or to a new key filed under the uoid's location without an
    /// object.
    plKey readKey(hsStream* S);
    void writeKey(hsStream* S, const plKey& key);
    /// The uoid alone, resolved like readKey.
    plKey readUoid(hsStream* S);
    /// The key of a uoid, filed when the location is set.
    plKey resolveUoid(const plUoid& uoid);

    /// PRC form of a key reference: <plKey .../>, or <plKey Null="True"/>.
    static void PrcWriteKey(pfPrcHelper* prc, const plKey& key);
    /// Reads a <plKey> element and resolves it like readKey.
    plKey prcParseKey(const pfPrcTag* tag);
    /// Reads the uoid of a <plKey> element without resolving it.
    static plUoid PrcParseUoid(const pfPrcTag* tag);
    /// A new object from its PRC element (the caller owns it), with a new
    /// key made from its <Self> element, not yet filed in a page.
    plCreatable* prcParseCreatable(const pfPrcTag* tag);
    /// A page's PRC text: <Page ...> with every loaded object.
    void WritePagePrc(pfPrcHelper* prc, const plPageInfo* page);
    void WriteAgePrc(pfPrcHelper* prc, const plAgeInfo* age);

    /// Each installs a callback (an empty function removes it) and returns
    /// the one it replaces. Progress is reported while a page is read.
    ProgressFunc SetProgressFunc(ProgressFunc func);
    PageUnloadFunc SetPageUnloadFunc(PageUnloadFunc func);

    /// With `map`, page files are mapped into memory instead of read into
    /// it, and raw objects point into the mapping; much faster for large
    /// pages, but a page file that another program cuts short while it is
    /// loaded raises SIGBUS (see hsMappedFile::InstallFaultGuard). Off by
    /// default; the console tools that read, convert and unload pages turn
    /// it on.
    void setMapPageFiles(bool map) { fMapPageFiles = map; }
    bool getMapPageFiles() const { return fMapPageFiles; }

    /// The manager's key collector.
    plKeyCollector& getKeyCollector() { return fKeys; }
    const plKeyCollector& getKeyCollector() const { return fKeys; }

    /// The manager's lock. Users that read or write objects through one
    /// manager from several threads (the network clients' reader threads)
    /// hold it around ReadCreatable and WriteCreatable; the manager itself
    /// never takes it.
    hsMutex& getMutex() const { return fMutex; }

private:
    struct LoadedPage;
    void IUnloadPage(const plLocation& location, bool notify);
    void IReadPage(
        hsStream* S, const plString& path, plPageInfo* page, bool stub, std::vector<plKey>& keys);

    PlasmaVer fVer;
    plKeyCollector fKeys;
    std::vector<std::unique_ptr<plPageInfo>> fPages;
    std::vector<std::unique_ptr<plAgeInfo>> fAges;
    ProgressFunc fProgress;
    PageUnloadFunc fPageUnload;
    mutable hsMutex fMutex;
    bool fMapPageFiles = false;
};

#endif
