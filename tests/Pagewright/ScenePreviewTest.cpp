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

#include <cmath>

namespace {

plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(4);
    loc.setPageNum(0);
    return loc;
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
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        TempDir dir;
        const std::vector<std::string> paths = WriteSampleAge(dir.path().string(), PlasmaVer::MOUL);
        for (const std::string& path : paths)
            window.openPath(QString::fromStdString(path));
        plSceneObject* table = nullptr;
        for (const plLocation& loc : window.resManager()->getLocations()) {
            if (window.resManager()->FindPage(loc)->getPage() != SampleAgeInfo::SecondPage())
                continue;
            for (const plKey& key : window.resManager()->getKeys(loc, 1))
                if (key->getName() == "Table")
                    table = plSceneObject::Convert(key->getObj(), false);
        }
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
        QVERIFY(prompts.messages.empty());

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
        auto* spans = plDrawableSpans::Convert(draw->getDrawable(0)->getObj(), false);
        QVERIFY(spans && !spans->fMaterials.empty());
        auto* material = hsGMaterial::Convert(spans->fMaterials[0]->getObj(), false);
        QVERIFY(material && !material->fLayers.empty());
        auto* layer = plLayer::Convert(material->fLayers[0]->getObj(), false);
        QVERIFY(layer);
        layer->setTexture(plKey());
        layer->setUnderLay(layer->getKey());
        QCOMPARE(drawnAgain(), view->zoom());

        // A texture of 16-bit pixels goes up widened to the four bytes a
        // pixel that GL reads, never read past its end.
        auto* wide = plMipmap::Convert(
            addObject(window.resManager(), table->getKey()->getLocation(), 4, "Wide"));
        wide->Create(1024, 1024, 1, plBitmap::kUncompressed, plBitmap::kRGB4444, 0);
        layer->setTexture(wide->getKey());
        QCOMPARE(drawnAgain(), view->zoom());
        QVERIFY(prompts.messages.empty());
    }
};

QTEST_MAIN(ScenePreviewTest)
#include "ScenePreviewTest.moc"
