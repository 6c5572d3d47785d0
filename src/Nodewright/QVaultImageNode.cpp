/*
 * Shows and edits an image node, whose Blob_1 holds a four-byte length followed by the JPEG data.
 * Title and type are compared with a snapshot and reach the node in collectNode, while an import
 * replaces the blob straight away and calls IShowNode to refresh the preview. The preview is not
 * decoded when the picture's header gives a size beyond the limits. An export writes the stored
 * bytes as they are, without encoding them again. Both file dialogs share one remembered folder.
 */
#include "QVaultImageNode.h"

#include "NodewrightPrompts.h"
#include "QStaticImage.h"
#include "StringConvert.h"

#include "Debug/hsExceptions.h"
#include "Stream/hsSafeFileWriter.h"
#include "Vault/plVaultImageNode.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSpacerItem>

#include <limits>
#include <memory>

namespace {
// Shared by all image editors in the process, so an export from one sets the starting folder of
// the next dialog in another.
QString pictureFolder;

// Pictures beyond these sizes are not decoded: a damaged header could
// otherwise ask for gigabytes.
const int kMaxPictureSide = 16384;
// This is 67,108,864 pixels, or 256 MB at four bytes each. A 16384 by 4096 picture just fits; one
// more row is too many.
const qint64 kMaxPicturePixels = qint64(8192) * 8192;
// Snapshots are small; a larger file is not meant for a vault node.
const qint64 kMaxImportSize = qint64(64) * 1024 * 1024;

// The picture file's bytes: everything after the blob's length field.
QByteArray pictureBytes(const plVaultBlob& blob)
{
    // A QByteArray holds at most 2^31 - 1 bytes.
    if (blob.getSize() <= 4 || blob.getSize() - 4 > size_t(std::numeric_limits<int>::max()))
        return QByteArray();
    // The length field is skipped, not read: the blob's own size decides, so a 104-byte blob gives
    // 100 bytes.
    return QByteArray(reinterpret_cast<const char*>(blob.getData()) + 4, int(blob.getSize() - 4));
}
}

const QStringList& QVaultImageNode::imageTypeNames()
{
    // The row number is the stored Int32_1 value, so the order must not change. The list is built
    // on the first call and keeps the translation in force at that time.
    static const QStringList names = { tr("(Invalid)"), tr("JPEG") };
    return names;
}

QString QVaultImageNode::lastPictureFolder()
{
    return pictureFolder;
}

void QVaultImageNode::setLastPictureFolder(const QString& folder)
{
    pictureFolder = folder;
}

QString QVaultImageNode::exportFileName(const QString& title)
{
    QString name = title + QStringLiteral(".jpg");
    for (QChar& c : name) {
        // The title "Day 1/2: dawn" becomes "Day 1_2_ dawn.jpg".
        if (QStringLiteral("\\/:*?\"<>|").contains(c))
            c = QLatin1Char('_');
    }
    return name;
}

QVaultImageNode::QVaultImageNode(QWidget* parent)
    : QVaultNodeEdit(parent)
{
    QGridLayout* layout = makeEditorGrid();
    fTitleEdit = makeLineEdit();
    fTypeCombo = new QComboBox(this);
    fTypeCombo->addItems(imageTypeNames());
    layout->addWidget(new QLabel(tr("Title:"), this), 0, 0);
    layout->addWidget(fTitleEdit, 0, 1);
    layout->addWidget(new QLabel(tr("Type:"), this), 1, 0);
    layout->addWidget(fTypeCombo, 1, 1);

    auto* panel = new QWidget(this);
    auto* panelLayout = new QGridLayout(panel);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    panelLayout->setSpacing(8);
    fPreview = new QStaticImage(panel);
    fExportButton = new QPushButton(tr("&Save..."), panel);
    fImportButton = new QPushButton(tr("&Load..."), panel);
    panelLayout->addWidget(fPreview, 0, 0, 1, 3);
    panelLayout->addWidget(fExportButton, 1, 0);
    panelLayout->addWidget(fImportButton, 1, 1);
    panelLayout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 1, 2);
    layout->addWidget(panel, 2, 0, 1, 2);
    layout->setRowStretch(2, 1);

    connect(fExportButton, &QPushButton::clicked, this, &QVaultImageNode::IExportImage);
    connect(fImportButton, &QPushButton::clicked, this, &QVaultImageNode::IImportImage);
}

QString QVaultImageNode::editorTitle() const
{
    return tr("Image");
}

void QVaultImageNode::IShowNode()
{
    const plVaultImageNode* image = fNode.upcastToImageNode();
    if (!image)
        return;
    fTitleEdit->setText(toQString(image->getImageTitle()));
    // A type beyond the list shows no item and stays stored.
    int type = fNode.getInt32_1();
    fTypeCombo->setCurrentIndex(type >= 0 && type < fTypeCombo->count() ? type : -1);
    fShown.clear();
    fShown.take(fTitleEdit);
    fShown.take(fTypeCombo);

    // Clears a message left by the picture shown before.
    fPreview->setMessage(QString());
    if (image->getImageData().empty()) {
        fPreview->setPixmap(nullptr);
        return;
    }
    QByteArray bytes = pictureBytes(image->getImageData());
    // The reader works on the buffer and the buffer on bytes, so both have to stay alive until
    // read() is done.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "JPEG");
    // The size comes from the JPEG header without decoding the pixels, so the limits can be
    // checked before the large allocation. If no valid size is found, read() is still tried and
    // its null image leads to the "not readable" message.
    QSize size = reader.size();
    auto* pixmap = new QPixmap;
    // Both tests are needed: a 16384 by 8192 picture passes the side limit but has 134,217,728
    // pixels, twice the pixel limit.
    if (size.isValid()
        && (size.width() > kMaxPictureSide || size.height() > kMaxPictureSide
            || qint64(size.width()) * size.height() > kMaxPicturePixels)) {
        fPreview->setMessage(tr("The picture is too large to show (%1 by %2 pixels)")
                                 .arg(size.width())
                                 .arg(size.height()));
    } else {
        QImage picture = reader.read();
        if (picture.isNull())
            fPreview->setMessage(tr("The picture is not a readable JPEG file"));
        else
            *pixmap = QPixmap::fromImage(picture);
    }
    // If nothing was decoded this is a null QPixmap, and the message set above tells why. An empty
    // blob passes nullptr instead and shows no message.
    fPreview->setPixmap(pixmap);
}

plVaultNode QVaultImageNode::collectNode()
{
    if (!fNode.upcastToImageNode())
        return plVaultNode();
    if (fShown.changed(fTitleEdit))
        fNode.setString64_1(toPlString(fTitleEdit->text()));
    // Row -1 means that no listed type is selected, so it is not a value to store.
    if (fShown.changed(fTypeCombo) && fTypeCombo->currentIndex() >= 0)
        fNode.setInt32_1(fTypeCombo->currentIndex());
    fShown.take(fTitleEdit);
    fShown.take(fTypeCombo);
    return fNode;
}

void QVaultImageNode::IExportImage()
{
    QString path = exportFileName(fTitleEdit->text());
    if (!pictureFolder.isEmpty())
        path = pictureFolder + QLatin1Char('/') + path;
    QString fileName = NodewrightPrompts::current()->askSaveFileName(
        this, tr("Export JPEG"), path, tr("JPEG Files (*.jpg)"));
    if (fileName.isEmpty())
        return;
    pictureFolder = QFileInfo(fileName).absolutePath();

    // A failed export never destroys a file that was there.
    std::unique_ptr<hsSafeFileWriter> file;
    // Opening has its own try block, so that a failure here gets its own message and returns
    // before anything is written.
    try {
        file = std::make_unique<hsSafeFileWriter>(toPlString(fileName));
        file->setSyncOnCommit(true);
    } catch (const hsException&) {
        NodewrightPrompts::current()->critical(
            this, tr("Error saving JPEG"), tr("Could not open %1 for writing").arg(fileName));
        return;
    }
    const plVaultImageNode* image = fNode.upcastToImageNode();
    QByteArray bytes = image ? pictureBytes(image->getImageData()) : QByteArray();
    try {
        file->stream()->write(size_t(bytes.size()), bytes.constData());
        // Reached only if the write did not throw, so a partly written picture is not committed.
        file->commit();
    } catch (const hsException& error) {
        NodewrightPrompts::current()->critical(this, tr("Error saving JPEG"),
            tr("Could not write %1: %2").arg(fileName, QString::fromUtf8(error.what())));
    }
}

void QVaultImageNode::IImportImage()
{
    QString fileName = NodewrightPrompts::current()->askOpenFileName(
        this, tr("Import JPEG"), pictureFolder, tr("JPEG Files (*.jpg)"));
    if (fileName.isEmpty())
        return;
    pictureFolder = QFileInfo(fileName).absolutePath();

    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly)) {
        NodewrightPrompts::current()->critical(
            this, tr("Error importing JPEG"), tr("Could not open %1 for reading").arg(fileName));
        return;
    }
    qint64 size = file.size();
    // Tested before readAll so that a huge file is not loaded into memory. The limit also keeps
    // the size within the 32-bit length field and the int size of a QByteArray.
    if (size > kMaxImportSize) {
        NodewrightPrompts::current()->critical(this, tr("Error importing JPEG"),
            tr("%1 is too large to import (more than 64 MB)").arg(fileName));
        return;
    }
    QByteArray bytes = file.readAll();
    // readAll has no error result of its own; a count that differs from the file's size is how a
    // failed or short read shows.
    if (bytes.size() != size) {
        NodewrightPrompts::current()->critical(this, tr("Error importing JPEG"),
            tr("Could not read %1: %2").arg(fileName, file.errorString()));
        return;
    }
    std::vector<uint8_t> data(size_t(size) + 4);
    uint32_t length = uint32_t(size);
    // The length is stored lowest byte first: 1000 bytes (0x3E8) give E8 03 00 00.
    for (int i = 0; i < 4; ++i)
        data[size_t(i)] = uint8_t(length >> (8 * i));
    std::copy(bytes.constBegin(), bytes.constEnd(), data.begin() + 4);
    plVaultBlob blob;
    blob.setData(data.size(), data.data());
    fNode.setBlob_1(blob);
    // The preview is rebuilt from the node, so it shows what was stored rather than what was read
    // from the file.
    IShowNode();
}
