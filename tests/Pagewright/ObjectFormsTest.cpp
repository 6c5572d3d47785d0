/*
 * Opens the object forms on a sample page, works their controls as a user would and checks what
 * reaches the underlying objects and when. Key links and stage lists change the object at once,
 * while plain fields, check boxes and key lists are written when the form closes, so many tests
 * check the object before and after closeForms. Menus and dialogs are answered from
 * ScriptedPrompts, whose answers must be set before the click or event that raises them. The
 * sample page is opened before and closed after every test, so edits made in one do not reach the
 * next. Several tests also set bits that have no check box, to see them survive.
 */
#include "ClassNames.h"
#include "Objects/Audio/plSoundBuffer.h"
#include "Objects/Audio/plWin32Sound.h"
#include "Objects/Audio/plWinAudible.h"
#include "Objects/Modifier/plImageLibMod.h"
#include "Objects/Modifier/plMultistageBehMod.h"
#include "Objects/Modifier/plOneShotMod.h"
#include "Objects/Modifier/plPanicLinkRegion.h"
#include "Objects/Modifier/plShadowMaster.h"
#include "Objects/Modifier/plSubworldRegionDetector.h"
#include "Objects/Python/plPythonFileMod.h"
#include "Objects/Scene/plAudioInterface.h"
#include "Objects/Scene/plCoordinateInterface.h"
#include "Objects/Scene/plDrawInterface.h"
#include "Objects/Scene/plSimulationInterface.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QAnimStage.h"
#include "QAudible.h"
#include "QAudioInterface.h"
#include "QCollisionDetector.h"
#include "QCoordinateInterface.h"
#include "QCreatableLink.h"
#include "QDetectorModifier.h"
#include "QDrawInterface.h"
#include "QDrawableList.h"
#include "QEaxSourceSettings.h"
#include "QFindDrawKeyDialog.h"
#include "QFindKeyDialog.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QImageLibMod.h"
#include "QIntEdit.h"
#include "QKeyList.h"
#include "QLinkLabel.h"
#include "QMatrix44.h"
#include "QMsgForwarder.h"
#include "QMultistageBehMod.h"
#include "QOneShotMod.h"
#include "QPrcEditor.h"
#include "QPythonFileMod.h"
#include "QPythonParamDialog.h"
#include "QPythonParamList.h"
#include "QShadowMaster.h"
#include "QSimulationInterface.h"
#include "QSoundBuffer.h"
#include "QSpawnModifier.h"
#include "QSynchedObject.h"
#include "QWin32Sound.h"
#include "QWinAudible.h"
#include "QWinSound.h"
#include "ResManager/plPageInfo.h"
#include "SampleAge.h"
#include "SamplePageFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QSpinBox>
#include <QTreeWidget>
#include <QtTest>

/// The object forms on the sample age's pages.
class ObjectFormsTest : public QObject, private SamplePageFixture {
    Q_OBJECT

private slots:
    // QtTest calls init before and cleanup after each test function, also when the test failed.
    // The window and page used throughout, fWindow and fPage, come from the fixture.
    void init() { openSamplePage(); }
    void cleanup() { closeSamplePage(); }

    /// Every object of a class with one of these forms, opened and closed
    /// (and saved while open), leaves the page byte-identical.
    void openingAndClosingFormsLeavesTheSamplePageByteIdentical()
    {
        ScriptedPrompts prompts;
        // Counts the requests for a form, which is compared below with the number of forms really
        // open.
        int opened = 0;
        // The class numbers whose forms are covered here. A class added to this list also raises
        // the counts checked after the loop.
        for (short type : { 18, 19, 20, 83, 41, 193, 290, 168, 203, 211, 213, 214, 119, 61, 44, 243,
                 252, 36, 43 }) {
            for (const plKey& k : fWindow->resManager()->getKeys(fPage->getLocation(), type)) {
                fWindow->openObjectForm(k->getObj());
                ++opened;
                // The common properties of every sound, the detector
                // properties of every detector too.
                if (plSound::Convert(k->getObj(), false) && type != 72) {
                    // The second argument asks for the form of another class on the same object,
                    // so one sound can have two forms open at a time.
                    fWindow->openObjectForm(k->getObj(), 72);
                    ++opened;
                }
                if (plDetectorModifier::Convert(k->getObj(), false)) {
                    // For an object of class 36 this repeats the request made just above, and the
                    // form already open is found again. That is the one missing from the count
                    // below.
                    fWindow->openObjectForm(k->getObj(), 36);
                    ++opened;
                }
            }
        }
        // A plain detector's own form is its detector-properties form.
        QCOMPARE(int(fWindow->forms().size()), opened - 1);
        // A lower bound, so that a sample page that lost objects does not quietly shrink what this
        // test covers.
        QVERIFY(opened >= 28);
        // The stages of each behaviour too.
        for (QCreatable* open : fWindow->forms()) {
            // The cast gives null for the other kinds of form, which are passed over.
            auto* form = qobject_cast<QMultistageBehMod*>(open);
            if (!form)
                continue;
            // Activating a row stands for the user's double click and opens the form of that
            // stage.
            QTreeWidget* tree = form->stageTree();
            for (int i = 0; i < tree->topLevelItemCount(); ++i)
                emit tree->itemActivated(tree->topLevelItem(i), 0);
        }
        // More forms than before shows that at least one stage form did open; without this the
        // stage part could pass by doing nothing.
        QVERIFY(int(fWindow->forms().size()) > opened - 1);
        // Runs with the stage forms still open, so they are held to the same rule as the others.
        expectPageKeptByForms();
    }

    // Classes 19 and 18 share one form, which holds a label and no control. The title gives the
    // class's display name and then the object's name.
    void audibleFormHasNothingToEdit()
    {
        ScriptedPrompts prompts;
        auto* form = openForm<QAudible>(object(19, "Silent"));
        QVERIFY(form);
        QCOMPARE(form->formType(), short(19));
        QCOMPARE(form->windowTitle(), QStringLiteral("Audible (Null): Silent"));
        auto* grid = qobject_cast<QGridLayout*>(form->layout());
        QCOMPARE(grid->contentsMargins(), QMargins(8, 8, 8, 8));
        auto* label = qobject_cast<QLabel*>(grid->itemAtPosition(0, 0)->widget());
        QCOMPARE(label->text(), QStringLiteral("No editable fields"));
        QVERIFY(openForm<QAudible>(object(18, "Bare Audible")));
    }

    // Shows both ways of writing side by side: the scene node link acts on the object at once, the
    // sound list when the form closes.
    void winAudibleFormListsSoundsAndSetsItsSceneNode()
    {
        ScriptedPrompts prompts;
        auto* audible = plWinAudible::Convert(object(20, "Palm Rustle"));
        // Kept so that the same node can be recognised after it has been removed and set again.
        const plKey node = audible->getSceneNode();
        auto* form = openForm<QWinAudible>(audible);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(20));
        QCOMPARE(form->soundList()->keys().size(), 2);
        // This link shows a fixed caption, not the name of its target, so whether a node is set
        // can be seen from the enabled state alone.
        QCOMPARE(form->sceneNodeLink()->text(), QStringLiteral("Scene Node"));
        QVERIFY(form->sceneNodeLink()->linkLabel()->isEnabled());

        // Unset clears at once and keeps the caption; set writes at once.
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        // The menu choice is queued before the click, because the menu has been answered by the
        // time mouseClick returns.
        QTest::mouseClick(form->sceneNodeLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!audible->getSceneNode().exists());
        QVERIFY(!form->sceneNodeLink()->linkLabel()->isEnabled());
        QCOMPARE(form->sceneNodeLink()->text(), QStringLiteral("Scene Node"));
        prompts.onDialog = choose(0, QStringLiteral("Beach Audio Node"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        // This click uses two prepared answers: the menu entry first, then the key chosen in the
        // dialog that the entry opens.
        QTest::mouseClick(form->sceneNodeLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(audible->getSceneNode(), node);
        QVERIFY(form->sceneNodeLink()->linkLabel()->isEnabled());

        // The sound list reaches the object only when the form closes.
        const plKey cry = audible->fSounds[1];
        // Deletes the first sound from the form's list. The object still has two until the form
        // closes, and then just the second, kept in cry, is left.
        form->soundList()->delKey(0);
        QCOMPARE(audible->fSounds.size(), size_t(2));
        closeForms();
        QCOMPARE(audible->fSounds, std::vector<plKey>({ cry }));
        // The scene node set through the link is still there after closing, so the form did not
        // write an older value over it.
        QCOMPARE(audible->getSceneNode(), node);

        auto* voice = openForm<QWinAudible>(object(83, "Voice Chat"));
        QVERIFY(voice);
        // The form is shared with class 20 but reports the class of the object it was opened on.
        // This object has no scene node, so the link is disabled.
        QCOMPARE(voice->formType(), short(83));
        QVERIFY(!voice->sceneNodeLink()->linkLabel()->isEnabled());
    }

    void soundBufferFormShowsAndWritesItsHeader()
    {
        ScriptedPrompts prompts;
        auto* buffer = plSoundBuffer::Convert(object(41, "Surf.ogg"));
        // Sets bits 8 to 11, which have no check box, to see whether closing the form preserves
        // them.
        buffer->fFlags |= 0xF00;
        auto* form = openForm<QSoundBuffer>(buffer);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(41));
        // The boxes expected to be checked: bits 0 and 4, which together make 0x11.
        const QList<int> set = { 0, 4 };
        for (int bit = 0; bit < 5; ++bit)
            QCOMPARE(form->flagGroup()->flag(bit)->isChecked(), set.contains(bit));
        // The boxes fill two columns row by row, so flag 4 comes first in the third row.
        QCOMPARE(
            form->flagGroup()->grid()->itemAtPosition(2, 0)->widget(), form->flagGroup()->flag(4));
        QCOMPARE(form->formatBox()->currentText(), QStringLiteral("PCM"));
        QCOMPARE(form->channelsBox()->value(), 2);
        QCOMPARE(form->sampleRateEdit()->text(), QStringLiteral("44100"));
        // The sample values agree with one another: 2 channels of 16 bits make a block of 4 bytes,
        // and 44100 blocks a second make 176400 bytes.
        QCOMPARE(form->avgBytesEdit()->text(), QStringLiteral("176400"));
        QCOMPARE(form->blockAlignEdit()->text(), QStringLiteral("4"));
        QCOMPARE(form->bitsEdit()->text(), QStringLiteral("16"));
        QCOMPARE(form->fileNameEdit()->text(), QStringLiteral("sfx/Surf Loop.ogg"));

        // From here on the fields are changed together and written by the one closeForms below.
        // The average byte rate is left alone on purpose, as its check relies on that.
        form->formatBox()->setCurrentIndex(0);
        form->flagGroup()->flag(1)->setChecked(true);
        form->channelsBox()->setValue(1);
        form->bitsEdit()->setText(QStringLiteral("8"));
        form->sampleRateEdit()->setText(QStringLiteral("22050"));
        // Not a number, to see what a field that cannot be read writes.
        form->blockAlignEdit()->setText(QStringLiteral("x"));
        form->fileNameEdit()->setText(QStringLiteral("sfx/M\u00f6we 2.ogg"));
        closeForms();
        // 0xF00 set by hand, 0x11 from the sample and 0x2 for the box ticked above add up to
        // 0xF13.
        QCOMPARE(buffer->fFlags, 0xF13u); // bits without a box are kept
        QCOMPARE(buffer->fHeader.fFormatTag, uint16_t(0));
        QCOMPARE(buffer->fHeader.fNumChannels, uint16_t(1));
        QCOMPARE(buffer->fHeader.fBitsPerSample, uint16_t(8));
        QCOMPARE(buffer->fHeader.fNumSamplesPerSec, 22050u);
        // The form derives nothing: the rate and the sample size were lowered, yet the untouched
        // byte rate field keeps 176400.
        QCOMPARE(buffer->fHeader.fAvgBytesPerSec, 176400u);
        // The unreadable "x" is written as 0; the earlier value 4 is not kept.
        QCOMPARE(buffer->fHeader.fBlockAlign, uint16_t(0));
        QCOMPARE(buffer->fFileName, plString("sfx/M\xC3\xB6we 2.ogg"));

        // A tag of neither kind shows no entry and stays as it was.
        buffer->fHeader.fFormatTag = 0x55;
        form = openForm<QSoundBuffer>(buffer);
        // No entry matches 0x55, so the box has no selection. Closing the form in that state must
        // leave the tag alone.
        QCOMPARE(form->formatBox()->currentIndex(), -1);
        closeForms();
        QCOMPARE(buffer->fHeader.fFormatTag, uint16_t(0x55));
    }

    // Stages are removed and added in the object at once, because their forms work on the stage
    // objects themselves. Receivers and check boxes wait for the form to close.
    void multistageFormKeepsStagesAtOnceAndReceiversOnClose()
    {
        ScriptedPrompts prompts;
        auto* mod = plMultistageBehMod::Convert(object(193, "Ladder Climb"));
        QVERIFY(mod);
        // Later checks are made relative to this count, so they do not depend on how many
        // receivers the sample has.
        const size_t receivers = mod->fReceivers.size();
        auto* form = openForm<QMultistageBehMod>(mod);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(193));
        QVERIFY(!form->freezePhysBox()->isChecked());
        QVERIFY(form->smartSeekBox()->isChecked());
        QVERIFY(form->reverseControlsBox()->isChecked());
        QCOMPARE(form->synchLink()->text(), QStringLiteral("Synch Flags"));
        QTreeWidget* tree = form->stageTree();
        QCOMPARE(tree->topLevelItemCount(), 3);
        // The first column is the zero-based index of the stage and the second its class name.
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("2"));
        QCOMPARE(tree->topLevelItem(2)->text(1), classDisplayName(876));
        QCOMPARE(form->receiverList()->keys().size(), int(receivers));

        // Open the second stage, then remove it: its form goes with it, and
        // the row now second opens the stage that was third.
        plAnimStage* third = mod->fStages[2];
        emit tree->itemActivated(tree->topLevelItem(1), 0);
        // The behaviour's form and the form of the stage just activated.
        QCOMPARE(fWindow->forms().size(), size_t(2));
        QVERIFY(qobject_cast<QAnimStage*>(fWindow->forms().back()));
        // "Remove Stage" acts on the current row, so the row is selected before the menu is
        // raised.
        tree->setCurrentItem(tree->topLevelItem(1));
        prompts.menuChoices.push_back(QStringLiteral("Remove Stage"));
        // Emits the signal the tree would send on a right click. The queued choice then picks the
        // entry.
        emit tree->customContextMenuRequested(QPoint(1, 1));
        QCOMPARE(prompts.menus.back(),
            QStringList({ QStringLiteral("Add Stage..."), QStringLiteral("Remove Stage") }));
        QCOMPARE(mod->fStages.size(), size_t(2));
        // The stage form closed together with its stage; left open, it would show an object that
        // is no longer part of the behaviour.
        QCOMPARE(fWindow->forms().size(), size_t(1));
        emit tree->itemActivated(tree->topLevelItem(1), 0);
        // Row 1 must open the stage that used to be row 2. A row that remembered its old index, or
        // the removed stage, would fail here.
        QCOMPARE(fWindow->forms().back()->object(), static_cast<plCreatable*>(third));
        // The stage form carries the key of the behaviour it belongs to.
        QCOMPARE(fWindow->forms().back()->ownerKey(), mod->getKey());

        prompts.menuChoices.push_back(QStringLiteral("Add Stage..."));
        emit tree->customContextMenuRequested(QPoint(1, 1));
        QCOMPARE(mod->fStages.size(), size_t(3));
        // The new stage comes last, and the rows are numbered 0 to 2 without a gap after the
        // earlier removal.
        QCOMPARE(tree->topLevelItem(2)->text(0), QStringLiteral("2"));

        form->freezePhysBox()->setChecked(true);
        form->smartSeekBox()->setChecked(false);
        form->receiverList()->addKey(key(41, "Surf.ogg"));
        // The added receiver is so far in the form's list alone; the object still has its old
        // count.
        QCOMPARE(mod->fReceivers.size(), receivers);
        QTest::mouseClick(form->synchLink()->linkLabel(), Qt::LeftButton);
        QVERIFY(qobject_cast<QSynchedObject*>(fWindow->forms().back()));
        // Closes the synch flags form along with the others, and with that the boxes and the
        // receiver list are written.
        closeForms();
        QVERIFY(mod->fFreezePhys);
        QVERIFY(!mod->fSmartSeek);
        QCOMPARE(mod->fReceivers.size(), receivers + 1);
        QCOMPARE(mod->fReceivers.back(), key(41, "Surf.ogg"));
    }
    // One form serves several detector classes and builds just the parts a class has. The accessor
    // of a part that is not there returns null, which the checks use to tell the classes apart.
    void collisionDetectorFormsShowTheirClassesParts()
    {
        ScriptedPrompts prompts;
        auto* tide = plCollisionDetector::Convert(object(44, "Tide Line"));
        // Sets two bits without a box, to find them again after the form has closed.
        tide->fType |= 0xC0;
        auto* form = openForm<QCollisionDetector>(tide);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(44));
        QVERIFY(form->typeGroup());
        QVERIFY(form->typeGroup()->flag(5)->isChecked());
        QCOMPARE(form->typeGroup()->flag(3)->text(), QStringLiteral("Un-Enter"));
        // Class 44 has neither a subworld nor a link-out animation, so both parts are missing.
        QVERIFY(!form->subworldLink());
        QVERIFY(!form->linkOutBox());
        form->typeGroup()->flag(0)->setChecked(true);

        // Its detector properties open as a form of their own, found again
        // by the link; the detector's own form stays the one found for it.
        QTest::mouseClick(form->detectorLink()->linkLabel(), Qt::LeftButton);
        QCOMPARE(fWindow->forms().size(), size_t(2));
        auto* props = qobject_cast<QDetectorModifier*>(fWindow->forms().back());
        QVERIFY(props);
        // A second click on the link and a new request for the detector itself must both find open
        // forms, so the count stays at two.
        QTest::mouseClick(form->detectorLink()->linkLabel(), Qt::LeftButton);
        fWindow->openObjectForm(tide);
        QCOMPARE(fWindow->forms().size(), size_t(2));
        closeForms();
        // The two high bits set by hand, the type that was already on and the type ticked here.
        // Nothing else may have been added or lost.
        QCOMPARE(tide->fType,
            uint8_t(0xC0 | plCollisionDetector::kTypeBump | plCollisionDetector::kTypeEnter));

        auto* boat = plSubworldRegionDetector::Convert(object(243, "Boat Deck"));
        // This class shows no type boxes, so closing its form must leave the type as it was. The
        // value is compared again at the end.
        const uint8_t boatType = boat->fType;
        form = openForm<QCollisionDetector>(boat);
        QVERIFY(!form->typeGroup());
        // Unlike the scene node link, this one shows the name of its target, and "(None)" when
        // there is none.
        QCOMPARE(form->subworldLink()->text(), QStringLiteral("Boat"));
        QVERIFY(form->onExitBox()->isChecked());
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->subworldLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!boat->getSubworld().exists());
        QCOMPARE(form->subworldLink()->text(), QStringLiteral("(None)"));
        QString presetType;
        // Stands in for the user in the key dialog. It notes the class the dialog starts with
        // before it changes anything, and returns the dialog's result code.
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
            presetType = dlg->typeBox()->currentText();
            // Just the key box is touched, so "Boat" can be found only if the dialog already
            // starts with the right page and class. Otherwise findText gives -1 and nothing is
            // chosen.
            dlg->keyBox()->setCurrentIndex(dlg->keyBox()->findText(QStringLiteral("Boat")));
            return int(QDialog::Accepted);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->subworldLink()->menuLabel(), Qt::LeftButton);
        // With the subworld removed the dialog has no current key to start from, and still begins
        // with the scene object class, number 1.
        QCOMPARE(presetType, classDisplayName(1));
        QCOMPARE(boat->getSubworld(), key(1, "Boat"));
        QCOMPARE(form->subworldLink()->text(), QStringLiteral("Boat"));
        // Unlike the link, the check box is written when the form closes.
        form->onExitBox()->setChecked(false);
        closeForms();
        QVERIFY(!boat->fOnExit);
        QCOMPARE(boat->fType, boatType);

        auto* sea = plPanicLinkRegion::Convert(object(252, "Open Sea"));
        // This class has both the type boxes and a box of its own for the link-out animation.
        form = openForm<QCollisionDetector>(sea);
        QVERIFY(form->typeGroup());
        QVERIFY(form->linkOutBox());
        QVERIFY(!form->linkOutBox()->isChecked());
        form->linkOutBox()->setChecked(true);
        closeForms();
        QVERIFY(sea->fPlayLinkOutAnim);
    }

    // The remote modifier and the proxy are written as soon as the dialog is accepted, while the
    // receiver list waits for the form to close.
    void detectorFormSetsRemoteModAndProxyAtOnce()
    {
        ScriptedPrompts prompts;
        auto* pick = plDetectorModifier::Convert(object(43, "Shell Clicker"));
        auto* form = openForm<QDetectorModifier>(pick);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(43));
        // With no target set the link reads "(None)" and cannot be followed.
        QCOMPARE(form->remoteModLink()->text(), QStringLiteral("(None)"));
        QVERIFY(!form->remoteModLink()->linkLabel()->isEnabled());
        QCOMPARE(form->proxyLink()->text(), QStringLiteral("Shell Proxy"));
        QCOMPARE(form->receiverList()->keys().size(), 1);

        QString presetType = QStringLiteral("unset");
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QFindKeyDialog*>(dialog);
            presetType = dlg->typeBox()->currentText();
            // choose builds a handler for a class and a name; here it is called at once with the
            // same dialog, after the starting class has been noted.
            return choose(124, QStringLiteral("Boat Remote"))(dialog);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->remoteModLink()->menuLabel(), Qt::LeftButton);
        // No class is suggested for a remote modifier: the dialog did not start with class 124,
        // and the scripted answer had to select it.
        QVERIFY(presetType != classDisplayName(124));
        QCOMPARE(pick->getRemoteMod(), key(124, "Boat Remote"));
        QCOMPARE(form->remoteModLink()->text(), QStringLiteral("Boat Remote"));
        QVERIFY(form->remoteModLink()->linkLabel()->isEnabled());

        // Accepted with nothing chosen clears the reference.
        prompts.onDialog = choose(0, QString());
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->proxyLink()->menuLabel(), Qt::LeftButton);
        // Accepting the dialog without a key is a valid answer. It clears the link just as "Remove
        // Object" would.
        QVERIFY(!pick->getProxy().exists());
        QCOMPARE(form->proxyLink()->text(), QStringLiteral("(None)"));

        // Taken out of the list in the form; the object keeps its receiver until closeForms.
        form->receiverList()->delKey(0);
        QCOMPARE(pick->fReceivers.size(), size_t(1));
        closeForms();
        QVERIFY(pick->fReceivers.empty());
        // Closing the form writes the receivers and leaves the modifier that was set earlier in
        // place.
        QCOMPARE(pick->getRemoteMod(), key(124, "Boat Remote"));
    }

    // Two boxes stand for bits 0 and 1 of the properties. They are swapped here, off to on and on
    // to off, so both directions of the write are checked.
    void shadowMasterFormWritesItsTwoBitsAndValues()
    {
        ScriptedPrompts prompts;
        auto* torch = plShadowMaster::Convert(object(213, "Torch Shadow"));
        // Bit 5 has no box in this form and must still be set after closing.
        torch->fProps.set(5);
        auto* form = openForm<QShadowMaster>(torch);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(213));
        QCOMPARE(form->ownerLink()->text(), QStringLiteral("Owner Object"));
        QVERIFY(!form->flagGroup()->flag(0)->isChecked());
        QVERIFY(form->flagGroup()->flag(1)->isChecked());
        QCOMPARE(form->maxDistEdit()->text(), QStringLiteral("40"));
        QCOMPARE(form->maxSizeEdit()->text(), QStringLiteral("256"));
        QCOMPARE(form->powerEdit()->text(), QStringLiteral("0.75"));
        form->flagGroup()->flag(0)->setChecked(true);
        form->flagGroup()->flag(1)->setChecked(false);
        form->minSizeEdit()->setText(QStringLiteral("16"));
        form->attenDistEdit()->setText(QStringLiteral("6.5"));
        closeForms();
        QVERIFY(torch->fProps.get(0));
        QVERIFY(!torch->fProps.get(1));
        QVERIFY(torch->fProps.get(5));
        QCOMPARE(torch->fMinSize, 16);
        // 6.5 can be held exactly in a float, so comparing for equality is sound.
        QCOMPARE(torch->fAttenDist, 6.5f);
        // A field that was not edited comes back with the value it was loaded with.
        QCOMPARE(torch->fMaxSize, 256);

        // An owner chosen for a master without one starts on its page with
        // the scene object class.
        auto* bare = plShadowMaster::Convert(object(211, "Bare Shadow"));
        // This master has no owner yet, which is the case where the form has to supply the
        // starting class itself.
        form = openForm<QShadowMaster>(bare);
        QString presetType;
        // Notes the suggested class and then passes the dialog on to the ordinary scripted answer.
        prompts.onDialog = [&](QDialog* dialog) {
            presetType = qobject_cast<QFindKeyDialog*>(dialog)->typeBox()->currentText();
            return choose(1, QStringLiteral("Torch"))(dialog);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->ownerLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(presetType, classDisplayName(1));
        QCOMPARE(bare->getOwner(), key(1, "Torch"));
        // The caption stays the same with or without an owner, so the checks after the removal
        // look at the enabled state.
        QCOMPARE(form->ownerLink()->text(), QStringLiteral("Owner Object"));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->ownerLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!bare->getOwner().exists());
        QVERIFY(!form->ownerLink()->linkLabel()->isEnabled());
    }

    // Goes through four small forms. The first has fields of several kinds, the second has none of
    // its own, and the last two share the pattern of a single key list.
    void oneShotSpawnAndKeyListForms()
    {
        ScriptedPrompts prompts;
        auto* bow = plOneShotMod::Convert(object(119, "Statue Bow Deep"));
        auto* shot = openForm<QOneShotMod>(bow);
        QVERIFY(shot);
        QVERIFY(shot->drivableBox()->isChecked());
        QVERIFY(!shot->reversableBox()->isChecked());
        QVERIFY(shot->smartSeekBox()->isChecked());
        QCOMPARE(shot->animNameEdit()->text(), QStringLiteral("BowDeep"));
        QCOMPARE(shot->seekDurationEdit()->text(), QStringLiteral("1.25"));
        shot->noSeekBox()->setChecked(true);
        shot->drivableBox()->setChecked(false);
        shot->animNameEdit()->setText(QStringLiteral("BowLow"));
        // An empty number field is written as 0, which the seek duration check below expects in
        // place of the former 1.25.
        shot->seekDurationEdit()->setText(QString());
        closeForms();
        QVERIFY(bow->fNoSeek);
        QVERIFY(!bow->fDrivable);
        QCOMPARE(bow->fAnimName, plString("BowLow"));
        QCOMPARE(bow->fSeekDuration, 0.0f);

        auto* spawn = openForm<QSpawnModifier>(object(61, "LinkInPoint"));
        QVERIFY(spawn);
        QCOMPARE(spawn->synchLink()->text(), QStringLiteral("Synch Flags"));
        // The layout holds one item, the synch flags link, so there is nothing else to edit on
        // this form.
        QCOMPARE(spawn->layout()->count(), 1);

        auto* images = plImageLibMod::Convert(object(290, "Journal Pages"));
        auto* lib = openForm<QImageLibMod>(images);
        QVERIFY(lib);
        QVERIFY(lib->synchLink());
        QCOMPARE(lib->keyList()->keys().size(), 2);
        // Deletes from the end: removing index 0 first would move the other key down and leave
        // index 1 past the end.
        lib->keyList()->delKey(1);
        lib->keyList()->delKey(0);
        auto* fwd = openForm<QMsgForwarder>(object(168, "Bell Forwarder"));
        QVERIFY(fwd);
        // The forwarder's form has the key list but no synch flags link, while the image library's
        // form above has both.
        QVERIFY(!fwd->synchLink());
        QCOMPARE(fwd->keyList()->keys().size(), 2);
        // Closes both forms at once; the image list then reaches its object empty, showing that an
        // emptied list is written too.
        closeForms();
        QVERIFY(images->fImages.empty());
    }
    // Follows a parameter list through editing, adding, choosing a key and removing. These steps
    // change the rows of the form, and the modifier receives them together when the form closes.
    void pythonFormListsParametersAndWritesThemOnClose()
    {
        ScriptedPrompts prompts;
        auto* mod = plPythonFileMod::Convert(object(162, "xBeachTide"));
        auto* form = openForm<QPythonFileMod>(mod);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(162));
        QCOMPARE(form->fileNameEdit()->text(), QStringLiteral("xBeachTide"));
        QCOMPARE(form->receiverList()->keys().size(), 1);
        QPythonParamList* list = form->paramList();
        QCOMPARE(list->topLevelItemCount(), 8);
        // Reads the row afresh on each call, so the same helper shows the state before and after
        // an edit. The columns are ID, type and value.
        auto row = [list](int i) {
            QTreeWidgetItem* item = list->topLevelItem(i);
            return QStringList({ item->text(0), item->text(1), item->text(2) });
        };
        // The eight rows cover the ways a value is shown: numbers, a boolean as a word, a text
        // with its special characters as they are, a key by its object's name and "(Null)" where
        // there is no value.
        QCOMPARE(row(0), QStringList({ "1", "Integer", "-42" }));
        QCOMPARE(row(1), QStringList({ "2", "Float", "0.125" }));
        QCOMPARE(row(2), QStringList({ "3", "Boolean", "true" }));
        QCOMPARE(row(3), QStringList({ "4", "String", "Tide \"high\" & <low>" }));
        QCOMPARE(row(4), QStringList({ "5", "Activator", "Tide Clicker" }));
        QCOMPARE(row(5), QStringList({ "6", "Scene Object", "(Null)" }));
        QCOMPARE(row(6), QStringList({ "7", "None", "(Null)" }));
        QCOMPARE(row(7), QStringList({ "8", "Subtitle", "Beach.Tide" }));

        // Activation opens a loaded key's object; a number opens nothing.
        emit list->itemActivated(list->topLevelItem(0), 0);
        // Still just the Python form: a number has no object to open.
        QCOMPARE(fWindow->forms().size(), size_t(1));
        emit list->itemActivated(list->topLevelItem(4), 0);
        QCOMPARE(fWindow->forms().size(), size_t(2));
        QCOMPARE(fWindow->forms().back()->object(), object(43, "Tide Clicker"));

        // Edit: the string parameter becomes an integer, whose edit was
        // never filled.
        list->setCurrentItem(list->topLevelItem(3));
        prompts.menuChoices.push_back(QStringLiteral("Edit Parameter..."));
        // Answers the parameter dialog. It first checks that the dialog came up with the text
        // field, then switches to type 0 and checks that the integer field appeared. A rejection
        // leaves the row unchanged, so a wrong dialog shows up in the comparison after the event.
        prompts.onDialog = [](QDialog* dialog) {
            auto* dlg = qobject_cast<QPythonParamDialog*>(dialog);
            // isVisibleTo asks whether the field would be seen if the dialog were shown, so it
            // works even when the dialog is not on the screen.
            if (!dlg || !dlg->stringEdit()->isVisibleTo(dlg))
                return int(QDialog::Rejected);
            dlg->typeBox()->setCurrentIndex(0);
            return dlg->intEdit()->isVisibleTo(dlg) ? int(QDialog::Accepted)
                                                    : int(QDialog::Rejected);
        };
        // A hand-made right click. It goes to the viewport, where an item view receives its mouse
        // and menu events, and is sent again for the later menus of this test.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        // The old text is not converted: the integer field was empty, so the value is 0. The ID
        // stays 4.
        QCOMPARE(row(3), QStringList({ "4", "Integer", "0" }));

        // Add, accepted untouched: ID 0 of type "None".
        prompts.menuChoices.push_back(QStringLiteral("Add Parameter..."));
        prompts.onDialog = [](QDialog*) { return int(QDialog::Accepted); };
        // The accepted parameter is appended as row 8, behind the eight from the sample.
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        QCOMPARE(row(8), QStringList({ "0", "None", "(Null)" }));

        // Choose a key for the empty scene object parameter.
        list->setCurrentItem(list->topLevelItem(5));
        prompts.menuChoices.push_back(QStringLiteral("Edit Parameter..."));
        // Runs while the parameter dialog is open and opens the key dialog from inside it, so a
        // second set of scripted answers is needed for the inner dialog.
        prompts.onDialog = [this](QDialog* dialog) {
            auto* dlg = qobject_cast<QPythonParamDialog*>(dialog);
            if (!dlg)
                return int(QDialog::Rejected);
            ScriptedPrompts inner;
            inner.onDialog = [](QDialog* d) {
                auto* find = qobject_cast<QFindKeyDialog*>(d);
                if (!find)
                    return int(QDialog::Rejected);
                // Tries each location and class in turn until the key box offers the wanted name.
                // The class box is counted afresh for each location, as its entries may change
                // with it.
                for (int l = 0; l < find->locationBox()->count(); ++l) {
                    find->locationBox()->setCurrentIndex(l);
                    for (int t = 0; t < find->typeBox()->count(); ++t) {
                        find->typeBox()->setCurrentIndex(t);
                        int idx = find->keyBox()->findText(QStringLiteral("Tide Pool"));
                        if (idx >= 0) {
                            find->keyBox()->setCurrentIndex(idx);
                            return int(QDialog::Accepted);
                        }
                    }
                }
                // Reached when the name turns up nowhere. The link text then stays as it was and
                // the outer dialog is rejected too.
                return int(QDialog::Rejected);
            };
            // Calls the slot by its name. A slot that was renamed would fail at run time and not
            // when compiling, and the link text checked next would reveal it.
            QMetaObject::invokeMethod(dlg, "selectKey");
            return dlg->keyLink()->text() == QStringLiteral("Tide Pool") ? int(QDialog::Accepted)
                                                                         : int(QDialog::Rejected);
        };
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        QCOMPARE(row(5), QStringList({ "6", "Scene Object", "Tide Pool" }));

        list->setCurrentItem(list->topLevelItem(0));
        prompts.menuChoices.push_back(QStringLiteral("Remove Parameter"));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        // Eight rows, one added and one removed, make eight again.
        QCOMPARE(list->topLevelItemCount(), 8);
        form->fileNameEdit()->setText(QStringLiteral("xBeachTide2"));

        // The modifier also has eight parameters, but these are still the original ones. The equal
        // counts prove little, so the contents are checked after closing.
        QCOMPARE(mod->fParameters.size(), size_t(8));
        closeForms();
        QCOMPARE(mod->fFilename, plString("xBeachTide2"));
        QCOMPARE(mod->fParameters.size(), size_t(8));
        // The first row was removed, so each stored parameter sits one below its row in the checks
        // above: row 3 is now index 2, row 5 is index 4 and row 8 is index 7.
        QCOMPARE(mod->fParameters[0].fID, 2u);
        QCOMPARE(mod->fParameters[2].fValueType, uint32_t(plPythonParameter::kInt));
        QCOMPARE(mod->fParameters[2].fIntValue, 0);
        // Changing the type from text to integer also drops the old text, so no leftover value is
        // stored beside the number.
        QVERIFY(mod->fParameters[2].fStrValue.empty());
        QCOMPARE(mod->fParameters[4].fObjKey, key(1, "Tide Pool"));
        QCOMPARE(mod->fParameters[7].fValueType, uint32_t(plPythonParameter::kNone));
    }

    // Uses the dialog without a form. What its fields cannot show must come back from parameter()
    // unchanged for as long as the user does not edit that field.
    void pythonParamDialogKeepsWhatItCannotShow()
    {
        ScriptedPrompts prompts;
        QPythonParamDialog dlg;
        QCOMPARE(dlg.windowTitle(), QStringLiteral("Python Parameter"));
        QCOMPARE(dlg.typeBox()->count(), 26);
        QCOMPARE(dlg.typeBox()->currentText(), QStringLiteral("None"));
        plPythonParameter big;
        // 0x80000001 is 2147483649, more than the 2147483647 that the int of a spin box can hold.
        big.fID = 0x80000001u;
        big.fValueType = plPythonParameter::kFloat;
        big.fFloatValue = 1.5f;
        dlg.setParameter(big);
        // The box shows 0 in place of the ID it cannot hold, yet parameter() still gives the
        // stored ID, since the box was not edited.
        QCOMPARE(dlg.idBox()->value(), 0);
        QVERIFY(dlg.floatEdit()->isVisibleTo(&dlg));
        QCOMPARE(dlg.parameter().fID, 0x80000001u);
        QCOMPARE(dlg.parameter().fFloatValue, 1.5f);
        // Once the user enters an ID, that number replaces the stored one.
        dlg.idBox()->setValue(9);
        QCOMPARE(dlg.parameter().fID, 9u);
        // The row text has no such limit and shows the ID as an unsigned number.
        QCOMPARE(paramRowTexts(big)[0], QStringLiteral("2147483649"));

        plPythonParameter flag;
        flag.fValueType = plPythonParameter::kBoolean;
        flag.fBoolValue = false;
        dlg.setParameter(flag);
        QCOMPARE(dlg.boolBox()->currentText(), QStringLiteral("false"));
        // Entry 1 is "true"; the new state is read straight from parameter(), without setting the
        // parameter again.
        dlg.boolBox()->setCurrentIndex(1);
        QVERIFY(dlg.parameter().fBoolValue);

        // A text in an 8-bit encoding keeps its bytes while its field is
        // left alone, also when the ID changes.
        plPythonParameter text;
        text.fID = 4;
        text.fValueType = plPythonParameter::kString;
        // The literal is split because a hex escape takes in as many hex digits as follow, and the
        // "c" of the next part is one. The single byte FC is not valid UTF-8.
        text.fStrValue = "Br\xFC"
                         "cke";
        dlg.setParameter(text);
        dlg.idBox()->setValue(5);
        QCOMPARE(dlg.parameter().fStrValue, text.fStrValue);
        // An edit of the field itself gives up the stored bytes and takes the new text.
        dlg.stringEdit()->setText(QStringLiteral("Steg"));
        QCOMPARE(dlg.parameter().fStrValue, plString("Steg"));
    }
    // A sound of class 132 has two forms: its own with the channel, and the common sound form of
    // class 72, reached by a link. Both are open together here and write to the same object when
    // they close.
    void soundFormsShowAndWriteTheSound()
    {
        ScriptedPrompts prompts;
        auto* waves = plWin32Sound::Convert(object(132, "Waves"));
        // Read before the extra bit is set, so the comparison at the end can name each bit it
        // expects.
        const uint32_t props = waves->fProperties;
        waves->fProperties |= 0x1000;
        auto* win32 = openForm<QWin32Sound>(waves);
        QVERIFY(win32);
        QCOMPARE(win32->formType(), short(132));
        QCOMPARE(win32->channelBox()->currentText(), QStringLiteral("Right"));
        QCOMPARE(win32->soundLink()->text(), QStringLiteral("Sound Properties"));
        QTest::mouseClick(win32->soundLink()->linkLabel(), Qt::LeftButton);
        auto* form = qobject_cast<QWinSound*>(fWindow->forms().back());
        QVERIFY(form);
        QCOMPARE(form->formType(), short(72));
        // The second form is opened on the same object; it differs in the class it shows, not in
        // what it edits.
        QCOMPARE(form->object(), static_cast<plCreatable*>(waves));
        QCOMPARE(form->typeBox()->currentText(), QStringLiteral("Ambience"));
        QCOMPARE(form->timeEdit()->text(), QStringLiteral("1.5"));
        QCOMPARE(form->maxFalloffEdit()->text(), QStringLiteral("120"));
        QCOMPARE(form->priorityEdit()->text(), QStringLiteral("3"));
        QCOMPARE(form->subtitleEdit()->text(), QStringLiteral("Beach.Subtitles.Waves"));
        QVERIFY(form->propertyGroup()->flag(0)->isChecked());
        QVERIFY(form->propertyGroup()->flag(2)->isChecked());
        QVERIFY(!form->propertyGroup()->flag(1)->isChecked());
        // Each fade is a group of widgets of its own, so the fade in and the fade out can be
        // checked and changed apart from each other.
        QCOMPARE(form->fadeIn().type->currentText(), QStringLiteral("Logarithmic"));
        QVERIFY(form->fadeOut().stopWhenDone->isChecked());
        QCOMPARE(form->fadeOut().length->text(), QStringLiteral("3.5"));
        QCOMPARE(form->dataBufferLink()->text(), QStringLiteral("Surf.ogg"));
        // A key link without a target reads "(Null)" in this form and cannot be followed.
        QCOMPARE(form->softOcclusionLink()->text(), QStringLiteral("(Null)"));
        QVERIFY(!form->softOcclusionLink()->linkLabel()->isEnabled());

        // Key links act at once.
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->dataBufferLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!waves->getDataBuffer().exists());
        QCOMPARE(form->dataBufferLink()->text(), QStringLiteral("(Null)"));
        QString presetType;
        // Records the class offered first, then chooses the buffer by a name that is not plain
        // ASCII.
        prompts.onDialog = [&](QDialog* dialog) {
            presetType = qobject_cast<QFindKeyDialog*>(dialog)->typeBox()->currentText();
            return choose(41, QStringLiteral("M\u00f6we.wav"))(dialog);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->dataBufferLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(presetType, classDisplayName(41));
        // The key is found by its UTF-8 name, while the link shows the decoded text.
        QCOMPARE(waves->getDataBuffer(), key(41, "M\xC3\xB6we.wav"));
        QCOMPARE(form->dataBufferLink()->text(), QStringLiteral("M\u00f6we.wav"));

        // From here on nothing reaches the sound until closeForms; the changes are spread over
        // both open forms.
        form->propertyGroup()->flag(8)->setChecked(true);
        form->fadeIn().stopWhenDone->setChecked(true);
        form->fadeOut().type->setCurrentIndex(2);
        form->outerConeEdit()->setText(QStringLiteral("180"));
        form->playingBox()->setChecked(true);
        win32->channelBox()->setCurrentIndex(0);
        closeForms();
        // The bits from the sample, the one set by hand that has no box, and the one for box 8
        // ticked above.
        QCOMPARE(waves->fProperties, props | 0x1000 | plSound::kPropIncidental);
        QVERIFY(waves->fFadeInParams.fStopWhenDone);
        QCOMPARE(waves->fFadeOutParams.fType, uint8_t(plFadeParams::kExponential));
        QCOMPARE(waves->fOuterCone, 180);
        QVERIFY(waves->fPlaying);
        // Written by the other form. That both sets of changes are present shows that neither form
        // overwrote the other's fields when closing.
        QCOMPARE(waves->fChannel, uint8_t(plWin32Sound::kLeftChannel));
        // Not edited, and so still the value shown at the start.
        QCOMPARE(waves->fPriority, uint8_t(3));
    }

    /// Old pages hold texts in 8-bit encodings that are no UTF-8; a field
    /// left alone keeps the stored bytes.
    void textsThatAreNotUtf8KeepTheirBytesWhenLeftAlone()
    {
        ScriptedPrompts prompts;
        const plString latin("Br\xFC"
                             "cke");
        auto* buffer = plSoundBuffer::Convert(object(41, "Surf.ogg"));
        auto* sound = plSound::Convert(object(132, "Waves"));
        auto* oneShot = plOneShotMod::Convert(object(119, "Statue Bow Deep"));
        auto* python = plPythonFileMod::Convert(object(162, "xBeachTide"));
        // Emptied first, so that the one exclude added next is at index 0, where the table below
        // looks for it.
        python->clearExcludes();
        python->setExclude(latin);
        // Each row gives the object, the form class to open and the text to watch. 72 picks the
        // common sound form and 40 the form of the synched part, which shows the excludes.
        const struct {
            plCreatable* obj;
            short type;
            plString* text;
        } rows[] = {
            { buffer, -1, &buffer->fFileName },
            { sound, 72, &sound->fSubtitleId },
            { oneShot, -1, &oneShot->fAnimName },
            { python, -1, &python->fFilename },
            { python, 40, &python->fExcludes[0] },
        };
        for (const auto& row : rows) {
            *row.text = latin;
            // Opens and closes the form without touching a field. If the text were decoded and
            // encoded again on the way, the byte FC would not survive.
            QVERIFY(openForm<QCreatable>(row.obj, row.type));
            closeForms();
            QCOMPARE(*row.text, latin);
        }
        // An edited field is written as its text.
        auto* form = openForm<QOneShotMod>(oneShot);
        // The opposite case: the field is edited, so the stored bytes give way to the new text in
        // UTF-8, where the u with umlaut takes the two bytes C3 BC.
        form->animNameEdit()->setText(QStringLiteral("Brücke"));
        closeForms();
        QCOMPARE(oneShot->fAnimName,
            plString("Br\xC3\xBC"
                     "cke"));
    }

    // The EAX settings open as windows apart from the forms. They can outlive the sound form, and
    // they write to the sound when they are closed themselves.
    void eaxWindowsWriteBackWhenTheyClose()
    {
        ScriptedPrompts prompts;
        auto* waves = plSound::Convert(object(132, "Waves"));
        auto* form = openForm<QWinSound>(waves, 72);
        QVERIFY(form);
        // These windows are not in the main window's list of forms, so they are looked up among
        // the application's top-level widgets. Asking for visible ones leaves out a window that
        // was closed but still exists.
        auto eaxWindows = [] {
            QList<QEaxSourceSettings*> result;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (auto* eax = qobject_cast<QEaxSourceSettings*>(w))
                    if (eax->isVisible())
                        result << eax;
            return result;
        };
        QTest::mouseClick(form->eaxLink(), Qt::LeftButton);
        // A second click opens a second window and does not bring back the first. The test needs
        // both: one to write, one whose sound goes away.
        QTest::mouseClick(form->eaxLink(), Qt::LeftButton);
        QCOMPARE(eaxWindows().size(), 2);
        QEaxSourceSettings* eax = eaxWindows().first();
        QCOMPARE(eax->windowTitle(), QStringLiteral("EAX Settings: Waves"));
        QVERIFY(eax->enabledBox()->isChecked());
        QCOMPARE(eax->roomEdit()->text(), QStringLiteral("-1000"));
        QCOMPARE(eax->softStartOcclusionEdit()->text(), QStringLiteral("-500"));
        QCOMPARE(eax->softEndDirectRatioEdit()->text(), QStringLiteral("0.5"));
        QVERIFY(eax->roomAutoBox()->isEnabled());
        // Switching the effect off disables its controls at once, before anything is written.
        eax->enabledBox()->setChecked(false);
        QVERIFY(!eax->roomAutoBox()->isEnabled());
        QVERIFY(!eax->softStartsGroup()->isEnabled());
        eax->dopplerEdit()->setText(QStringLiteral("2.25"));

        // Closing the sound form leaves the window open; it writes on close.
        closeForms();
        // The sound form is closed, but the new Doppler factor is still waiting in the open
        // window.
        QCOMPARE(waves->fEAXSettings.fDopplerFactor, 0.0f);
        eax->close();
        QCOMPARE(waves->fEAXSettings.fDopplerFactor, 2.25f);
        QVERIFY(!waves->fEAXSettings.fEnabled);
        // The room value was not edited and is written back as it was shown.
        QCOMPARE(waves->fEAXSettings.fRoom, int16_t(-1000));

        // A window whose sound went away with its page writes nothing.
        QEaxSourceSettings* other = eaxWindows().first();
        // Unloads the page under the open window. Closing the window after this must not reach for
        // the sound, which went away with its page.
        fWindow->resManager()->UnloadPage(fPage->getLocation());
        other->close();
        QVERIFY(eaxWindows().isEmpty());
    }
    // Simulation and audio interfaces share the head of their forms, with owner, synch flags and
    // property boxes, and each adds one key of its own: the physical or the audible.
    void interfaceFormsEditOwnerPropertiesAndTheirKey()
    {
        ScriptedPrompts prompts;
        auto* sim = plSimulationInterface::Convert(object(28, "Statue of \xC3\x96laf"));
        QVERIFY(sim);
        // Bit 20 has no box in the form and is checked again after closing.
        sim->fProps.set(20);
        auto* form = openForm<QSimulationInterface>(sim);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(28));
        QCOMPARE(form->head().ownerLink->text(), QStringLiteral("Owner Object"));
        QCOMPARE(form->head().synchLink->text(), QStringLiteral("Synch Flags"));
        QVERIFY(form->head().flags->flag(2)->isChecked());
        QVERIFY(form->head().flags->flag(11)->isChecked());
        QVERIFY(!form->head().flags->flag(0)->isChecked());
        QGridLayout* cells = form->head().flags->grid();
        // The two columns are otherwise filled row by row, which would put bit 11 in row 5 on the
        // right and bit 12 in row 6 on the left. These two stand the other way round.
        QCOMPARE(cells->itemAtPosition(6, 0)->widget(), form->head().flags->flag(11));
        QCOMPARE(cells->itemAtPosition(5, 1)->widget(), form->head().flags->flag(12));
        QCOMPARE(form->physicalLink()->text(), QStringLiteral("Statue of \u00d6laf"));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->physicalLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!sim->getPhysical().exists());
        QCOMPARE(form->physicalLink()->text(), QStringLiteral("(Null)"));
        QString presetType;
        // Rejects the dialog after noting its class: what matters here is the class suggested for
        // a physical.
        prompts.onDialog = [&](QDialog* dialog) {
            presetType = qobject_cast<QFindKeyDialog*>(dialog)->typeBox()->currentText();
            return int(QDialog::Rejected);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->physicalLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(presetType, classDisplayName(63));
        // One box is switched on and one off. Bit 11 is left alone, so the checks below cover a
        // changed, an unchanged and an unseen bit.
        form->head().flags->flag(13)->setChecked(true);
        form->head().flags->flag(2)->setChecked(false);
        closeForms();
        QVERIFY(sim->fProps.get(13));
        QVERIFY(!sim->fProps.get(2));
        QVERIFY(sim->fProps.get(11));
        QVERIFY(sim->fProps.get(20));

        // An interface with neither audible nor owner, so both links start disabled and are then
        // set through the dialog.
        auto* audio = plAudioInterface::Convert(object(17, "Bare Audio"));
        auto* audioForm = openForm<QAudioInterface>(audio);
        QVERIFY(audioForm);
        QCOMPARE(audioForm->audibleLink()->text(), QStringLiteral("(Null)"));
        QVERIFY(!audioForm->audibleLink()->linkLabel()->isEnabled());
        QVERIFY(!audioForm->head().ownerLink->linkLabel()->isEnabled());
        prompts.onDialog = choose(20, QStringLiteral("Palm Rustle"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(audioForm->audibleLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(audio->getAudible(), key(20, "Palm Rustle"));
        QCOMPARE(audioForm->audibleLink()->text(), QStringLiteral("Palm Rustle"));
        // Setting the owner must suggest the scene object class even though there is no earlier
        // owner to take it from.
        prompts.onDialog = [&](QDialog* dialog) {
            presetType = qobject_cast<QFindKeyDialog*>(dialog)->typeBox()->currentText();
            return choose(1, QStringLiteral("Palm Tree"))(dialog);
        };
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(audioForm->head().ownerLink->menuLabel(), Qt::LeftButton);
        QCOMPARE(presetType, classDisplayName(1));
        QCOMPARE(audio->getOwner(), key(1, "Palm Tree"));
        // The owner link keeps its caption, while the audible link above took on the name of the
        // new target.
        QCOMPARE(audioForm->head().ownerLink->text(), QStringLiteral("Owner Object"));
        audioForm->head().flags->flag(0)->setChecked(true);
        closeForms();
        QVERIFY(audio->fProps.get(0));
    }
    void coordinateInterfaceFormWritesTransformsAndChildren()
    {
        ScriptedPrompts prompts;
        plCoordinateInterface* coords = nullptr;
        // Takes the first coordinate interface on the page, whichever it is, so the test relies on
        // no name; the later ones are passed over.
        for (const plKey& k : fWindow->resManager()->getKeys(fPage->getLocation(), 21))
            if (!coords)
                coords = plCoordinateInterface::Convert(k->getObj());
        QVERIFY(coords);
        // A bit outside the form's boxes, to be found again at the end.
        coords->fProps.set(9);
        auto* form = openForm<QCoordinateInterface>(coords);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(21));
        QCOMPARE(form->parentLink()->text(), QStringLiteral("Parent Interface"));
        // The parent link has no menu: it can be followed, but not set or removed from here.
        QVERIFY(!form->parentLink()->menuLabel());
        QCOMPARE(form->head().flags->title(), QStringLiteral("Coordinate Interface Properties"));
        QCOMPARE(
            form->head().flags->flag(2)->text(), QStringLiteral("Delayed Transform Evaluation"));
        hsMatrix44 moved = coords->fLocalToWorld;
        // Changes one element of a copy. The object itself is not touched until the form writes
        // the matrix back.
        moved[12] = 12.5f;
        // Transform 2 is the local-to-world matrix, as the check after closing shows.
        form->transform(2)->setValue(moved);
        form->head().flags->flag(1)->setChecked(true);
        form->childList()->addKey(key(1, "Palm Tree"));
        // Remembered to show that the form writes the matrices as entered and does not work out
        // one from another: a new local-to-world leaves this one as it was.
        const hsMatrix44 parentToLocal = coords->fParentToLocal;
        closeForms();
        QCOMPARE(coords->fLocalToWorld[12], 12.5f);
        QVERIFY(coords->fParentToLocal == parentToLocal);
        QVERIFY(coords->fProps.get(1));
        QVERIFY(coords->fProps.get(9));
        // The added child is appended after those already there.
        QCOMPARE(coords->fChildren.back(), key(1, "Palm Tree"));
    }
    void drawInterfaceFormKeepsPairsAndOpensMaterials()
    {
        ScriptedPrompts prompts;
        // Opens the remaining sample files, because the draw interface tested here is on another
        // page than the one the fixture shows.
        for (size_t i = 2; i < fPaths.size(); ++i)
            fWindow->openPath(QString::fromStdString(fPaths[i]));
        plDrawInterface* draw = nullptr;
        plPageInfo* page = nullptr;
        // Searches the loaded pages by class 22 and name, and notes the page along with the
        // object, since that page is what gets saved below.
        for (const plLocation& loc : fWindow->resManager()->getLocations())
            for (const plKey& k : fWindow->resManager()->getKeys(loc, 22))
                if (k->getName() == "Table") {
                    draw = plDrawInterface::Convert(k->getObj());
                    page = fWindow->resManager()->FindPage(loc);
                }
        // The sample's geometry page must come with the main page's age:
        // without it there is nothing to try.
        QVERIFY2(draw, "no draw interface \"Table\" in the loaded sample pages");
        const TempDir dir;
        const QString before = tempPath(dir, "before.prp");
        // The reference copy is written by the same storePage as the later one. Comparing those
        // two leaves out differences between the sample file and the program's own way of writing.
        QVERIFY(fWindow->storePage(page, before));
        auto* form = openForm<QDrawInterface>(draw);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(22));
        QDrawableList* list = form->drawableList();
        QCOMPARE(list->topLevelItemCount(), 3);
        // The three rows have the keys 0, -1 and 1; the middle one is removed further down.
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("-1"));
        QCOMPARE(list->headerItem()->text(1), QStringLiteral("Drawable"));
        // Kept to recognise the drawable at the end by its key.
        const plKey spans = draw->getDrawable(0);

        // Both spans of index 0 use one material: one form opens.
        list->setCurrentItem(list->topLevelItem(0));
        prompts.menuChoices.push_back(QStringLiteral("Open Materials"));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1), QPoint(1, 1));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        // The recorded menu shows the entries that were offered; "-" stands for a separator.
        QCOMPARE(prompts.menus.back(),
            QStringList({ "Add Object", "Remove Object", "-", "Open Materials" }));
        // The draw interface's form and one material form, not one for each span.
        QCOMPARE(fWindow->forms().size(), size_t(2));

        closeForms();
        const QString after = tempPath(dir, "after.prp");
        QVERIFY(fWindow->storePage(page, after));
        // Opening the forms, following the materials and closing again must not change a single
        // byte of the saved page.
        QCOMPARE(fileBytes(after), fileBytes(before));

        form = openForm<QDrawInterface>(draw);
        list = form->drawableList();
        // Selects the row with key -1, on which "Remove Object" then acts.
        list->setCurrentItem(list->topLevelItem(1));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        prompts.menuChoices.push_back(QStringLiteral("Add Object"));
        // Adding uses a dialog of its own kind. An empty key box is answered with a rejection, so
        // the row count below would show that nothing was there to choose.
        prompts.onDialog = [](QDialog* dialog) {
            auto* dlg = qobject_cast<QFindDrawKeyDialog*>(dialog);
            if (!dlg || dlg->keyBox()->count() == 0)
                return int(QDialog::Rejected);
            dlg->keyBox()->setCurrentIndex(0);
            return int(QDialog::Accepted);
        };
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        QCOMPARE(list->topLevelItemCount(), 3);
        // The new row goes to the end and has key 0, the entry chosen in the dialog.
        QCOMPARE(list->topLevelItem(2)->text(0), QStringLiteral("0"));
        // The object still holds its original three drawables at this point. The count is the same
        // after closing, so it is the keys that show the change.
        QCOMPARE(draw->getNumDrawables(), size_t(3));
        closeForms();
        QCOMPARE(draw->getNumDrawables(), size_t(3));
        QCOMPARE(draw->getDrawableKey(0), 0);
        // The keys went from 0, -1, 1 to 0, 1, 0: the middle row was taken out, the last moved up
        // and the new one was appended.
        QCOMPARE(draw->getDrawableKey(1), 1);
        QCOMPARE(draw->getDrawableKey(2), 0);
        // The row that moved up refers to the same drawable as the first row did, so key and
        // drawable stayed together as a pair.
        QCOMPARE(draw->getDrawable(1), spans);
    }
};

// Provides main() with the application that the forms need; the include after it adds the moc
// output for the class above.
QTEST_MAIN(ObjectFormsTest)
#include "ObjectFormsTest.moc"
