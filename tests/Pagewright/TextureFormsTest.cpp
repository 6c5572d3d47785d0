#include "FormFactory.h"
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
#include "SamplePageFixture.h"
#include "Stream/hsFileStream.h"

#include <QCheckBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QMdiArea>
#include <QSettings>
#include <QSpinBox>
#include <QtTest>

namespace {

plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(3);
    loc.setPageNum(0);
    return loc;
}

struct Textures {
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    TempDir dir;
    Textures() { makePage(window.resManager(), "Isle", "Tex", 3, 0); }
    plMipmap* mipmap(
        const char* name, unsigned w, unsigned h, uint8_t levels, uint8_t compression, uint8_t sub)
    {
        plMipmap* mip = plMipmap::Convert(addObject(window.resManager(), location(), 4, name));
        mip->Create(
            w, h, levels, compression, compression == 1 ? 0 : sub, compression == 1 ? sub : 0);
        for (size_t i = 0; i < mip->fImageData.size(); ++i)
            mip->fImageData[i] = static_cast<uint8_t>(i * 7 + 1);
        return mip;
    }
    QString path(const char* name) const { return tempPath(dir, QString::fromLatin1(name)); }
};

plDDSurface readSurface(const QString& path)
{
    hsFileStream S;
    if (!S.open(path.toStdString().c_str(), 0))
        throw std::runtime_error("cannot open");
    plDDSurface dds;
    dds.read(&S);
    return dds;
}

void writeSurface(const QString& path, const plDDSurface& dds)
{
    hsFileStream S;
    QVERIFY(S.open(path.toStdString().c_str(), 3));
    dds.write(&S);
}

void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QByteArray dataOf(const plMipmap* mip)
{
    return QByteArray(reinterpret_cast<const char*>(mip->fImageData.data()),
        static_cast<int>(mip->fImageData.size()));
}

} // namespace

class TextureFormsTest : public QObject {
    Q_OBJECT

private slots:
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
        QTest::newRow("other type") << 9 << 4 << "Uncompressed (Alpha+Greyscale)";
        QTest::newRow("bad format") << 0 << 5 << "(INVALID)";
    }
    void compressionNamesFollowTypeAndSubType()
    {
        QFETCH(int, type);
        QFETCH(int, sub);
        QFETCH(QString, name);
        plMipmap mip;
        mip.fCompressionType = static_cast<uint8_t>(type);
        mip.fSubType = static_cast<uint8_t>(sub);
        QCOMPARE(compressionName(&mip), name);
    }

    void formShowsFlagsAndExportsThatFitTheFormat()
    {
        Textures t;
        plMipmap* jpeg = t.mipmap("Sky", 8, 8, 0, 2, 0);
        jpeg->fFlags = 0x8081;
        QMipmap form(jpeg);
        QVERIFY(form.exportJPEGLink()->isEnabled());
        QVERIFY(!form.exportDDSLink()->isEnabled());
        QVERIFY(form.flagGroup()->isChecked(0) && form.flagGroup()->isChecked(7));
        int row, col, rs, cs;
        QGridLayout* grid = form.flagGroup()->grid();
        grid->getItemPosition(grid->indexOf(form.flagGroup()->flag(7)), &row, &col, &rs, &cs);
        QCOMPARE(QPoint(row, col), QPoint(3, 2));
        form.flagGroup()->flag(0)->setChecked(false);
        form.flagGroup()->flag(12)->setChecked(true);
        form.commitEdits();
        QCOMPARE(jpeg->fFlags, uint16_t(0x9080));

        plMipmap* dxt = t.mipmap("Rock", 8, 8, 4, 1, 5);
        QMipmap dxtForm(dxt);
        QVERIFY(dxtForm.exportDDSLink()->isEnabled());
        QVERIFY(!dxtForm.exportJPEGLink()->isEnabled());
    }

    void ddsExportWritesTheMipmapAndRemembersTheFolder()
    {
        Textures t;
        plMipmap* mip = t.mipmap("a:b*c\\d", 16, 8, 3, 0, 0);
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
        QMipmap otherForm(other);
        t.prompts.openAnswers.push_back({ out });
        emit otherForm.importDDSLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(other->fWidth, 16u);
        QCOMPARE(other->getNumLevels(), size_t(3));
        QCOMPARE(dataOf(other), dataOf(mip));
    }

    void jpegExportOfAMipmapWithoutJpegDataWritesColorAndAlphaDDS()
    {
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 64, 32, 0, 2, 0);
        QMipmap form(mip);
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
        QCOMPARE(color.fLinearSize, 6144u);
        QCOMPARE(color.fBitCount, 24u);
        plDDSurface alpha = readSurface(t.path("a.dds"));
        QCOMPARE(alpha.fPFFlags, 0x20000u);
        QCOMPARE(alpha.data().size(), size_t(64 * 32));

        // The two files import back through the JPEG import.
        plMipmap* other = t.mipmap("Copy", 4, 4, 0, 2, 0);
        QMipmap otherForm(other);
        t.prompts.openAnswers.push_back({ t.path("c.dds") });
        t.prompts.openAnswers.push_back({ t.path("a.dds") });
        emit otherForm.importJPEGLink()->activated();
        QVERIFY(t.prompts.messages.empty());
        QCOMPARE(other->fWidth, 64u);
        QCOMPARE(other->fHeight, 32u);
        QCOMPARE(other->fCompressionType, uint8_t(2));
    }

    void cancellingTheAlphaDialogWritesAndChangesNothing()
    {
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        const QByteArray before = dataOf(mip);
        QMipmap form(mip);
        t.prompts.saveAnswers.push_back({ t.path("c.dds"), QString() });
        emit form.exportJPEGLink()->activated();
        QVERIFY(!QFile::exists(t.path("c.dds")));
        t.prompts.openAnswers.push_back({ t.path("c.dds") });
        emit form.importJPEGLink()->activated();
        QCOMPARE(dataOf(mip), before);
        QVERIFY(t.prompts.messages.empty());
    }

    void aJpegExportOfATextureNoLongerJpegLeavesTheOldFiles()
    {
        // The export actions are set when the form opens; an import may
        // change the format afterwards.
        Textures t;
        plMipmap* mip = t.mipmap("Wall", 8, 8, 0, 2, 0);
        QMipmap form(mip);
        mip->Create(8, 8, 1, plBitmap::kUncompressed, plBitmap::kRGB8888, 0);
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

        plDDSurface rgb = argb;
        rgb.fPFFlags = 0x40;
        rgb.fBitCount = 24;
        pixels.assign(48, 3);
        rgb.setData(pixels.size(), pixels.data());
        writeSurface(t.path("rgb.dds"), rgb);
        plDDSurface lum;
        lum.fFlags = 0x1007;
        lum.fWidth = lum.fHeight = 2;
        lum.fPFFlags = 0x20000;
        lum.fBitCount = 8;
        lum.fRBitMask = 0xFF;
        pixels.assign(4, 1);
        lum.setData(pixels.size(), pixels.data());
        writeSurface(t.path("small.dds"), lum);
        writeBytes(t.path("junk.dds"), QByteArray("DDS not really"));
        writeBytes(t.path("junk.jpg"), QByteArray(300, 'x'));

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

    void previewOffersTheLevelsAndShowsTheBytes()
    {
        Textures t;
        plMipmap* dxt = t.mipmap("Rock", 256, 256, 9, 1, 1);
        std::unique_ptr<QCreatable> built(createObjectForm(dxt, nullptr, short(0x1004)));
        QVERIFY(qobject_cast<QMipmap_Preview*>(built.get()));
        QMipmap_Preview dxtPreview(dxt);
        QCOMPARE(dxtPreview.levelBox()->maximum(), 8);
        QVERIFY(dxtPreview.textureBox()->image());
        QCOMPARE(dxtPreview.textureBox()->image()->width(), 256);

        plMipmap* jpeg = t.mipmap("Sky", 8, 8, 0, 2, 0);
        QMipmap_Preview jpegPreview(jpeg);
        QCOMPARE(jpegPreview.levelBox()->maximum(), 0);

        plMipmap* raw = t.mipmap("Raw", 4, 2, 2, 0, 0);
        QMipmap_Preview rawPreview(raw);
        rawPreview.setLevel(5);
        const QImage* image = rawPreview.textureBox()->image();
        QVERIFY(image);
        QCOMPARE(image->width(), 2);
        std::vector<uint8_t> expected(raw->GetUncompressedSize(1));
        raw->DecompressImage(1, expected.data(), expected.size());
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
        map->fFlags = 0x8001;
        map->fWidth = 512;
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
        QCOMPARE(form->widthEdit()->validator()->validate(negative, pos), QValidator::Invalid);

        form->widthEdit()->setText(QStringLiteral("1024"));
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
        widths.sort();
        QCOMPARE(widths, QStringList({ "0", "512" }));

        sample.expectPageKeptByForms();
        QVERIFY(prompts.messages.empty());
    }
};

QTEST_MAIN(TextureFormsTest)
#include "TextureFormsTest.moc"
