/*
 * Drives the forms for layer animations and for a fade modifier through their widgets and checks
 * what reaches the edited objects. Each test builds an Animations fixture, adds objects to its
 * page and then opens forms on them, directly or through the main window. Edits take two paths:
 * controller menu choices change the object at once, while texts and check boxes wait for
 * commitEdits(). Forms opened through the window are found by their index in forms(), so the order
 * of opening matters.
 */
#include "Objects/Animation/plATCEaseCurve.h"
#include "Objects/Modifier/plFadeOpacityMod.h"
#include "Objects/Surface/plLayer.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QATCCurveLink.h"
#include "QAnimTimeConvert.h"

#include "QControllerLink.h"
#include "QCreatableLink.h"
#include "QFadeOpacityMod.h"
#include "QFloatEdit.h"
#include "QLayerAnimation.h"
#include "QLayerLinkAnimation.h"
#include "QLayerMovie.h"
#include "QLayerSDLAnimation.h"
#include "QLinkLabel.h"
#include "QPrcEditor.h"
#include "ResManager/plFactory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QtTest>

namespace {

// Has to name the same page that Animations creates, sequence prefix 2 and page 0, because objects
// are added and windows closed by this location.
plLocation location()
{
    plLocation loc;
    loc.setSeqPrefix(2);
    loc.setPageNum(0);
    return loc;
}

// Members are built top down and destroyed bottom up, so the settings and prompts exist before the
// window and outlast it.
struct Animations {
    IsolatedSettings settings;
    ScriptedPrompts prompts;
    PagewrightMain window;
    Animations() { makePage(window.resManager(), "Isle", "Shore", 2, 0, { { 6, "Base" } }); }
    // The class number and T must agree, as with 67 and plLayerAnimation: the result of Convert()
    // is handed on unchecked.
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
        // Only the specular controller is set, which lets the test tell its enabled link from the
        // disabled runtime link.
        anim->setSpecularCtl(plController::Convert(plFactory::Create(559)));
        QLayerAnimation form(anim);
        QVERIFY(form.controllerLink(QLayerAnimation::kSpecular)->linkLabel()->isEnabled());
        QVERIFY(!form.controllerLink(QLayerAnimation::kRuntime)->linkLabel()->isEnabled());
        QCOMPARE(form.controllerLink(QLayerAnimation::kTransform)->text(),
            QStringLiteral("UVW Transform"));
        // fTimeConvert is a part of the animation itself, so its link is enabled although nothing
        // was set up for it.
        QVERIFY(form.timeLink()->linkLabel()->isEnabled());

        // "Create..." replaces the controller at once; "Delete" removes it.
        a.prompts.menuChoices.push_back(QStringLiteral("TM Controller"));
        // The menu choice has to be queued before this call. Within one thread invokeMethod() runs
        // directly, so the change can be checked on the next line.
        QMetaObject::invokeMethod(form.controllerLink(QLayerAnimation::kSpecular), "menuRequested");
        QVERIFY(anim->getSpecularCtl());
        // The controller is read again through the getter because the one made with class 559 has
        // been replaced by one of class 571.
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
        // Two forms become one: the controller's form closes with the controller, and the layer
        // animation's form stays open.
        QCOMPARE(a.window.forms().size(), size_t(1));
    }

    void formsOpenedFromItsLinksGoWithTheLayerAnimation()
    {
        // The time converter, its curves and the controllers have no key:
        // their forms must not outlive the layer animation they live in.
        Animations a;
        plLayerAnimation* anim = a.add<plLayerAnimation>(67, "Glow");
        anim->setOpacityCtl(plController::Convert(plFactory::Create(559)));
        anim->fTimeConvert.setEaseInCurve(plATCEaseCurve::Convert(plFactory::Create(793)));
        plLayer* base = a.add<plLayer>(6, "Plain");
        // The base layer is referred to by key and is an object of the page in its own right,
        // unlike the controller and the curve set above.
        anim->setUnderLay(base->getKey());
        a.window.openObjectForm(anim);
        auto* form = qobject_cast<QLayerAnimation*>(a.window.forms()[0]);
        QTest::mouseClick(
            form->controllerLink(QLayerAnimation::kOpacity)->linkLabel(), Qt::LeftButton);
        QTest::mouseClick(form->timeLink()->linkLabel(), Qt::LeftButton);
        auto* timeForm = qobject_cast<QAnimTimeConvert*>(a.window.forms().back());
        QVERIFY(timeForm);
        QTest::mouseClick(timeForm->easeInLink()->linkLabel(), Qt::LeftButton);
        // A keyed object reached through a link is no sub-object.
        QTest::mouseClick(form->baseLayerLink()->linkLabel(), Qt::LeftButton);
        // The clicks give this order: 0 the layer animation, 1 the opacity controller, 2 the time
        // converter, 3 the ease-in curve, 4 the base layer.
        const std::vector<QCreatable*> forms = a.window.forms();
        QCOMPARE(forms.size(), size_t(5));
        QVERIFY(qobject_cast<QPrcEditor*>(forms[1]));
        QCOMPARE(forms[3]->object(), static_cast<plCreatable*>(anim->fTimeConvert.fEaseInCurve));
        // The curve was opened from the time converter's form, yet its owner key is still the
        // layer animation's, so the key is passed down through nested links.
        for (int i : { 1, 2, 3 })
            QCOMPARE(forms[size_t(i)]->ownerKey(), anim->getKey());
        QVERIFY(!forms[4]->ownerKey().exists());

        // Closes forms 0 to 3, the animation's own and the three it owns, which leaves the base
        // layer's form as the only one.
        a.window.closeObjectWindows(anim->getKey());
        QCOMPARE(a.window.forms().size(), size_t(1));
        QCOMPARE(a.window.forms()[0]->object(), static_cast<plCreatable*>(base));
        a.window.openObjectForm(anim);
        QTest::mouseClick(
            qobject_cast<QLayerAnimation*>(a.window.forms()[1])->timeLink()->linkLabel(),
            Qt::LeftButton);
        // Closing by page has to catch the time converter's form too, which has no key of its own
        // and belongs to the page only through its owner.
        a.window.closeWindows(location());
        QVERIFY(a.window.forms().empty());
    }

    void theMovieSdlAndLinkFormsWriteTheirFields()
    {
        Animations a;
        plLayerMovie* movie = a.add<plLayerMovie>(70, "Intro");
        movie->fMovieName = "intro.bik";
        {
            // The form lives in its own scope, so the field is checked after the form is gone.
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
        // A new link animation starts with fLeavingAge set, so clearing the box is a real change
        // for commitEdits() to write.
        QVERIFY(linkForm.leavingAge()->isChecked());
        linkForm.leavingAge()->setChecked(false);
        linkForm.commitEdits();
        QVERIFY(!link->fLeavingAge);
    }

    void theFadeFormWritesItsFlagAndTimes()
    {
        Animations a;
        plFadeOpacityMod* mod = a.add<plFadeOpacityMod>(303, "Fade");
        // Six significant digits would turn this value into 1.23457. The test never touches the
        // field, so commitEdits() must leave the exact float alone.
        mod->fFadeUp = 1.23456789f;
        // Bit 5 stands for flags the check box does not control: setting bit 1 through the form
        // must not clear it.
        mod->fModFlags.set(5);
        QFadeOpacityMod form(mod);
        QVERIFY(!form.boundsCentered()->isChecked());
        form.boundsCentered()->setChecked(true);
        // An emptied number field is committed as 0.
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
        // The second argument forces the form type. Because it differs from the movie's own form,
        // a second form opens instead of the first being reused.
        a.window.openObjectForm(movie, 67);
        QCOMPARE(a.window.forms().size(), size_t(2));
        // The class name is compared exactly, whereas qobject_cast would also accept a derived
        // form.
        QCOMPARE(a.window.forms()[1]->metaObject()->className(), "QLayerAnimation");
        QCOMPARE(a.window.forms()[1]->object(), static_cast<plCreatable*>(movie));
    }
};

QTEST_MAIN(LayerAnimationFormsTest)
#include "LayerAnimationFormsTest.moc"
