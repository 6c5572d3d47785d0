/*
 * Exercises the texture forms with Qt Test: the mipmap form and its DDS and JPEG links, the level
 * preview, the cube map form and the dynamic text map form. A typical test builds the Textures
 * fixture, queues answers for the file dialogs, emits a link's activated signal and then checks
 * the recorded messages, the files on disk and the object itself. Answers have to be queued before
 * the signal, because the dialogs take them while the emit runs. ImageMagick makes the input
 * pictures and decodes the results independently; rgbaOf brings the editor's own pixels to the
 * same R,G,B,A order so that difference can compare the two.
 */
#include "FormFactory.h"
#include "ImageMagick.h"
#include "Objects/Bitmap/plCubicEnvironmap.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "Objects/Bitmap/plMipmap.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatableLink.h"
#include "QCubicEnvironmap.h"
#include "QDynamicTextMap.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"
#include "QLinkLabel.h"
#include "QMipmap.h"
#include "QMipmap_Preview.h"
#include "QTextureBox.h"
#include "ResManager/plPageInfo.h"
#include "SamplePageFixture.h"
#include "Stream/hsFileStream.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

#include <sys/resource.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace {

// Prefix 3 and page 0 are the numbers that Textures passes to makePage. They have to agree, or the
// objects added here would not belong to the page that saveAndReload stores.
plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(3);
    loc.setPageNum(0);
    return loc;
}

// The declaration order matters, since members are built from top to bottom and destroyed in
// reverse. The settings and prompts exist before the window and outlive it, and page comes last
// because its initialiser needs window.resManager().
struct Textures {
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    TempDir dir;
    // Made in the window's resource manager and not deleted by this struct.
    plPageInfo* page;
    Textures()
        : page(makePage(window.resManager(), "Isle", "Tex", 3, 0))
    {
        window.resManager()->setVer(PlasmaVer::MOUL, true);
    }
    // Adds a mipmap object to the fixture's page and fills it with a byte pattern. The caller
    // passes one sub value whose meaning depends on the compression, as the tests' data rows do.
    plMipmap* mipmap(
        const char* name, unsigned w, unsigned h, uint8_t levels, uint8_t compression, uint8_t sub)
    {
        plMipmap* mip = plMipmap::Convert(addObject(window.resManager(), location(), 4, name));
        // The sub value goes into one of two arguments and the other gets 0. Compression 1 with
        // sub 5 calls Create with the last three arguments 1, 0, 5, while compression 0 with sub 3
        // ends in 0, 3, 0.
        mip->Create(
            w, h, levels, compression, compression == 1 ? 0 : sub, compression == 1 ? sub : 0);
        // The bytes run 1, 8, 15 and so on, wrapping at 256 (index 36 gives 253, index 37 gives
        // 4). As 7 and 256 share no factor, the pattern repeats after 256 bytes and not sooner, so
        // data shifted by a few bytes compares unequal.
        for (size_t i = 0; i < mip->fImageData.size(); ++i)
            mip->fImageData[i] = static_cast<uint8_t>(i * 7 + 1);
        return mip;
    }
    QString path(const char* name) const { return tempPath(dir, QString::fromLatin1(name)); }
};

// Throws when the file can't be opened, because QVERIFY expands to a bare return and so can't be
// used in a function that returns a value.
plDDSurface readSurface(const QString& path)
{
    hsFileStream S;
    if (!S.open(path.toStdString().c_str(), 0))
        throw std::runtime_error("cannot open");
    plDDSurface dds;
    dds.read(&S);
    return dds;
}

// A failing QVERIFY returns from this helper alone: the test is marked as failed, but the caller
// goes on with its next statement. The same holds for writeBytes.
void writeSurface(const QString& path, const plDDSurface& dds)
{
    hsFileStream S;
    QVERIFY(S.open(path.toStdString().c_str(), 3));
    dds.write(&S);
}

// WriteOnly truncates a file that exists, so rewriting huge.jpg or level.dds leaves no tail of the
// longer old contents. The file is flushed and closed when the QFile goes out of scope.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// This constructor makes a deep copy, so a value taken before an import still holds the old bytes
// after the form has changed the mipmap.
QByteArray dataOf(const plMipmap* mip)
{
    return QByteArray(reinterpret_cast<const char*>(mip->fImageData.data()),
        static_cast<int>(mip->fImageData.size()));
}

std::vector<std::string> strings(const QStringList& list)
{
    std::vector<std::string> out;
    for (const QString& item : list)
        out.push_back(item.toStdString());
    return out;
}

/// Runs ImageMagick's convert; the error it reported, or empty.
QString magick(const QStringList& args)
{
    const ToolResult run = ImageMagick::convert(strings(args));
    return run.exitCode == 0
        ? QString()
        : QStringLiteral("convert %1: %2")
              .arg(args.join(QLatin1Char(' ')), QString::fromStdString(run.err));
}

/// Seeded plasma fractals: smooth, many-coloured pictures whose red and
/// blue differ nearly everywhere (so an exchange of the two shows) and which
/// compress as photographs do. 32 x 16, so a width taken for the height
/// shows too.
const QStringList kColour = { "-seed", "7", "-size", "32x16", "plasma:" };
// The seed differs from that of kColour, so the alpha picture is not just the colour picture
// without its colours, and an exchange of the two files shows.
const QStringList kGrey = { "-seed", "3", "-size", "32x16", "plasma:", "-colorspace", "gray" };
// The parentheses make the grey picture a second image, whose brightness copy_opacity then turns
// into the alpha of the first. The list is built from kColour and kGrey, so it must stay below
// them: constants in one file are initialised in the order they are written.
const QStringList kColourAndAlpha = kColour + QStringList { "(" } + kGrey
    + QStringList { ")", "-alpha", "off", "-compose", "copy_opacity", "-composite" };

/// A luminance DDS as the JPEG export writes it (ImageMagick writes none),
/// holding the grey picture's pixels as ImageMagick makes them.
QString writeLuminanceDDS(const QString& path)
{
    // The gray: format is bare pixels without a header. At a depth of 8 that is one byte per
    // pixel, so the 32 x 16 picture must come to exactly 512 bytes; another size means that the
    // output is not what the header below describes.
    const ToolResult grey
        = ImageMagick::convert(strings(kGrey + QStringList { "-depth", "8", "gray:-" }));
    if (grey.exitCode != 0 || grey.out.size() != 32 * 16)
        return QStringLiteral("no grey pixels: %1").arg(QString::fromStdString(grey.err));
    plDDSurface lum;
    // The same flags that the JPEG export test expects in the colour file it reads back.
    lum.fFlags = 0x81007;
    lum.fWidth = 32;
    lum.fHeight = 16;
    // With one byte per pixel the whole image takes 512 bytes. The size given here is that of the
    // image, not of a row.
    lum.fLinearSize = 32 * 16;
    lum.fPFFlags = plDDSurface::DDPF_LUMINANCE;
    lum.fBitCount = 8;
    lum.fRBitMask = 0xFF;
    lum.fCaps = plDDSurface::DDSCAPS_TEXTURE;
    lum.setData(grey.out.size(), reinterpret_cast<const uint8_t*>(grey.out.data()));
    hsFileStream S;
    if (!S.open(path.toStdString().c_str(), 3))
        return QStringLiteral("cannot write ") + path;
    lum.write(&S);
    return QString();
}

/// Makes the named input file in dir with ImageMagick; the error, or empty.
QString makeInput(const Textures& t, const QString& name)
{
    // The name chooses the recipe, and its extension tells ImageMagick which format to write. The
    // recipes are seeded, so a file made again under the same name shows the same picture.
    const QString path = t.path(name.toLatin1().constData());
    if (name == QLatin1String("dxt1.dds"))
        return magick(kColour + QStringList { "-define", "dds:compression=dxt1", path });
    if (name == QLatin1String("dxt5.dds"))
        return magick(kColourAndAlpha + QStringList { "-define", "dds:compression=dxt5", path });
    if (name == QLatin1String("argb.dds"))
        return magick(kColourAndAlpha + QStringList { "-define", "dds:compression=none", path });
    // kColour carries no alpha, so the uncompressed file has 24 bits per pixel, where argb.dds has
    // 32.
    if (name == QLatin1String("rgb.dds"))
        return magick(kColour + QStringList { "-define", "dds:compression=none", path });
    // Sampling of 2x2 keeps the colour differences at half the resolution in both directions, as
    // many photographs do.
    if (name == QLatin1String("colour.jpg"))
        return magick(kColour + QStringList { "-sampling-factor", "2x2", "-quality", "90", path });
    if (name == QLatin1String("grey.jpg"))
        return magick(kGrey + QStringList { path });
    if (name == QLatin1String("grey.dds"))
        return writeLuminanceDDS(path);
    // An unknown name yields an error text, so a mistyped data row fails at the caller's QVERIFY2
    // with the name in the message.
    return QStringLiteral("no such input: ") + name;
}

/// A mipmap level as R,G,B,A pixels, whatever order its format keeps.
std::vector<uint8_t> rgbaOf(const plMipmap* mip, size_t level)
{
    std::vector<uint8_t> px(mip->GetUncompressedSize(level));
    mip->DecompressImage(level, px.data(), px.size());
    // Uncompressed formats come out of DecompressImage with blue first, while DXT and JPEG mipmaps
    // already have red first. For an uncompressed pixel the bytes 10, 20, 30, 255 become 30, 20,
    // 10, 255; green and alpha stay where they are.
    if (mip->fCompressionType != plBitmap::kDirectXCompression
        && mip->fCompressionType != plBitmap::kJPEGCompression) {
        for (size_t i = 0; i < px.size(); i += 4)
            std::swap(px[i], px[i + 2]);
    }
    return px;
}

/// Where two R,G,B,A images of the given width differ by more than
/// tolerance in a channel of channels (a string of "RGBA" letters); empty
/// when they agree.
QString difference(const std::vector<uint8_t>& got, const std::vector<uint8_t>& want,
    unsigned width, int tolerance, const char* channels = "RGBA")
{
    // This has to come first, since the loop indexes both images with the range of got.
    if (got.size() != want.size())
        return QStringLiteral("%1 bytes where %2 were expected").arg(got.size()).arg(want.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const char channel = "RGBA"[i % 4];
        // The two bytes are promoted to int before the subtraction, so 3 - 5 gives -2 and abs
        // makes it 2 instead of wrapping round. Channels left out of the list are skipped,
        // whatever they hold.
        if (!std::strchr(channels, channel) || std::abs(got[i] - want[i]) <= tolerance)
            continue;
        // Turns the byte index into a position for the message. In an image 32 wide, byte 150 is
        // channel B of pixel 37, which is column 5 of row 1.
        const size_t pixel = i / 4;
        return QStringLiteral("pixel (%1, %2) %3: %4 where %5 was expected (within %6)")
            .arg(pixel % width)
            .arg(pixel / width)
            .arg(QLatin1Char(channel))
            .arg(got[i])
            .arg(want[i])
            .arg(tolerance);
    }
    return QString();
}

/// The mipmap's grey alpha image in the red, green and blue of R,G,B,A.
std::vector<uint8_t> alphaAsGrey(const std::vector<uint8_t>& rgba)
{
    // A grey file read by ImageMagick has equal red, green and blue. Spreading the alpha over
    // these three channels lets difference compare the two with "RGB".
    std::vector<uint8_t> grey(rgba.size());
    for (size_t i = 0; i < rgba.size(); i += 4) {
        grey[i] = grey[i + 1] = grey[i + 2] = rgba[i + 3];
        grey[i + 3] = 255;
    }
    return grey;
}

// Reads a little-endian number, lowest byte first. The cast to uint8_t comes before the widening
// because char may be signed, and 0xFF would otherwise spread ones over the upper bytes. There is
// no range check: ddsLevel makes sure of 128 bytes before it calls this.
uint32_t u32At(const QByteArray& bytes, int at)
{
    return uint32_t(uint8_t(bytes[at])) | (uint32_t(uint8_t(bytes[at + 1])) << 8)
        | (uint32_t(uint8_t(bytes[at + 2])) << 16) | (uint32_t(uint8_t(bytes[at + 3])) << 24);
}

// The counterpart of u32At, lowest byte first. QByteArray is shared until written to, so changing
// the single-level copy leaves the file it was cut from as it was.
void setU32At(QByteArray& bytes, int at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = char((value >> (8 * i)) & 0xFF);
}

/// Level `level` of a DDS file's chain as a DDS file of its own (empty when
/// the file is too short), since ImageMagick decodes only the top level. It
/// follows the published layout: levels back to back after the 128-byte
/// header, DXT levels in whole 4x4 blocks.
QByteArray ddsLevel(const QByteArray& file, unsigned level)
{
    if (file.size() < 128)
        return QByteArray();
    // The offsets count from the start of the file, including the four magic bytes, and the height
    // is stored before the width.
    const uint32_t height = u32At(file, 12), width = u32At(file, 16);
    const uint32_t fourCC = u32At(file, 84), bitCount = u32At(file, 88);
    const bool dxt = (u32At(file, 80) & plDDSurface::DDPF_FOURCC) != 0;
    // The bytes of one level. DXT sizes round up to whole blocks of 8 or 16 bytes: a 32 x 16 level
    // with 8-byte blocks takes 8 * 4 * 8 = 256 bytes, and a 4 x 2 level still takes one full
    // block. Uncompressed rows are packed without padding, so 32 x 16 at 32 bits takes 2048 bytes.
    auto levelSize = [&](uint32_t w, uint32_t h) -> int {
        if (dxt)
            return int(std::max(1u, (w + 3) / 4) * std::max(1u, (h + 3) / 4)
                * (fourCC == 0x31545844 ? 8 : 16));
        return int(w * h * bitCount / 8);
    };
    int offset = 128;
    // Skips the larger levels. For level 2 of a 32 x 16 file with 8-byte blocks the offset is 128
    // + 256 + 64 = 448. The sides are held at 1, because the shorter one reaches zero first: 16 >>
    // 5 is 0 while 32 >> 5 is still 1.
    for (unsigned i = 0; i < level; ++i)
        offset += levelSize(std::max(1u, width >> i), std::max(1u, height >> i));
    const uint32_t w = std::max(1u, width >> level), h = std::max(1u, height >> level);
    const int size = levelSize(w, h);
    // With an empty result decodeLevel writes an empty file, which ImageMagick can't decode, so a
    // chain that is too short fails the test through the judge's error.
    if (offset + size > file.size())
        return QByteArray();
    // The header is kept as a whole, so the pixel format and the colour masks carry over; the
    // lines below change what depends on the size and on there being a chain.
    QByteArray single = file.left(128) + file.mid(offset, size);
    // The flag, the count at offset 28 and the caps at 108 are changed together, so that the
    // header no longer announces further levels that this file doesn't hold.
    setU32At(single, 8, u32At(file, 8) & ~uint32_t(plDDSurface::DDSD_MIPMAPCOUNT));
    setU32At(single, 12, h);
    setU32At(single, 16, w);
    // One field with two meanings: the size of the whole level for DXT, the length of a row
    // otherwise. A 16 pixel row at 32 bits gives 64.
    setU32At(single, 20, dxt ? uint32_t(size) : w * bitCount / 8);
    setU32At(single, 28, 0);
    setU32At(single, 108, plDDSurface::DDSCAPS_TEXTURE);
    return single;
}

/// ImageMagick's pixels of one level of a DDS file (any other file: its
/// only image); the error is in the image.
ImageMagick::Image decodeLevel(const Textures& t, const QString& path, unsigned level)
{
    // The top level is read from the file itself, so the header is also judged as it was written
    // and not just as ddsLevel rebuilds it.
    if (level == 0)
        return ImageMagick::read(path.toStdString());
    const QString single = t.path("level.dds");
    // The same scratch file is overwritten for each level, so the picture has to be read before
    // the next call, as is done here.
    writeBytes(single, ddsLevel(fileBytes(path), level));
    return ImageMagick::read(single.toStdString());
}

/// A page read back from the file the editor saved, in a manager of its own.
struct Reloaded {
    plResManager mgr;
    // Found among the objects of mgr, so it may be used only while this struct lives. Callers keep
    // the unique_ptr until they are done with the mipmap.
    plMipmap* mip = nullptr;
};

/// Saves the test page as the editor does and finds the mipmap named name
/// in the file read back (null when the save or the read failed).
std::unique_ptr<Reloaded> saveAndReload(Textures& t, const char* name)
{
    // The result itself is never null; a failed save shows as a null mip, which callers check
    // before they read from it.
    auto back = std::make_unique<Reloaded>();
    const QString file = t.path("Tex.prp");
    if (!t.window.storePage(t.page, file))
        return back;
    plPageInfo* page = back->mgr.ReadPage(toPlString(file));
    // Looks at mipmaps only, so an object of another class with the same name can't be taken for
    // the texture.
    for (const plKey& key : back->mgr.getKeys(page->getLocation(), plMipmap::kClassIndex)) {
        if (key->getName() == name)
            back->mip = plMipmap::Convert(key->getObj(), false);
    }
    return back;
}

QString messageTexts(const ScriptedPrompts& prompts)
{
    QStringList texts;
    for (const ScriptedPrompts::Message& message : prompts.messages)
        texts << message.text;
    return texts.join(QLatin1Char('\n'));
}

/// The peak of the process's resident memory, in KiB.
long peakMemoryKiB()
{
    // On Linux ru_maxrss is in KiB. It is a high-water mark that doesn't fall when memory is
    // freed, so callers take it before and after a step and look at the growth.
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

} // namespace

// Qt Test runs the private slots in the order they are declared. A slot whose name ends in _data
// fills a table, and the slot of the same name without the ending runs once for each row. If
// initTestCase fails, the test functions are not run.
class TextureFormsTest : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        // CI installs ImageMagick; without it the file tests have no judge.
        QVERIFY2(!ImageMagick::convertPath().empty(), ImageMagick::missingMessage().c_str());
    }

    // Besides the valid pairs there is a sub type that DXT doesn't know (1 with 2) and one that
    // the uncompressed formats don't know (0 with 5).
    void compressionNamesFollowTypeAndSubType_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("sub");
        QTest::addColumn<QString>("name");
        QTest::newRow("dxt1") << 1 << 1 << "DXT1";
        QTest::newRow("dxt5") << 1 << 5 << "DXT5";
        QTest::newRow("dxt invalid") << 1 << 2 << "(INVALID)";
        QTest::newRow("jpeg") << 2 << 0 << "JPEG (ARGB8888)";
        QTest::newRow("jpeg grey") << 2 << 3 << "JPEG (Greyscale)";
        QTest::newRow("raw 1555") << 0 << 2 << "Uncompressed (ARGB1555)";
        // Type 9 is none of the types used elsewhere here; it is expected to be named like an
        // uncompressed one, by its sub type.
        QTest::newRow("other type") << 9 << 4 << "Uncompressed (Alpha+Greyscale)";
        QTest::newRow("bad format") << 0 << 5 << "(INVALID)";
    }
    void compressionNamesFollowTypeAndSubType()
    {
        QFETCH(int, type);
        QFETCH(int, sub);
        QFETCH(QString, name);
        plMipmap mip;
        // The fields are set directly on a bare mipmap without calling Create, so pairs that
        // describe no real image can be tried as well.
        mip.fCompressionType = static_cast<uint8_t>(type);
        mip.fSubType = static_cast<uint8_t>(sub);
        QCOMPARE(compressionName(&mip), name);
    }

    void formShowsFlagsAndExportsThatFitTheFormat()
    {
        Textures t;
        plMipmap* jpeg = t.mipmap("Sky", 8, 8, 0, 2, 0);
        // Bits 15, 7 and 0 are set. Bit 15 is not touched below, so the result also shows that a
        // commit keeps the flags the user left alone.
        jpeg->fFlags = 0x8081;
        QMipmap form(jpeg);
        QVERIFY(form.exportJPEGLink()->isEnabled());
        QVERIFY(!form.exportDDSLink()->isEnabled());
        QVERIFY(form.flagGroup()->isChecked(0) && form.flagGroup()->isChecked(7));
        int row, col, rs, cs;
        QGridLayout* grid = form.flagGroup()->grid();
        grid->getItemPosition(grid->indexOf(form.flagGroup()->flag(7)), &row, &col, &rs, &cs);
        // QPoint merely pairs the row with the column here, so that one comparison reports both.
        QCOMPARE(QPoint(row, col), QPoint(3, 2));
        form.flagGroup()->flag(0)->setChecked(false);
        form.flagGroup()->flag(12)->setChecked(true);
        form.commitEdits();
        // 0x8081 without bit 0 is 0x8080, and bit 12 adds 0x1000, which makes 0x9080.
        QCOMPARE(jpeg->fFlags, uint16_t(0x9080));

        plMipmap* dxt = t.mipmap("Rock", 8, 8, 4, 1, 5);
        QMipmap dxtForm(dxt);
        QVERIFY(dxtForm.exportDDSLink()->isEnabled());
        QVERIFY(!dxtForm.exportJPEGLink()->isEnabled());
    }

    void ddsExportWritesTheMipmapAndRemembersTheFolder()
    {
        Textures t;
        // The name has characters that don't suit a file name. The suggested path below shows the
        // colon and the asterisk as underscores, while the backslash stays.
        plMipmap* mip = t.mipmap("a:b*c\\d", 16, 8, 3, 0, 0);
        // No ExportDir is stored yet, so the first dialog is expected to start in this DialogDir.
        // Once the export has succeeded, ExportDir holds the folder of the chosen file.
        QSettings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"))
            .setValue(QStringLiteral("DialogDir"), QStringLiteral("/start"));
        QMipmap form(mip);
        const QString out = t.path("out.dds");
        t.prompts.saveAnswers.push_back({ out, QString() });
        emit form.exportDDSLink()->activated();
        QCOMPARE(t.prompts.fileRequests.at(0).path, QStringLiteral("/start/a_b_c\\d"));
        QCOMPARE(t.prompts.fileRequests.at(0).filter, QStringLiteral("DDS Files (*.dds)"));
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(QSettings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"))
                     .value(QStringLiteral("ExportDir"))
                     .toString(),
            QFileInfo(out).absolutePath());

        // Importing the file back gives the same levels.
        plMipmap* other = t.mipmap("Other", 4, 4, 0, 2, 0);
        // The target starts as a 4 x 4 JPEG mipmap, so the size, the level count and the data
        // checked below can only have come from the file.
        QMipmap otherForm(other);
        t.prompts.openAnswers.push_back({ out });
        emit otherForm.importDDSLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(other->fWidth, 16u);
        QCOMPARE(other->getNumLevels(), size_t(3));
        // Compares the whole chain at once: 16 x 8, 8 x 4 and 4 x 2 pixels at four bytes each are
        // 512 + 128 + 32 bytes.
        QCOMPARE(dataOf(other), dataOf(mip));
    }

    void jpegExportOfAMipmapWithoutJpegDataWritesColorAndAlphaDDS()
    {
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 64, 32, 0, 2, 0);
        // Bare R,G,B,A bytes, 64 * 32 * 4 = 8192 of them. The exclamation mark makes ImageMagick
        // take the size literally instead of fitting the picture into it.
        const ToolResult picture = ImageMagick::convert(strings(
            kColourAndAlpha + QStringList { "-resize", "64x32!", "-depth", "8", "rgba:-" }));
        // Must hold before the copy, because std::copy writes as many bytes as the picture has
        // without looking at the size of the mipmap's buffer.
        QCOMPARE(picture.out.size(), mip->fImageData.size());
        // JPEG mipmaps keep their pixels in R,G,B,A order, which is why rgbaOf doesn't swap them,
        // so the bytes can be copied as they are.
        std::copy(picture.out.begin(), picture.out.end(), mip->fImageData.begin());
        QMipmap form(mip);
        // The export asks for the colour file first and for the alpha file second, so the answers
        // must be queued in this order.
        t.prompts.saveAnswers.push_back({ t.path("c.dds"), QString() });
        t.prompts.saveAnswers.push_back({ t.path("a.dds"), QString() });
        emit form.exportJPEGLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(t.prompts.fileRequests.size(), size_t(2));
        QCOMPARE(t.prompts.fileRequests[1].filter, QStringLiteral("DDS Files (*.dds)"));
        QVERIFY(t.prompts.fileRequests[1].path.endsWith(QLatin1String("/Wall_ALPHA")));

        plDDSurface color = readSurface(t.path("c.dds"));
        QCOMPARE(color.fFlags, 0x81007u);
        QCOMPARE(color.fHeight, 32u);
        QCOMPARE(color.fWidth, 64u);
        // Three bytes for each of the 64 x 32 pixels make 6144. The alpha file has one byte per
        // pixel, 2048 in all.
        QCOMPARE(color.fLinearSize, 6144u);
        QCOMPARE(color.fBitCount, 24u);
        plDDSurface alpha = readSurface(t.path("a.dds"));
        QCOMPARE(alpha.fPFFlags, 0x20000u);
        QCOMPARE(alpha.data().size(), size_t(64 * 32));
        // ImageMagick reads the texture's own colours and alpha from them.
        const ImageMagick::Image colourJudge = ImageMagick::read(t.path("c.dds").toStdString());
        QVERIFY2(colourJudge.error.empty(), colourJudge.error.c_str());
        // No loss is allowed: both sides are uncompressed pixels. Alpha is left out because it
        // went into the second file.
        QString wrong = difference(colourJudge.rgba, rgbaOf(mip, 0), 64, 0, "RGB");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
        const ImageMagick::Image alphaJudge = ImageMagick::read(t.path("a.dds").toStdString());
        QVERIFY2(alphaJudge.error.empty(), alphaJudge.error.c_str());
        wrong = difference(alphaJudge.rgba, alphaAsGrey(rgbaOf(mip, 0)), 64, 0, "RGB");
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));

        // The two files import back through the JPEG import, and the saved
        // page holds the texture within the error of a JPEG image.
        plMipmap* other = t.mipmap("Copy", 4, 4, 0, 2, 0);
        QMipmap otherForm(other);
        t.prompts.openAnswers.push_back({ t.path("c.dds") });
        t.prompts.openAnswers.push_back({ t.path("a.dds") });
        emit otherForm.importJPEGLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        std::unique_ptr<Reloaded> back = saveAndReload(t, "Copy");
        QVERIFY(back->mip);
        QCOMPARE(back->mip->fWidth, 64u);
        QCOMPARE(back->mip->fHeight, 32u);
        QCOMPARE(back->mip->fCompressionType, uint8_t(2));
        wrong = difference(rgbaOf(back->mip, 0), rgbaOf(mip, 0), 64, 5);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong));
    }

    void jpegExportWritesStoredJpegImagesUnchanged()
    {
        Textures t;
        for (const char* input : { "colour.jpg", "grey.jpg" }) {
            const QString error = makeInput(t, QLatin1String(input));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QByteArray colour = fileBytes(t.path("colour.jpg"));
        const QByteArray alpha = fileBytes(t.path("grey.jpg"));
        plMipmap* mip = t.mipmap("Photo", 32, 16, 0, 2, 0);
        // With JPEG images stored in the mipmap the export offers .jpg files and writes these
        // bytes out; without them, as in the test above, it offers DDS files made from the pixels.
        // Comparing the files byte for byte rules out a second, lossy encoding.
        mip->setImageJPEG(colour.constData(), size_t(colour.size()));
        mip->setAlphaJPEG(alpha.constData(), size_t(alpha.size()));
        QMipmap form(mip);
        t.prompts.saveAnswers.push_back({ t.path("c.jpg"), QString() });
        t.prompts.saveAnswers.push_back({ t.path("a.jpg"), QString() });
        emit form.exportJPEGLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(t.prompts.fileRequests[0].filter, QStringLiteral("JPEG Files (*.jpg)"));
        QCOMPARE(fileBytes(t.path("c.jpg")), colour);
        QCOMPARE(fileBytes(t.path("a.jpg")), alpha);
    }

    void cancellingTheAlphaDialogWritesAndChangesNothing()
    {
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        const QByteArray before = dataOf(mip);
        QMipmap form(mip);
        // Only the colour dialog gets an answer. The alpha dialog finds the queue empty, which
        // counts as cancelling, so both names have to be known before the first file is written.
        t.prompts.saveAnswers.push_back({ t.path("c.dds"), QString() });
        emit form.exportJPEGLink()->activated();
        QVERIFY(!QFile::exists(t.path("c.dds")));
        // This file does not exist, and yet no message is expected below: the import must ask for
        // both files before it opens either.
        t.prompts.openAnswers.push_back({ t.path("c.dds") });
        emit form.importJPEGLink()->activated();
        QCOMPARE(dataOf(mip), before);
        QVERIFY(t.prompts.messages.empty());
    }

    void anExportIntoAMissingFolderIsToldAndRemembersNoFolder()
    {
        Textures t;
        plMipmap* dxt = t.mipmap("Rock", 8, 8, 1, 1, 1);
        plMipmap* jpeg = t.mipmap("Wall", 8, 8, 0, 2, 0);
        QMipmap ddsForm(dxt);
        QMipmap jpegForm(jpeg);
        // The folder is never created, so opening the file for writing fails although the
        // temporary folder itself can be written to.
        const QString missing = t.path("missing/out.dds");
        const std::pair<QLinkLabel*, const char*> exports[]
            = { { ddsForm.exportDDSLink(), "Error exporting DDS" },
                  { jpegForm.exportJPEGLink(), "Error exporting JPEG" } };
        for (const auto& entry : exports) {
            t.prompts.messages.clear();
            t.prompts.saveAnswers.push_back({ missing, QString() });
            // Used by the JPEG export alone, as its alpha file. That file must not appear once the
            // colour file has failed.
            t.prompts.saveAnswers.push_back({ t.path("a.dds"), QString() });
            emit entry.first->activated();
            QCOMPARE(t.prompts.messages.size(), size_t(1));
            QCOMPARE(t.prompts.messages[0].title, QLatin1String(entry.second));
            QCOMPARE(t.prompts.messages[0].text,
                QStringLiteral("Error: Could not open file %1 for writing").arg(missing));
            QVERIFY(!QFile::exists(t.path("a.dds")));
            // The folder is to be remembered after a successful export only, so a failure leaves
            // the setting absent, not empty.
            QVERIFY(!QSettings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"))
                         .contains(QStringLiteral("ExportDir")));
            // The DDS export takes one answer and leaves the second queued. Without this the JPEG
            // export would get the leftover as the name of its colour file.
            t.prompts.saveAnswers.clear();
        }
    }

    void aJpegExportOfATextureNoLongerJpegLeavesTheOldFiles()
    {
        // The export actions are set when the form opens; an import may
        // change the format afterwards.
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        QMipmap form(mip);
        // Changes the mipmap after the form was built for a JPEG texture, so the JPEG link still
        // acts although the format no longer suits it.
        mip->Create(8, 8, 1, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
        // An existing file shows whether the format is checked before the file is opened: opening
        // it for writing would have emptied it even if the export then stopped.
        writeBytes(t.path("c.dds"), "old colour");
        t.prompts.saveAnswers.push_back({ t.path("c.dds"), QString() });
        t.prompts.saveAnswers.push_back({ t.path("a.dds"), QString() });
        emit form.exportJPEGLink()->activated();
        QCOMPARE(t.prompts.messages.size(), size_t(1));
        QCOMPARE(t.prompts.messages[0].text,
            QStringLiteral("Texture is not in a supported export format"));
        QFile old(t.path("c.dds"));
        QVERIFY(old.open(QIODevice::ReadOnly));
        QCOMPARE(old.readAll(), QByteArray("old colour"));
        QVERIFY(!QFile::exists(t.path("a.dds")));
    }

    void badImportsTellWhyAndLeaveTheMipmapAlone()
    {
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        const QByteArray before = dataOf(mip);
        QMipmap form(mip);

        // A whole 4 x 4 image with 4 * 4 * 4 = 64 bytes of pixels, so its format is the one thing
        // the JPEG import can object to.
        plDDSurface argb;
        argb.fFlags = 0x1007;
        argb.fWidth = argb.fHeight = 4;
        argb.fPFFlags = 0x41;
        argb.fBitCount = 32;
        argb.fRBitMask = 0xFF0000;
        argb.fGBitMask = 0xFF00;
        argb.fBBitMask = 0xFF;
        std::vector<uint8_t> pixels(64, 9);
        argb.setData(pixels.size(), pixels.data());
        writeSurface(t.path("argb.dds"), argb);

        // The same header at 24 bits, with 4 * 4 * 3 = 48 bytes. It is acceptable as a colour
        // file, so the case using it gets as far as comparing the sizes.
        plDDSurface rgb = argb;
        rgb.fPFFlags = 0x40;
        rgb.fBitCount = 24;
        pixels.assign(48, 3);
        rgb.setData(pixels.size(), pixels.data());
        writeSurface(t.path("rgb.dds"), rgb);
        plDDSurface lum;
        lum.fFlags = 0x1007;
        // 2 x 2 pixels, against the 4 x 4 of the colour file, bring about the size message.
        lum.fWidth = lum.fHeight = 2;
        lum.fPFFlags = 0x20000;
        lum.fBitCount = 8;
        lum.fRBitMask = 0xFF;
        pixels.assign(4, 1);
        lum.setData(pixels.size(), pixels.data());
        writeSurface(t.path("small.dds"), lum);
        // Begins with the right magic but ends long before a DDS header would, so it passes for a
        // DDS file until the header is read.
        writeBytes(t.path("junk.dds"), QByteArray("DDS not really"));
        writeBytes(t.path("junk.jpg"), QByteArray(300, 'x'));

        // A null message stands for an error whose wording is not checked, merely that one arrives
        // with the right icon and title. The %1 in a text is replaced by the path of the colour
        // file.
        struct Case {
            const char* color;
            const char* alpha;
            const char* message;
        };
        const Case cases[] = {
            { "argb.dds", "small.dds", "DDS file should be in RGB888 format" },
            { "rgb.dds", "small.dds", "Alpha DDS size does not match image size" },
            { "missing.jpg", "small.dds", "Error: Could not open file %1 for reading" },
            { "junk.dds", "small.dds", nullptr },
            { "junk.jpg", "small.dds", nullptr },
        };
        for (const Case& c : cases) {
            t.prompts.messages.clear();
            t.prompts.openAnswers.push_back({ t.path(c.color) });
            t.prompts.openAnswers.push_back({ t.path(c.alpha) });
            emit form.importJPEGLink()->activated();
            // Exactly one message: the first problem ends the import, and the alpha file is not
            // complained about as well.
            QCOMPARE(t.prompts.messages.size(), size_t(1));
            QCOMPARE(t.prompts.messages[0].icon, QMessageBox::Critical);
            QCOMPARE(t.prompts.messages[0].title, QStringLiteral("Error importing JPEG"));
            if (c.message)
                QCOMPARE(t.prompts.messages[0].text,
                    QString::fromLatin1(c.message).replace("%1", t.path(c.color)));
            QCOMPARE(dataOf(mip), before);
        }

        t.prompts.messages.clear();
        t.prompts.openAnswers.push_back({ t.path("junk.dds") });
        emit form.importDDSLink()->activated();
        QCOMPARE(t.prompts.messages.size(), size_t(1));
        QCOMPARE(t.prompts.messages[0].title, QStringLiteral("Error importing DDS"));
        QCOMPARE(dataOf(mip), before);
    }

    void importedFilesReloadAsImageMagickDecodesThem_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("alpha"); // empty: an "Import DDS"
        QTest::addColumn<int>("compression");
        // A full chain for 32 x 16 has six levels: 32 x 16, 16 x 8, 8 x 4, 4 x 2, 2 x 1 and 1 x 1.
        // Imports through the JPEG link are expected to keep a single level.
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("tolerance");
        // DXT blocks are kept as they are; two decoders round the colours
        // they mix a little differently.
        QTest::newRow("DXT1 DDS") << "dxt1.dds"
                                  << "" << 1 << 6 << 2;
        QTest::newRow("DXT5 DDS") << "dxt5.dds"
                                  << "" << 1 << 6 << 2;
        QTest::newRow("32-bit DDS") << "argb.dds"
                                    << "" << 0 << 6 << 0;
        // JPEG files are stored as they are; DDS pixels are stored as JPEG
        // images of the highest quality, which come back within 5.
        QTest::newRow("JPEG colour, JPEG alpha") << "colour.jpg"
                                                 << "grey.jpg" << 2 << 1 << 1;
        QTest::newRow("grey JPEG colour") << "grey.jpg"
                                          << "grey.jpg" << 2 << 1 << 1;
        QTest::newRow("24-bit DDS colour, DDS alpha") << "rgb.dds"
                                                      << "grey.dds" << 2 << 1 << 5;
        QTest::newRow("24-bit DDS colour, JPEG alpha") << "rgb.dds"
                                                       << "grey.jpg" << 2 << 1 << 5;
        QTest::newRow("JPEG colour, DDS alpha") << "colour.jpg"
                                                << "grey.dds" << 2 << 1 << 5;
    }
    void importedFilesReloadAsImageMagickDecodesThem()
    {
        QFETCH(QString, colour);
        QFETCH(QString, alpha);
        QFETCH(int, compression);
        QFETCH(int, levels);
        QFETCH(int, tolerance);
        Textures t;
        for (const QString& input : { colour, alpha }) {
            // An empty name marks a DDS import, which has no alpha file to make.
            const QString error = input.isEmpty() ? QString() : makeInput(t, input);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        const QString colourPath = t.path(colour.toLatin1().constData());
        const QString alphaPath = t.path(alpha.toLatin1().constData());
        // Starts at 8 x 8, so the size of 32 x 16 found after reloading shows that the import
        // replaced the image.
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        QMipmap form(mip);
        t.prompts.openAnswers.push_back({ colourPath });
        if (alpha.isEmpty()) {
            emit form.importDDSLink()->activated();
        } else {
            t.prompts.openAnswers.push_back({ alphaPath });
            emit form.importJPEGLink()->activated();
        }
        QVERIFY2(t.prompts.messages.empty(), qPrintable(messageTexts(t.prompts)));

        std::unique_ptr<Reloaded> back = saveAndReload(t, "Wall");
        QVERIFY(back->mip);
        QCOMPARE(int(back->mip->fCompressionType), compression);
        QCOMPARE(back->mip->fWidth, 32u);
        QCOMPARE(back->mip->fHeight, 16u);
        QCOMPARE(int(back->mip->getNumLevels()), levels);
        for (unsigned level = 0; level < unsigned(levels); ++level) {
            const std::vector<uint8_t> reloaded = rgbaOf(back->mip, level);
            // What was imported is what the saved page holds.
            QVERIFY2(reloaded == rgbaOf(mip, level), qPrintable(QString::number(level)));
            // Rows with JPEG files have one level, so this reads such a file directly; ddsLevel is
            // used for DDS chains alone.
            const ImageMagick::Image judge = decodeLevel(t, colourPath, level);
            QVERIFY2(judge.error.empty(), judge.error.c_str());
            // The file's own alpha counts for a DDS import. With a separate alpha file the colour
            // file has none to compare, and the alpha is judged below.
            const QString wrong = difference(
                reloaded, judge.rgba, judge.width, tolerance, alpha.isEmpty() ? "RGBA" : "RGB");
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("level %1 ").arg(level) + wrong));
        }
        if (!alpha.isEmpty()) {
            const ImageMagick::Image judge = ImageMagick::read(alphaPath.toStdString());
            QVERIFY2(judge.error.empty(), judge.error.c_str());
            const QString wrong
                = difference(alphaAsGrey(rgbaOf(back->mip, 0)), judge.rgba, 32, tolerance, "RGB");
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("alpha ") + wrong));
        }
    }

    // The JPEG mipmap is exported as pixels, so it allows no difference, like the raw formats. The
    // DXT rows allow 2, because the two decoders round mixed colours differently.
    void ddsExportsDecodeInImageMagickAsTheTexture_data()
    {
        QTest::addColumn<int>("compression");
        QTest::addColumn<int>("sub");
        QTest::addColumn<int>("levels");
        QTest::addColumn<int>("tolerance");
        QTest::newRow("DXT1") << 1 << 1 << 6 << 2;
        QTest::newRow("DXT3") << 1 << 3 << 3 << 2;
        QTest::newRow("DXT5") << 1 << 5 << 6 << 2;
        QTest::newRow("ARGB8888") << 0 << 0 << 6 << 0;
        QTest::newRow("ARGB4444") << 0 << 1 << 2 << 0;
        QTest::newRow("ARGB1555") << 0 << 2 << 1 << 0;
        QTest::newRow("greyscale") << 0 << 3 << 1 << 0;
        QTest::newRow("alpha and greyscale") << 0 << 4 << 1 << 0;
        QTest::newRow("JPEG") << 2 << 0 << 1 << 0;
    }
    void ddsExportsDecodeInImageMagickAsTheTexture()
    {
        QFETCH(int, compression);
        QFETCH(int, sub);
        QFETCH(int, levels);
        QFETCH(int, tolerance);
        Textures t;
        plMipmap* mip
            = t.mipmap("Rock", 32, 16, uint8_t(levels), uint8_t(compression), uint8_t(sub));
        // The fill pattern serves as data for the other formats, but a JPEG mipmap needs real JPEG
        // images that can be decoded.
        if (compression == plBitmap::kJPEGCompression) {
            for (const char* input : { "colour.jpg", "grey.jpg" }) {
                const QString error = makeInput(t, QLatin1String(input));
                QVERIFY2(error.isEmpty(), qPrintable(error));
            }
            const QByteArray colour = fileBytes(t.path("colour.jpg"));
            const QByteArray alpha = fileBytes(t.path("grey.jpg"));
            mip->setImageJPEG(colour.constData(), size_t(colour.size()));
            mip->setAlphaJPEG(alpha.constData(), size_t(alpha.size()));
        }
        QMipmap form(mip);
        const QString out = t.path("out.dds");
        t.prompts.saveAnswers.push_back({ out, QString() });
        // The signal is emitted directly, so the export also runs for the JPEG row, although the
        // form shows the DDS link of a JPEG mipmap as disabled.
        emit form.exportDDSLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        for (unsigned level = 0; level < unsigned(levels); ++level) {
            const ImageMagick::Image judge = decodeLevel(t, out, level);
            QVERIFY2(judge.error.empty(), judge.error.c_str());
            // The size is checked before the pixels, as difference takes the width from the judge
            // and would otherwise name wrong positions.
            QCOMPARE(judge.width, mip->getLevelWidth(level));
            QCOMPARE(judge.height, mip->getLevelHeight(level));
            const QString wrong
                = difference(judge.rgba, rgbaOf(mip, level), judge.width, tolerance);
            QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("level %1 ").arg(level) + wrong));
        }
    }

    // The message column is searched for within the text shown, so the rows needn't repeat what
    // surrounds it.
    void largeAndCubeMapFilesAreRefusedBeforeTheyAreDecoded_data()
    {
        QTest::addColumn<QString>("colour");
        QTest::addColumn<QString>("alpha"); // empty: an "Import DDS"
        QTest::addColumn<QString>("message");
        const QString shortData
            = QStringLiteral("The DDS file holds less data than its header says");
        const QString cube = QStringLiteral("The DDS file holds a cube map, not a single texture");
        QTest::newRow("JPEG of 60000 x 60000") << "huge.jpg"
                                               << "grey.dds"
                                               << "Mipmap size out of range";
        QTest::newRow("DDS chain of 16384 x 16384") << "chain.dds"
                                                    << "" << shortData;
        QTest::newRow("24-bit DDS of 16384 x 16384") << "largergb.dds"
                                                     << "grey.dds" << shortData;
        QTest::newRow("cube map DDS") << "cube.dds"
                                      << "" << cube;
        QTest::newRow("24-bit cube map DDS") << "cubergb.dds"
                                             << "grey.dds" << cube;
        // The same file is a valid colour file for the JPEG import; it is the DDS import that has
        // no mipmap format for 24-bit pixels.
        QTest::newRow("24-bit DDS") << "rgb.dds"
                                    << ""
                                    << "Unsupported DDS pixel format";
    }
    void largeAndCubeMapFilesAreRefusedBeforeTheyAreDecoded()
    {
        QFETCH(QString, colour);
        QFETCH(QString, alpha);
        QFETCH(QString, message);
        Textures t;
        // Both files are made for all rows, since some use one of them as the file under test or
        // as a good partner for the bad one.
        for (const char* input : { "rgb.dds", "grey.dds" }) {
            const QString error = makeInput(t, QLatin1String(input));
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
        // A small progressive JPEG whose frame header then claims 60000 x
        // 60000 pixels: decoded, it would take gigabytes.
        const QString error = magick(QStringList {
            "-seed", "7", "-size", "16x16", "plasma:", "-interlace", "JPEG", t.path("huge.jpg") });
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QByteArray jpeg = fileBytes(t.path("huge.jpg"));
        // FF C2 is the marker of a progressive JPEG's frame header. It is followed by two bytes of
        // length and one of precision, which puts the height at offset 5 and the width at offset
        // 7.
        const int frame = jpeg.indexOf("\xFF\xC2");
        QVERIFY(frame > 0 && jpeg.size() < 1024);
        // JPEG stores numbers with the high byte first: 0xEA * 256 + 0x60 = 59904 + 96 = 60000,
        // written into both the height and the width.
        jpeg[frame + 5] = jpeg[frame + 7] = char(0xEA);
        jpeg[frame + 6] = jpeg[frame + 8] = char(0x60);
        writeBytes(t.path("huge.jpg"), jpeg);

        // DDS headers of 16384 x 16384 pixels without the pixels.
        plDDSurface chain;
        chain.fFlags = 0x2100F;
        chain.fWidth = chain.fHeight = 16384;
        // 16384 is 2 to the power of 14, so a chain down to 1 x 1 has 15 levels.
        chain.fMipmapCount = 15;
        chain.fPFFlags = 0x41;
        chain.fBitCount = 32;
        chain.fRBitMask = 0xFF0000;
        chain.fGBitMask = 0xFF00;
        chain.fBBitMask = 0xFF;
        chain.fABitMask = 0xFF000000;
        chain.fCaps = 0x401008;
        // No setData call comes before this, so the file is a bare header. The top level alone
        // would need 16384 * 16384 * 4 bytes, which is 1 GiB.
        writeSurface(t.path("chain.dds"), chain);
        plDDSurface rgb = chain;
        rgb.fFlags = 0x100F;
        rgb.fPFFlags = 0x40;
        rgb.fBitCount = 24;
        rgb.fABitMask = 0;
        writeSurface(t.path("largergb.dds"), rgb);
        QVERIFY(fileBytes(t.path("chain.dds")).size() < 200);

        // Cube maps of six 4 x 4 faces.
        plDDSurface cube = chain;
        cube.fFlags = 0x100F;
        cube.fWidth = cube.fHeight = 4;
        cube.fCaps = 0x1008;
        cube.fCaps2 = 0xFE00;
        // All six faces are present, 384 bytes here and 288 in the 24-bit file below. The files
        // are thus as long as they claim, and the cube map is the one reason left to refuse them.
        std::vector<uint8_t> faces(6 * 4 * 4 * 4, 0x80);
        cube.setData(faces.size(), faces.data());
        writeSurface(t.path("cube.dds"), cube);
        rgb.fWidth = rgb.fHeight = 4;
        rgb.fCaps = 0x1008;
        rgb.fCaps2 = 0xFE00;
        faces.resize(6 * 4 * 4 * 3);
        rgb.setData(faces.size(), faces.data());
        writeSurface(t.path("cubergb.dds"), rgb);

        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        const QByteArray before = dataOf(mip);
        QMipmap form(mip);
        t.prompts.openAnswers.push_back({ t.path(colour.toLatin1().constData()) });
        // Taken after the input files have been made, so that the memory spent on them doesn't
        // count towards the import.
        const long peak = peakMemoryKiB();
        if (alpha.isEmpty()) {
            emit form.importDDSLink()->activated();
        } else {
            t.prompts.openAnswers.push_back({ t.path(alpha.toLatin1().constData()) });
            emit form.importJPEGLink()->activated();
        }
        // Refused from the header: no pixels were allocated or decoded.
        QVERIFY(peakMemoryKiB() - peak < 64 * 1024);
        QCOMPARE(t.prompts.messages.size(), size_t(1));
        QVERIFY2(t.prompts.messages[0].text.contains(message), qPrintable(messageTexts(t.prompts)));
        QCOMPARE(dataOf(mip), before);
    }

    void previewOffersTheLevelsAndShowsTheBytes()
    {
        Textures t;
        plMipmap* dxt = t.mipmap("Rock", 256, 256, 9, 1, 1);
        // The explicit form type makes the factory build the preview instead of the editing form.
        // There is no parent, so the unique_ptr deletes it.
        std::unique_ptr<QCreatable> built(createObjectForm(dxt, nullptr, short(0x1004)));
        QVERIFY(qobject_cast<QMipmap_Preview*>(built.get()));
        QMipmap_Preview dxtPreview(dxt);
        // Nine levels, 256 x 256 down to 1 x 1, are numbered from 0 to 8.
        QCOMPARE(dxtPreview.levelBox()->maximum(), 8);
        QVERIFY(dxtPreview.textureBox()->image());
        QCOMPARE(dxtPreview.textureBox()->image()->width(), 256);

        plMipmap* jpeg = t.mipmap("Sky", 8, 8, 0, 2, 0);
        QMipmap_Preview jpegPreview(jpeg);
        // A JPEG mipmap has a single image, so there is nothing to choose beyond level 0.
        QCOMPARE(jpegPreview.levelBox()->maximum(), 0);

        plMipmap* raw = t.mipmap("Raw", 4, 2, 2, 0, 0);
        QMipmap_Preview rawPreview(raw);
        // The mipmap has levels 0 and 1, so 5 is out of range and is brought down to the last one,
        // which is 2 x 1 pixels.
        rawPreview.setLevel(5);
        const QImage* image = rawPreview.textureBox()->image();
        QVERIFY(image);
        QCOMPARE(image->width(), 2);
        std::vector<uint8_t> expected(raw->GetUncompressedSize(1));
        raw->DecompressImage(1, expected.data(), expected.size());
        // Two pixels of four bytes. The image must hold the decompressed bytes as they are,
        // without a change of channel order.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(image->constBits()), 8),
            QByteArray(reinterpret_cast<const char*>(expected.data()), 8));
        QVERIFY(t.prompts.messages.empty());
    }

    void cubeMapLinksItsFacesInStoredOrder()
    {
        Textures t;
        auto* cube
            = plCubicEnvironmap::Convert(addObject(t.window.resManager(), location(), 5, "Env"));
        cube->fFlags = 0x1000;
        QCubicEnvironmap form(cube);
        QCOMPARE(form.faceLink(3)->text(), QStringLiteral("Back Face"));
        QCOMPARE(form.faceLink(3)->creatable(), static_cast<plCreatable*>(cube->getFace(3)));
        auto* grid = qobject_cast<QGridLayout*>(form.faceLink(3)->parentWidget()->layout());
        int row, col, rs, cs;
        grid->getItemPosition(grid->indexOf(form.faceLink(3)), &row, &col, &rs, &cs);
        QCOMPARE(QPoint(row, col), QPoint(1, 1));
        form.flagGroup()->flag(1)->setChecked(true);
        form.commitEdits();
        QCOMPARE(cube->fFlags, uint16_t(0x1002));

        // A face opens in a mipmap form that goes with the cube map's page.
        t.window.openObjectForm(cube);
        // The last form in the list is the newest, so back() means the cube map's form here and
        // the face's form after the link has been activated.
        emit qobject_cast<QCubicEnvironmap*>(t.window.forms().back())
            ->faceLink(0)
            ->linkLabel()
            ->activated();
        QVERIFY(qobject_cast<QMipmap*>(t.window.forms().back()));
        QCOMPARE(t.window.forms().back()->ownerKey(), cube->getKey());
    }

    void dynamicTextMapFormShowsAndWritesSizeAlphaAndFlags()
    {
        Textures t;
        auto* map
            = plDynamicTextMap::Convert(addObject(t.window.resManager(), location(), 173, "Sign"));
        QVERIFY(map);
        // Bits 15 and 0. The edits below clear bit 15 and set bit 9, which gives 0x0201 with bit 0
        // kept.
        map->fFlags = 0x8001;
        map->fWidth = 512;
        // The largest signed 32-bit value, which the field must show in full and must not refuse.
        map->fHeight = 2147483647;
        map->fHasAlpha = true;
        std::unique_ptr<QCreatable> built(createObjectForm(map, nullptr));
        auto* form = qobject_cast<QDynamicTextMap*>(built.get());
        QVERIFY(form);
        QCOMPARE(form->formType(), short(173));

        auto* grid = qobject_cast<QGridLayout*>(form->layout());
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
        int row, col, rs, cs;
        grid->getItemPosition(grid->indexOf(form->flagGroup()), &row, &col, &rs, &cs);
        QCOMPARE(QVector<int>({ row, col, rs, cs }), QVector<int>({ 0, 0, 1, 4 }));
        // Gives an empty text when the cell holds some other widget, so a misplaced label fails
        // the comparison and not the cast. The cell must hold an item.
        auto labelAt = [grid](int r, int c) {
            auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(r, c)->widget());
            return label ? label->text() : QString();
        };
        QCOMPARE(labelAt(1, 0), QStringLiteral("Width:"));
        QCOMPARE(labelAt(2, 0), QStringLiteral("Height:"));
        QCOMPARE(grid->itemAtPosition(1, 1)->widget(), form->widthEdit());
        QCOMPARE(grid->itemAtPosition(2, 1)->widget(), form->heightEdit());
        QVERIFY(grid->itemAtPosition(1, 2)->spacerItem());
        QCOMPARE(grid->itemAtPosition(1, 2)->sizeHint().width(), 16);
        QCOMPARE(grid->itemAtPosition(1, 3)->widget(), form->hasAlphaBox());
        QCOMPARE(form->hasAlphaBox()->text(), QStringLiteral("Has Alpha"));

        QCOMPARE(form->widthEdit()->text(), QStringLiteral("512"));
        QCOMPARE(form->heightEdit()->text(), QStringLiteral("2147483647"));
        QVERIFY(form->hasAlphaBox()->isChecked());
        QVERIFY(form->flagGroup()->isChecked(0) && form->flagGroup()->isChecked(15));
        // The edits take no value outside 0 to 2147483647.
        int pos = 0;
        QString negative = QStringLiteral("-5");
        // validate takes both arguments by reference, hence the variables. Invalid, unlike
        // Intermediate, means that the line edit doesn't let the user type such a text at all.
        QCOMPARE(form->widthEdit()->validator()->validate(negative, pos), QValidator::Invalid);

        form->widthEdit()->setText(QStringLiteral("1024"));
        // setText does not go through the validator, so a text that can't be typed still gets into
        // the field. The commit then writes 0 for it, not the leading 12.
        form->heightEdit()->setText(QStringLiteral("12x"));
        form->hasAlphaBox()->setChecked(false);
        form->flagGroup()->flag(15)->setChecked(false);
        form->flagGroup()->flag(9)->setChecked(true);
        form->commitEdits();
        QCOMPARE(map->fWidth, 1024);
        QCOMPARE(map->fHeight, 0);
        QVERIFY(!map->fHasAlpha);
        QCOMPARE(map->fFlags, uint16_t(0x0201));
    }

    void openingAndClosingTheSampleTextMapsLeavesThePageByteIdentical()
    {
        SamplePageFixture sample;
        sample.openSamplePage();
        ScriptedPrompts prompts;
        // The sample sign and the GUI display's frame map.
        QStringList widths;
        for (const plKey& key :
            sample.fWindow->resManager()->getKeys(sample.fPage->getLocation(), 173)) {
            auto* form = sample.openForm<QDynamicTextMap>(key->getObj());
            QVERIFY(form);
            widths << form->widthEdit()->text();
        }
        // Sorted because the order of the keys says nothing about the maps; the comparison is
        // meant to find these two widths in whatever order they came.
        widths.sort();
        QCOMPARE(widths, QStringList({ "0", "512" }));

        // The forms have been opened and nothing was edited, so whatever they write back has to
        // equal what they read.
        sample.expectPageKeptByForms();
        QVERIFY(prompts.messages.empty());
    }
};

// Supplies main with the application object that widgets need. The .moc file is included here
// because a Q_OBJECT class defined in a source file needs its generated code compiled along with
// it.
QTEST_MAIN(TextureFormsTest)
#include "TextureFormsTest.moc"
