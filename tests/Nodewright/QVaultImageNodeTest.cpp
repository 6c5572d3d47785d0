/*
 * Checks the image node editor and its preview with pictures generated in memory. A node's blob
 * holds a four-byte length followed by the bytes of the JPEG file, and the helpers below build
 * such nodes and pass them to the editor factory. Import and export get their file names from
 * RecordingPrompts, while the files themselves are real ones in a temporary folder. The last used
 * picture folder is static and shared between editors, so it is cleared before each test.
 */
#include "QVaultImageNode.h"
#include "NodeEditorFactory.h"
#include "NodeNames.h"
#include "NodewrightTestSupport.h"
#include "QStaticImage.h"
#include "TempDir.h"

#include <QBuffer>
#include <QComboBox>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QResizeEvent>
#include <QtTest>

#include <memory>

namespace {
// The same size gives the same bytes each time, so tests can call this again to get the expected
// value instead of keeping a copy.
QByteArray jpegOf(int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(QColor(40, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "JPEG");
    return bytes;
}

// Puts the length in front, lowest byte first, whatever the byte order of the machine.
plVaultBlob imageBlob(const QByteArray& picture)
{
    QByteArray bytes(4, '\0');
    uint32_t size = uint32_t(picture.size());
    for (int i = 0; i < 4; ++i)
        bytes[i] = char(size >> (8 * i));
    bytes += picture;
    plVaultBlob blob;
    blob.setData(size_t(bytes.size()), reinterpret_cast<const uint8_t*>(bytes.constData()));
    return blob;
}

plVaultNode imageNode(const QString& title, const plVaultBlob& blob, uint32_t id = 601)
{
    plVaultNode node;
    node.setNodeID(id);
    node.setNodeType(plVaultNode::kImage);
    node.setString64_1(title.toUtf8().constData());
    node.setInt32_1(1);
    node.setBlob_1(blob);
    return node;
}

// Goes through the factory, so the node type has to lead to the right editor. The result is null
// if the factory returns another kind of widget. The caller owns the editor.
std::unique_ptr<QVaultImageNode> editorFor(const plVaultNode& node)
{
    return std::unique_ptr<QVaultImageNode>(
        qobject_cast<QVaultImageNode*>(makeNodeEditor(nullptr, node, nullptr, nullptr)));
}

// Qt holds back the resize event of a widget that is not shown, so it is sent by hand. The old
// size must be read before resize() changes it.
void resizePreview(QStaticImage* preview, int width, int height)
{
    QSize old = preview->size();
    preview->resize(width, height);
    QResizeEvent event(QSize(width, height), old);
    QCoreApplication::sendEvent(preview, &event);
}

// A file that cannot be opened gives a marker text, so it is not mistaken for an empty file.
QByteArray readFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(missing)");
}

// The folder must exist already, as opening a file does not create it. The QFile closes on return,
// which flushes the bytes before the test reads them.
void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}
}

class QVaultImageNodeTest : public QObject {
    Q_OBJECT

    std::unique_ptr<TempDir> fDir;
    QString fFolder;

private slots:
    void initTestCase() { buildNameTables(); }
    void init()
    {
        fDir = std::make_unique<TempDir>();
        fFolder = QString::fromStdString(fDir->path().string());
        // Without this, a test would start in the folder that the previous one used last.
        QVaultImageNode::setLastPictureFolder(QString());
    }
    void cleanup() { fDir.reset(); }

    void theEditorShowsTitleTypeAndPicture()
    {
        auto editor = editorFor(imageNode("Snapshot", imageBlob(jpegOf(80, 60))));
        QVERIFY(editor);
        QCOMPARE(editor->editorTitle(), QString("Image"));
        QCOMPARE(editor->titleEdit()->text(), QString("Snapshot"));
        QCOMPARE(editor->typeCombo()->count(), 2);
        QCOMPARE(editor->typeCombo()->currentText(), QString("JPEG"));
        QCOMPARE(editor->typeCombo()->itemText(0), QString("(Invalid)"));
        QCOMPARE(editor->exportButton()->text(), QString("&Save..."));
        QCOMPARE(editor->importButton()->text(), QString("&Load..."));
        QVERIFY(editor->preview()->pixmap());
        QCOMPARE(editor->preview()->pixmap()->size(), QSize(80, 60));
        QCOMPARE(editor->preview()->message(), QString());
        QCOMPARE(editor->preview()->sizePolicy().horizontalPolicy(), QSizePolicy::Expanding);
        QCOMPARE(editor->preview()->sizePolicy().verticalPolicy(), QSizePolicy::Expanding);

        editor->titleEdit()->setText("Renamed");
        // Entry 0 is "(Invalid)" and is stored as 0; the node started with 1, shown as JPEG.
        editor->typeCombo()->setCurrentIndex(0);
        plVaultNode stored = editor->collectNode();
        QCOMPARE(stored.getString64_1(), plString("Renamed"));
        QCOMPARE(stored.getInt32_1(), 0);
    }

    // The scaled size is -1 while there is no picture. Otherwise the smaller of the two ratios
    // counts, with 1 as the limit: 800 by 600 in a 400 by 400 area scales by 0.5 to 400 by 300, in
    // 1000 by 1000 it keeps its size, and in 1000 by 150 it scales by 0.25 to 200 by 150.
    void thePreviewShrinksPicturesToFitButNeverEnlargesThem()
    {
        QStaticImage preview;
        QCOMPARE(preview.scaledWidth(), -1);
        resizePreview(&preview, 400, 400);
        QCOMPARE(preview.scaledWidth(), -1);
        preview.setPixmap(new QPixmap(800, 600));
        QCOMPARE(preview.scaledWidth(), 400);
        QCOMPARE(preview.scaledHeight(), 300);
        resizePreview(&preview, 1000, 1000);
        QCOMPARE(preview.scaledWidth(), 800);
        QCOMPARE(preview.scaledHeight(), 600);
        resizePreview(&preview, 1000, 150);
        QCOMPARE(preview.scaledWidth(), 200);
        QCOMPARE(preview.scaledHeight(), 150);
        // Painting with and without a picture.
        preview.grab();
        preview.setPixmap(nullptr);
        preview.setMessage("nothing");
        preview.grab();
    }

    // Each row gives a blob and the message expected for it. An empty message means that the
    // outcome of decoding is left open.
    void unreadablePicturesShowAMessageAndNothingElse_data()
    {
        QTest::addColumn<QByteArray>("blob");
        QTest::addColumn<QString>("message");
        const QString unreadable = "The picture is not a readable JPEG file";
        // The lengths are given explicitly because the data contains zero bytes, at which a plain
        // string literal would end.
        QTest::newRow("not a jpeg") << QByteArray("\x05\0\0\0bytes", 9) << unreadable;
        QTest::newRow("shorter than its length") << QByteArray("\x03", 1) << unreadable;
        QTest::newRow("length only") << QByteArray("\0\0\0\0", 4) << unreadable;
        QByteArray cut = jpegOf(64, 64);
        cut = QByteArray(4, '\0') + cut.left(cut.size() / 3);
        QTest::newRow("cut short") << cut << QString();
        // A header that claims a picture of 20000 by 20000 pixels.
        QByteArray huge = jpegOf(16, 16);
        // FF C0 starts the JPEG frame header. After the marker come two bytes of length and one of
        // precision, then height and width with two bytes each, at offsets 5 to 8. Odd offsets get
        // 0x4E and even ones 0x20, which makes both 0x4E20, or 20000.
        int sof = huge.indexOf(QByteArray("\xFF\xC0", 2));
        QVERIFY(sof > 0);
        for (int i = 5; i < 9; ++i)
            huge[sof + i] = char(i % 2 ? 0x4E : 0x20);
        QTest::newRow("huge") << QByteArray(4, '\0') + huge
                              << "The picture is too large to show (20000 by 20000 pixels)";
    }
    void unreadablePicturesShowAMessageAndNothingElse()
    {
        QFETCH(QByteArray, blob);
        QFETCH(QString, message);
        plVaultBlob data;
        data.setData(size_t(blob.size()), reinterpret_cast<const uint8_t*>(blob.constData()));
        plVaultNode node = imageNode("Broken", data);
        auto editor = editorFor(node);
        QVERIFY(editor);
        QPixmap* pixmap = editor->preview()->pixmap();
        // A cut file shows whatever libjpeg could decode of it.
        if (!message.isEmpty()) {
            QVERIFY(!pixmap || pixmap->isNull());
            QCOMPARE(editor->preview()->message(), message);
        }
        editor->preview()->grab();
        // A picture that cannot be shown must still be kept: the node comes back with its blob
        // unchanged.
        QVERIFY(editor->collectNode() == node);
    }

    void theExportNameReplacesCharactersFilesCannotHold()
    {
        QCOMPARE(QVaultImageNode::exportFileName("a:b/c"), QString("a_b_c.jpg"));
        // Each of the nine characters turns into one underscore; they are neither dropped nor
        // merged.
        QCOMPARE(QVaultImageNode::exportFileName("\\/:*?\"<>|ok"), QString("_________ok.jpg"));
        QCOMPARE(QVaultImageNode::exportFileName(""), QString(".jpg"));
    }

    void importAndExportCarryTheFileBytesAndShareTheLastFolder()
    {
        RecordingPrompts prompts;
        // These bytes run through every value, zero included, and are no JPEG picture. Import and
        // export must therefore copy the file as it is, without decoding it or stopping at a zero.
        QByteArray file(1000, '\0');
        for (int i = 0; i < file.size(); ++i)
            file[i] = char(i * 7);
        QDir(fFolder).mkpath("in");
        QDir(fFolder).mkpath("out");
        writeFile(fFolder + "/in/shot.jpg", file);

        plVaultNode node = imageNode("a:b/c", plVaultBlob());
        auto editor = editorFor(node);
        editor->titleEdit()->setText("Edited");
        prompts.fileNames = QStringList { fFolder + "/in/shot.jpg" };
        editor->importButton()->click();
        QCOMPARE(prompts.fileDialogs.last(), QString("Import JPEG||JPEG Files (*.jpg)"));
        const plVaultBlob& blob = editor->node().getBlob_1();
        QCOMPARE(blob.getSize(), size_t(1004));
        // The length 1000 is 0x3E8, stored as E8 03 00 00, and the blob is 1004 bytes with it.
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(blob.getData()), 4),
            QByteArray("\xE8\x03\0\0", 4));
        QCOMPARE(QByteArray(reinterpret_cast<const char*>(blob.getData()) + 4, 1000), file);
        // Showing the node again resets the widgets to what it stores.
        QCOMPARE(editor->titleEdit()->text(), QString("a:b/c"));
        QCOMPARE(QVaultImageNode::lastPictureFolder(), fFolder + "/in");

        prompts.fileNames = QStringList { fFolder + "/out/copy.jpg" };
        editor->exportButton()->click();
        QCOMPARE(prompts.fileDialogs.last(),
            QString("Export JPEG|" + fFolder + "/in/a_b_c.jpg|JPEG Files (*.jpg)"));
        QCOMPARE(readFile(fFolder + "/out/copy.jpg"), file);
        QCOMPARE(QVaultImageNode::lastPictureFolder(), fFolder + "/out");

        // Another image editor starts where the last export went.
        auto other = editorFor(imageNode("Other", imageBlob(jpegOf(8, 8)), 602));
        // The prepared file names are used up, so the prompt returns an empty name. A cancelled
        // dialog leaves the node and the last folder alone.
        other->importButton()->click(); // cancelled
        QCOMPARE(prompts.fileDialogs.last(),
            QString("Import JPEG|" + fFolder + "/out|JPEG Files (*.jpg)"));
        other->exportButton()->click(); // cancelled
        QCOMPARE(prompts.fileDialogs.last(),
            QString("Export JPEG|" + fFolder + "/out/Other.jpg|JPEG Files (*.jpg)"));
        QVERIFY(other->node() == imageNode("Other", imageBlob(jpegOf(8, 8)), 602));
        QVERIFY(prompts.criticals.isEmpty());
    }

    void filesThatCannotBeOpenedAreReportedAndChangeNothing()
    {
        RecordingPrompts prompts;
        const plVaultNode node = imageNode("Snap", imageBlob(jpegOf(8, 8)));
        auto editor = editorFor(node);
        // The folder "none" does not exist, so opening fails for reading and for writing alike.
        const QString missing = fFolder + "/none/missing.jpg";
        prompts.fileNames = QStringList { missing, missing };
        editor->importButton()->click();
        editor->exportButton()->click();
        QCOMPARE(prompts.criticals,
            (QStringList { "Error importing JPEG|Could not open " + missing + " for reading",
                "Error saving JPEG|Could not open " + missing + " for writing" }));
        QVERIFY(editor->node() == node);
        // The folder of the chosen file is remembered even though opening it failed.
        QCOMPARE(QVaultImageNode::lastPictureFolder(), fFolder + "/none");

        // An export over an existing file replaces it whole.
        writeFile(fFolder + "/old.jpg", QByteArray(5000, 'x'));
        prompts.fileNames = QStringList { fFolder + "/old.jpg" };
        editor->exportButton()->click();
        QCOMPARE(readFile(fFolder + "/old.jpg"), jpegOf(8, 8));
    }
};

QTEST_MAIN(QVaultImageNodeTest)
#include "QVaultImageNodeTest.moc"
