/*
 * Builds the mipmap form and moves pixels between the mipmap and DDS or JPEG files. Flag edits
 * wait for commitEdits, while a successful import replaces the mipmap's content at once. Exports
 * go through exportFile, which opens a safe writer, lets a callback fill the stream and then
 * commits. Imports read into a separate mipmap and copy it over the form's own after reading
 * succeeds. A JPEG mipmap takes two files, colour first, because a DDS alpha is compared with the
 * size the colour has set.
 */
#include "QMipmap.h"

#include "BitmapFlags.h"
#include "ClassNames.h"
#include "Debug/hsExceptions.h"
#include "FormPattern.h"
#include "Objects/Bitmap/plDDSurface.h"
#include "Objects/Bitmap/plJPEGCodec.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Prompts.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QLinkLabel.h"
#include "Stream/hsFileStream.h"
#include "Stream/hsSafeFileWriter.h"
#include "StringConvert.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLabel>
#include <QSettings>
#include <QSpacerItem>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Gives the free functions a translator with the context "QMipmap", the same one the class's own
// tr uses, so their texts are looked up together with the form's.
QString tr(const char* text)
{
    return QCoreApplication::translate("QMipmap", text);
}

// Prefers the folder of the last remembered texture file and falls back to the general dialog
// folder. The result is empty when neither setting exists.
QString textureFolder()
{
    QSettings settings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
    QString folder = settings.value(QStringLiteral("ExportDir")).toString();
    if (folder.isEmpty())
        folder = settings.value(QStringLiteral("DialogDir")).toString();
    return folder;
}

// Stores the directory without the file name: "/a/b/tex.dds" is kept as "/a/b". Import and export
// share this setting, so each opens where the other was last used.
void rememberFolder(const QString& path)
{
    QSettings settings(QStringLiteral("Filewright"), QStringLiteral("Pagewright"));
    settings.setValue(QStringLiteral("ExportDir"), QFileInfo(path).absolutePath());
}

QString defaultPath(const plMipmap* mip)
{
    QString name;
    if (mip->getKey().exists())
        name = toQString(mip->getKey()->getName());
    // Replaces characters that file names cannot hold on common systems: "a:b/c" becomes "a_b_c".
    // This has to happen before the folder is joined on, or the folder's own slashes would be
    // replaced too.
    for (QChar bad : QStringLiteral("?:/*\"<>|"))
        name.replace(bad, QLatin1Char('_'));
    return textureFolder() + QLatin1Char('/') + name;
}

// The prompt can return several files; the first one is taken. An empty string means the user
// cancelled, and callers test for that.
QString openOne(QWidget* parent, const QString& caption, const QString& filter)
{
    const QStringList files = Prompts::getOpenFileNames(parent, caption, textureFolder(), filter);
    return files.isEmpty() ? QString() : files.first();
}

/// Thrown when a file to import cannot be opened, so the user hears of the
/// path they chose.
struct OpenFailure { };
/// Thrown inside a safe write that has nothing to write (the failure was
/// told already), so the chosen file is left as it was.
struct NothingWritten { };

/// Writes path through the safe writer with write(stream); a failure is told
/// in a box titled title. Returns false when the file could not be opened
/// (then `opened`, when given, becomes false) or written.
bool exportFile(QWidget* parent, const QString& title, const QString& path,
    const std::function<void(hsStream*)>& write, bool* opened = nullptr)
{
    // Declared outside the try so that opening and writing have separate handlers: a failed open
    // names the path, a failed write shows the exception's own text.
    std::unique_ptr<hsSafeFileWriter> writer;
    try {
        writer = std::make_unique<hsSafeFileWriter>(toPlString(path));
    } catch (const hsException&) {
        // The flag is only ever lowered here, so a caller has to set it to true beforehand.
        if (opened)
            *opened = false;
        Prompts::critical(parent, title, tr("Error: Could not open file %1 for writing").arg(path));
        return false;
    }
    try {
        write(writer->stream());
        // Reached only when the callback returns normally. If it throws, the commit is skipped and
        // the writer is destroyed uncommitted.
        writer->commit();
    } catch (const NothingWritten&) {
        return false;
    } catch (const hsException& ex) {
        Prompts::critical(parent, title, QString::fromUtf8(ex.what()));
        return false;
    }
    return true;
}

bool hasDDSFields(const plDDSurface& dds)
{
    const uint32_t needed
        = plDDSurface::DDSD_HEIGHT | plDDSurface::DDSD_WIDTH | plDDSurface::DDSD_PIXELFORMAT;
    // Compares with the whole mask, so a surface with height and width but no pixel format is
    // refused; testing for non-zero would let it pass.
    if ((dds.fFlags & needed) != needed) {
        Prompts::critical(
            nullptr, tr("Error importing JPEG"), tr("DDSurface does not contain required fields"));
        return false;
    }
    return true;
}

/// Reads the whole of path into bytes; false when it cannot be opened.
bool readWhole(const QString& path, std::vector<uint8_t>& bytes)
{
    hsFileStream S(PlasmaVer::pvUnknown);
    if (!S.open(toPlString(path), 0))
        return false;
    bytes.resize(S.size());
    // An empty file skips the read and counts as success with no bytes. A short read throws
    // instead of returning false, since false tells the caller that the file could not be opened.
    if (!bytes.empty() && S.read(bytes.size(), bytes.data()) != bytes.size())
        throw hsException(__FILE__, __LINE__, "Unexpected end of file");
    S.close();
    return true;
}

/// A DDS file's 24-bit pixels (masks 0xFF0000, 0xFF00, 0xFF) lie in memory
/// as B,G,R; the mipmap's colour data is R,G,B. The exchange is its own
/// inverse.
std::vector<uint8_t> swapRedAndBlue(const uint8_t* pixels, size_t count)
{
    // Copies count * 3 bytes without a bounds check, so the caller must know that pixels holds
    // that many. A pixel stored as 10, 20, 30 comes out as 30, 20, 10.
    std::vector<uint8_t> out(pixels, pixels + count * 3);
    for (size_t i = 0; i < count; ++i)
        std::swap(out[i * 3], out[i * 3 + 2]);
    return out;
}

/// Reads a DDS surface from path. A file that cannot be opened throws
/// OpenFailure; a corrupt one throws hsException.
void readDDS(const QString& path, plDDSurface& dds)
{
    hsFileStream S(PlasmaVer::pvUnknown);
    if (!S.open(toPlString(path), 0))
        throw OpenFailure();
    dds.read(&S);
    S.close();
}

} // namespace

// DirectX types are named by their block format alone; the others get a prefix and a pixel format,
// so JPEG with subtype 0 gives "JPEG (ARGB8888)".
QString compressionName(const plBitmap* bitmap)
{
    const unsigned type = bitmap->fCompressionType;
    const unsigned sub = bitmap->fSubType;
    if (type == plBitmap::kDirectXCompression) {
        switch (sub) {
        case plBitmap::kDXT1:
            return QStringLiteral("DXT1");
        case plBitmap::kDXT3:
            return QStringLiteral("DXT3");
        case plBitmap::kDXT5:
            return QStringLiteral("DXT5");
        default:
            return QStringLiteral("(INVALID)");
        }
    }
    static const char* const formats[]
        = { "ARGB8888", "ARGB4444", "ARGB1555", "Greyscale", "Alpha+Greyscale" };
    // Guards the index into the five names: subtype 4 gives "Alpha+Greyscale" and 5 is invalid. A
    // name added to the table needs this limit raised as well.
    if (sub > 4)
        return QStringLiteral("(INVALID)");
    const QString prefix = type == plBitmap::kJPEGCompression ? QStringLiteral("JPEG")
                                                              : QStringLiteral("Uncompressed");
    return QStringLiteral("%1 (%2)").arg(prefix, QLatin1String(formats[sub]));
}

// Shows the box itself, so a caller that gets false must not report the failure again.
static bool checkExportable(const plMipmap* mip)
{
    if (mip->fCompressionType != plBitmap::kJPEGCompression) {
        Prompts::critical(
            nullptr, tr("Error exporting JPEG"), tr("Texture is not in a supported export format"));
        return false;
    }
    return true;
}

// Returns with nothing written when the mipmap is not JPEG. The stream then stays empty, so
// onExportJPEG makes the same check first and throws NothingWritten to keep the empty file from
// being committed.
void writeColorDDS(const plMipmap* mip, hsStream* S)
{
    if (!checkExportable(mip))
        return;
    plDDSurface dds;
    dds.fFlags = 0x81007;
    dds.fHeight = mip->fHeight;
    dds.fWidth = mip->fWidth;
    // Three bytes per pixel, with no row padding: a 4x2 image takes 24 bytes. The buffer below is
    // sized from this field, so header and data agree.
    dds.fLinearSize = mip->fWidth * mip->fHeight * 3;
    dds.fPFFlags = plDDSurface::DDPF_RGB;
    dds.fBitCount = 24;
    dds.fRBitMask = 0xFF0000;
    dds.fGBitMask = 0xFF00;
    dds.fBBitMask = 0xFF;
    dds.fCaps = plDDSurface::DDSCAPS_TEXTURE;
    std::vector<uint8_t> buffer(dds.fLinearSize);
    mip->extractColorData(buffer.data(), buffer.size());
    // The masks above promise B,G,R in memory while extractColorData delivers R,G,B; without the
    // exchange, red and blue would trade places in the file.
    buffer = swapRedAndBlue(buffer.data(), size_t(mip->fWidth) * mip->fHeight);
    dds.setData(buffer.size(), buffer.data());
    dds.write(S);
}

void writeAlphaDDS(const plMipmap* mip, hsStream* S)
{
    if (!checkExportable(mip))
        return;
    plDDSurface dds;
    dds.fFlags = 0x81007;
    dds.fHeight = mip->fHeight;
    dds.fWidth = mip->fWidth;
    // One byte per pixel here, so a 4x2 image takes 8 bytes.
    dds.fLinearSize = mip->fWidth * mip->fHeight;
    dds.fPFFlags = plDDSurface::DDPF_LUMINANCE;
    dds.fBitCount = 8;
    // A luminance surface describes its single channel through the red mask; alphaFromDDS looks
    // for this same value along with the flag and the bit count.
    dds.fRBitMask = 0xFF;
    dds.fCaps = plDDSurface::DDSCAPS_TEXTURE;
    std::vector<uint8_t> buffer(dds.fLinearSize);
    mip->extractAlphaData(buffer.data(), buffer.size());
    dds.setData(buffer.size(), buffer.data());
    dds.write(S);
}

/// Whether the surface's data holds bytesPerPixel for every pixel of its
/// first image; told to the user when it does not.
static bool holdsWholeImage(const plDDSurface& dds, size_t bytesPerPixel)
{
    // Dividing the data size avoids a further multiplication that could overflow, and it rounds
    // down. A 4x4 RGB image needs 16 pixels: 47 bytes give 47 / 3 = 15 and are refused, 48 give 16
    // and pass. Data beyond the first image is allowed.
    if (dds.data().size() / bytesPerPixel < size_t(dds.fWidth) * dds.fHeight) {
        Prompts::critical(nullptr, tr("Error importing JPEG"),
            tr("The DDS file holds less data than its header says"));
        return false;
    }
    return true;
}

bool colorFromDDS(const plDDSurface& dds, plMipmap* target)
{
    if (!hasDDSFields(dds))
        return false;
    dds.checkSingleImage();
    // Accepts exactly the layout writeColorDDS produces, so an exported colour file can be read
    // back. Other mask orders are refused because the exchange below assumes this one.
    if (!(dds.fPFFlags & plDDSurface::DDPF_RGB) || dds.fBitCount != 24 || dds.fRBitMask != 0xFF0000
        || dds.fGBitMask != 0xFF00 || dds.fBBitMask != 0xFF) {
        Prompts::critical(
            nullptr, tr("Error importing JPEG"), tr("DDS file should be in RGB888 format"));
        return false;
    }
    // Has to come before the exchange, which trusts width and height and would otherwise read past
    // the end of short data.
    if (!holdsWholeImage(dds, 3))
        return false;
    const size_t pixels = size_t(dds.fWidth) * dds.fHeight;
    const std::vector<uint8_t> rgb = swapRedAndBlue(dds.data().data(), pixels);
    // The target is remade only after every test above has passed, so a refused surface leaves it
    // as it was.
    target->Create(dds.fWidth, dds.fHeight, 0, plBitmap::kJPEGCompression, 0, 0);
    target->setColorData(rgb.data(), rgb.size());
    return true;
}

bool alphaFromDDS(const plDDSurface& dds, plMipmap* target)
{
    if (!hasDDSFields(dds))
        return false;
    dds.checkSingleImage();
    if (!(dds.fPFFlags & plDDSurface::DDPF_LUMINANCE) || dds.fBitCount != 8
        || dds.fRBitMask != 0xFF) {
        Prompts::critical(nullptr, tr("Error importing JPEG"),
            tr("DDS file should be in Luminance 8-bit format"));
        return false;
    }
    // The target must already have its colour size, so colorFromDDS or colorFromJPEG has to run
    // first; on a mipmap not yet created, this comparison has nothing valid to match.
    if (target->fWidth != dds.fWidth || target->fHeight != dds.fHeight) {
        Prompts::critical(
            nullptr, tr("Error importing JPEG"), tr("Alpha DDS size does not match image size"));
        return false;
    }
    if (!holdsWholeImage(dds, 1))
        return false;
    // With one byte per pixel there is no channel order to change, so the bytes are passed on as
    // they are.
    target->setAlphaData(dds.data().data(), dds.data().size());
    return true;
}

// Should setImageJPEG throw, Create has already remade target. onImportJPEG therefore hands in a
// temporary and the form's mipmap keeps its content.
void colorFromJPEG(const std::vector<uint8_t>& bytes, plMipmap* target)
{
    const plJPEGCodec::Header header = plJPEGCodec::ReadHeader(bytes.data(), bytes.size());
    target->Create(header.width, header.height, 0, plBitmap::kJPEGCompression, 0, 0);
    target->setImageJPEG(bytes.data(), bytes.size());
}

QMipmap::QMipmap(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plMipmap::kClassIndex, parent)
{
    plMipmap* mip = plMipmap::Convert(fCreatable, true);
    fFlags = bitmapFlagGroup(mip->fFlags, this);

    auto* props = new QGroupBox(tr("Texture Propreties"), this);
    auto* propLayout = new QGridLayout(props);
    propLayout->setVerticalSpacing(0);
    propLayout->setHorizontalSpacing(8);
    propLayout->addWidget(new QLabel(tr("Bits per Pixel:"), props), 0, 0);
    propLayout->addWidget(new QLabel(QStringLiteral("%1").arg(mip->fPixelSize), props), 0, 1);
    propLayout->addItem(new QSpacerItem(16, 0), 0, 2, 2, 1);
    propLayout->addWidget(new QLabel(tr("Compression Type:"), props), 0, 3);
    propLayout->addWidget(new QLabel(compressionName(mip), props), 0, 4);
    propLayout->addWidget(new QLabel(tr("Texture Size:"), props), 1, 0);
    propLayout->addWidget(
        new QLabel(QStringLiteral("%1x%2").arg(mip->fWidth).arg(mip->fHeight), props), 1, 1);
    propLayout->addWidget(new QLabel(tr("Color Space:"), props), 1, 3);
    QString space;
    // Tests both the range and the table entry, as an entry may be null; in either case the label
    // stays empty.
    if (mip->fSpace < plBitmap::kNumSpaceNames && plBitmap::kSpaceNames[mip->fSpace])
        space = QString::fromUtf8(plBitmap::kSpaceNames[mip->fSpace]);
    propLayout->addWidget(new QLabel(space, props), 1, 4);

    // Combines the preview flag with the mipmap's class index, the same value QMipmap_Preview
    // gives its base class, so the two must change together.
    QCreatableLink* preview
        = FormPattern::basePartLink(this, tr("Preview"), kFormPreview | plMipmap::kClassIndex);

    fExportDDS = new QLinkLabel(tr("Export DDS..."), this);
    fExportJPEG = new QLinkLabel(tr("Export Jpeg..."), this);
    fImportDDS = new QLinkLabel(tr("Import DDS..."), this);
    fImportJPEG = new QLinkLabel(tr("Import Jpeg..."), this);
    // The two export links exclude each other, since writing raw colour and alpha needs a JPEG
    // mipmap. Both imports stay enabled because they replace the format along with the pixels.
    const bool jpeg = mip->fCompressionType == plBitmap::kJPEGCompression;
    fExportDDS->setEnabled(!jpeg);
    fExportJPEG->setEnabled(jpeg);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0, 1, 2);
    layout->addWidget(props, 1, 0, 1, 2);
    layout->addWidget(preview, 2, 0, 1, 2);
    layout->addItem(new QSpacerItem(0, 8), 3, 0);
    layout->addWidget(fExportDDS, 4, 0);
    layout->addWidget(fExportJPEG, 4, 1);
    layout->addWidget(fImportDDS, 5, 0);
    layout->addWidget(fImportJPEG, 5, 1);

    connect(fExportDDS, &QLinkLabel::activated, this, &QMipmap::onExportDDS);
    connect(fExportJPEG, &QLinkLabel::activated, this, &QMipmap::onExportJPEG);
    connect(fImportDDS, &QLinkLabel::activated, this, &QMipmap::onImportDDS);
    connect(fImportJPEG, &QLinkLabel::activated, this, &QMipmap::onImportJPEG);
}

// Writes the flags and nothing else; imported pixels are already in the mipmap by then.
void QMipmap::commitEdits()
{
    plMipmap::Convert(fCreatable, true)->fFlags = bitmapFlags(fFlags);
}

void QMipmap::onExportDDS()
{
    plMipmap* mip = plMipmap::Convert(fCreatable, true);
    const QString path = Prompts::getSaveFileName(
        this, tr("Export DDS"), defaultPath(mip), tr("DDS Files (*.dds)"));
    if (path.isEmpty())
        return;
    // Starts true because exportFile changes it only on a failed open. The folder is thus
    // remembered even if writing fails later, but not when the path could not be opened.
    bool opened = true;
    exportFile(
        this, tr("Error exporting DDS"), path,
        [mip](hsStream* S) {
            plDDSurface dds;
            dds.setFromMipmap(mip);
            dds.write(S);
        },
        &opened);
    if (opened)
        rememberFolder(path);
}

void QMipmap::onExportJPEG()
{
    plMipmap* mip = plMipmap::Convert(fCreatable, true);
    const QString base = defaultPath(mip);
    // Stored JPEG data is exported unchanged as .jpg; without it the pixels are written as DDS.
    // Colour and alpha decide separately, so one export can give a .jpg and a .dds.
    const QString colorFilter
        = mip->getJPEGImage().empty() ? tr("DDS Files (*.dds)") : tr("JPEG Files (*.jpg)");
    const QString colorPath
        = Prompts::getSaveFileName(this, tr("Export JPEG Image"), base, colorFilter);
    if (colorPath.isEmpty())
        return;
    const QString alphaFilter
        = mip->getJPEGAlpha().empty() ? tr("DDS Files (*.dds)") : tr("JPEG Files (*.jpg)");
    // Both paths are asked for before anything is written, so cancelling this second prompt leaves
    // no lone colour file.
    const QString alphaPath = Prompts::getSaveFileName(
        this, tr("Export JPEG Alpha"), base + QStringLiteral("_ALPHA"), alphaFilter);
    if (alphaPath.isEmpty())
        return;

    const QString title = tr("Error exporting JPEG");
    // A failed colour export ends here, before the alpha file is touched. The write callback
    // repeats the choice made for the filter, so the content matches the offered file type.
    if (!exportFile(this, title, colorPath, [mip](hsStream* S) {
            const std::vector<uint8_t>& jpeg = mip->getJPEGImage();
            if (!jpeg.empty())
                S->write(jpeg.size(), jpeg.data());
            else if (checkExportable(mip))
                writeColorDDS(mip, S);
            else
                throw NothingWritten();
        }))
        return;
    // If this second export fails, the colour file has already been committed and stays.
    if (!exportFile(this, title, alphaPath, [mip](hsStream* S) {
            const std::vector<uint8_t>& jpeg = mip->getJPEGAlpha();
            if (!jpeg.empty())
                S->write(jpeg.size(), jpeg.data());
            else if (checkExportable(mip))
                writeAlphaDDS(mip, S);
            else
                throw NothingWritten();
        }))
        return;
    rememberFolder(colorPath);
}

void QMipmap::onImportDDS()
{
    const QString path = openOne(this, tr("Import DDS"), tr("DDS Files (*.dds)"));
    if (path.isEmpty())
        return;
    try {
        plDDSurface dds;
        readDDS(path, dds);
        // The unique_ptr frees the new mipmap after its content is copied. Copying into the
        // existing object keeps fCreatable the same, and an exception from reading or creating
        // comes before CopyFrom, so the old content survives.
        std::unique_ptr<plMipmap> created(dds.createMipmap());
        plMipmap::Convert(fCreatable, true)->CopyFrom(*created);
    } catch (const OpenFailure&) {
        Prompts::critical(this, tr("Error importing DDS"),
            tr("Error: Could not open file %1 for reading").arg(path));
        return;
    } catch (const hsException& ex) {
        Prompts::critical(this, tr("Error importing DDS"), QString::fromUtf8(ex.what()));
    }
    rememberFolder(path);
}

void QMipmap::onImportJPEG()
{
    const QString filter = tr("JPEG Files (*.jpg *.jpeg *.dds)");
    const QString colorPath = openOne(this, tr("Import JPEG"), filter);
    if (colorPath.isEmpty())
        return;
    const QString alphaPath = openOne(this, tr("Import JPEG Alpha"), filter);
    if (alphaPath.isEmpty())
        return;

    const QString title = tr("Error importing JPEG");
    // Collects colour and alpha; the form's mipmap is not touched until both have been read.
    plMipmap temp;
    bool success = true;
    auto cannotOpen = [&](const QString& path) {
        Prompts::critical(this, title, tr("Error: Could not open file %1 for reading").arg(path));
        success = false;
    };
    // Two files are read; a failure in a JPEG file names the one at fault.
    auto readJPEGFile = [&](const QString& path, const std::function<void()>& read) {
        try {
            read();
        } catch (const hsException& ex) {
            Prompts::critical(this, title, tr("%1: %2").arg(path, QString::fromUtf8(ex.what())));
            success = false;
        }
    };

    // The colour image.
    try {
        // The extension decides, in any letter case: "Sky.DDS" is read as DDS, and every other
        // name is treated as JPEG.
        if (colorPath.toLower().endsWith(QLatin1String(".dds"))) {
            plDDSurface dds;
            readDDS(colorPath, dds);
            // The call stands on the left of && so that it runs whatever success holds.
            success = colorFromDDS(dds, &temp) && success;
        } else {
            std::vector<uint8_t> bytes;
            if (!readWhole(colorPath, bytes))
                cannotOpen(colorPath);
            else
                readJPEGFile(colorPath, [&] { colorFromJPEG(bytes, &temp); });
        }
    } catch (const OpenFailure&) {
        cannotOpen(colorPath);
    } catch (const hsException& ex) {
        Prompts::critical(this, title, QString::fromUtf8(ex.what()));
        success = false;
    }

    // The alpha image, only onto a colour image that read well.
    if (success) {
        try {
            if (alphaPath.toLower().endsWith(QLatin1String(".dds"))) {
                plDDSurface dds;
                readDDS(alphaPath, dds);
                // Works on the size that the colour step gave temp, which is why this block
                // follows it and is skipped after a failure.
                success = alphaFromDDS(dds, &temp) && success;
            } else {
                std::vector<uint8_t> bytes;
                if (!readWhole(alphaPath, bytes))
                    cannotOpen(alphaPath);
                else
                    readJPEGFile(alphaPath, [&] { temp.setAlphaJPEG(bytes.data(), bytes.size()); });
            }
        } catch (const OpenFailure&) {
            cannotOpen(alphaPath);
        } catch (const hsException& ex) {
            Prompts::critical(this, title, QString::fromUtf8(ex.what()));
            success = false;
        }
    }

    // The single place where the import reaches the form's mipmap, so a failure in either file
    // leaves it unchanged.
    if (success)
        plMipmap::Convert(fCreatable, true)->CopyFrom(temp);
    rememberFolder(colorPath);
}
