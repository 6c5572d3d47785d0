#include "Objects/Modifier/plFadeOpacityMod.h"
#include "Objects/Surface/plLayer.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"

#include "QControllerLink.h"
#include "QCreatableLink.h"
#include "QFadeOpacityMod.h"
#include "QFloatEdit.h"
#include "QLayerAnimation.h"
#include "QLayerLinkAnimation.h"
#include "QLayerMovie.h"
#include "QLayerSDLAnimation.h"
#include "QLinkLabel.h"
#include "ResManager/plFactory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

namespace {

plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(2);
    loc.setPageNum(0);
    return loc;
}

struct Animations {
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    Animations() { makePage(window.resManager(), "Isle", "Shore", 2, 0, { { 6, "Base" } }); }
    template <class T> T* add(short type, const char* name)
    {
        return T::Convert(addObject(window.resManager(), location(), type, name));
    }
};

} // namespace

class LayerAnimationFormsTest : public QObject {
    Q_OBJECT

private slots:
    void eachControllerLinkShowsItsOwnController()
    {
        Animations a;
        plLayerAnimation* anim = a.add<plLayerAnimation>(67, "Glow");
        anim->setSpecularCtl(plController::Convert(plFactory::Create(559)));
        QLayerAnimation form(anim);
        QVERIFY(form.controllerLink(QLayerAnimation::kSpecular)->linkLabel()->isEnabled());
        QVERIFY(!form.controllerLink(QLayerAnimation::kRuntime)->linkLabel()->isEnabled());
        QCOMPARE(form.controllerLink(QLayerAnimation::kTransform)->text(),
            QStringLiteral("UVW Transform"));
        QVERIFY(form.timeLink()->linkLabel()->isEnabled());

        // "Create..." replaces the controller at once; "Delete" removes it.
        a.prompts.menuChoices.push_back(QStringLiteral("TM Controller"));
        QMetaObject::invokeMethod(form.controllerLink(QLayerAnimation::kSpecular), "menuRequested");
        QVERIFY(anim->getSpecularCtl());
        QCOMPARE(anim->getSpecularCtl()->ClassIndex(), short(571));
        a.prompts.menuChoices.push_back(QStringLiteral("Scalar Controller"));
        QMetaObject::invokeMethod(form.controllerLink(QLayerAnimation::kRuntime), "menuRequested");
        QVERIFY(form.controllerLink(QLayerAnimation::kRuntime)->linkLabel()->isEnabled());
        a.prompts.menuChoices.push_back(QStringLiteral("Delete"));
        QMetaObject::invokeMethod(form.controllerLink(QLayerAnimation::kSpecular), "menuRequested");
        QVERIFY(!anim->getSpecularCtl());
        QVERIFY(!form.controllerLink(QLayerAnimation::kSpecular)->linkLabel()->isEnabled());
    }

    void aControllerFormGoesAwayWithItsController()
    {
        Animations a;
        plLayerAnimation* anim = a.add<plLayerAnimation>(67, "Glow");
        anim->setOpacityCtl(plController::Convert(plFactory::Create(559)));
        a.window.openObjectForm(anim);
        QLayerAnimation* form = qobject_cast<QLayerAnimation*>(a.window.forms()[0]);
        a.window.openObjectForm(anim->getOpacityCtl());
        QCOMPARE(a.window.forms().size(), size_t(2));
        a.prompts.menuChoices.push_back(QStringLiteral("Delete"));
        QMetaObject::invokeMethod(form->controllerLink(QLayerAnimation::kOpacity), "menuRequested");
        QCOMPARE(a.window.forms().size(), size_t(1));
    }

    void theMovieSdlAndLinkFormsWriteTheirFields()
    {
        Animations a;
        plLayerMovie* movie = a.add<plLayerMovie>(70, "Intro");
        movie->fMovieName = "intro.bik";
        {
            QLayerMovie form(movie);
            QCOMPARE(form.formType(), short(70));
            QCOMPARE(form.nameEdit()->text(), QStringLiteral("intro.bik"));
            form.nameEdit()->setText(QString());
            form.commitEdits();
        }
        QVERIFY(movie->fMovieName.empty());

        plLayerSDLAnimation* sdl = a.add<plLayerSDLAnimation>(240, "Tide");
        QLayerSDLAnimation sdlForm(sdl);
        sdlForm.nameEdit()->setText(QStringLiteral("tideLevel"));
        sdlForm.commitEdits();
        QCOMPARE(sdl->fVarName, plString("tideLevel"));

        plLayerLinkAnimation* link = a.add<plLayerLinkAnimation>(142, "Book");
        QLayerLinkAnimation linkForm(link);
        QCOMPARE(linkForm.linkKeyLink()->text(), QStringLiteral("(None)"));
        QVERIFY(linkForm.leavingAge()->isChecked());
        linkForm.leavingAge()->setChecked(false);
        linkForm.commitEdits();
        QVERIFY(!link->fLeavingAge);
    }

    void theFadeFormWritesItsFlagAndTimes()
    {
        Animations a;
        plFadeOpacityMod* mod = a.add<plFadeOpacityMod>(303, "Fade");
        mod->fFadeUp = 1.23456789f;
        mod->fModFlags.set(5);
        QFadeOpacityMod form(mod);
        QVERIFY(!form.boundsCentered()->isChecked());
        form.boundsCentered()->setChecked(true);
        form.fadeDown()->setText(QString());
        form.commitEdits();
        QVERIFY(mod->fModFlags.get(1));
        QVERIFY(mod->fModFlags.get(5));
        QCOMPARE(mod->fFadeUp, 1.23456789f);
        QCOMPARE(mod->fFadeDown, 0.0f);
    }

    void theAnimationPropertiesOpenOnTheSameObject()
    {
        Animations a;
        plLayerMovie* movie = a.add<plLayerMovie>(69, "Intro");
        a.window.openObjectForm(movie);
        QCOMPARE(a.window.forms()[0]->metaObject()->className(), "QLayerMovie");
        a.window.openObjectForm(movie, 67);
        QCOMPARE(a.window.forms().size(), size_t(2));
        QCOMPARE(a.window.forms()[1]->metaObject()->className(), "QLayerAnimation");
        QCOMPARE(a.window.forms()[1]->object(), static_cast<plCreatable*>(movie));
    }
};

QTEST_MAIN(LayerAnimationFormsTest)
#include "LayerAnimationFormsTest.moc"
