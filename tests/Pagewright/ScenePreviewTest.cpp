#include "FormFactory.h"
#include "Objects/Bitmap/plMipmap.h"
#include "Objects/Geometry/plDrawableSpans.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSceneObject.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayer.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QPlasmaRender.h"
#include "QSceneObj_Preview.h"
#include "QTrackball.h"
#include "ResManager/plPageInfo.h"
#include "SampleAge.h"

#include <QActionGroup>
#include <QToolBar>
#include <QtTest>

#include <GL/gl.h>

#include <array>
#include <cmath>

namespace {

plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(4);
    loc.setPageNum(0);
    return loc;
}

/// The sample age (MOUL) opened in window; the scene object "Table" of its
/// second page, or null.
plSceneObject* openSampleTable(PagewrightMain& window, const TempDir& dir)
{
    for (const std::string& path : WriteSampleAge(dir.path().string(), PlasmaVer::MOUL))
        window.openPath(QString::fromStdString(path));
    for (const plLocation& loc : window.resManager()->getLocations()) {
        if (window.resManager()->FindPage(loc)->getPage() != SampleAgeInfo::SecondPage())
            continue;
        for (const plKey& key : window.resManager()->getKeys(loc, 1))
            if (key->getName() == "Table")
                return plSceneObject::Convert(key->getObj(), false);
    }
    return nullptr;
}

/// The sample age opened in a main window of its own, and its table.
struct SampleScene {
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    TempDir dir;
    plSceneObject* table = openSampleTable(window, dir);
};

/// The first layer of the first material the object draws with, or null.
plLayer* firstLayerOf(const plSceneObject* obj)
{
    auto* draw = plDrawInterface::Convert(obj->getDrawInterface()->getObj(), false);
    auto* spans = draw ? plDrawableSpans::Convert(draw->getDrawable(0)->getObj(), false) : nullptr;
    auto* material = spans && !spans->fMaterials.empty()
        ? hsGMaterial::Convert(spans->fMaterials[0]->getObj(), false)
        : nullptr;
    return material && !material->fLayers.empty()
        ? plLayer::Convert(material->fLayers[0]->getObj(), false)
        : nullptr;
}

/// Level 0 of the 2D texture that layer is drawn with, read back from GL as
/// R,G,B,A (empty when it has none).
std::vector<uint8_t> uploadedPixels(QPlasmaRender* view, const plKey& layer)
{
    view->makeCurrent();
    const std::pair<unsigned int, unsigned int> texture = view->layerTexture(layer);
    if (texture.second != GL_TEXTURE_2D)
        return {};
    glBindTexture(GL_TEXTURE_2D, texture.first);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    std::vector<uint8_t> pixels(size_t(width) * size_t(height) * 4);
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    return pixels;
}

/// The angle (degrees) and axis of a pure rotation matrix.
float rotationAngle(const QMatrix4x4& m)
{
    const float trace = m(0, 0) + m(1, 1) + m(2, 2);
    return float(std::acos(std::max(-1.0f, std::min(1.0f, (trace - 1.0f) / 2.0f))) * 180.0 / M_PI);
}

} // namespace

class ScenePreviewTest : public QObject {
    Q_OBJECT

private slots:
    void trackballTurnsTwiceTheAngleBetweenTheSpherePoints()
    {
        QTrackball ball;
        ball.press(QPointF(0, 0));
        ball.drag(QPointF(1, 0));
        QVERIFY(std::abs(rotationAngle(ball.rotation()) - 180.0f) < 0.01f);
        QVERIFY(std::abs(ball.rotation()(1, 1) - 1.0f) < 1e-4f); // about the Y axis
        ball.drag(QPointF(0.5, 0));
        QVERIFY(std::abs(rotationAngle(ball.rotation()) - 60.0f) < 0.01f);
        // A drag back to the press point is no turn at all, never undefined.
        ball.drag(QPointF(0, 0));
        QVERIFY(!std::isnan(ball.rotation()(0, 0)));
    }

    void previewFramesTheObjectAndZoomsWithTheRightButton()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        makePage(window.resManager(), "Isle", "Scene", 4, 0);
        auto* obj = plSceneObject::Convert(addObject(window.resManager(), location(), 1, "Rock"));
        auto* bare = plSceneObject::Convert(addObject(window.resManager(), location(), 1, "Bare"));
        auto* ci = plCoordinateInterface::Convert(
            addObject(window.resManager(), location(), 21, "RockCI"));
        obj->setCoordInterface(ci->getKey());

        std::unique_ptr<QCreatable> form(createObjectForm(obj, nullptr, short(0x1001)));
        auto* preview = qobject_cast<QSceneObj_Preview*>(form.get());
        QVERIFY(preview);
        QPlasmaRender* view = preview->view();
        // Only a coordinate interface: the unit box about the origin.
        QVERIFY(std::abs(view->zoom() - std::sqrt(3.0f)) < 1e-5f);
        QCOMPARE(view->centre(), QVector3D(0, 0, 0));
        QCOMPARE(view->drawMode(), QPlasmaRender::kTextured);
        QToolBar* bar = preview->findChild<QToolBar*>();
        QVERIFY(bar);
        QCOMPARE(bar->actions().size(), 4);
        QVERIFY(bar->actions().at(3)->isChecked());
        QCOMPARE(bar->actions().at(1)->text(), QStringLiteral("Wireframe"));

        preview->resize(400, 400);
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        QVERIFY(view->listId(obj->getKey(), QPlasmaRender::kTextured) >= 0);
        QCOMPARE(view->listId(obj->getKey(), QPlasmaRender::kPoints), -1);

        // Textured, Points, Textured: the textured list is kept.
        const int textured = view->listId(obj->getKey(), QPlasmaRender::kTextured);
        bar->actions().at(0)->trigger();
        QCOMPARE(view->drawMode(), QPlasmaRender::kPoints);
        QVERIFY(view->listId(obj->getKey(), QPlasmaRender::kPoints) >= 0);
        bar->actions().at(3)->trigger();
        QCOMPARE(view->listId(obj->getKey(), QPlasmaRender::kTextured), textured);

        // A right drag down by 160 pixels adds 10; up by 160 stops at 0.
        const float start = view->zoom();
        QTest::mousePress(view, Qt::RightButton, Qt::NoModifier, QPoint(100, 100));
        QMouseEvent down(
            QEvent::MouseMove, QPoint(100, 260), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &down);
        QVERIFY(std::abs(view->zoom() - (start + 10.0f)) < 1e-4f);
        QMouseEvent up(
            QEvent::MouseMove, QPoint(100, -60), Qt::NoButton, Qt::RightButton, Qt::NoModifier);
        QCoreApplication::sendEvent(view, &up);
        QCOMPARE(view->zoom(), 0.0f);

        // Neither interface: the bounds stay at zero.
        std::unique_ptr<QCreatable> bareForm(createObjectForm(bare, nullptr, short(0x1001)));
        QCOMPARE(qobject_cast<QSceneObj_Preview*>(bareForm.get())->view()->zoom(), 0.0f);
        QVERIFY(prompts.messages.empty());
    }

    void previewDrawsTheSpansOfASampleObjectInEveryMode()
    {
        SampleScene scene;
        plSceneObject* table = scene.table;
        QVERIFY(table);

        QSceneObj_Preview preview(table);
        QPlasmaRender* view = preview.view();
        QVERIFY(view->zoom() > 0.0f);
        QVERIFY(view->textureCount() >= 1);
        preview.resize(300, 300);
        preview.show();
        QVERIFY(QTest::qWaitForWindowExposed(&preview));
        for (int mode : { 0, 1, 2, 3 }) {
            view->changeMode(static_cast<QPlasmaRender::DrawMode>(mode));
            QVERIFY(view->listId(table->getKey(), static_cast<QPlasmaRender::DrawMode>(mode)) >= 0);
        }
        const QImage frame = view->grabFrameBuffer();
        QVERIFY(!frame.isNull());
        QCOMPARE(frame.pixelColor(0, 0), QColor(0, 255, 255));
        QVERIFY(scene.prompts.messages.empty());

        // The table drawn again after a change to its data: opened, shown
        // and given its textured list, it does not hang or crash.
        auto drawnAgain = [table]() -> float {
            QSceneObj_Preview again(table);
            again.resize(300, 300);
            again.show();
            if (!QTest::qWaitForWindowExposed(&again)
                || again.view()->listId(table->getKey(), QPlasmaRender::kTextured) < 0)
                return -1.0f;
            return again.view()->zoom();
        };

        // A drawable index that the drawable lacks (the draw interface form
        // takes any number) names no spans; the rest frames and draws.
        auto* draw = plDrawInterface::Convert(table->getDrawInterface()->getObj(), false);
        QVERIFY(draw);
        draw->addDrawable(draw->getDrawable(0), 9999);
        QCOMPARE(drawnAgain(), view->zoom());

        // A layer made its own base layer, without a texture, is drawn
        // untextured: the walk down its base layers ends.
        plLayer* layer = firstLayerOf(table);
        QVERIFY(layer);
        layer->setTexture(plKey());
        layer->setUnderLay(layer->getKey());
        QCOMPARE(drawnAgain(), view->zoom());

        // A texture of 16-bit pixels goes up widened to the four bytes a
        // pixel that GL reads, never read past its end.
        auto* wide = plMipmap::Convert(
            addObject(scene.window.resManager(), table->getKey()->getLocation(), 4, "Wide"));
        wide->Create(1024, 1024, 1, plBitmap::kUncompressed, plBitmap::kRGB4444, 0);
        layer->setTexture(wide->getKey());
        QCOMPARE(drawnAgain(), view->zoom());
        QVERIFY(scene.prompts.messages.empty());
    }

    void texturesGoUpInTheColoursTheyHold()
    {
        SampleScene scene;
        plSceneObject* table = scene.table;
        QVERIFY(table);
        plLayer* layer = firstLayerOf(table);
        QVERIFY(layer);

        // Each texture is one colour, about red 200, green 40, blue 10.
        struct Case {
            const char* name;
            uint8_t compression;
            uint8_t sub;
            std::vector<uint8_t> pixel; // as stored
            std::array<int, 4> shown; // R,G,B,A
            int tolerance;
        };
        const Case cases[] = {
            { "ARGB8888", plBitmap::kUncompressed, plBitmap::kRGB8888, { 10, 40, 200, 255 },
                { 200, 40, 10, 255 }, 0 },
            { "ARGB4444", plBitmap::kUncompressed, plBitmap::kRGB4444, { 0x21, 0xFC },
                { 204, 34, 17, 255 }, 0 },
            { "ARGB1555", plBitmap::kUncompressed, plBitmap::kRGB1555, { 0xA1, 0xE4 },
                { 205, 41, 8, 255 }, 0 },
            // Colour 0 and colour 1 both 565 (25, 10, 1), every index 0.
            { "DXT1", plBitmap::kDirectXCompression, plBitmap::kDXT1,
                { 0x41, 0xC9, 0x41, 0xC9, 0, 0, 0, 0 }, { 205, 40, 8, 255 }, 2 },
            { "JPEG", plBitmap::kJPEGCompression, 0, { 200, 40, 10 }, { 200, 40, 10, 255 }, 3 },
        };
        for (const Case& c : cases) {
            auto* mip = plMipmap::Convert(
                addObject(scene.window.resManager(), table->getKey()->getLocation(), 4, c.name));
            mip->Create(4, 4, 1, c.compression,
                c.compression == plBitmap::kDirectXCompression ? 0 : c.sub,
                c.compression == plBitmap::kDirectXCompression ? c.sub : 0);
            if (c.compression == plBitmap::kJPEGCompression) {
                std::vector<uint8_t> rgb;
                for (int i = 0; i < 16; ++i)
                    rgb.insert(rgb.end(), c.pixel.begin(), c.pixel.end());
                mip->setColorData(rgb.data(), rgb.size());
            } else {
                for (size_t i = 0; i < mip->fImageData.size(); ++i)
                    mip->fImageData[i] = c.pixel[i % c.pixel.size()];
            }
            layer->setTexture(mip->getKey());

            QSceneObj_Preview preview(table);
            preview.resize(100, 100);
            preview.show();
            QVERIFY(QTest::qWaitForWindowExposed(&preview));
            const std::vector<uint8_t> pixels = uploadedPixels(preview.view(), layer->getKey());
            QVERIFY2(pixels.size() == 4 * 4 * 4, c.name);
            for (int channel = 0; channel < 4; ++channel)
                QVERIFY2(
                    std::abs(pixels[size_t(channel)] - c.shown[size_t(channel)]) <= c.tolerance,
                    qPrintable(QStringLiteral("%1 channel %2: %3")
                                   .arg(QLatin1String(c.name))
                                   .arg(channel)
                                   .arg(pixels[size_t(channel)])));
        }
        QVERIFY(scene.prompts.messages.empty());
    }
};

QTEST_MAIN(ScenePreviewTest)
#include "ScenePreviewTest.moc"
