/*
 * Exercises the choice of a form for an object, the form's title, and the moments when its edits
 * are written back or dropped. Some tests build a form directly or through createObjectForm,
 * others let a PagewrightMain place it in its MDI area. Two shared observers carry the results: an
 * int that CountingForm raises at a write-back, and ScriptedPrompts, which gathers the message
 * boxes. Both must exist before the action they watch, and a deferred deletion has to be flushed
 * by hand before a test can see that a form is gone.
 */
#include "ClassNames.h"
#include "Debug/hsExceptions.h"
#include "FormFactory.h"
#include "Objects/hsKeyedObject.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QCreatable.h"
#include "QPrcEditor.h"
#include "ResManager/plFactory.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <Qsci/qsciscintilla.h>
#include <QtTest>

#include <map>
#include <memory>

namespace {

/// A form whose write-back fails, as a library setter refusing a value does.
class FailingForm : public QCreatable {
public:
    FailingForm(plCreatable* obj, short type)
        : QCreatable(obj, type)
    {
    }
    // Throws in place of writing anything, so closing the form has to deal with an exception
    // raised in the middle of its write-back.
    void commitEdits() override
    {
        // aFailedWriteBackIsReportedAndTheFormStillCloses expects exactly this text in the message
        // box, so the two strings must change together.
        throw hsBadParamException(__FILE__, __LINE__, "Value out of range");
    }
};

} // namespace

// The order of the locals matters in these tests: settings and prompts are declared before the
// window, and objects before the forms that point to them. C++ destroys locals in reverse order,
// so a form goes before the object it shows.
class FormFrameworkTest : public QObject {
    Q_OBJECT

private slots:
    /// Every class of the factory table, with the form it gets today: the
    /// classes whose forms are not built yet are edited as PRC text.
    void theFactoryBuildsTheFormOfEachClass_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("form");
        // The numbers stand apart from the expected names below, so a number added here without an
        // entry in the map yields a row that expects QPrcEditor.
        const int table[] = { 0, 1, 4, 5, 6, 68, 7, 17, 18, 19, 20, 83, 21, 22, 28, 36, 43, 40, 41,
            44, 243, 252, 61, 67, 69, 70, 71, 72, 73, 132, 141, 150, 98, 119, 142, 152, 161, 162,
            163, 172, 185, 165, 168, 170, 171, 173, 175, 177, 186, 187, 189, 193, 198, 203, 211,
            213, 214, 238, 240, 268, 281, 282, 290, 303, 596, 793, 794, 795, 876 };
        // Catches a number lost or added by accident when the list is edited, which would
        // otherwise only change the number of rows without any failure.
        QCOMPARE(int(std::size(table)), 69);
        const std::map<int, QString> built = { { 0, "QSceneNode" }, { 1, "QSceneObject" },
            { 40, "QSynchedObject" }, { 6, "QLayer" }, { 68, "QLayer" }, { 7, "QMaterial" },
            { 67, "QLayerAnimation" }, { 142, "QLayerLinkAnimation" }, { 69, "QLayerMovie" },
            { 70, "QLayerMovie" }, { 71, "QLayerMovie" }, { 240, "QLayerSDLAnimation" },
            { 303, "QFadeOpacityMod" }, { 17, "QAudioInterface" }, { 28, "QSimulationInterface" },
            { 21, "QCoordinateInterface" }, { 22, "QDrawInterface" },
            // Texture forms.
            { 4, "QMipmap" }, { 5, "QCubicEnvironmap" }, { 173, "QDynamicTextMap" },
            // Animation timing and multistage forms.
            { 596, "QAnimTimeConvert" }, { 793, "QATCEaseCurve" }, { 794, "QATCEaseCurve" },
            { 795, "QATCEaseCurve" }, { 876, "QAnimStage" }, { 193, "QMultistageBehMod" },
            // Audible and sound-buffer forms.
            { 18, "QAudible" }, { 19, "QAudible" }, { 20, "QWinAudible" }, { 83, "QWinAudible" },
            { 41, "QSoundBuffer" }, { 72, "QWinSound" }, { 73, "QWin32Sound" },
            { 132, "QWin32Sound" }, { 141, "QWin32Sound" }, { 150, "QWin32Sound" },
            // Modifier and detector forms.
            { 290, "QImageLibMod" }, { 168, "QMsgForwarder" }, { 203, "QInterfaceInfoModifier" },
            { 211, "QShadowMaster" }, { 213, "QShadowMaster" }, { 214, "QShadowMaster" },
            { 119, "QOneShotMod" }, { 61, "QSpawnModifier" }, { 44, "QCollisionDetector" },
            { 243, "QCollisionDetector" }, { 252, "QCollisionDetector" },
            { 36, "QDetectorModifier" }, { 43, "QDetectorModifier" }, { 162, "QPythonFileMod" },
            // GUI control forms.
            { 163, "QGUIControlMod" }, { 172, "QGUIControlMod" }, { 185, "QGUIControlMod" },
            { 152, "QGUIDialogMod" }, { 281, "QGUIPopUpMenu" }, { 161, "QGUIButtonMod" },
            { 282, "QGUIMenuItem" }, { 186, "QGUICheckBoxCtrl" }, { 98, "QGUIClickMapCtrl" },
            { 165, "QGUIDraggableMod" }, { 177, "QGUIKnobCtrl" }, { 268, "QGUIProgressCtrl" },
            { 175, "QGUIUpDownPairMod" }, { 170, "QGUIListBoxMod" },
            { 238, "QGUIMultiLineEditCtrl" }, { 171, "QGUITextBoxMod" },
            { 189, "QGUIDynDisplayCtrl" }, { 187, "QGUIRadioGroupCtrl" }, { 198, "QGUISkin" } };
        for (int type : table) {
            auto form = built.find(type);
            // The row is named after the class, so a failure report shows the class name and not
            // just its number.
            QTest::newRow(qPrintable(classDisplayName(short(type))))
                << type << (form == built.end() ? QStringLiteral("QPrcEditor") : form->second);
        }
    }

    void theFactoryBuildsTheFormOfEachClass()
    {
        QFETCH(int, type);
        QFETCH(QString, form);
        IsolatedSettings settings;
        std::unique_ptr<plCreatable> obj(plFactory::Create(short(type)));
        QVERIFY2(obj, "the library makes every class of the table");
        // No type is passed, so the default picks the form. The object is declared first because
        // the form keeps a pointer to it and must be destroyed before it.
        std::unique_ptr<QCreatable> made(createObjectForm(obj.get(), nullptr));
        QVERIFY(made);
        // Compares the exact class name. A qobject_cast would also accept a derived form, and so
        // could hide a wrong entry in the factory.
        QCOMPARE(QString::fromLatin1(made->metaObject()->className()), form);
        QCOMPARE(made->object(), obj.get());
    }

    // A form type combines a class number with form bits: 0x2006 is the PRC bit 0x2000 plus class
    // 6, and 0x1006 is the preview bit 0x1000 plus the same class.
    void formTypeBitsSelectTheForm()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        std::unique_ptr<plCreatable> layer(plFactory::Create(6));
        std::unique_ptr<plCreatable> cube(plFactory::Create(5));

        // The PRC bit always gives the PRC form, whose type carries the bit.
        std::unique_ptr<QCreatable> prc(createObjectForm(layer.get(), nullptr, short(0x2006)));
        QVERIFY(qobject_cast<QPrcEditor*>(prc.get()));
        QCOMPARE(prc->formType(), short(0x2006));
        // A negative type or one missing from the table, without the preview bit: PRC.
        std::unique_ptr<QCreatable> negative(createObjectForm(layer.get(), nullptr, short(0x8123)));
        // As a signed 16-bit value 0x8123 is 33059 - 65536 = -32477. Neither 0x1000 nor 0x2000 is
        // set in it, so the PRC form comes from the fallback and not from the PRC bit.
        QVERIFY(qobject_cast<QPrcEditor*>(negative.get()));
        std::unique_ptr<QCreatable> unknown(createObjectForm(layer.get(), nullptr, short(0x3FF)));
        // 0x3FF is 1023, a positive number with neither form bit, so this reaches the fallback by
        // the missing table entry.
        QVERIFY(qobject_cast<QPrcEditor*>(unknown.get()));
        // The fallback to PRC is silent. This must be checked before the preview requests below,
        // which do add messages.
        QVERIFY(prompts.messages.empty());

        // A preview without a previewer says so and builds nothing.
        QCOMPARE(createObjectForm(layer.get(), nullptr, short(0x1006)), nullptr);
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Information);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Oops"));
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("No previewer is currently available for Layer"));
        // 0x1005 is the preview bit plus class 5. The second class shows that the message takes
        // its name from the object.
        QCOMPARE(createObjectForm(cube.get(), nullptr, short(0x1005)), nullptr);
        // Messages accumulate over the calls, so the second refusal is at index 1.
        QCOMPARE(prompts.messages[1].text,
            QStringLiteral("No previewer is currently available for Cubic Environmap"));
    }

    void aFormIsTitledAndPicturedByItsClassAndName()
    {
        IsolatedSettings settings;
        PagewrightMain window;
        makePage(window.resManager(), "Age", "Page", 1, 0, { { 1, "Rock" } });
        plKey key = window.resManager()->getKeys(location(1, 0), 1)[0];
        int commits = 0;
        // The form lives on the stack although it has WA_DeleteOnClose. That works because it is
        // not closed here: closing it would make Qt delete an object that was not made with new.
        CountingForm form(key->getObj(), 1, &commits);
        QCOMPARE(form.windowTitle(), QStringLiteral("Scene Object: Rock"));
        QVERIFY(!form.windowIcon().isNull());
        QVERIFY(form.testAttribute(Qt::WA_DeleteOnClose));

        // An object without a key shows the class name alone.
        std::unique_ptr<plCreatable> loose(plFactory::Create(596));
        CountingForm looseForm(loose.get(), 596, &commits);
        QCOMPARE(looseForm.windowTitle(), QStringLiteral("Anim Time Convert"));
    }

    void closingAFormWritesItBack()
    {
        IsolatedSettings settings;
        std::unique_ptr<plCreatable> obj(plFactory::Create(596));
        int commits = 0;
        // Made with new because closing deletes it. The QPointer turns null at that moment and
        // shows the deletion without touching freed memory.
        CountingForm* form = new CountingForm(obj.get(), 596, &commits);
        QPointer<CountingForm> watch(form);
        form->show();
        QVERIFY(form->close());
        // The write-back happens inside close(), before the deletion, so the count can be read
        // straight away.
        QCOMPARE(commits, 1);
        // WA_DeleteOnClose deletes through a posted event. No event loop runs in the test, so the
        // deferred deletion has to be delivered by hand.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
    }

    void aFailedWriteBackIsReportedAndTheFormStillCloses()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        std::unique_ptr<plCreatable> obj(plFactory::Create(596));
        FailingForm* form = new FailingForm(obj.get(), 596);
        QPointer<FailingForm> watch(form);
        form->show();
        // close() must still return true: the exception may neither escape from it nor keep the
        // form open.
        QVERIFY(form->close());
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("Error"));
        QCOMPARE(prompts.messages[0].text, QStringLiteral("Value out of range"));
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!watch);
    }

    void openingAnOpenFormBringsItToTheFront()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        makePage(window.resManager(), "Age", "Page", 1, 0, { { 124, "Rock" }, { 124, "Tree" } });
        const auto keys = window.resManager()->getKeys(location(1, 0), 124);
        plCreatable* rock = keys[0]->getObj();
        plCreatable* tree = keys[1]->getObj();

        // 0x207C is the PRC bit 0x2000 plus 124, the class number of both objects.
        window.openObjectForm(rock, short(0x207C));
        window.openObjectForm(tree, short(0x207C));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        window.openObjectForm(rock, short(0x207C));
        QCOMPARE(window.mdiArea()->subWindowList().size(), 2);
        // The tree's form was opened last, so finding the rock's form active shows that the
        // repeated request raised it and did not merely do nothing.
        QCOMPARE(qobject_cast<QCreatable*>(window.mdiArea()->activeSubWindow()->widget())->object(),
            rock);

        // A class without a form of its own opens as PRC text; each plain
        // request opens another one, since the form registers the PRC type.
        window.openObjectForm(rock);
        // The plain request looks for type -1, but the open form is registered under 0x207C. They
        // do not match, so a third window appears.
        QCOMPARE(window.mdiArea()->subWindowList().size(), 3);
        QVERIFY(window.forms()[2]->showsObject(rock, short(0x207C)));
        QVERIFY(!window.forms()[2]->showsObject(rock, -1));
        QVERIFY(!window.forms()[2]->showsObject(tree, short(0x207C)));
        QVERIFY(!window.mdiArea()->subWindowList()[2]->windowIcon().isNull());
    }

    void aNullObjectOpensNothing()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        // The null pointer must be caught before a form is made: the user gets one message and the
        // list of forms stays empty.
        window.openObjectForm(nullptr);
        QCOMPARE(int(prompts.messages.size()), 1);
        QCOMPARE(prompts.messages[0].icon, QMessageBox::Critical);
        QCOMPARE(prompts.messages[0].title, QStringLiteral("NULL Object"));
        QCOMPARE(prompts.messages[0].text,
            QStringLiteral("The requested object is not currently loaded"));
        QVERIFY(window.forms().empty());
    }

    void closeWindowsRemovesTheFormsOfOnePageWithoutWritingBack()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        PagewrightMain window;
        makePage(window.resManager(), "Age", "One", 1, 0, { { 1, "Rock" } });
        makePage(window.resManager(), "Age", "Two", 1, 1, { { 1, "Tree" } });
        plCreatable* rock = window.resManager()->getKeys(location(1, 0), 1)[0]->getObj();
        plCreatable* tree = window.resManager()->getKeys(location(1, 1), 1)[0]->getObj();
        std::unique_ptr<plCreatable> loose(plFactory::Create(596));

        int commits = 0;
        for (plCreatable* obj : { rock, tree, loose.get() }) {
            // CountingForm is added to the MDI area directly, so that a write-back of these
            // objects can be counted.
            CountingForm* form = new CountingForm(obj, obj->ClassIndex(), &commits);
            window.mdiArea()->addSubWindow(form)->show();
        }
        // A sub-object's form names the keyed object that owns it.
        CountingForm* owned = new CountingForm(loose.get(), 0x4000, &commits);
        // This form shows the same keyless object as the one before it. Just the owner key ties it
        // to the rock's page, and that is what makes it close with that page.
        owned->setOwnerKey(hsKeyedObject::Convert(rock, false)->getKey());
        window.mdiArea()->addSubWindow(owned)->show();

        window.closeWindows(location(1, 0));
        // Closing by page must skip the write-back that an ordinary close performs.
        QCOMPARE(commits, 0);
        // Four forms were open. The rock's form and the owned one go, which leaves the tree's form
        // and the loose object's form in their old order.
        QCOMPARE(window.forms().size(), size_t(2));
        QCOMPARE(window.forms()[0]->object(), tree);
        // A form of an object without a key (and no owner) stays.
        QCOMPARE(window.forms()[1]->object(), loose.get());
        QVERIFY(!window.forms()[1]->isOnLocation(location(1, 1)));
    }

    void theWindowGoesAwayWithoutWritingBackOrAsking()
    {
        IsolatedSettings settings;
        ScriptedPrompts prompts;
        int commits = 0;
        {
            // The inner block destroys the window at its end, so the checks after it also cover
            // what happens during destruction.
            PagewrightMain window;
            makePage(window.resManager(), "Age", "Page", 1, 0, { { 1, "Rock" } });
            plCreatable* rock = window.resManager()->getKeys(location(1, 0), 1)[0]->getObj();
            window.mdiArea()->addSubWindow(new CountingForm(rock, 1, &commits))->show();
            window.openObjectForm(rock, short(0x2001));
            QPrcEditor* prc = qobject_cast<QPrcEditor*>(window.forms()[1]);
            // Unsaved text gives the form something to ask about or to write back, so the silence
            // checked below means something.
            prc->editor()->append(QStringLiteral("edited"));
            QVERIFY(prc->isDirty());
        }
        QCOMPARE(commits, 0);
        QVERIFY(prompts.messages.empty());
    }
};

// Supplies main() with a Qt application. The moc output is included below because the Q_OBJECT
// class is declared in this source file and not in a header.
QTEST_MAIN(FormFrameworkTest)
#include "FormFrameworkTest.moc"
