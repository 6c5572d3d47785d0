// make-fuzz-seeds OUTPUT PYC-FOLDER: writes the first inputs of every fuzz
// target, one folder per target, with the project's own writers: the sample
// age in every version and the sample game folder, their files re-encrypted,
// PRC text, logs, sum files, packages, descriptor lists, DDS surfaces, JPEG
// images and server replies. PYC-FOLDER holds compiled Python files (the
// decompiler's fixtures) that go into the Python packages. Everything is
// deterministic: the same build writes the same seeds.

#include "FuzzSocket.h"
#include "FuzzSupport.h"
#include "JPEGFile.h"
#include "SampleAge.h"
#include "SampleGame.h"

#include "Debug/hsExceptions.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plMipmap.h"
#include "PRC/pfPrcHelper.h"
#include "PackageData.h"
#include "ResManager/plFactory.h"
#include "ResManager/plResManager.h"
#include "SDL/plSDLMgr.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsRAMStream.h"
#include "Stream/plEncryptedStream.h"
#include "SumFileData.h"
#include "pnAuthMessages.h"
#include "pnFileClient.h"
#include "pnFileManifest.h"
#include "pnGameMessages.h"
#include "pnGateKeeperMessages.h"
#include "pnNetAgeInfo.h"
#include "pnVaultNode.h"
#include "pnVaultNodeRef.h"

#include <cstring>
#include <exception>
#include <filesystem>
#include <functional>
#include <map>
#include <set>

namespace fs = std::filesystem;

namespace {

// Root folder of the seeds. main sets it, and empties that folder, before the first writer runs;
// writeSeed puts it in front of each target name.
fs::path gOut;

// Creates the target's folder when it is first needed. The file is opened with trunc, so a second
// seed of the same target and name silently replaces the first: callers have to build names that
// are unique within a target.
void writeSeed(const std::string& target, const std::string& name, const void* data, size_t size)
{
    const fs::path dir = gOut / target;
    fs::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), std::streamsize(size));
    if (!out)
        throw std::runtime_error("cannot write seed " + (dir / name).string());
}

void writeSeed(const std::string& target, const std::string& name, const std::vector<uint8_t>& b)
{
    writeSeed(target, name, b.data(), b.size());
}

void copySeed(const std::string& target, const std::string& name, const fs::path& from)
{
    writeSeed(target, name, fuzz::ReadWhole(from.string()));
}

// Copies the content out, so the bytes stay valid after the stream is gone.
std::vector<uint8_t> ramBytes(const hsRAMStream& S)
{
    return std::vector<uint8_t>(S.data(), S.data() + S.size());
}

// The bytes of an encrypted file of `kind` holding `plain`.
std::vector<uint8_t> encrypted(const std::vector<uint8_t>& plain, int kind)
{
    // Each call overwrites this one scratch file. That works because the result is returned as
    // bytes in memory, not as a path.
    const std::string path = fuzz::ScratchPath("encrypted.bin");
    plEncryptedStream S;
    // The key has to be set before the open. It is the same fuzz::kKey that EncryptedFuzz sets, so
    // that target can decrypt these seeds.
    if (kind == plEncryptedStream::EncDroid)
        S.setKey(fuzz::kKey);
    if (!S.open(path, fmCreate, kind))
        throw std::runtime_error("cannot write " + path);
    // An empty vector may have a null data pointer, so nothing is written for it; the file then
    // holds just what open and close produce.
    if (!plain.empty())
        S.write(plain.size(), plain.data());
    // Close before reading back: ReadWhole opens the path afresh and could miss bytes that the
    // stream still holds.
    S.close();
    return fuzz::ReadWhole(path);
}

// Pairs each encryption with the suffix its seeds carry. Callers loop over this table, so a new
// row adds a variant to the age seeds and to the encrypted ones; a kind that needs a key must also
// be handled in encrypted().
const struct {
    int kind;
    const char* suffix;
} kEncryptions[] = {
    { plEncryptedStream::EncXtea, "xtea" },
    { plEncryptedStream::EncAes, "aes" },
    { plEncryptedStream::EncDroid, "droid" },
};

// Replaces every byte other than ASCII letters, digits, '.' and '-' with '_', so "Sample Cove.age"
// becomes "Sample_Cove.age". Path separators are replaced too, which lets a relative path serve as
// a flat file name. Names that differ just in replaced characters become equal.
std::string safeName(std::string name)
{
    for (char& c : name) {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.'
                || c == '-'))
            c = '_';
    }
    return name;
}

// Pages and ages of the sample age; PRC text of its pages and objects.
void writeAgeSeeds(const fs::path& sample)
{
    // The version's folder goes in front of each seed name, because the versions can hold files of
    // the same name and all share one target folder.
    for (const SampleAgeInfo::Version& v : SampleAgeInfo::Versions()) {
        const fs::path folder = sample / v.folder;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder)) {
            const std::string name
                = std::string(v.folder) + "-" + safeName(entry.path().filename());
            if (entry.path().extension() == ".prp")
                copySeed("page", name, entry.path());
            else if (entry.path().extension() == ".age") {
                const std::vector<uint8_t> plain = fuzz::ReadWhole(entry.path().string());
                writeSeed("age", name, plain);
                // AgeFuzz sets no key, so the droid variant starts it on the handling of a
                // key-based file, while the other two can be decrypted.
                for (const auto& enc : kEncryptions)
                    writeSeed("age", name + "." + enc.suffix, encrypted(plain, enc.kind));
                writeSeed("encrypted", name, plain);
            }
        }
    }

    // Small pages of one class each, from the main page of a version of
    // each index layout, so that the fuzzer reaches every class's body.
    for (PlasmaVer ver : { PlasmaVer::PotS, PlasmaVer::MOUL }) {
        // The pointer is used unchecked below, so both versions of the outer loop must be present
        // in SampleAgeInfo::Versions().
        const SampleAgeInfo::Version* found = nullptr;
        for (const SampleAgeInfo::Version& v : SampleAgeInfo::Versions()) {
            if (v.ver == ver)
                found = &v;
        }
        // This manager keeps the whole page for the length of the round. It supplies the list of
        // classes and later the PRC text, while the deletions happen in a separate manager for
        // each class.
        plResManager probe;
        plAgeInfo* age
            = probe.ReadAge((sample / found->folder / "Sample Cove.age").string(), false);
        const plString pagePath
            = (sample / found->folder / age->getPageFilename(0, ver).c_str()).string();
        plPageInfo* page = probe.ReadPage(pagePath);
        const plLocation location = page->getLocation();
        for (short type : probe.getTypes(location)) {
            // DelObject strips the page for good, so each class starts from a freshly read copy. A
            // page with three classes is read three more times and gives three seeds, each with
            // the objects of one class left.
            plResManager mgr;
            plPageInfo* one = mgr.ReadPage(pagePath);
            for (short other : mgr.getTypes(location)) {
                if (other == type)
                    continue;
                for (const plKey& key : mgr.getKeys(location, other))
                    mgr.DelObject(key);
            }
            // The same scratch file serves every class; copySeed takes its bytes before the next
            // round overwrites it.
            const std::string out = fuzz::ScratchPath("one.prp");
            mgr.WritePage(out, one);
            char name[64];
            // The class index makes the name unique within a version: class 0x0001 gives a name
            // ending in "-class-0001.prp".
            snprintf(name, sizeof(name), "%s-class-%04X.prp", found->folder, unsigned(type));
            copySeed("page", name, out);
        }

        // PRC text: the whole page, and every object alone.
        if (ver != PlasmaVer::PotS)
            continue;
        {
            // Uses probe's page, which is still complete: the deletions above were made in the
            // other managers.
            hsRAMStream S;
            pfPrcHelper prc(&S);
            probe.WritePagePrc(&prc, page);
            writeSeed("prc", "page.prc", ramBytes(S));
        }
        for (short type : probe.getTypes(location)) {
            // Counts from 0 again for each class. Names stay unique because the class index is
            // part of them: object-0001-0.prc, object-0001-1.prc, then object-0004-0.prc.
            int n = 0;
            for (const plKey& key : probe.getKeys(location, type)) {
                hsRAMStream S;
                pfPrcHelper prc(&S);
                probe.getObject(key)->prcWrite(&prc);
                char name[64];
                snprintf(name, sizeof(name), "object-%04X-%d.prc", unsigned(type), n++);
                writeSeed("prc", name, ramBytes(S));
            }
        }
    }
}

// Vaults, saved states and descriptor texts of the sample game; the binary
// descriptor list of its descriptors.
void writeGameSeeds(const fs::path& game)
{
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(game)) {
        if (!entry.is_regular_file())
            continue;
        // The name is built from the path relative to the game folder, not from the bare file
        // name, so files of the same name in different subfolders do not overwrite each other:
        // "a/x.sav" becomes "a_x.sav".
        const std::string name = safeName(fs::relative(entry.path(), game).string());
        const std::string ext = entry.path().extension();
        // The extension chooses the fuzz target. Files with any other extension give no seed.
        if (ext == ".sdl") {
            copySeed("sdl", name, entry.path());
        } else if (ext == ".sav") {
            copySeed("sav", name, entry.path());
        } else if (ext == ".dat") {
            copySeed("vault", name, entry.path());
        }
    }
    plSDLMgr mgr;
    SampleGame::LoadDescriptors(mgr);
    // DescriptorsFuzz reads its input as PlasmaVer::PotS, so both lists have to be written in that
    // version.
    hsRAMStream S(PlasmaVer::PotS);
    mgr.write(&S);
    writeSeed("descriptors", "sample-game.bin", ramBytes(S));
    hsRAMStream empty(PlasmaVer::PotS);
    // A manager without descriptors gives the shortest valid list.
    plSDLMgr().write(&empty);
    writeSeed("descriptors", "empty.bin", ramBytes(empty));
}

// Encrypted streams: a control byte (see EncryptedFuzz.cpp), then the file.
void writeEncryptedSeeds()
{
    // XTEA works on blocks of 8 bytes and AES on blocks of 16, so these sizes cover no data,
    // partial blocks, exact blocks and many blocks.
    for (size_t size :
        { size_t(0), size_t(1), size_t(8), size_t(15), size_t(16), size_t(100), size_t(5000) }) {
        // One plain content per size is shared by all kinds, so the seeds of a size differ in
        // encryption and control byte, not in what they decrypt to.
        const std::vector<uint8_t> plain = SampleContext::Filler(size, uint32_t(size));
        for (const auto& enc : kEncryptions) {
            std::vector<uint8_t> seed = encrypted(plain, enc.kind);
            // Keys before the open for the key-based kind; read in pieces of
            // several sizes.
            const uint8_t control
                = uint8_t((enc.kind == plEncryptedStream::EncDroid ? 1 : 0) | ((size % 8) << 2));
            // Worked example: size 100 as droid has 100 % 8 = 4, and 4 << 2 is 16; with bit 0 for
            // the key the control byte is 17. EncryptedFuzz then sets the key before the open and
            // reads pieces of kPieces[4], 16 bytes.
            seed.insert(seed.begin(), control);
            writeSeed("encrypted", std::to_string(size) + "." + enc.suffix, seed);
        }
        std::vector<uint8_t> seed = plain;
        // Control byte 0 means no key and pieces of kPieces[0], one byte. For size 0 the seed is
        // this byte alone, which the target sees as an empty file.
        seed.insert(seed.begin(), uint8_t(0));
        writeSeed("encrypted", std::to_string(size) + ".plain", seed);
    }
    // Large enough for reads of whole chunks straight into the caller's
    // buffer (pieces of 65536 bytes).
    std::vector<uint8_t> large
        = encrypted(SampleContext::Filler(70000, 3), plEncryptedStream::EncAes);
    // 7 << 2 is 28: no key bits, and piece index 7. The target reads the 70000 bytes as one piece
    // of 65536 and a rest of 4464.
    large.insert(large.begin(), uint8_t(7 << 2));
    writeSeed("encrypted", "70000.aes", large);
    // A key-based file whose key comes only after the open.
    std::vector<uint8_t> late
        = encrypted(SampleContext::Filler(40, 7), plEncryptedStream::EncDroid);
    // Control byte 2 sets just bit 1, so the key is missing at the open and set before the first
    // read; the piece index is 0, one byte at a time.
    late.insert(late.begin(), uint8_t(2));
    writeSeed("encrypted", "40.droid-late-key", late);
}

// Log files: the signature, the version, then records of a u16 byte count
// and the text (there is no log writer; the form is docs/formats.md's).
void writeElfSeeds()
{
    // The cases are a log with a header and no records, a single line, and a mix: both kinds of
    // line ending, an empty record, UTF-8 text beyond ASCII, and a line of 300 bytes, whose count
    // no longer fits in one byte.
    const std::vector<std::vector<std::string>> logs = {
        {},
        { "one line" },
        { "first\n", "second\r\n", "", "caf\xC3\xA9 \xE2\x82\xAC", std::string(300, 'x') },
    };
    int n = 0;
    for (const auto& lines : logs) {
        hsRAMStream S;
        S.write(4, "KELF");
        S.writeInt(1);
        for (const std::string& line : lines) {
            // The count is in bytes, not characters, and must fit in 16 bits: a line above 65535
            // bytes would get a wrapped count. The longest here is 300.
            S.writeShort(uint16_t(line.size()));
            S.write(line.size(), line.data());
        }
        writeSeed("elf", "log" + std::to_string(n++) + ".elf", ramBytes(S));
    }
    // Unlike log0.elf, which has a header, this input has no bytes at all.
    writeSeed("elf", "empty.elf", std::vector<uint8_t>());
}

void writeSumSeeds()
{
    SumFileData sums;
    sums.header = 0x11223344;
    const char* paths[] = { "dat\\Sample Cove.age", "dat\\Sample Cove_District_Beach.prp",
        "Python\\python.pak", "SDL\\Lamp.sdl", "sfx\\wave.ogg", "readme.txt" };
    // Numbers the entries and varies their fields. It is advanced in the last use of the loop
    // body, so all fields of an entry see the same value: the second entry has filler 1, timestamp
    // 1700000001 and extra 1.
    uint32_t n = 0;
    for (const char* path : paths) {
        SumEntry entry;
        entry.path = path;
        const std::vector<uint8_t> digest = SampleContext::Filler(16, n);
        // setBytes gets no length, so the filler must be as long as a digest, 16 bytes. The
        // digests are filler and do not match any file's content.
        entry.digest.setBytes(digest.data());
        entry.timestamp = 1700000000u + n;
        entry.extra = n++;
        sums.entries.push_back(entry);
    }
    hsRAMStream S;
    sums.write(&S);
    const std::vector<uint8_t> plain = ramBytes(S);
    writeSeed("sum", "sample.sum", plain);
    writeSeed("sum", "sample.sum.aes", encrypted(plain, plEncryptedStream::EncAes));
    writeSeed("sum", "sample.sum.xtea", encrypted(plain, plEncryptedStream::EncXtea));
    hsRAMStream E;
    SumFileData().write(&E);
    writeSeed("sum", "empty.sum", ramBytes(E));
}

void writePackageSeeds(const fs::path& pycFolder)
{
    // Writes each package twice, plain and XTEA-encrypted, so the target starts with both forms of
    // the same content.
    auto save = [](PackageData& package, const std::string& name) {
        hsRAMStream S;
        package.write(&S);
        const std::vector<uint8_t> plain = ramBytes(S);
        writeSeed("package", name, plain);
        writeSeed("package", name + ".xtea", encrypted(plain, plEncryptedStream::EncXtea));
    };

    PackageData python;
    // The order in which directory_iterator gives files is unspecified. The set sorts the paths,
    // so python.pak holds its entries in the same order on every run.
    std::set<fs::path> pycs;
    for (const fs::directory_entry& entry : fs::directory_iterator(pycFolder)) {
        if (entry.path().extension() == ".pyc")
            pycs.insert(entry.path());
    }
    for (const fs::path& pyc : pycs)
        python.addFile(pyc.string());
    save(python, "python.pak");

    PackageData data;
    data.kind = kPackageData;
    for (int i = 0; i < 3; ++i) {
        PackageEntry entry;
        entry.name = plString::Format("cursor%d.dat", i);
        // The sizes grow with i: 10, 60 and 110 bytes.
        entry.data = std::make_shared<std::vector<uint8_t>>(
            SampleContext::Filler(size_t(10 + 50 * i), uint32_t(i)));
        data.entries.push_back(entry);
    }
    save(data, "resource.dat");

    PackageData fonts;
    fonts.kind = kPackageFont;
    for (int i = 0; i < 2; ++i) {
        PackageEntry entry;
        entry.font.setName(i == 0 ? "Sans" : "Mono");
        entry.font.setSize(uint8_t(10 + i));
        entry.font.setFirstChar(32);
        // The 24 bytes of filler are 4 * 6 at 8 bits each; change the numbers together.
        entry.font.setBitmap(4, 6, 8, SampleContext::Filler(24, uint32_t(i)));
        entry.font.addCharacter({ 0, 3, 2, 0.5f, 0.25f });
        entry.font.addCharacter({ 12, 3, 2, 0.0f, 0.0f });
        fonts.entries.push_back(entry);
    }
    save(fonts, "fonts.pfp");
}

// DDS surfaces of DXT and 32-bit mipmaps with a few levels, and the two
// forms the JPEG import takes (RGB888 colour, 8-bit luminance alpha).
void writeDDSSeeds()
{
    struct Form {
        const char* name;
        uint8_t compression;
        uint8_t subType;
        unsigned width, height, levels;
    };
    // The level counts include full chains, such as 16x8 with 5 levels (widths 16, 8, 4, 2, 1), a
    // chain cut short (4x16 with 3) and single levels. 5x3 does not fill whole 4x4 blocks, which
    // DXT compression works in.
    const Form forms[] = {
        { "dxt1", plBitmap::kDirectXCompression, plBitmap::kDXT1, 16, 8, 5 },
        { "dxt3", plBitmap::kDirectXCompression, plBitmap::kDXT3, 8, 8, 4 },
        { "dxt5", plBitmap::kDirectXCompression, plBitmap::kDXT5, 4, 16, 3 },
        { "dxt1-odd", plBitmap::kDirectXCompression, plBitmap::kDXT1, 5, 3, 1 },
        { "argb", plBitmap::kUncompressed, plBitmap::kRGB8888, 8, 4, 4 },
        { "argb4444", plBitmap::kUncompressed, plBitmap::kRGB4444, 4, 4, 1 },
    };
    uint32_t seed = 0;
    for (const Form& form : forms) {
        plMipmap mip;
        mip.Create(form.width, form.height, uint8_t(form.levels), form.compression, form.subType,
            form.subType);
        // Create must come first: it gives fImageData the size that the format and levels need,
        // and the filler takes that size. Replacing the data with another length would break the
        // match between the header and the pixels.
        const std::vector<uint8_t> pixels = SampleContext::Filler(mip.fImageData.size(), seed++);
        mip.fImageData = pixels;
        plDDSurface dds;
        dds.setFromMipmap(&mip);
        hsRAMStream S;
        dds.write(&S);
        writeSeed("dds", std::string(form.name) + ".dds", ramBytes(S));
    }
    // These surfaces are filled in by hand, not through setFromMipmap, because no mipmap format of
    // the table above has their layout. The seed counter runs on, so their filler differs from
    // that of the earlier surfaces.
    for (bool alpha : { false, true }) {
        plDDSurface dds;
        dds.fFlags = plDDSurface::DDSD_CAPS | plDDSurface::DDSD_HEIGHT | plDDSurface::DDSD_WIDTH
            | plDDSurface::DDSD_PIXELFORMAT | plDDSurface::DDSD_LINEARSIZE;
        dds.fWidth = 4;
        dds.fHeight = 2;
        dds.fPFFlags = alpha ? plDDSurface::DDPF_LUMINANCE : plDDSurface::DDPF_RGB;
        dds.fBitCount = alpha ? 8 : 24;
        // A luminance surface has one channel, which DDS describes with the red mask; the other
        // two masks stay zero.
        dds.fRBitMask = alpha ? 0xFF : 0xFF0000;
        dds.fGBitMask = alpha ? 0 : 0xFF00;
        dds.fBBitMask = alpha ? 0 : 0xFF;
        dds.fCaps = plDDSurface::DDSCAPS_TEXTURE;
        // 4 * 2 * 3 = 24 bytes for colour, 8 for luminance. The data set below has exactly this
        // size, and 24 is also the least that importAsJPEG in DDSFuzz.cpp accepts for a 4x2 image.
        dds.fLinearSize = dds.fWidth * dds.fHeight * (alpha ? 1 : 3);
        const std::vector<uint8_t> pixels = SampleContext::Filler(dds.fLinearSize, seed++);
        dds.setData(pixels.size(), pixels.data());
        hsRAMStream S;
        dds.write(&S);
        writeSeed("dds", alpha ? "luminance8.dds" : "rgb888.dds", ramBytes(S));
    }
}

// JPEG images encoded with libjpeg: colour and greyscale, baseline and
// progressive, sizes that are and are not whole blocks.
void writeJPEGSeeds()
{
    struct Form {
        unsigned width, height;
        int components;
        bool progressive;
    };
    const Form forms[] = {
        { 16, 16, 3, false },
        { 13, 7, 3, true },
        { 8, 8, 1, false },
        { 5, 9, 1, true },
        { 1, 1, 3, false },
    };
    uint32_t seed = 100;
    for (const Form& form : forms) {
        // One byte per component with no padding between rows: the 13x7 colour image takes 13 * 7
        // * 3 = 273 bytes.
        const std::vector<uint8_t> pixels = SampleContext::Filler(
            size_t(form.width) * form.height * size_t(form.components), seed++);
        const std::vector<uint8_t> jpeg = JPEGFile::Encode(
            pixels.data(), form.width, form.height, form.components, 80, form.progressive);
        char name[64];
        snprintf(name, sizeof(name), "%ux%u-%s%s.jpg", form.width, form.height,
            form.components == 3 ? "rgb" : "grey", form.progressive ? "-progressive" : "");
        writeSeed("jpeg", name, jpeg);
    }
}

// Server replies: a byte choosing the client (see NetFuzz.cpp), then the
// messages as the library's own encoder puts them on the wire.
void writeNetSeeds()
{
    using Fill = std::function<void(const pnNetMsg*, msgparm_t*)>;
    // Fills a counted data field, which takes two neighbouring slots: the count, then the pointer.
    // The caller gives the count because some messages count records and others bytes. The buffer
    // is allocated here and left to the message's fields, which NCFreeMessage releases after
    // encoding.
    auto setData = [](msgparm_t* fields, size_t countSlot, const std::vector<unsigned char>& bytes,
                       uint32_t count) {
        fields[countSlot].fUint = count;
        unsigned char* buffer = new unsigned char[bytes.size() ? bytes.size() : 1];
        if (!bytes.empty())
            std::memcpy(buffer, bytes.data(), bytes.size());
        fields[countSlot + 1].fData = buffer;
    };
    // Integers 1, strings "seed", data zero (as allocated), no counted data.
    auto generic = [](const pnNetMsg* msg, msgparm_t* fields) {
        // Counted integer fields are left as allocated: a count of 1 without a buffer behind it
        // would make the encoder read data that is not there.
        for (uint32_t i = 0; i < msg->fFieldCount; ++i) {
            const pnNetMsgField& field = msg->fFields[i];
            if ((field.fType == kFieldInteger || field.fType == kFieldInteger2)
                && field.fCount == 0)
                fields[i].fUint = 1;
            else if (field.fType == kFieldString)
                fields[i].fString = plwcsdup(plString("seed").wstr().c_str());
        }
    };

    pnVaultNode node;
    node.setNodeIdx(20001);
    node.setNodeType(22);
    node.setCreateAgeName("Sample Cove");
    node.setString64(0, "Seed");
    node.setText(0, "A node of the seeds");
    node.setUint32(1, 7);
    // Ask for the size after the last setter, since the fields set decide how much write() needs.
    std::vector<unsigned char> nodeBlob(node.bufferSize());
    node.write(nodeBlob.data(), unsigned(nodeBlob.size()));

    // Two records back to back, each kWireSize bytes; record i starts at kWireSize * i.
    std::vector<unsigned char> ages(2 * pnNetAgeInfo::kWireSize);
    for (int i = 0; i < 2; ++i) {
        pnNetAgeInfo age;
        age.fText1 = "Sample Cove";
        age.fText2 = plString::Format("Instance %d", i);
        age.fValue1 = unsigned(i);
        age.write(ages.data() + pnNetAgeInfo::kWireSize * i);
    }

    std::vector<unsigned char> refs(3 * pnVaultNodeRef::kWireSize);
    for (int i = 0; i < 3; ++i) {
        pnVaultNodeRef ref;
        // 20001 is the index given to the vault node above, so the references and the node seed
        // use the same number.
        ref.fFirst = 20001;
        ref.fSecond = 20002 + unsigned(i);
        ref.fThird = 20001;
        ref.fFlag = uint8_t(i & 1);
        ref.write(refs.data() + pnVaultNodeRef::kWireSize * i);
    }

    // Scores: five values and a counted text each; ranks: two and a text.
    auto records = [](int values, int count) {
        std::vector<unsigned char> bytes;
        for (int i = 0; i < count; ++i) {
            for (int v = 0; v < values; ++v) {
                // Gives each value its own number: record 1 of a score list holds 10 to 14.
                const uint32_t value = uint32_t(i * 10 + v);
                bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&value),
                    reinterpret_cast<const unsigned char*>(&value) + 4);
            }
            const char16_t text[] = u"Name";
            // sizeof counts bytes and includes the terminating null: "Name" gives 5 units of 2
            // bytes, so the length is 10.
            const uint32_t length = sizeof(text);
            bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&length),
                reinterpret_cast<const unsigned char*>(&length) + 4);
            bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(text),
                reinterpret_cast<const unsigned char*>(text) + sizeof(text));
        }
        return bytes;
    };

    // An engine message as a propagated buffer carries it.
    std::vector<unsigned char> creatable;
    uint32_t creatableClass = 0;
    // Takes the first class in the range that the factory can really create, and stops once its
    // bytes are there. If none is found, the buffer stays empty and the class 0, which setData
    // still accepts.
    for (short idx = 0x200; idx < 0x4FF && creatable.empty(); ++idx) {
        if (!plFactory::IsValidClass(idx) || plFactory::IsAbstract(idx))
            continue;
        std::unique_ptr<plCreatable> obj(plFactory::Create(idx));
        if (!obj)
            continue;
        plResManager mgr;
        hsRAMStream S(PlasmaVer::MOUL);
        mgr.WriteCreatable(&S, obj.get());
        creatable = ramBytes(S);
        // Class numbers depend on the engine version, so the field carries the number for MOUL,
        // the version the bytes were written in, and not the factory's idx. The uint16_t cast
        // prevents sign extension of the short.
        creatableClass = uint16_t(obj->ClassIndex(PlasmaVer::MOUL));
    }

    // Fillers for messages whose counted data needs real content, keyed by message id. They run
    // after generic and overwrite its values: f[1], for instance, goes from 1 back to 0. They
    // capture the buffers above by reference, so those must outlive the table loop below.
    const std::map<uint32_t, Fill> authData = {
        { kAuth2Cli_VaultNodeFetched,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[1].fUint = 0;
                setData(f, 2, nodeBlob, uint32_t(nodeBlob.size()));
            } },
        { kAuth2Cli_PublicAgeList,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[1].fUint = 0;
                // The count here is 2 records, not their size in bytes; the node reply above
                // counts bytes.
                setData(f, 2, ages, 2);
            } },
        { kAuth2Cli_VaultNodeRefsFetched,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[1].fUint = 0;
                setData(f, 2, refs, 3);
            } },
        { kAuth2Cli_ScoreGetScoresReply,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[1].fUint = 0;
                // Score replies carry two counts: the records in slot 2 and their bytes in slot 3.
                // A score record takes 5 * 4 + 4 + 10 = 34 bytes, so two give 68.
                f[2].fUint = 2;
                const std::vector<unsigned char> b = records(5, 2);
                setData(f, 3, b, uint32_t(b.size()));
            } },
        { kAuth2Cli_ScoreGetRanksReply,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[1].fUint = 0;
                // A rank record is shorter, 2 * 4 + 4 + 10 = 22 bytes, so the two take 44.
                f[2].fUint = 2;
                const std::vector<unsigned char> b = records(2, 2);
                setData(f, 3, b, uint32_t(b.size()));
            } },
        { kAuth2Cli_PropagateBuffer,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[0].fUint = creatableClass;
                setData(f, 1, creatable, uint32_t(creatable.size()));
            } },
    };
    const std::map<uint32_t, Fill> gameData = {
        { kGame2Cli_PropagateBuffer,
            [&](const pnNetMsg*, msgparm_t* f) {
                f[0].fUint = creatableClass;
                setData(f, 1, creatable, uint32_t(creatable.size()));
            } },
    };

    // One message direction: the selector byte that starts its seeds, the prefix of the seed
    // names, the lookup from id to message description, and the special fillers.
    struct Table {
        uint8_t selector;
        const char* name;
        const pnNetMsg* (*lookup)(unsigned);
        const std::map<uint32_t, Fill>* special;
    };
    // Stands in where a table has no special fillers, so the loop can search the map without a
    // null check.
    const std::map<uint32_t, Fill> none;
    const Table tables[] = {
        { 0, "auth", GET_Auth2Cli, &authData },
        { 1, "game", GET_Game2Cli, &gameData },
        { 2, "gatekeeper", GET_GateKeeper2Cli, &none },
        { 4, "cli2auth", GET_Cli2Auth, &none },
        { 5, "cli2game", GET_Cli2Game, &none },
        { 6, "cli2gatekeeper", GET_Cli2GateKeeper, &none },
    };
    for (const Table& table : tables) {
        // Collects every message of the table behind a single selector byte, so that one seed
        // feeds the client a whole sequence of messages.
        std::vector<unsigned char> all { table.selector };
        // The lookup returns null for ids without a message, so the loop simply tries them all. A
        // message with an id above 0x1000 would get no seed.
        for (unsigned id = 0; id <= 0x1000; ++id) {
            const pnNetMsg* msg = table.lookup(id);
            if (!msg)
                continue;
            msgparm_t* fields = NCAllocMessage(msg);
            // The generic values go in first; a special filler then replaces those it needs to.
            // The other order would overwrite its counts and results with 1.
            generic(msg, fields);
            auto special = table.special->find(msg->fMsgId);
            if (special != table.special->end())
                special->second(msg, fields);
            std::vector<unsigned char> wire = FuzzSocket::Encode(fields, msg);
            // Encode returns its own copy of the bytes, so the fields can be released before the
            // seed is written.
            NCFreeMessage(fields, msg);
            std::vector<unsigned char> seed { table.selector };
            seed.insert(seed.end(), wire.begin(), wire.end());
            writeSeed("net", std::string(table.name) + "-" + msg->fMsgName, seed);
            all.insert(all.end(), wire.begin(), wire.end());
        }
        writeSeed("net", std::string(table.name) + "-all", all);
    }

    // File server frames: u32 size (the frame's own 8 bytes included), u32
    // id, the body.
    auto frame = [](uint32_t id, const std::vector<unsigned char>& body) {
        std::vector<unsigned char> bytes(8);
        // A ping reply with one word in its body gets the size 4 + 8 = 12.
        const uint32_t size = uint32_t(body.size() + 8);
        std::memcpy(bytes.data(), &size, 4);
        std::memcpy(bytes.data() + 4, &id, 4);
        bytes.insert(bytes.end(), body.begin(), body.end());
        return bytes;
    };
    auto words = [](std::initializer_list<uint32_t> values) {
        std::vector<unsigned char> bytes;
        for (uint32_t v : values)
            bytes.insert(bytes.end(), reinterpret_cast<const unsigned char*>(&v),
                reinterpret_cast<const unsigned char*>(&v) + 4);
        return bytes;
    };
    std::vector<unsigned short> units;
    for (int i = 0; i < 2; ++i) {
        pnFileManifest entry;
        entry.fText1 = plString::Format("dat\\page%d.prp", i);
        entry.fText2 = plString::Format("dat\\page%d.prp.gz", i);
        entry.fValue1 = 1000u + unsigned(i);
        entry.fValue2 = 400u;
        entry.fValue3 = 0;
        // The offset is taken before the vector grows, and data() is asked for after it, because
        // resize may move the buffer. calcSize counts 16-bit units, as does units.
        const size_t at = units.size();
        units.resize(at + entry.calcSize());
        entry.write(units.data() + at);
    }
    units.push_back(0);
    // The last word is the number of 16-bit units, so it has to be computed after the closing zero
    // unit is added. The 2 before it matches the two entries written above.
    std::vector<unsigned char> manifest = words({ 1, 0, 7, 2, uint32_t(units.size()) });
    for (unsigned short unit : units) {
        // Low byte first, whatever the byte order of the machine.
        manifest.push_back(uint8_t(unit));
        manifest.push_back(uint8_t(unit >> 8));
    }
    // The last word, 5, is the length of the "hello" that follows; keep the two in step.
    std::vector<unsigned char> chunk = words({ 2, 0, 100, 0, 5 });
    chunk.insert(chunk.end(), { 'h', 'e', 'l', 'l', 'o' });
    const std::vector<std::pair<const char*, std::vector<unsigned char>>> frames = {
        { "ping", frame(pnFileClient::kPingReply, words({ 42 })) },
        { "buildid", frame(pnFileClient::kBuildIdReply, words({ 1, 0, 900 })) },
        { "buildid-update", frame(pnFileClient::kBuildIdUpdate, words({ 901 })) },
        { "manifest", frame(pnFileClient::kManifestReply, manifest) },
        { "download", frame(pnFileClient::kFileDownloadReply, chunk) },
        { "unknown", frame(99, words({ 1, 2 })) },
    };
    // Selector 3 belongs to the file server's frames; the table above leaves that number out.
    std::vector<unsigned char> all { 3 };
    for (const auto& f : frames) {
        std::vector<unsigned char> seed { 3 };
        seed.insert(seed.end(), f.second.begin(), f.second.end());
        writeSeed("net", std::string("file-") + f.first, seed);
        all.insert(all.end(), f.second.begin(), f.second.end());
    }
    writeSeed("net", "file-all", all);
}

} // namespace

// Both sample folders must be written before the functions that read them run. Exit code 2 means
// wrong arguments, 1 a failure while writing; seeds written before a failure stay in the output
// folder.
int main(int argc, char** argv)
{
    if (argc != 3) {
        fprintf(stderr, "Usage: %s output-folder pyc-folder\n", argv[0]);
        return 2;
    }
    try {
        gOut = argv[1];
        // Deletes everything in the output folder, so that seeds of an earlier run do not linger
        // under names no longer written. The argument must therefore name a folder that holds
        // nothing else.
        fs::remove_all(gOut);
        fs::create_directories(gOut);
        // The samples lie in the scratch folder, which is removed at a normal exit; just the seeds
        // made from them remain.
        const fs::path sample = fuzz::ScratchPath("sample-age");
        fs::create_directories(sample);
        WriteAllSampleAges(sample.string());
        writeAgeSeeds(sample);
        const fs::path game = fuzz::ScratchPath("sample-game");
        SampleGame::Write(game.string());
        writeGameSeeds(game);
        writeEncryptedSeeds();
        writeElfSeeds();
        writeSumSeeds();
        writePackageSeeds(argv[2]);
        writeDDSSeeds();
        writeJPEGSeeds();
        writeNetSeeds();
    } catch (const hsException& e) {
        fprintf(stderr, "%s:%lu: %s\n", e.File(), e.Line(), e.what());
        return 1;
    } catch (const std::exception& e) {
        fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
