// The golden files hold what docs/formats.md says they hold. These tests
// decode the committed golden bytes (tests/fixtures/golden) at the offsets
// the document gives, with a byte reader of their own and nothing of the
// library, and check the values the sample generator put there: the page
// header and the keyed index of every page in every version, the age file,
// and one object of each family of engine classes, field by field, down to
// its last byte. Where the library's layout and the document part ways,
// one of them is wrong, and the golden comparison alone would not say which.

#include "ByteReader.h"
#include "PageFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace {

// --- The sample age as the generator builds it ---------------------------

const char* const kAge = "Sample Cove";
// Forms the upper half of a page ID: 77 is 0x4D, so page 3 has the ID 0x004D0003. The age file
// gives it as SequencePrefix.
const int kSeqPrefix = 77;

// One set of golden files: the folder it lies in, the version number its page headers must hold,
// and whether its file names contain "_District_".
struct Version {
    const char* folder;
    uint32_t number;
    bool districtNames; // "Age_District_Page.prp"
};

// The tests below run over this whole table, so a new entry needs a folder with the age file and
// the four pages of kPages.
const Version kVersions[] = {
    { "prime", PageFile::kPrime, true },
    { "pots", PageFile::kPotS, true },
    { "moul", PageFile::kMOUL, true },
    { "eoa", PageFile::kEoA, false },
    { "hexisle", PageFile::kHexIsle, false },
    { "universal", PageFile::kUniversal, false },
};

// What the page header must hold. The number is signed, and its low 16 bits go into the page ID,
// so -1 is stored as 0xFFFF.
struct Page {
    const char* name;
    int16_t number;
    uint16_t flags;
    uint32_t releaseVersion;
};

// The pages with negative numbers are the common ones: they have files of their own but no line in
// the age file.
const Page kPages[] = {
    { "Beach", 0, 0, 3 },
    { "Caf\xC3\xA9 Hall", 3, 1, 0 },
    { "Textures", -1, 0, 0 },
    { "BuiltIn", -2, 8, 0 },
};

// Throws when the file can't be opened, which gtest reports as a failure of the running test. The
// empty braces stand for the end iterator, so the whole file is read.
std::vector<uint8_t> readGolden(const fs::path& relative)
{
    const fs::path path = fs::path(KV_GOLDEN_DIR) / relative;
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path.string());
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

// Gives, for example, "prime/Sample Cove_District_Beach.prp" but "eoa/Sample Cove_Beach.prp",
// relative to the golden folder.
fs::path pagePath(const Version& version, const char* page)
{
    return fs::path(version.folder)
        / (std::string(kAge) + (version.districtNames ? "_District_" : "_") + page + ".prp");
}

// --- Field tables ----------------------------------------------------------

enum class Kind {
    // The kind sets how many bytes decode() takes and how it writes them as text. A new kind needs
    // a case in decode(), and one in matches() too unless its text is a list of numbers.
    U8,
    Bool,
    U16,
    I16,
    U32,
    I32,
    F32,
    F64,
    String, // safe string
    Key, // key reference: "-" for none, else "0x<unified class> <name>"
    Keys, // key list, references joined by ", "
    Bits, // bit vector: the set bit numbers, space separated
    Colour, // four floats
    Vector, // three floats
    Matrix, // sixteen floats
    Floats, // u32 count, floats
    Ints, // u32 count, int32s
    Shorts, // u32 count, u16s
    Words, // u32 count, u32s
    Bytes, // so many bytes, not checked
    Sub, // sub-object: u16 unified class, "none" for 0x8000
    Count, // u32 count of the entries that follow
};

// The name serves the failure messages alone. The expected value is text in the form that decode()
// gives, though numbers may be spelled differently, as matches() explains.
struct Field {
    Kind kind;
    std::string name;
    std::string expected;
};

using Layout = std::vector<Field>;

// Joins two layouts in file order. The left side is taken by value, so the shared parts on either
// side stay unchanged.
Layout operator+(Layout a, const Layout& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// F64 is left out on purpose: its values compare as doubles, and narrowing them to float would
// hide differences in the lower digits.
bool isFloatKind(Kind kind)
{
    return kind == Kind::F32 || kind == Kind::Colour || kind == Kind::Vector || kind == Kind::Matrix
        || kind == Kind::Floats;
}

std::string number(double value, bool single)
{
    char buf[40];
    // 9 significant digits bring a float back exactly, and 17 a double, so no precision is lost on
    // the way through text.
    snprintf(buf, sizeof(buf), "%.*g", single ? 9 : 17, value);
    return buf;
}

// Keys and sub-object classes compare as plain text, so the tables must use this spelling: at
// least four digits, in capitals, as in "0x00A2".
std::string hex4(uint32_t value)
{
    char buf[12];
    snprintf(buf, sizeof(buf), "0x%04X", value);
    return buf;
}

// Splits at any white space, so the double spaces in the matrices do no harm. strtod reads
// hexadecimal too, which lets a table say "0x50" where decode() gives "80". A double holds 32-bit
// integers exactly, but a token that isn't a number would count as 0.
std::vector<double> numbersIn(const std::string& text)
{
    std::vector<double> values;
    std::istringstream in(text);
    std::string token;
    while (in >> token)
        values.push_back(strtod(token.c_str(), nullptr));
    return values;
}

// Decodes fields one after another and compares each with its expected
// value; stops at the first that differs, since every later offset is then
// suspect too.
class BodyChecker {
public:
    // The reader must stand at the first byte of the body and end where the body ends. The class
    // base is what the file's version adds to unified class numbers; files without keys pass 0.
    BodyChecker(ByteReader& in, uint16_t classBase)
        : fIn(in)
        , fClassBase(classBase)
    {
    }

    /// Empty when every field holds its value and the layout ends where
    /// the data does; otherwise what went wrong, and where.
    std::string check(const Layout& layout)
    {
        for (size_t i = 0; i < layout.size(); ++i) {
            const Field& field = layout[i];
            // Taken before decoding, which moves the position, so that the message points at the
            // start of the field.
            const size_t at = fIn.pos();
            std::string found;
            try {
                found = decode(field);
            } catch (const std::exception& e) {
                // Turns a read past the end, or an impossible flag or count, into a message with
                // the field's name, so that the caller can add which file it was.
                return "field " + std::to_string(i) + " \"" + field.name + "\" at offset "
                    + std::to_string(at) + ": " + e.what();
            }
            if (!matches(field, found))
                return "field " + std::to_string(i) + " \"" + field.name + "\" at offset "
                    + std::to_string(at) + ": expected \"" + field.expected + "\", found \"" + found
                    + "\"";
        }
        // Without this check a layout that misses its last fields would pass.
        if (fIn.left())
            return std::to_string(fIn.left())
                + " bytes follow the last documented field, at offset " + std::to_string(fIn.pos());
        return "";
    }

private:
    std::string key()
    {
        // A key reference starts with a flag byte: 0 means no key and nothing follows, 1 means
        // that a full key does. Another value shows that the position is already wrong, so it
        // raises an error.
        const uint8_t present = fIn.u8();
        if (present == 0)
            return "-";
        if (present != 1)
            throw std::runtime_error("key reference flag " + std::to_string(present));
        const Uoid uoid = Uoid::Read(fIn);
        // Takes the class base off, so that one table fits the pages of each version. The cast
        // keeps the difference to 16 bits, as the stored number has.
        return hex4(uint16_t(uoid.classNumber - fClassBase)) + " " + uoid.name;
    }

    // Reads the values one by one in file order and joins them with single spaces. The flag
    // chooses 4-byte floats or 8-byte doubles, and with it the number of digits.
    std::string floats(size_t count, bool single)
    {
        std::string out;
        for (size_t i = 0; i < count; ++i)
            out += (i ? " " : "") + number(single ? fIn.f32() : fIn.f64(), single);
        return out;
    }

    template <class Read> std::string list(Read read)
    {
        const uint32_t count = fIn.u32();
        // An entry takes at least two bytes, so a count above the number of bytes left can't be
        // right. It is reported as a bad count here and not as a failed read many entries later.
        if (count > fIn.left())
            throw std::runtime_error("count " + std::to_string(count) + " exceeds the data");
        std::string out;
        for (uint32_t i = 0; i < count; ++i)
            out += (i ? " " : "") + read();
        return out;
    }

    std::string decode(const Field& field)
    {
        switch (field.kind) {
        case Kind::U8:
        case Kind::Bool:
            // Gives the raw byte for a Bool as well, so a stored 2 doesn't pass for a 1.
            return std::to_string(fIn.u8());
        case Kind::U16:
            return std::to_string(fIn.u16());
        case Kind::I16:
            return std::to_string(fIn.i16());
        case Kind::U32:
        case Kind::Count:
            return std::to_string(fIn.u32());
        case Kind::I32:
            return std::to_string(fIn.i32());
        case Kind::F32:
            return floats(1, true);
        case Kind::F64:
            return floats(1, false);
        case Kind::String:
            return fIn.safeString();
        case Kind::Key:
            return key();
        case Kind::Keys: {
            // This count isn't checked first: a key takes at least its flag byte, so a count that
            // is too large ends in the reader's own error.
            const uint32_t count = fIn.u32();
            std::string out;
            for (uint32_t i = 0; i < count; ++i)
                out += (i ? ", " : "") + key();
            return out;
        }
        case Kind::Bits: {
            const uint32_t words = fIn.u32();
            std::string out;
            for (uint32_t w = 0; w < words; ++w) {
                // Bit b of word w has the number w * 32 + b. The words 0x22 and 0x02 give "1 5
                // 33": bits 1 and 5 of the first word and bit 1 of the second. Words without set
                // bits leave no trace in the text.
                const uint32_t bits = fIn.u32();
                for (int b = 0; b < 32; ++b)
                    if (bits & (1u << b))
                        out += (out.empty() ? "" : " ") + std::to_string(w * 32 + b);
            }
            return out;
        }
        case Kind::Colour:
            return floats(4, true);
        case Kind::Vector:
            return floats(3, true);
        case Kind::Matrix:
            return floats(16, true);
        case Kind::Floats:
            return list([this] { return number(fIn.f32(), true); });
        case Kind::Ints:
            return list([this] { return std::to_string(fIn.i32()); });
        case Kind::Shorts:
            return list([this] { return std::to_string(fIn.u16()); });
        case Kind::Words:
            return list([this] { return std::to_string(fIn.u32()); });
        case Kind::Bytes: {
            // Here the expected text is the byte count itself. Returning it makes the comparison
            // succeed, so the contents go unchecked, but too few bytes still raise an error.
            const size_t count = size_t(strtoul(field.expected.c_str(), nullptr, 0));
            fIn.bytes(count);
            return field.expected;
        }
        case Kind::Sub: {
            // Sub-objects store the unified class, so unlike in key() no class base comes off.
            const uint16_t cls = fIn.u16();
            return cls == 0x8000 ? "none" : hex4(cls);
        }
        }
        return "";
    }

    static bool matches(const Field& field, const std::string& found)
    {
        switch (field.kind) {
        // These compare as exact text. Read as numbers, two different names could both come out as
        // 0 and pass for equal.
        case Kind::String:
        case Kind::Key:
        case Kind::Keys:
        case Kind::Bits:
        case Kind::Sub:
            return found == field.expected;
        default:
            break;
        }
        // Numbers: the expected text may be written in hexadecimal or with
        // fewer digits; floats compare as the single values they are.
        const std::vector<double> want = numbersIn(field.expected);
        const std::vector<double> have = numbersIn(found);
        // Catches lists that are too short or too long before the loop pairs their values.
        if (want.size() != have.size())
            return false;
        // "0.8" shows why floats are narrowed: the stored value prints as 0.800000012, which is
        // another double than 0.8 but the same float.
        for (size_t i = 0; i < want.size(); ++i) {
            const bool same
                = isFloatKind(field.kind) ? float(have[i]) == float(want[i]) : have[i] == want[i];
            if (!same)
                return false;
        }
        return true;
    }

    ByteReader& fIn;
    uint16_t fClassBase;
};

// --- Layouts shared by several classes ------------------------------------

std::string identity()
{
    // Four rows of four, with wide gaps between the rows for the eye alone.
    return "1 0 0 0  0 1 0 0  0 0 1 0  0 0 0 1";
}

// The part that many objects start with. Both counts are in the file even when the lists are
// empty, so synched("0") stands for 8 bytes: a u32 and two u16 zeros. The names come right after
// their own count, not after both.
Layout synched(const char* flags, const std::vector<std::string>& excluded = {},
    const std::vector<std::string>& volatiles = {})
{
    Layout out = { { Kind::U32, "synch flags", flags },
        { Kind::U16, "excluded state count", std::to_string(excluded.size()) } };
    for (const std::string& name : excluded)
        out.push_back({ Kind::String, "excluded state", name });
    out.push_back({ Kind::U16, "volatile state count", std::to_string(volatiles.size()) });
    for (const std::string& name : volatiles)
        out.push_back({ Kind::String, "volatile state", name });
    return out;
}

// The layer fields that differ between cases, with the values of an untouched layer as defaults. A
// case sets what it needs; layerPart fills in the rest.
struct LayerValues {
    std::string underlay = "-";
    std::string texture = "-";
    std::string blend = "0";
    std::string shade = "0";
    std::string ambient = "0 0 0 1";
    std::string opacity = "1";
    std::string transform = identity();
};

// The layer fields in file order. They are the whole body of the "Surface" case and the first part
// of the "Animation" one.
Layout layerPart(const LayerValues& v)
{
    return synched("0")
        + Layout {
              { Kind::Key, "underlay", v.underlay },
              { Kind::Key, "texture", v.texture },
              { Kind::Key, "vertex shader", "-" },
              { Kind::Key, "pixel shader", "-" },
              { Kind::U32, "blend flags", v.blend },
              { Kind::U32, "clamp flags", "0" },
              { Kind::U32, "shade flags", v.shade },
              { Kind::U32, "Z flags", "0" },
              { Kind::U32, "misc flags", "0" },
              { Kind::Colour, "preshade", "0 0 0 1" },
              { Kind::Colour, "runtime", "0 0 0 1" },
              { Kind::Colour, "ambient", v.ambient },
              { Kind::Colour, "specular", "0 0 0 1" },
              { Kind::F32, "opacity", v.opacity },
              { Kind::I32, "UVW source", "0" },
              { Kind::F32, "LOD bias", "0" },
              { Kind::F32, "specular power", "1" },
              { Kind::Matrix, "UVW transform", v.transform },
              { Kind::Matrix, "bump-environment transform", identity() },
          };
}

// The fields that the three curve classes share. The spline class 0x031B has four coefficients
// more, which the caller appends, so that curve must come last before them.
Layout easeCurve(const char* cls, const char* minLength, const char* maxLength, const char* length)
{
    return {
        { Kind::Sub, "ease curve class", cls },
        { Kind::F32, "StartSpeed", "0.5" },
        { Kind::F32, "Speed", "1" },
        { Kind::F32, "MinLength", minLength },
        { Kind::F32, "MaxLength", maxLength },
        { Kind::F32, "Length", length },
        { Kind::F64, "BeginWorldTime", "1234.5" },
    };
}

// One entry of the callback list. Sender is an absent key of one byte, while Receivers is a count
// followed by a single key.
Layout callback(const char* eventTime, const char* event)
{
    return {
        { Kind::Sub, "callback class", "0x024B" },
        { Kind::F64, "TimeStamp", "0" },
        { Kind::U32, "BCastFlags", "0" },
        { Kind::F32, "EventTime", eventTime },
        { Kind::I16, "Event", event },
        { Kind::I16, "Index", "0" },
        { Kind::I16, "Repeats", "0" },
        { Kind::I16, "User", "0" },
        { Kind::Key, "Sender", "-" },
        { Kind::Keys, "Receivers", "0x0001 Book Link Point" },
    };
}

// One stage of the modifier. The parameters are the fields that differ between its three stages;
// the rest have the same value in each.
Layout animStage(const char* name, const char* forward, const char* loops, const char* advanceTo)
{
    return {
        { Kind::Sub, "stage class", "0x036C" },
        { Kind::String, "AnimName", name },
        { Kind::I32, "ForwardType", forward },
        { Kind::I32, "BackType", "0" },
        { Kind::I32, "AdvanceType", "2" },
        { Kind::I32, "RegressType", "0" },
        { Kind::U8, "Notify", "5" },
        { Kind::I32, "Loops", loops },
        { Kind::Bool, "DoAdvanceTo", advanceTo },
        { Kind::I32, "AdvanceTo", "0" },
        { Kind::Bool, "DoRegressTo", "0" },
        { Kind::I32, "RegressTo", "0" },
    };
}

// The number of UVW sets must agree with the group's format: two per vertex for format 2, none for
// format 0. With two sets a vertex takes 12 + 12 + 4 + 24 = 52 bytes.
Layout vertex(const char* position, const std::vector<const char*>& uvws)
{
    Layout out = {
        { Kind::Vector, "position", position },
        { Kind::Vector, "normal", "0 0 1" },
        { Kind::U32, "colour", "0xFF806040" },
    };
    for (const char* uvw : uvws)
        out.push_back({ Kind::Vector, "UVW", uvw });
    return out;
}

// The numbers are text, ready to become expected values. The cases fill this struct by position,
// so the order of the members matters.
struct Icicle {
    const char* material;
    const char* minimum; // bounds, in the span's own space
    const char* maximum;
    std::string toWorld;
    const char* group;
    const char* vertexStart;
    const char* vertexCount;
    const char* indexStart;
    const char* indexCount;
};

// The vertex and index starts count from the beginning of the span's group, not of the whole
// object: the span in group 1 starts at 0 again.
Layout icicle(const Icicle& i)
{
    return {
        { Kind::U32, "material index", i.material },
        { Kind::Vector, "bounds minimum", i.minimum },
        { Kind::Vector, "bounds maximum", i.maximum },
        { Kind::Matrix, "local to world", i.toWorld },
        { Kind::U32, "group", i.group },
        { Kind::U32, "vertex start", i.vertexStart },
        { Kind::U32, "vertex count", i.vertexCount },
        { Kind::U32, "index start", i.indexStart },
        { Kind::U32, "index count", i.indexCount },
    };
}

// An identity matrix with the offset at the start of the last row.
std::string translation(const char* x, const char* y, const char* z)
{
    return std::string("1 0 0 0  0 1 0 0  0 0 1 0  ") + x + " " + y + " " + z + " 1";
}

// --- One object of each family ---------------------------------------------

struct ObjectCase {
    // The family labels failures. Either page or file is set: with a page, the object is looked up
    // there by class and name; with a file, both of those are unused and the body covers the file
    // from its first byte.
    const char* family;
    const char* page; // the page the object is on; null for a file of its own
    const char* file; // the file of its own
    uint16_t unifiedClass;
    const char* name;
    Layout body;
};

std::vector<ObjectCase> objectCases()
{
    std::vector<ObjectCase> cases;

    // Two excluded states and one volatile one fill both name lists. The missing audio interface
    // shows an absent key between present ones, which takes one byte and must not shift the keys
    // after it.
    cases.push_back({ "Scene", "Beach", nullptr, 0x0001, "Statue of \xC3\x96laf",
        synched("0x50", { "statueVisible", "statueRotation" }, { "statueGlow" })
            + Layout {
                { Kind::Key, "draw interface", "0x0016 Statue of \xC3\x96laf" },
                { Kind::Key, "simulation interface", "0x001C Statue of \xC3\x96laf" },
                { Kind::Key, "coordinate interface", "0x0015 Statue of \xC3\x96laf" },
                { Kind::Key, "audio interface", "-" },
                { Kind::Keys, "interfaces", "0x00D2 Statue Instances" },
                { Kind::Keys, "modifiers", "0x00A2 Statue Script, 0x0077 Statue Bow" },
                { Kind::Key, "scene node", "0x0000 Beach" },
            } });

    // Fields are found by order alone, so a line left out or added here makes the following ones
    // read from wrong offsets. Properties is written in hexadecimal and matches the decoded "13"
    // as a number.
    cases.push_back({ "Audio", "Beach", nullptr, 0x0084, "Waves",
        synched("0")
            + Layout {
                { Kind::U8, "Type", "1" },
                { Kind::U8, "Priority", "3" },
                { Kind::Bool, "Playing", "0" },
                { Kind::F64, "Time", "1.5" },
                { Kind::I32, "MaxFalloff", "120" },
                { Kind::I32, "MinFalloff", "5" },
                { Kind::F32, "CurrVolume", "0.8" },
                { Kind::F32, "DesiredVolume", "0.8" },
                { Kind::I32, "OuterVolume", "-1200" },
                { Kind::I32, "InnerCone", "90" },
                { Kind::I32, "OuterCone", "270" },
                { Kind::F32, "FadedVolume", "0" },
                { Kind::U32, "Properties", "0x0D" },
                { Kind::String, "SubtitleId", "Beach.Subtitles.Waves" },
                { Kind::F32, "FadeInLength", "2" },
                { Kind::F32, "FadeInVolStart", "0" },
                { Kind::F32, "FadeInVolEnd", "1" },
                { Kind::U8, "FadeInType", "1" },
                { Kind::Bool, "FadeInStopWhenDone", "0" },
                { Kind::Bool, "FadeInFadeSoftVol", "0" },
                { Kind::F32, "FadeInCurrTime", "0" },
                { Kind::F32, "FadeOutLength", "3.5" },
                { Kind::F32, "FadeOutVolStart", "1" },
                { Kind::F32, "FadeOutVolEnd", "0" },
                { Kind::U8, "FadeOutType", "0" },
                { Kind::Bool, "FadeOutStopWhenDone", "1" },
                { Kind::Bool, "FadeOutFadeSoftVol", "0" },
                { Kind::F32, "FadeOutCurrTime", "0" },
                { Kind::Key, "SoftRegion", "0x0088 Beach Soft Volume" },
                { Kind::Key, "DataBuffer", "0x0029 Surf.ogg" },
                { Kind::Key, "SoftOcclusionRegion", "-" },
                { Kind::Bool, "Enabled", "1" },
                { Kind::I16, "Room", "-1000" },
                { Kind::I16, "RoomHF", "0" },
                { Kind::Bool, "RoomAuto", "1" },
                { Kind::Bool, "RoomHFAuto", "1" },
                { Kind::I16, "OutsideVolHF", "0" },
                { Kind::F32, "AirAbsorptionFactor", "1" },
                { Kind::F32, "RoomRolloffFactor", "0" },
                { Kind::F32, "DopplerFactor", "0" },
                { Kind::F32, "RolloffFactor", "0" },
                { Kind::F32, "OcclusionSoftValue", "0" },
                { Kind::I16, "SoftStartOcclusion", "-500" },
                { Kind::F32, "SoftStartOcclusionLFRatio", "0.25" },
                { Kind::F32, "SoftStartOcclusionRoomRatio", "1.5" },
                { Kind::F32, "SoftStartOcclusionDirectRatio", "1" },
                { Kind::I16, "SoftEndOcclusion", "0" },
                { Kind::F32, "SoftEndOcclusionLFRatio", "0.25" },
                { Kind::F32, "SoftEndOcclusionRoomRatio", "1.5" },
                { Kind::F32, "SoftEndOcclusionDirectRatio", "0.5" },
                { Kind::U8, "Channel", "1" },
            } });

    // The linking panel's time converter holds a callback list and an ease
    // curve of each kind, the spline curve with its four coefficients.
    Layout linking = layerPart({});
    // None of the six controllers is present, so each slot is just the u16 0x8000 with no body
    // after it.
    for (const char* slot :
        { "preshade", "runtime", "ambient", "specular", "opacity", "transform" })
        linking.push_back({ Kind::Sub, std::string(slot) + " controller", "none" });
    // The callback count of 2 has to agree with the two callback() parts below. The curves follow
    // without a count, each starting with its class, and the four coefficients belong to the last
    // one. The link key and its flag close the body, after the converter.
    linking = linking
        + Layout {
              { Kind::U32, "Flags", "0x22" },
              { Kind::F32, "Begin", "0.25" },
              { Kind::F32, "End", "6" },
              { Kind::F32, "LoopBegin", "1" },
              { Kind::F32, "LoopEnd", "5.5" },
              { Kind::F32, "Speed", "1.5" },
              { Kind::F32, "CurrentAnimTime", "0" },
              { Kind::F64, "LastEvalWorldTime", "0" },
              { Kind::Floats, "StopPoints", "2 4.75" },
              { Kind::Count, "callback count", "2" },
          }
        + callback("0", "6") + callback("3.5", "0") + easeCurve("0x0319", "0.25", "1", "0.5")
        + easeCurve("0x031A", "0.375", "1.5", "0.75") + easeCurve("0x031B", "0.5", "2", "1")
        + Layout {
              { Kind::F32, "Coef0", "0" },
              { Kind::F32, "Coef1", "0.25" },
              { Kind::F32, "Coef2", "0.75" },
              { Kind::F32, "Coef3", "1" },
              { Kind::Key, "link key", "0x0001 Book Link Point" },
              { Kind::Bool, "leaving age", "0" },
          };
    cases.push_back({ "Animation", "Beach", nullptr, 0x008E, "Linking Panel", linking });

    // Starts from the defaults, so the four lines below show all that sets this layer apart: its
    // underlay, blend flags, opacity and UVW transform.
    LayerValues wet;
    wet.underlay = "0x0006 Sand Layer";
    wet.blend = "2";
    wet.opacity = "0.5";
    wet.transform = translation("0.25", "0", "0");
    cases.push_back({ "Surface", "Beach", nullptr, 0x0006, "Wet Sand \xC3\x9C", layerPart(wet) });

    // The data size follows from the levels: 8x8 pixels are four blocks, or 32 bytes, and the
    // three smaller levels take one whole block of 8 bytes each, which makes 56.
    cases.push_back({ "Bitmap", "Beach", nullptr, 0x0004, "Sand Texture",
        {
            { Kind::U8, "pixel size", "32" },
            { Kind::U8, "colour space", "0" },
            { Kind::U16, "flags", "0" },
            { Kind::U8, "compression type", "1" },
            { Kind::U8, "sub-type", "1" },
            { Kind::U32, "width", "8" },
            { Kind::U32, "height", "8" },
            { Kind::U8, "level count", "4" },
            // DXT1: 8 bytes per 4x4 block; levels of 8x8, 4x4, 2x2 and 1x1.
            { Kind::U32, "data size", "56" },
            { Kind::Bytes, "levels", "56" },
        } });

    // Covers a bit vector, a signed list with -1 in it, and strings beyond ASCII. The set bits 0,
    // 7 and 20 fit in one word, 0x00100081. The fields from Transparent to SelBackColor belong to
    // the object's own colour scheme, which the byte before them announces.
    cases.push_back({ "GUI", "Beach", nullptr, 0x00A1, "Close Button",
        synched("0")
            + Layout {
                { Kind::Bits, "Flags", "0 7 20" },
                { Kind::Key, "Target", "0x0001 Close Button Object" },
                { Kind::I32, "TagID", "1" },
                { Kind::Bool, "Visible", "1" },
                { Kind::Ints, "SoundIndices", "0 3 -1" },
                { Kind::Key, "DynTextMap", "-" },
                { Kind::Key, "DynTextLayer", "-" },
                { Kind::Key, "Proxy", "-" },
                { Kind::Key, "Skin", "-" },
                { Kind::U32, "handler type", "3" },
                { Kind::U8, "own colour scheme", "1" },
                { Kind::I32, "Transparent", "0" },
                { Kind::String, "FontFace", "Arial \xC3\x9Cnicode" },
                { Kind::U8, "FontSize", "10" },
                { Kind::U8, "FontFlags", "0" },
                { Kind::Colour, "ForeColor", "1 0.5 0.25 1" },
                { Kind::Colour, "BackColor", "1 1 1 1" },
                { Kind::Colour, "SelForeColor", "0 0 0 1" },
                { Kind::Colour, "SelBackColor", "0 0 0 0.5" },
                { Kind::Keys, "AnimationKeys", "0x006D Close Press" },
                { Kind::String, "AnimName", "Press" },
                { Kind::Keys, "MouseOverKeys", "0x006D Close Glow" },
                { Kind::String, "MouseOverAnimName", "Glow" },
                { Kind::I32, "NotifyType", "2" },
                { Kind::Key, "Draggable", "0x00A5 Page Corner" },
            } });

    // Four icicles over two buffer groups: one with two UVW sets (the table
    // top, a leg and the lamp shade), one with none (the lamp foot).
    Layout spans = {
        { Kind::Keys, "materials", "0x0007 Oak, 0x0007 Frosted Glass, 0x0007 Unlit" },
        { Kind::Count, "group count", "2" },
        { Kind::U32, "group 0 format", "2" },
        { Kind::Count, "group 0 vertex count", "10" },
    };
    // Position, then two UVW sets. Rows 0 to 3 are the table top, 4 to 6 the leg and 7 to 9 the
    // lamp shade; the vertex starts 0, 4 and 7 of the spans below point at these rows.
    const char* const quad[][3] = {
        { "0 0 1", "0 0 0", "0 0 1" },
        { "2 0 1", "1 0 0", "0 1 1" },
        { "2 1 1", "1 1 0", "1 1 1" },
        { "0 1 1", "0 1 0", "1 0 1" },
        { "0 0 0", "0 0 0", "0 0 1" },
        { "0.5 0 0", "1 0 0", "0 1 1" },
        { "0 0 1", "0 1 0", "1 0 1" },
        { "0 0 2", "0 0 0", "0 0 1" },
        { "1 0 2", "1 0 0", "0 1 1" },
        { "0 1 2", "0 1 0", "1 0 1" },
    };
    // The ten rows must match the "group 0 vertex count" above.
    for (const auto& v : quad)
        spans = spans + vertex(v[0], { v[1], v[2] });
    // Indices count from the span's first vertex, not the group's. The second span takes the three
    // indices from 6 on, "0 1 2", and with its vertex start of 4 they mean rows 4, 5 and 6, whose
    // extent is its bounds, 0 0 0 to 0.5 0 1. The index counts 6, 3 and 3 use up the 12 indices of
    // group 0. The last lists refer to the spans by number, and span 2 appears in two of them.
    spans = spans
        + Layout {
              { Kind::Shorts, "group 0 indices", "0 1 2 0 2 3 0 1 2 0 1 2" },
              { Kind::U32, "group 1 format", "0" },
              { Kind::Count, "group 1 vertex count", "3" },
          }
        + vertex("0 0 0", {}) + vertex("1 0 0", {}) + vertex("0 1 0", {})
        + Layout {
              { Kind::Shorts, "group 1 indices", "0 2 1" },
              { Kind::Count, "span count", "4" },
          }
        + icicle({ "0", "0 0 1", "2 1 1", translation("10", "0", "0"), "0", "0", "4", "0", "6" })
        + icicle({ "0", "0 0 0", "0.5 0 1", translation("10", "0", "0"), "0", "4", "3", "6", "3" })
        + icicle({ "1", "0 0 2", "1 1 2", translation("0", "5", "0"), "0", "7", "3", "9", "3" })
        + icicle({ "2", "0 0 0", "1 1 0", translation("0", "5", "0"), "1", "0", "3", "0", "3" })
        + Layout {
              { Kind::Count, "DI span index count", "3" },
              { Kind::U32, "DI 0 flags", "0" },
              { Kind::Words, "DI 0 spans", "0 1" },
              { Kind::U32, "DI 1 flags", "1" },
              { Kind::Words, "DI 1 spans", "2" },
              { Kind::U32, "DI 2 flags", "0" },
              { Kind::Words, "DI 2 spans", "2 3" },
          };
    // This object is on the second page, so the lookup also runs on a page other than "Beach".
    cases.push_back(
        { "Geometry", "Caf\xC3\xA9 Hall", nullptr, 0x004C, "Caf\xC3\xA9 Hall Spans", spans });

    // The stage count of 3 has to agree with the three animStage() parts. They differ in name,
    // forward type, loop count and the DoAdvanceTo flag, so stages in the wrong order would show.
    cases.push_back({ "Modifier", "Beach", nullptr, 0x00C1, "Ladder Climb",
        synched("0")
            + Layout {
                  { Kind::Bits, "Flags", "0" },
                  { Kind::Key, "Target", "0x0001 Ladder" },
                  { Kind::Bool, "FreezePhys", "0" },
                  { Kind::Bool, "SmartSeek", "1" },
                  { Kind::Bool, "ReverseFBControlsOnRelease", "1" },
                  { Kind::Keys, "Receivers", "0x007C Ladder Responder" },
                  { Kind::Count, "stage count", "3" },
              }
            + animStage("LadderUpOn", "2", "0", "0") + animStage("LadderUp", "1", "4", "0")
            + animStage("LadderUpOff", "2", "0", "1") });

    // Each of the eight parameters is an ID, a type and a value whose form depends on the type.
    // Type 26 has no value, so the ID of the next parameter follows at once. A bool takes four
    // bytes here, not one, and the empty scene object is an absent key of one byte.
    cases.push_back({ "Python", "Beach", nullptr, 0x00A2, "xBeachTide",
        synched("0")
            + Layout {
                { Kind::Bits, "Flags", "" },
                { Kind::Keys, "Targets", "0x0001 Tide Pool" },
                { Kind::String, "Filename", "xBeachTide" },
                { Kind::Keys, "Receivers", "0x007C Tide Responder" },
                { Kind::Count, "parameter count", "8" },
                { Kind::U32, "ID", "1" },
                { Kind::U32, "type (int)", "1" },
                { Kind::I32, "value", "-42" },
                { Kind::U32, "ID", "2" },
                { Kind::U32, "type (float)", "2" },
                { Kind::F32, "value", "0.125" },
                { Kind::U32, "ID", "3" },
                { Kind::U32, "type (bool)", "3" },
                { Kind::U32, "value", "1" },
                { Kind::U32, "ID", "4" },
                { Kind::U32, "type (string)", "4" },
                { Kind::String, "value", "Tide \"high\" & <low>" },
                { Kind::U32, "ID", "5" },
                { Kind::U32, "type (activator)", "7" },
                { Kind::Key, "value", "0x002B Tide Clicker" },
                { Kind::U32, "ID", "6" },
                { Kind::U32, "type (scene object)", "5" },
                { Kind::Key, "value", "-" },
                { Kind::U32, "ID", "7" },
                { Kind::U32, "type (none)", "26" },
                { Kind::U32, "ID", "8" },
                { Kind::U32, "type (subtitle)", "24" },
                { Kind::String, "value", "Beach.Tide" },
            } });

    // A file of its own, without class number or key. The bitmap has 4 x 13 pixels of one byte, so
    // 52 bytes. The character offsets are byte offsets into it: A has 6 rows of 4 bytes and ends
    // at 24, where B starts; B ends at 48, and the single row of C fills it to 52.
    cases.push_back({ "Font", nullptr, "Sample Sans.p2f", 0, nullptr,
        {
            { Kind::U32, "magic", "0x01463250" },
            { Kind::String, "name", "Sample Sans" },
            { Kind::U8, "point size", "14" },
            { Kind::U32, "flags", "5" },
            { Kind::U16, "first character", "65" },
            { Kind::U32, "bitmap width", "4" },
            { Kind::U32, "bitmap height", "13" },
            { Kind::U8, "bits per pixel", "8" },
            { Kind::Bytes, "bitmap", "52" },
            { Kind::U32, "character count", "3" },
            { Kind::U32, "A offset", "0" },
            { Kind::U32, "A height", "6" },
            { Kind::I32, "A baseline", "5" },
            { Kind::F32, "A left kerning", "0.5" },
            { Kind::F32, "A right kerning", "-0.25" },
            { Kind::U32, "B offset", "24" },
            { Kind::U32, "B height", "6" },
            { Kind::I32, "B baseline", "5" },
            { Kind::F32, "B left kerning", "0" },
            { Kind::F32, "B right kerning", "1" },
            { Kind::U32, "C offset", "48" },
            { Kind::U32, "C height", "1" },
            { Kind::I32, "C baseline", "0" },
            { Kind::F32, "C left kerning", "-1.5" },
            { Kind::F32, "C right kerning", "0" },
        } });

    // Also a file of its own. The capability numbers go past 31, so the bit vector needs a second
    // word. The device description holds characters of two and three bytes, which the string's
    // length has to count as bytes.
    cases.push_back({ "Device", nullptr, "dev_mode.dat", 0, nullptr,
        {
            { Kind::U32, "magic", "0x4D564544" },
            { Kind::U32, "record version", "11" },
            { Kind::U32, "flags", "2" },
            { Kind::U32, "device type", "3" },
            { Kind::String, "driver description", "Mesa Offscreen" },
            { Kind::String, "driver name", "libGL.so.1" },
            { Kind::String, "driver version", "4.5 (Core)" },
            { Kind::String, "device description", "Sample Cove Renderer \xE2\x80\x94 \xC3\xBC" },
            { Kind::Bits, "capabilities", "1 5 33" },
            { Kind::U32, "layers at once", "8" },
            { Kind::U32, "memory bytes", "536870912" },
            { Kind::F32, "Z-bias rating", "0.5" },
            { Kind::F32, "LOD-bias rating", "-0.25" },
            { Kind::F32, "fog exp approximation start", "1" },
            { Kind::F32, "fog exp2 approximation start", "2.5" },
            { Kind::F32, "fog end bias", "-3" },
            { Kind::U8, "anti-aliasing", "4" },
            { Kind::U8, "maximum anisotropic samples", "16" },
            { Kind::U32, "mode flags", "1" },
            { Kind::U32, "width", "1280" },
            { Kind::U32, "height", "720" },
            { Kind::U32, "colour depth", "32" },
            { Kind::Bool, "can render to cubic maps", "1" },
            { Kind::U16, "texture quality", "2" },
        } });
    return cases;
}

} // namespace

// --- Pages ------------------------------------------------------------------

TEST(FormatDocumentTest, PageHeadersHoldTheDocumentedFields)
{
    for (const Version& version : kVersions)
        for (const Page& page : kPages) {
            SCOPED_TRACE(pagePath(version, page.name).string());
            const PageFile file(readGolden(pagePath(version, page.name)));
            // From here on the values come from the tables at the top and not from the file, so a
            // parse that went wrong can't confirm itself.
            EXPECT_EQ(file.magic, "KVPG");
            EXPECT_EQ(file.revision, 8);
            EXPECT_EQ(file.version, version.number);
            // No gap is allowed between the end of the header and the first object record.
            EXPECT_EQ(file.dataStart, file.headerEnd);
            // The checksum is the end of the file, less the data start below
            // version 0x21000000 (compared as signed numbers).
            const size_t size = file.bytes().size();
            // As a signed number, a version with its top bit set is negative and so counts as
            // below the limit. For a file of 1000 bytes whose data starts at 100, the checksum is
            // 900 below the limit and 1000 from it upwards.
            const bool fromStart = int32_t(version.number) < 0x21000000;
            EXPECT_EQ(file.checksum, fromStart ? size - file.dataStart : size);
            // The cast to uint16_t comes first, so that -1 becomes 0xFFFF and gives 0x004DFFFF.
            // Without it the sign would fill the upper half and wipe out the prefix.
            EXPECT_EQ(file.pageId, uint32_t(kSeqPrefix) << 16 | uint16_t(page.number));
            EXPECT_EQ(file.locationFlags, page.flags);
            EXPECT_EQ(file.ageName, kAge);
            EXPECT_EQ(file.pageName, page.name);
            EXPECT_EQ(file.releaseVersion, page.releaseVersion);
            // The class list names the classes of the page's objects, as the
            // index does, in the index's order.
            std::vector<uint16_t> indexed;
            for (const PageFile::ClassBlock& block : file.blocks)
                indexed.push_back(block.classNumber);
            // Compares the stored numbers, class base included, and their order as well as their
            // set.
            EXPECT_EQ(file.classNumbers, indexed);
        }
}

TEST(FormatDocumentTest, KeyedIndexFollowsItsLayoutAndPointsAtEveryRecord)
{
    for (const Version& version : kVersions)
        for (const Page& page : kPages) {
            SCOPED_TRACE(pagePath(version, page.name).string());
            const PageFile file(readGolden(pagePath(version, page.name)));
            const uint16_t base = PageFile::ClassBase(version.number);
            // In these three versions a block has a length and a zero field besides its class
            // number and keys; the other versions must lack them.
            const bool lengthLayout = version.number == PageFile::kMOUL
                || version.number == PageFile::kEoA || version.number == PageFile::kHexIsle;
            // The index is the last part of the file, so nothing may follow it.
            EXPECT_EQ(file.indexEnd, file.bytes().size());
            ASSERT_EQ(file.blockCount, file.blocks.size());
            // Has to stop the test here, because front() in the loop needs at least one block.
            ASSERT_FALSE(file.blocks.empty());
            uint16_t previous = 0;
            for (const PageFile::ClassBlock& block : file.blocks) {
                // The order and the limit are checked on unified numbers, which don't depend on
                // the version.
                const uint16_t unified = uint16_t(block.classNumber - base);
                EXPECT_LT(unified, 0x0200) << "class " << block.classNumber;
                // The first block has nothing before it to compare with. Testing it against the
                // initial 0 would fail if its class were 0.
                if (&block != &file.blocks.front()) {
                    EXPECT_GT(unified, previous) << "blocks in ascending class order";
                }
                previous = unified;
                EXPECT_EQ(block.hasLength, lengthLayout);
                if (lengthLayout) {
                    // The length counts from behind itself: 2 bytes of class number and 4 of
                    // length are left out. A block from offset 100 to 160 has the length 54.
                    EXPECT_EQ(block.length, block.end - (block.offset + 2 + 4));
                    EXPECT_EQ(block.zero, 0);
                }
                EXPECT_FALSE(block.keys.empty());
                for (const PageFile::Key& key : block.keys) {
                    // A key in the index describes an object of this page, so its location must
                    // repeat the page header's.
                    EXPECT_EQ(key.uoid.pageId, file.pageId) << key.uoid.name;
                    EXPECT_EQ(key.uoid.locationFlags, file.locationFlags) << key.uoid.name;
                    EXPECT_EQ(key.uoid.classNumber, block.classNumber) << key.uoid.name;
                    // The record: the class number, then the object's own key.
                    ByteReader record(file.bytes(), key.start, size_t(key.start) + key.length);
                    EXPECT_EQ(record.u16(), block.classNumber) << key.uoid.name;
                    // The object's copy of the key must agree with the index, so an object can be
                    // identified from either.
                    const Uoid own = Uoid::Read(record);
                    EXPECT_EQ(own.name, key.uoid.name);
                    EXPECT_EQ(own.objectId, key.uoid.objectId) << key.uoid.name;
                    EXPECT_EQ(own.classNumber, key.uoid.classNumber) << key.uoid.name;
                    EXPECT_EQ(own.loadMask, key.uoid.loadMask) << key.uoid.name;
                    EXPECT_EQ(own.cloneId, key.uoid.cloneId) << key.uoid.name;
                }
            }
            // The library lays the records back to back in index order,
            // filling the object data exactly.
            size_t next = file.dataStart;
            for (const PageFile::ClassBlock& block : file.blocks)
                for (const PageFile::Key& key : block.keys) {
                    EXPECT_EQ(key.start, next) << key.uoid.name;
                    next = size_t(key.start) + key.length;
                }
            EXPECT_EQ(next, file.indexStart);
        }
}

TEST(FormatDocumentTest, RawObjectsKeepTheirLoadMaskAndCloneIds)
{
    // Two raw objects of the main page carry a load mask and clone IDs.
    for (const Version& version : kVersions) {
        SCOPED_TRACE(version.folder);
        const PageFile file(readGolden(pagePath(version, "Beach")));
        const uint16_t base = PageFile::ClassBase(version.number);
        // Looked up by the stored class number, so the class base has to be added to the unified
        // one.
        const PageFile::Key* light = file.find(uint16_t(0x0054 + base), "Light Info \xC3\x84");
        const PageFile::Key* sun = file.find(uint16_t(0x0055 + base), "Sun Directional");
        // Stops before the two pointers are used if one of the objects is absent.
        ASSERT_TRUE(light && sun);
        // Low byte 0x0F and high byte 0xF0 make the mask 0xF00F, stored as 0F F0. Two different
        // halves are needed to notice swapped bytes.
        EXPECT_EQ(light->uoid.loadMask & 0xFF, 0x0F) << "the first quality byte comes first";
        EXPECT_EQ(light->uoid.loadMask >> 8, 0xF0);
        EXPECT_EQ(sun->uoid.loadMask, 0xFFFF) << "an unused mask";
        EXPECT_EQ(sun->uoid.cloneId, 4u);
        EXPECT_EQ(sun->uoid.clonePlayerId, 1001u);
    }
}

TEST(FormatDocumentTest, AgeFileListsItsPagesInTheDocumentedOrder)
{
    for (const Version& version : kVersions) {
        SCOPED_TRACE(version.folder);
        const std::vector<uint8_t> bytes
            = readGolden(fs::path(version.folder) / (std::string(kAge) + ".age"));
        // Compares the whole text, so the order of the lines and the plain \n endings count too. A
        // page line gives name, number and flags, as in kPages. The text is the same for each
        // version.
        EXPECT_EQ(std::string(bytes.begin(), bytes.end()),
            "StartDateTime=0\n"
            "DayLength=26.5\n"
            "MaxCapacity=12\n"
            "LingerTime=240\n"
            "SequencePrefix=77\n"
            "ReleaseVersion=0\n"
            "Page=Beach,0,0\n"
            "Page=Caf\xC3\xA9 Hall,3,1\n");
        // Its pages and the two common pages lie beside it under the
        // documented file names.
        for (const Page& page : kPages)
            EXPECT_TRUE(fs::is_regular_file(fs::path(KV_GOLDEN_DIR) / pagePath(version, page.name)))
                << page.name;
    }
}

// --- Objects ----------------------------------------------------------------

TEST(FormatDocumentTest, OneObjectOfEachFamilyDecodesFieldByField)
{
    // The object tables are built once and checked against each file they apply to.
    for (const ObjectCase& c : objectCases()) {
        SCOPED_TRACE(c.family);
        if (c.file) {
            const std::vector<uint8_t> bytes = readGolden(c.file);
            // The reader refers to the bytes without copying them, so they need the named vector
            // above.
            ByteReader in(bytes);
            // There is no record header to skip here, and with no keys in these files the class
            // base doesn't matter.
            const std::string problem = BodyChecker(in, 0).check(c.body);
            EXPECT_EQ(problem, "") << c.file;
            // A file of its own exists once and not per version, so the loop below doesn't apply.
            continue;
        }
        // One table has to fit the object in all six versions: these bodies differ in the stored
        // class numbers of their keys alone, and BodyChecker takes the base off.
        for (const Version& version : kVersions) {
            const fs::path path = pagePath(version, c.page);
            const PageFile file(readGolden(path));
            const uint16_t base = PageFile::ClassBase(version.number);
            const uint16_t stored = uint16_t(c.unifiedClass + base);
            const PageFile::Key* key = file.find(stored, c.name);
            // Ends the whole test at the first missing object, since the lines below need the key.
            ASSERT_NE(key, nullptr)
                << path << ": no object \"" << c.name << "\" of class " << hex4(c.unifiedClass);
            // Bounded by the record, so that check() can tell a body that is too short or too long
            // from one that fits, without running into the next object.
            ByteReader in(file.bytes(), key->start, size_t(key->start) + key->length);
            // The class number and the object's own key come before the body and have to be read
            // in this order to reach it. The index test above compares their values.
            in.u16();
            Uoid::Read(in);
            const std::string problem = BodyChecker(in, base).check(c.body);
            // The message from check() gives the field and its offset in the file, and the lines
            // below add the file, the key and the start of the record.
            EXPECT_EQ(problem, "")
                << path << ", " << DescribeKey(key->uoid) << " at offset " << key->start;
        }
    }
}
