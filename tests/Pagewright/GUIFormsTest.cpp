/*
 * Opens the forms of GUI objects on the sample page, checks what they show, edits them through
 * their widgets and then reads the library objects. The fixture holds the window and page that the
 * tests share; init opens the page before a test and cleanup closes it afterwards. Most field
 * edits reach the object when closeForms runs, while key links and pop-up menu items change it at
 * once, so the side of that call on which a value is read is part of what is tested.
 * ScriptedPrompts answers menus and dialogs, and its answers must be set before the click or event
 * that opens them.
 */
#include "ClassNames.h"
#include "Objects/GUI/pfGUIButtonMod.h"
#include "Objects/GUI/pfGUICheckBoxCtrl.h"
#include "Objects/GUI/pfGUIConsoleCmdProc.h"
#include "Objects/GUI/pfGUIControlMod.h"
#include "Objects/GUI/pfGUIDynDisplayCtrl.h"
#include "Objects/GUI/pfGUIKnobCtrl.h"
#include "Objects/GUI/pfGUIListBoxMod.h"
#include "Objects/GUI/pfGUIMenuItem.h"
#include "Objects/GUI/pfGUIMultiLineEditCtrl.h"
#include "Objects/GUI/pfGUIPopUpMenu.h"
#include "Objects/GUI/pfGUIProgressCtrl.h"
#include "Objects/GUI/pfGUIRadioGroupCtrl.h"
#include "Objects/GUI/pfGUISkin.h"
#include "Objects/GUI/pfGUITextBoxMod.h"
#include "Objects/GUI/pfGUIUpDownPairMod.h"
#include "PagewrightMain.h"
#include "PagewrightTestSupport.h"
#include "QColorEdit.h"
#include "QCreatableLink.h"
#include "QFindKeyDialog.h"
#include "QFlagGroup.h"
#include "QFloatEdit.h"
#include "QGUIButtonMod.h"
#include "QGUICheckBoxCtrl.h"
#include "QGUIClickMapCtrl.h"
#include "QGUIColorScheme.h"
#include "QGUIControlMod.h"
#include "QGUIDialogMod.h"
#include "QGUIDraggableMod.h"
#include "QGUIDynDisplayCtrl.h"
#include "QGUIKnobCtrl.h"
#include "QGUIListBoxMod.h"
#include "QGUIMenuItem.h"
#include "QGUIMultiLineEditCtrl.h"
#include "QGUIPopUpMenu.h"
#include "QGUIProgressCtrl.h"
#include "QGUIRadioGroupCtrl.h"
#include "QGUISkin.h"
#include "QGUITextBoxMod.h"
#include "QGUIUpDownPairMod.h"
#include "QIntEdit.h"
#include "QIntListWidget.h"
#include "QKeyList.h"
#include "QLinkLabel.h"
#include "QPopUpMenuItemDialog.h"
#include "QPopupMenuItemList.h"
#include "QSmallTextEdit.h"
#include "ResManager/plPageInfo.h"
#include "SampleAge.h"
#include "SamplePageFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QTextEdit>
#include <QValidator>
#include <QtTest>

#include <cstring>

namespace {

/// Every GUI class with a form of its own.
const short kGUIClasses[] = { 98, 152, 161, 163, 165, 170, 171, 172, 175, 177, 185, 186, 187, 189,
    198, 238, 268, 281, 282 };

} // namespace

/// The forms of GUI controls, dialogs, menus and skins on the sample page.
class GUIFormsTest : public QObject, private SamplePageFixture {
    Q_OBJECT

private slots:
    // Qt Test calls init before and cleanup after every test function, and for a data-driven test
    // around every row, so the edits made by one row are not carried into the next by an open
    // page.
    void init() { openSamplePage(); }
    void cleanup() { closeSamplePage(); }

    /// Every GUI object opened in its own form and, for controls, in the
    /// common form too, saved while open and after closing: the page stays
    /// byte-identical.
    void openingAndClosingGUIFormsLeavesTheSamplePageByteIdentical()
    {
        // Declared before any form opens, so that a message or dialog raised on the way is taken
        // by the script and does not wait for a user.
        ScriptedPrompts prompts;
        int opened = 0;
        for (short type : kGUIClasses) {
            for (const plKey& k : fWindow->resManager()->getKeys(fPage->getLocation(), type)) {
                fWindow->openObjectForm(k->getObj());
                ++opened;
                // Convert yields null for dialogs, menus and skins, which have no common control
                // part. Types 163, 172 and 185 already use the common form as their own, so
                // opening it again would try nothing new and upset the count.
                if (pfGUIControlMod::Convert(k->getObj(), false) && type != 163 && type != 172
                    && type != 185) {
                    fWindow->openObjectForm(k->getObj(), 163);
                    ++opened;
                }
            }
        }
        // Without a lower bound the test would also pass on a page that holds no GUI objects.
        QVERIFY(opened >= 25);
        // The forms are all still open, and their number equals the number of requests, so no
        // request was answered with a form opened earlier.
        QCOMPARE(int(fWindow->forms().size()), opened);
        expectPageKeptByForms();
    }

    void controlFormShowsAndWritesTheCommonPart()
    {
        ScriptedPrompts prompts;
        auto* button = pfGUIButtonMod::Convert(object(161, "Close Button"));
        // The object is of class 161, but type 163 asks for the form of its common part and not
        // for the button's own form.
        auto* form = openForm<QGUIControlMod>(button, 163);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(163));
        // The common-properties link finds this form again.
        fWindow->openObjectForm(button, 163);
        // The same object and the same type lead back to the open form, so the count stays at one.
        QCOMPARE(int(fWindow->forms().size()), 1);

        // Flags 0 and 7 are set in the sample and flag 2 is clear. The edits below reverse 0 and 2
        // and leave 7 alone, which covers clearing, setting and keeping a bit.
        QVERIFY(form->flagGroup()->flag(0)->isChecked());
        QVERIFY(form->flagGroup()->flag(7)->isChecked());
        QVERIFY(!form->flagGroup()->flag(2)->isChecked());
        QCOMPARE(form->tagIdEdit()->text(), QStringLiteral("1"));
        QVERIFY(form->colorSchemeGroup()->isChecked());
        QCOMPARE(form->colorScheme()->fontEdit()->text(), QStringLiteral("Arial Ünicode"));
        QCOMPARE(form->procTypeBox()->currentIndex(), 3);
        // The command belongs to entry 1 of the type box. With entry 3 chosen, the field and its
        // label are both disabled.
        QVERIFY(!form->commandEdit()->isEnabled());
        QVERIFY(!form->commandLabel()->isEnabled());
        // The list shows -1 like any other value, so a negative entry is not dropped.
        QCOMPARE(form->soundList()->values(), (QList<int> { 0, 3, -1 }));
        QCOMPARE(form->skinLink()->text(), QStringLiteral("(None)"));

        // Edits reach the control when the form closes; bit 20 and the
        // button's own bits stay.
        form->flagGroup()->flag(0)->setChecked(false);
        form->flagGroup()->flag(2)->setChecked(true);
        // An empty number field is written as 0, which is checked after closing.
        form->tagIdEdit()->setText(QString());
        form->visibleBox()->setChecked(false);
        form->procTypeBox()->setCurrentIndex(1);
        QVERIFY(form->commandEdit()->isEnabled());
        QVERIFY(form->commandLabel()->isEnabled());
        form->commandEdit()->setText(QStringLiteral("Game.Quit"));
        // Moving to another type and back must not lose a command already typed, so the field
        // keeps its text while it is disabled.
        form->procTypeBox()->setCurrentIndex(2);
        QCOMPARE(form->commandEdit()->text(), QStringLiteral("Game.Quit"));
        form->procTypeBox()->setCurrentIndex(1);
        form->colorScheme()->sizeEdit()->setText(QString());
        form->colorScheme()->italicBox()->setChecked(true);
        // Set on the control while the form is open. The write-back must change its own bits in
        // the current flags; putting back a copy taken at opening would clear bit 33.
        button->getFlags().set(33);
        closeForms();
        QVERIFY(!button->getFlags().get(0));
        QVERIFY(button->getFlags().get(2));
        QVERIFY(button->getFlags().get(7));
        // The test does not touch bit 20, so it comes from the sample and shows that a flag
        // without an edit survives.
        QVERIFY(button->getFlags().get(20));
        QVERIFY(button->getFlags().get(33));
        QCOMPARE(button->fTagID, 0);
        QVERIFY(!button->fVisible);
        // The cast gives null when there is no handler or one of another class, so the check has
        // to come before the command is read.
        auto* proc = dynamic_cast<pfGUIConsoleCmdProc*>(button->fHandler);
        QVERIFY(proc);
        QCOMPARE(QString::fromUtf8(proc->getCommand().c_str()), QStringLiteral("Game.Quit"));
        QCOMPARE(int(button->fColorScheme->fFontSize), 0);
        // An exact comparison, so the italic box set its own flag and no other font flag came with
        // it.
        QCOMPARE(int(button->fColorScheme->fFontFlags), int(pfGUIColorScheme::kFontItalic));
        // The colour was not edited. It shows that writing the size and the font flags leaves the
        // rest of the scheme as it was.
        QCOMPARE(button->fColorScheme->fForeColor.r, 1.0f);

        // "(NULL)" removes the handler and an unchecked group the scheme.
        form = openForm<QGUIControlMod>(button, 163);
        form->procTypeBox()->setCurrentIndex(0);
        form->colorSchemeGroup()->setChecked(false);
        closeForms();
        QVERIFY(!button->fHandler);
        QVERIFY(!button->fColorScheme);
    }

    void aControlWithoutSchemeGetsTheDefaultsWhenTheGroupIsChecked()
    {
        ScriptedPrompts prompts;
        auto* ctrl = pfGUIControlMod::Convert(object(163, "Bare Control"));
        // The rest of the test depends on this start: a scheme found after closing must have been
        // made by the form.
        QVERIFY(!ctrl->fColorScheme);
        auto* form = openForm<QGUIControlMod>(ctrl);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(163));
        QVERIFY(!form->colorSchemeGroup()->isChecked());
        // The fields show default values even while the group is unchecked, so the user sees what
        // checking it will create.
        QCOMPARE(form->colorScheme()->fontEdit()->text(), QStringLiteral("Times New Roman"));
        QCOMPARE(form->colorScheme()->sizeEdit()->text(), QStringLiteral("10"));
        // The size field takes no more than 255.
        QString text = QStringLiteral("256");
        // validate takes the text and the position by reference, so both need to be variables and
        // not temporaries.
        int pos = 0;
        // Compares against Acceptable and not with Invalid, because a Qt validator may rate a
        // number above its limit as Intermediate, meaning it could still be edited into a valid
        // one.
        QVERIFY(form->colorScheme()->sizeEdit()->validator()->validate(text, pos)
            != QValidator::Acceptable);
        form->colorSchemeGroup()->setChecked(true);
        // Chooses the console command type without typing a command. The handler must be created
        // all the same, holding an empty command.
        form->procTypeBox()->setCurrentIndex(1);
        closeForms();
        QVERIFY(ctrl->fColorScheme);
        // A default-constructed scheme supplies the expected font, so this check follows the
        // library's own default.
        const pfGUIColorScheme defaults;
        QCOMPARE(ctrl->fColorScheme->fFontFace, defaults.fFontFace);
        QCOMPARE(int(ctrl->fColorScheme->fFontSize), 10);
        QCOMPARE(ctrl->fColorScheme->fSelBackColor.b, 1.0f);
        QCOMPARE(ctrl->fColorScheme->fBackColor.r, 1.0f);
        QCOMPARE(ctrl->fColorScheme->fTransparent, 0);
        auto* proc = dynamic_cast<pfGUIConsoleCmdProc*>(ctrl->fHandler);
        QVERIFY(proc);
        QVERIFY(proc->getCommand().empty());
    }

    // The control is read while its form is still open, which shows that the links do not wait for
    // the write-back.
    void controlKeyLinksSetAndUnsetAtOnce()
    {
        ScriptedPrompts prompts;
        auto* ctrl = pfGUIControlMod::Convert(object(172, "Name Entry"));
        auto* form = openForm<QGUIControlMod>(ctrl);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(172));
        QCOMPARE(form->skinLink()->text(), QStringLiteral("(None)"));
        // Two answers are prepared: the menu entry to pick and the object to choose in the dialog
        // which that entry opens. Both must be in place before the click, since the click runs the
        // menu and the dialog before it returns.
        prompts.onDialog = choose(198, QStringLiteral("Menu Skin"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->skinLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(ctrl->getSkin(), key(198, "Menu Skin"));
        QCOMPARE(form->skinLink()->text(), QStringLiteral("Menu Skin"));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->skinLink()->menuLabel(), Qt::LeftButton);
        // The key is cleared in the control as well as in the label, so the page and the form
        // agree at once.
        QVERIFY(!ctrl->getSkin().exists());
        QCOMPARE(form->skinLink()->text(), QStringLiteral("(None)"));
        // An empty choice clears the reference too.
        prompts.onDialog = choose(6, QStringLiteral("Frame Layer"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->textLayerLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(ctrl->getDynTextLayer(), key(6, "Frame Layer"));
        // Accepts the picker with no name chosen. This differs from cancelling, which leaves the
        // reference alone.
        prompts.onDialog = choose(6, QString());
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->textLayerLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!ctrl->getDynTextLayer().exists());
        QCOMPARE(form->textLayerLink()->text(), QStringLiteral("(None)"));
    }
    // The dialog's name is stored in a fixed character array, so its length limit counts bytes and
    // not characters. The test also separates the control list, which waits for the write-back,
    // from the scene node link, which does not.
    void dialogFormWritesNameInItsFixedFieldAndTheControlList()
    {
        ScriptedPrompts prompts;
        auto* dlg = pfGUIDialogMod::Convert(object(152, "Journal Dialog"));
        auto* form = openForm<QGUIDialogMod>(dlg);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(152));
        QVERIFY(form->modalBox()->isChecked());
        QCOMPARE(form->nameEdit()->text(), QStringLiteral("Journal — Seite 1"));
        QCOMPARE(form->tagIdEdit()->text(), QStringLiteral("7000"));
        // The removal below counts from these eight controls.
        QCOMPARE(form->controlList()->keys().size(), 8);
        QCOMPARE(form->colorScheme()->fontEdit()->text(), QStringLiteral("Sharper"));
        QCOMPARE(form->sceneNodeLink()->text(), QStringLiteral("Journal Node"));

        // A name of 127 bytes is kept whole, a longer one cut to at most 127
        // bytes ("é" counts two), never inside a character.
        const struct {
            // The two accented rows sit on either side of the limit. 126 letters plus a two-byte
            // character make 128 bytes, so the character is dropped whole and 126 remain; 125
            // letters plus the same character make exactly 127 and are kept.
            QString name;
            QByteArray stored;
        } names[] = {
            { QString(127, 'a'), QByteArray(127, 'a') },
            { QString(200, 'b'), QByteArray(127, 'b') },
            { QString(126, 'c') + QStringLiteral("é"), QByteArray(126, 'c') },
            { QString(125, 'd') + QStringLiteral("é"), QByteArray(125, 'd') + "\xc3\xa9" },
        };
        for (const auto& row : names) {
            form = openForm<QGUIDialogMod>(dlg);
            form->nameEdit()->setText(row.name);
            closeForms();
            // QByteArray reads up to the first zero byte, so this compares the name without the
            // unused rest of the field.
            QCOMPARE(QByteArray(dlg->fName), row.stored);
            // A name of 127 bytes fills positions 0 to 126, and position 127 must hold the
            // terminating zero. Without it, a reader of the name would run past the field.
            QCOMPARE(dlg->fName[127], '\0');
        }

        form = openForm<QGUIDialogMod>(dlg);
        form->modalBox()->setChecked(false);
        form->tagIdEdit()->setText(QString());
        // The version field takes negative numbers, and the sign must survive the write-back.
        form->versionEdit()->setText(QStringLiteral("-5"));
        // Removes the first control from the form's list. The dialog still has eight controls
        // until the form closes, which is checked just before that.
        form->controlList()->delKey(0);
        form->colorScheme()->boldBox()->setChecked(false);
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->sceneNodeLink()->menuLabel(), Qt::LeftButton);
        // The link has already cleared the scene node, while the edits of the fields around it are
        // still pending.
        QVERIFY(!dlg->getSceneNode().exists());
        QCOMPARE(form->sceneNodeLink()->text(), QStringLiteral("(None)"));
        QCOMPARE(dlg->fControls.size(), size_t(8));
        closeForms();
        QVERIFY(!dlg->fModFlags.get(0));
        QCOMPARE(dlg->fTagID, 0);
        QCOMPARE(dlg->fVersion, -5);
        QCOMPARE(dlg->fControls.size(), size_t(7));
        // The later controls move up by one, so the former second control is now the first.
        QCOMPARE(dlg->fControls[0], key(165, "Page Corner"));
        QCOMPARE(int(dlg->fColorScheme.fFontFlags), 0);
    }

    // One form with two rules: the list and its item dialog change the menu's items directly,
    // while flags, alignment and margin are collected when the form closes.
    void popUpMenuItemsChangeAtOnceAndFlagsAtTheWriteBack()
    {
        ScriptedPrompts prompts;
        auto* menu = pfGUIPopUpMenu::Convert(object(281, "Main Menu"));
        auto* form = openForm<QGUIPopUpMenu>(menu);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(281));
        // The dialog link asks for type 152, the dialog's own form, because a pop-up menu is a
        // dialog with more on top.
        QCOMPARE(form->dialogLink()->formType(), short(152));
        QVERIFY(form->flagGroup()->flag(1)->isChecked());
        QVERIFY(!form->flagGroup()->flag(2)->isChecked());
        QVERIFY(form->flagGroup()->flag(4)->isChecked());
        QCOMPARE(form->alignmentBox()->currentIndex(), 1);
        QCOMPARE(form->marginEdit()->text(), QStringLiteral("6"));
        QPopupMenuItemList* list = form->itemList();
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(list->topLevelItem(1)->text(0), QStringLiteral("Options…"));
        // The second column tells whether the item has a sub-menu. Clearing the sub-menu of this
        // row below turns it to "No".
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("Yes"));
        QCOMPARE(list->topLevelItem(0)->text(1), QStringLiteral("No"));

        // With no current row "Remove Item" is off and "Edit Item..." opens
        // nothing.
        int dialogs = 0;
        // Counts the dialogs that are asked for, so that "nothing opened" can be checked as a
        // number.
        prompts.onDialog = [&](QDialog*) {
            ++dialogs;
            return int(QDialog::Rejected);
        };
        list->setCurrentItem(nullptr);
        prompts.menuChoices.push_back(QStringLiteral("Edit Item..."));
        // The list is a scroll area and receives context menu events through its viewport, so the
        // event is sent there. The same event object serves the later menus too.
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        // The last recorded menu is the one just opened; "(off)" marks an entry that is disabled.
        QCOMPARE(prompts.menus.back(),
            (QStringList { "Add Item...", "Edit Item...", "Remove Item (off)" }));
        QCOMPARE(dialogs, 0);

        // Adding appends "(New Item)" at once; the dialog edits it live.
        prompts.onDialog = [&](QDialog* dialog) {
            // The one handler receives every dialog. The cast tells the item dialog from others,
            // which are simply cancelled.
            auto* dlg = qobject_cast<QPopUpMenuItemDialog*>(dialog);
            if (!dlg)
                return int(QDialog::Rejected);
            dlg->procTypeBox()->setCurrentIndex(1);
            dlg->commandEdit()->setText(QStringLiteral("Menu.Go"));
            dlg->nameEdit()->setText(QStringLiteral("Go"));
            dlg->offsetEdit()->setText(QStringLiteral("1.5"));
            // The dialog is rejected on purpose. The edits checked below still hold, because the
            // item dialog writes every change as it is made and its result does not undo them.
            return int(QDialog::Rejected);
        };
        prompts.menuChoices.push_back(QStringLiteral("Add Item..."));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        QCOMPARE(menu->getNumItems(), size_t(4));
        // The row shows the name typed in the dialog, so the live edit also updates the list.
        QCOMPARE(list->topLevelItem(3)->text(0), QStringLiteral("Go"));
        const auto& added = menu->getItem(3);
        QCOMPARE(QString::fromUtf8(added.fName.c_str()), QStringLiteral("Go"));
        auto* proc = dynamic_cast<pfGUIConsoleCmdProc*>(added.fHandler);
        QVERIFY(proc);
        QCOMPARE(QString::fromUtf8(proc->getCommand().c_str()), QStringLiteral("Menu.Go"));
        QCOMPARE(added.fYOffsetToNext, 1.5f);

        // Editing: "(NULL)" removes the handler at once; a cancelled key
        // picker leaves the sub-menu, an accepted empty choice clears it.
        QStringList seen;
        // Made once, outside the handler, so that the handler can pass the key picker on to it
        // when the picker is to be accepted.
        const auto emptyChoice = choose(0, QString());
        bool acceptPicker = false;
        // This handler is entered again from inside itself: activating the sub-menu link opens the
        // key picker, which also arrives here and fails the cast. The acceptPicker flag then
        // decides between cancelling and accepting an empty choice.
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QPopUpMenuItemDialog*>(dialog);
            if (!dlg)
                return acceptPicker ? emptyChoice(dialog) : int(QDialog::Rejected);
            seen << dlg->subMenuLink()->text() << (dlg->commandEdit()->isEnabled() ? "on" : "off");
            emit dlg->subMenuLink()->activated();
            seen << dlg->subMenuLink()->text() << list->topLevelItem(1)->text(1);
            acceptPicker = true;
            emit dlg->subMenuLink()->activated();
            seen << dlg->subMenuLink()->text();
            return int(QDialog::Rejected);
        };
        emit list->itemActivated(list->topLevelItem(1), 0);
        // The strings follow the steps: sub-menu name and disabled command at the start, the same
        // name and "Yes" after the cancelled picker, then "(Null)" after the accepted empty one.
        QCOMPARE(seen, (QStringList { "Options Menu", "off", "Options Menu", "Yes", "(Null)" }));
        QVERIFY(!menu->getItem(1).fSubMenu.exists());
        QCOMPARE(list->topLevelItem(1)->text(1), QStringLiteral("No"));
        // Filling the dialog also writes its fields, so the offset that was not edited must come
        // back unchanged.
        QCOMPARE(menu->getItem(1).fYOffsetToNext, 2.5f);
        prompts.onDialog = [&](QDialog* dialog) {
            auto* dlg = qobject_cast<QPopUpMenuItemDialog*>(dialog);
            if (dlg) {
                // Replaces the five strings from the step before. If the item dialog did not open,
                // they would remain and the comparison below would fail.
                seen = QStringList { dlg->commandEdit()->text() };
                dlg->procTypeBox()->setCurrentIndex(0);
            }
            return int(QDialog::Rejected);
        };
        emit list->itemActivated(list->topLevelItem(0), 0);
        QCOMPARE(seen, QStringList { "App.Quit" });
        // The handler is gone while the menu's form is still open, so choosing entry 0 took effect
        // at once.
        QVERIFY(!menu->getItem(0).fHandler);

        // Removing the current row removes the item at once.
        list->setCurrentItem(list->topLevelItem(2));
        prompts.menuChoices.push_back(QStringLiteral("Remove Item"));
        QCoreApplication::sendEvent(list->viewport(), &menuEvent);
        // Four items less one leaves three, and the added "Go" moves from index 3 to index 2 in
        // the menu.
        QCOMPARE(menu->getNumItems(), size_t(3));
        QCOMPARE(list->topLevelItemCount(), 3);
        QCOMPARE(QString::fromUtf8(menu->getItem(2).fName.c_str()), QStringLiteral("Go"));

        form->flagGroup()->flag(2)->setChecked(true);
        form->flagGroup()->flag(4)->setChecked(false);
        form->alignmentBox()->setCurrentIndex(3);
        form->marginEdit()->setText(QString());
        // A bit outside the edits, set after the form has read the flags. It must survive, so the
        // write-back has to merge into the flags as they are at closing.
        menu->fModFlags.set(0, true);
        closeForms();
        QVERIFY(menu->fModFlags.get(0));
        QVERIFY(menu->fModFlags.get(2));
        QVERIFY(!menu->fModFlags.get(4));
        QCOMPARE(menu->fAlignment, 3);
        QCOMPARE(int(menu->fMargin), 0);
        // Closing the form writes flags and numbers and must not bring back the removed item or
        // drop others.
        QCOMPARE(menu->getNumItems(), size_t(3));
    }
    /// Old pages hold texts in 8-bit encodings that are no UTF-8; a field
    /// left alone keeps the stored bytes, in the forms and in the menu
    /// item dialog, which writes its fields back as it fills them.
    void textsThatAreNotUtf8KeepTheirBytesWhenLeftAlone()
    {
        ScriptedPrompts prompts;
        // The literal is split because a hex escape takes every hex digit that follows it: the "c"
        // would be read as part of the escape. The byte FC does not occur in valid UTF-8, so
        // decoding it to a QString and encoding it again would not return the same bytes.
        const char* latin = "Br\xFC"
                            "cke";
        auto* button = pfGUIButtonMod::Convert(object(161, "Close Button"));
        auto* box = pfGUITextBoxMod::Convert(object(171, "Title"));
        auto* dlg = pfGUIDialogMod::Convert(object(152, "Journal Dialog"));
        auto* command = new pfGUIConsoleCmdProc;
        // Gives the button a console command handler, since the sample's handler is of another
        // kind and the common form would show no command for it.
        button->setHandler(command);
        // A row names the object to open, the form type and the text field to watch. Type -1 asks
        // for the object's own form.
        const struct {
            plCreatable* obj;
            short type;
            plString* text;
        } rows[] = {
            { button, -1, &button->fMouseOverAnimName },
            { box, -1, &box->fText },
            { box, -1, &box->fLocalizationPath },
            { dlg, -1, &dlg->fColorScheme.fFontFace },
        };
        for (const auto& row : rows) {
            *row.text = latin;
            // Opened as the base class QCreatable, so that one loop can serve forms of different
            // classes.
            QVERIFY(openForm<QCreatable>(row.obj, row.type));
            closeForms();
            // Compares the library's strings directly. A comparison through QString could hide a
            // changed byte, as different invalid bytes decode to the same replacement character.
            QCOMPARE(*row.text, plString(latin));
        }
        command->setCommand(latin);
        openForm<QGUIControlMod>(button, 163);
        closeForms();
        // Fetched again from the button and not read through command, so the check holds even if
        // the write-back has put a new handler in place.
        auto* kept = dynamic_cast<pfGUIConsoleCmdProc*>(button->fHandler);
        QVERIFY(kept);
        QCOMPARE(kept->getCommand(), plString(latin));
        // Six bytes and a terminating zero, well within the field. It is an array and not a
        // plString, so it is filled and compared apart from the loop above.
        std::strcpy(dlg->fName, latin);
        openForm<QGUIDialogMod>(dlg);
        closeForms();
        QCOMPARE(QByteArray(dlg->fName), QByteArray(latin));

        auto* menu = pfGUIPopUpMenu::Convert(object(281, "Main Menu"));
        menu->getItem(0).fName = latin;
        auto* proc = dynamic_cast<pfGUIConsoleCmdProc*>(menu->getItem(0).fHandler);
        QVERIFY(proc);
        proc->setCommand(latin);
        auto* form = openForm<QGUIPopUpMenu>(menu);
        // Opens and leaves the item dialog without touching a field, so a change of the bytes
        // could come only from the dialog's own filling and writing.
        prompts.onDialog = [](QDialog*) { return int(QDialog::Rejected); };
        emit form->itemList()->itemActivated(form->itemList()->topLevelItem(0), 0);
        QCOMPARE(menu->getItem(0).fName, plString(latin));
        // The handler is looked up once more, because the dialog may have replaced the one found
        // before it opened.
        proc = dynamic_cast<pfGUIConsoleCmdProc*>(menu->getItem(0).fHandler);
        QVERIFY(proc);
        QCOMPARE(proc->getCommand(), plString(latin));
    }

    void knobFormWritesItsFlagsValuesAnimationAndPositions()
    {
        ScriptedPrompts prompts;
        auto* knob = pfGUIKnobCtrl::Convert(object(177, "Volume Knob"));
        auto* form = openForm<QGUIKnobCtrl>(knob);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(177));
        // The link leads to the common form under type 163, so the knob's own form need not repeat
        // the flags and fields found there.
        QCOMPARE(form->baseLink()->text(), QStringLiteral("GUI Control Common Properties"));
        QCOMPARE(form->baseLink()->formType(), short(163));
        QCOMPARE(form->flagGroup()->title(), QStringLiteral("Flags"));
        QVERIFY(form->flagGroup()->flag(36)->isChecked());
        QVERIFY(!form->flagGroup()->flag(32)->isChecked());
        QCOMPARE(form->flagGroup()->flag(35)->text(), QStringLiteral("Trigger Only on MouseUp"));
        // Whole numbers are shown without a decimal part: the stored -10.0 appears as "-10", while
        // the step keeps its fraction as "0.5".
        QCOMPARE(form->valueFields().min->text(), QStringLiteral("-10"));
        QCOMPARE(form->valueFields().step->text(), QStringLiteral("0.5"));
        QCOMPARE(form->animNameEdit()->text(), QStringLiteral("Turn"));
        QCOMPARE(form->animationList()->keys().size(), 1);
        QCOMPARE(form->endPos(2)->text(), QStringLiteral("5.5"));

        form->flagGroup()->flag(32)->setChecked(true);
        form->flagGroup()->flag(36)->setChecked(false);
        // Flag 0 belongs to the common part and is set after opening. The knob's form must leave
        // it alone when it writes its own flags.
        knob->getFlags().set(0, true);
        form->valueFields().max->setText(QStringLiteral("12.25"));
        form->valueFields().step->setText(QString());
        form->animNameEdit()->setText(QStringLiteral("Spin"));
        form->animationList()->delKey(0);
        form->startPos(0)->setText(QStringLiteral("-1.5"));
        // Nothing reaches the knob before the form closes.
        QCOMPARE(knob->fMax, 10.0f);
        closeForms();
        QVERIFY(knob->getFlags().get(32));
        QVERIFY(!knob->getFlags().get(36));
        QVERIFY(knob->getFlags().get(0));
        // The minimum was shown but not edited, so it must come through the write-back with the
        // same value.
        QCOMPARE(knob->fMin, -10.0f);
        QCOMPARE(knob->fMax, 12.25f);
        QCOMPARE(knob->fStep, 0.0f);
        QCOMPARE(QString::fromUtf8(knob->fAnimName.c_str()), QStringLiteral("Spin"));
        QVERIFY(knob->fAnimationKeys.empty());
        // Only the first component was typed. The other two, and the whole end position, are
        // written from what the form showed, so a mix-up of components or of the two positions
        // would appear here.
        QVERIFY(knob->fAnimStartPos == hsVector3(-1.5f, 1.0f, 2.0f));
        QVERIFY(knob->fAnimEndPos == hsVector3(3.0f, -4.0f, 5.5f));
    }

    // The button form handles its draggable through a link that acts at once, while the two
    // animation lists, the names and the notify type are written when it closes.
    void buttonFormWritesBothAnimationsNotifyTypeAndItsDraggable()
    {
        ScriptedPrompts prompts;
        auto* button = pfGUIButtonMod::Convert(object(161, "Close Button"));
        auto* form = openForm<QGUIButtonMod>(button);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(161));
        QCOMPARE(form->animNameEdit()->text(), QStringLiteral("Press"));
        QCOMPARE(form->mouseOverNameEdit()->text(), QStringLiteral("Glow"));
        QCOMPARE(form->notifyTypeBox()->currentIndex(), 2);
        QCOMPARE(form->draggableLink()->text(), QStringLiteral("Page Corner"));

        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->draggableLink()->menuLabel(), Qt::LeftButton);
        // Checked before any form closes, so the link itself must have cleared the key.
        QVERIFY(!button->getDraggable().exists());
        QCOMPARE(form->draggableLink()->text(), QStringLiteral("(None)"));
        prompts.onDialog = choose(165, QStringLiteral("Page Corner"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(form->draggableLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(button->getDraggable(), key(165, "Page Corner"));
        QCOMPARE(form->draggableLink()->text(), QStringLiteral("Page Corner"));

        // The two lists are changed in opposite directions, one key added and one removed, so that
        // swapping them at the write-back would show.
        form->animationList()->addKey(key(109, "Close Glow"));
        form->mouseOverList()->delKey(0);
        form->mouseOverNameEdit()->setText(QString());
        form->notifyTypeBox()->setCurrentIndex(0);
        closeForms();
        QCOMPARE(button->fAnimationKeys.size(), size_t(2));
        // The added key comes after the one already there, so the order of the list is the stored
        // order.
        QCOMPARE(button->fAnimationKeys[1], key(109, "Close Glow"));
        QVERIFY(button->fMouseOverKeys.empty());
        QVERIFY(button->fMouseOverAnimName.empty());
        QCOMPARE(button->fNotifyType, 0);

        // A notify type outside the three shows no entry and is kept until
        // an entry is chosen.
        button->fNotifyType = 7;
        form = openForm<QGUIButtonMod>(button);
        // The box has entries 0 to 2. For 7 it shows no entry at all, since showing one of the
        // three would write that number when the form closes.
        QCOMPARE(form->notifyTypeBox()->currentIndex(), -1);
        closeForms();
        // With index -1 the write-back must skip the field; copying the index would store -1 in
        // place of 7.
        QCOMPARE(button->fNotifyType, 7);
        form = openForm<QGUIButtonMod>(button);
        form->notifyTypeBox()->setCurrentIndex(1);
        closeForms();
        QCOMPARE(button->fNotifyType, 1);
    }

    /// The forms that edit only a few of a control's own flags write those
    /// bits and nothing else.
    void flagFormsWriteOnlyTheirOwnBits_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("name");
        // The labels are in bit order: the label at index n belongs to flag 32 + n, so a new label
        // must be put at the place of its bit.
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("baseType");
        QTest::newRow("click map")
            << 98 << "Map" << QStringList { "Report Dragging", "Report Hovering" } << 163;
        QTest::newRow("draggable") << 165 << "Page Corner"
                                   << QStringList { "Report Dragging", "Hide Cursor While Dragging",
                                          "Always Snap Back to Start" }
                                   << 163;
        // The base of a menu item is the button form, 161. The other rows lead directly to the
        // common form, 163.
        QTest::newRow("menu item")
            << 282 << "Quit Item" << QStringList { "Draw SubMenu Arrow", "Report Hovering" } << 161;
        QTest::newRow("progress") << 268 << "Loading Bar"
                                  << QStringList { "Reverse Values", "Left-Right Orientation",
                                         "Map to Screen Range", "Trigger Only on MouseUp",
                                         "Map to Anim Range" }
                                  << 163;
    }
    // Flips every flag the form offers and sets two flags it does not offer, then checks both
    // groups after closing.
    void flagFormsWriteOnlyTheirOwnBits()
    {
        QFETCH(int, type);
        QFETCH(QString, name);
        QFETCH(QStringList, labels);
        QFETCH(int, baseType);
        ScriptedPrompts prompts;
        auto* ctrl = pfGUIControlMod::Convert(object(short(type), qPrintable(name)));
        QVERIFY(ctrl);
        // Remembers the stored state, so the test can reverse each flag without knowing what the
        // sample holds.
        QList<bool> before;
        for (int n = 0; n < labels.size(); ++n)
            before << ctrl->getFlags().get(size_t(32 + n));
        fWindow->openObjectForm(ctrl);
        // The form class differs from row to row, so the form is taken as the base class from the
        // end of the list, where the newest one stands.
        QCreatable* form = fWindow->forms().back();
        QCOMPARE(form->formType(), short(type));
        auto* group = form->findChild<QFlagGroup*>();
        QVERIFY(group);
        auto* link = form->findChild<QCreatableLink*>();
        QCOMPARE(link->formType(), short(baseType));
        for (int n = 0; n < labels.size(); ++n) {
            QCOMPARE(group->flag(32 + n)->text(), labels[n]);
            QCOMPARE(group->flag(32 + n)->isChecked(), before[n]);
            // Reverses the box, so a flag set in the sample is cleared and a clear one is set. A
            // form that wrote nothing would fail either way.
            group->flag(32 + n)->setChecked(!before[n]);
        }
        // No box may exist for the bit after the last label. For the click map with its two labels
        // that is flag 34, for the progress bar with five it is flag 37.
        QVERIFY(!group->flag(32 + int(labels.size())));
        // Both bits are set after the form has been filled: one in the common range and one just
        // above the form's own. Either would be lost if the form wrote back all the flags it had
        // read.
        ctrl->getFlags().set(3, true);
        ctrl->getFlags().set(size_t(32 + labels.size()), true);
        closeForms();
        for (int n = 0; n < labels.size(); ++n)
            QCOMPARE(ctrl->getFlags().get(size_t(32 + n)), !before[n]);
        QVERIFY(ctrl->getFlags().get(3));
        QVERIFY(ctrl->getFlags().get(size_t(32 + labels.size())));
    }

    // Three forms are tried one after another, with closeForms between them, because the values
    // under test are written at that point.
    void checkBoxProgressAndUpDownFormsWriteTheirValues()
    {
        ScriptedPrompts prompts;
        auto* check = pfGUICheckBoxCtrl::Convert(object(186, "Bookmark"));
        auto* checkForm = openForm<QGUICheckBoxCtrl>(check);
        QVERIFY(checkForm->checkedBox()->isChecked());
        QCOMPARE(checkForm->animNameEdit()->text(), QStringLiteral("Flip"));
        checkForm->checkedBox()->setChecked(false);
        // Empties the form's copy of the animation list; the check box control itself changes at
        // closing.
        checkForm->animationList()->delKey(0);
        closeForms();
        QVERIFY(!check->fChecked);
        QVERIFY(check->fAnimKeys.empty());

        auto* progress = pfGUIProgressCtrl::Convert(object(268, "Loading Bar"));
        auto* progressForm = openForm<QGUIProgressCtrl>(progress);
        QCOMPARE(progressForm->valueFields().max->text(), QStringLiteral("100"));
        progressForm->valueFields().min->setText(QStringLiteral("5"));
        progressForm->animNameEdit()->setText(QStringLiteral("Drain"));
        closeForms();
        QCOMPARE(progress->fMin, 5.0f);
        QCOMPARE(QString::fromUtf8(progress->fAnimName.c_str()), QStringLiteral("Drain"));
        // The animation name was changed and its keys were not, so the key list must be written
        // back whole.
        QCOMPARE(progress->fAnimKeys.size(), size_t(1));

        auto* pair = pfGUIUpDownPairMod::Convert(object(175, "Page Scroller"));
        auto* pairForm = openForm<QGUIUpDownPairMod>(pair);
        QCOMPARE(pairForm->upLink()->text(), QStringLiteral("Scroll Up"));
        QCOMPARE(pairForm->downLink()->text(), QStringLiteral("Scroll Down"));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(pairForm->upLink()->menuLabel(), Qt::LeftButton);
        // The link changes the pair at once, but the step typed below waits for closing. The two
        // rules meet in this form.
        QVERIFY(!pair->getUpControl().exists());
        QCOMPARE(pairForm->upLink()->text(), QStringLiteral("(None)"));
        prompts.onDialog = choose(161, QStringLiteral("Scroll Down"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(pairForm->upLink()->menuLabel(), Qt::LeftButton);
        // This control is already the down button of the pair. The link accepts it for the up
        // button too, so no uniqueness is enforced between them.
        QCOMPARE(pair->getUpControl(), key(161, "Scroll Down"));
        pairForm->valueFields().step->setText(QStringLiteral("2"));
        closeForms();
        QCOMPARE(pair->fStep, 2.0f);
        // Checked a second time after closing, because writing the step must not restore the up
        // button that was shown when the form opened.
        QCOMPARE(pair->getUpControl(), key(161, "Scroll Down"));
    }
    // One set of fields serves all the skin's elements, so the form must store the shown element
    // before it fills the fields with another. Without that, an edit would be lost or land in the
    // wrong element.
    void skinStoresTheShownElementWhenAnotherIsChosen()
    {
        ScriptedPrompts prompts;
        auto* skin = pfGUISkin::Convert(object(198, "Menu Skin"));
        auto* form = openForm<QGUISkin>(skin);
        QVERIFY(form);
        QCOMPARE(form->formType(), short(198));
        QCOMPARE(form->itemMarginEdit()->text(), QStringLiteral("4"));
        QCOMPARE(form->borderEdit()->text(), QStringLiteral("2"));
        QCOMPARE(form->textureLink()->text(), QStringLiteral("Menu Skin Texture"));
        // Fourteen entries, indexes 0 to 13, so the check of index 13 on the next line reads the
        // last one.
        QCOMPARE(form->elementBox()->count(), 14);
        QCOMPARE(form->elementBox()->itemText(13), QStringLiteral("Tree Button Open"));
        QCOMPARE(form->currentElement(), 0);
        QCOMPARE(form->heightEdit()->text(), QStringLiteral("8"));

        form->xEdit()->setText(QStringLiteral("100"));
        form->elementBox()->setCurrentIndex(1);
        // The first edit is stored at the switch.
        QCOMPARE(int(skin->fElements[0].fX), 100);
        // The field now shows the value of element 1 and not the 100 typed for element 0.
        QCOMPARE(form->xEdit()->text(), QStringLiteral("16"));
        form->widthEdit()->setText(QString());
        form->yEdit()->setText(QStringLiteral("7"));
        form->itemMarginEdit()->setText(QStringLiteral("65535"));
        // The new 7 is still just in the field. The element keeps 8 until another is chosen or the
        // form closes.
        QCOMPARE(int(skin->fElements[1].fY), 8);
        closeForms();
        QCOMPARE(int(skin->fElements[1].fY), 7);
        QCOMPARE(int(skin->fElements[1].fWidth), 0);
        QCOMPARE(int(skin->fItemMargin), 65535);
        // An element that was not chosen must not be written, so its value from the sample stays.
        QCOMPARE(int(skin->fElements[2].fX), 32);
        // One more than 65535, which was accepted and stored above as the largest value of an
        // unsigned 16-bit field.
        QString text = QStringLiteral("65536");
        int pos = 0;
        form = openForm<QGUISkin>(skin);
        QVERIFY(form->xEdit()->validator()->validate(text, pos) != QValidator::Acceptable);

        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(form->textureLink()->menuLabel(), Qt::LeftButton);
        QVERIFY(!skin->getTexture().exists());
        QCOMPARE(form->textureLink()->text(), QStringLiteral("(None)"));
    }

    // The default is stored as an index into the control list. When a control before it is
    // removed, the index has to move with the chosen control.
    void radioGroupDefaultFollowsTheControlList()
    {
        ScriptedPrompts prompts;
        auto* group = pfGUIRadioGroupCtrl::Convert(object(187, "Page Choice"));
        auto* form = openForm<QGUIRadioGroupCtrl>(group);
        QVERIFY(form);
        QCOMPARE(form->defaultBox()->count(), 1);
        QCOMPARE(form->defaultBox()->currentIndex(), 0);
        QCOMPARE(form->defaultBox()->itemText(0), QStringLiteral("Bookmark"));
        // The entries carry an icon as well as a name.
        QVERIFY(!form->defaultBox()->itemIcon(0).isNull());

        // "Add Object" appends an entry for the new control.
        prompts.onDialog = choose(161, QStringLiteral("Scroll Up"));
        prompts.menuChoices.push_back(QStringLiteral("Add Object"));
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(1, 1));
        QCoreApplication::sendEvent(form->controlList()->viewport(), &menuEvent);
        QCOMPARE(form->controlList()->keys().size(), 2);
        QCOMPARE(form->defaultBox()->count(), 2);
        QCOMPARE(form->defaultBox()->itemText(1), QStringLiteral("Scroll Up"));
        // Makes "Scroll Up" at index 1 the default, then removes the control at index 0. The same
        // control is now at index 0, which is why 0 is expected as the stored default.
        form->defaultBox()->setCurrentIndex(1);
        // "Remove Object" acts on the current row, so the row has to be selected before the menu
        // event is sent.
        form->controlList()->setCurrentItem(form->controlList()->topLevelItem(0));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QCoreApplication::sendEvent(form->controlList()->viewport(), &menuEvent);
        QCOMPARE(form->defaultBox()->count(), 1);
        QCOMPARE(form->defaultBox()->itemText(0), QStringLiteral("Scroll Up"));
        form->flagGroup()->flag(32)->setChecked(true);
        closeForms();
        QCOMPARE(group->fControls.size(), size_t(1));
        QCOMPARE(group->fControls[0], key(161, "Scroll Up"));
        QCOMPARE(group->fDefaultValue, 0);
        QVERIFY(group->getFlags().get(32));

        // No default stays no default; no controls write -1.
        group->fDefaultValue = -1;
        form = openForm<QGUIRadioGroupCtrl>(group);
        QCOMPARE(form->defaultBox()->currentIndex(), -1);
        closeForms();
        QCOMPARE(group->fDefaultValue, -1);
        // Starts from a valid default, so the -1 found at the end must have been written by the
        // form once its list was empty.
        group->fDefaultValue = 0;
        form = openForm<QGUIRadioGroupCtrl>(group);
        form->controlList()->setCurrentItem(form->controlList()->topLevelItem(0));
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QCoreApplication::sendEvent(form->controlList()->viewport(), &menuEvent);
        QCOMPARE(form->defaultBox()->count(), 0);
        closeForms();
        QVERIFY(group->fControls.empty());
        QCOMPARE(group->fDefaultValue, -1);
    }

    void listTextDisplayAndMultiLineFormsWriteTheirValues()
    {
        ScriptedPrompts prompts;
        auto* list = pfGUIListBoxMod::Convert(object(170, "Chapter List"));
        auto* listForm = openForm<QGUIListBoxMod>(list);
        QVERIFY(listForm);
        auto* grid = listForm->flagGroup()->grid();
        // The boxes are not placed in bit order: flag 37 is at the foot of the first column and
        // flag 36 at the head of the second. Flags must therefore be found by number and not by
        // their place in the grid.
        QCOMPARE(qobject_cast<QCheckBox*>(grid->itemAtPosition(4, 0)->widget()),
            listForm->flagGroup()->flag(37));
        QCOMPARE(listForm->flagGroup()->flag(37)->text(), QStringLiteral("Scroll Horizontally"));
        QCOMPARE(qobject_cast<QCheckBox*>(grid->itemAtPosition(0, 1)->widget()),
            listForm->flagGroup()->flag(36));
        QVERIFY(listForm->flagGroup()->flag(41)->isChecked());
        QCOMPARE(listForm->scrollCtrlLink()->text(), QStringLiteral("Page Scroller"));
        listForm->flagGroup()->flag(41)->setChecked(false);
        listForm->flagGroup()->flag(39)->setChecked(true);
        closeForms();
        QVERIFY(!list->getFlags().get(41));
        QVERIFY(list->getFlags().get(39));
        // Flag 32 was not edited and must still be set beside the changed 39 and 41.
        QVERIFY(list->getFlags().get(32));

        auto* text = pfGUITextBoxMod::Convert(object(171, "Title"));
        auto* textForm = openForm<QGUITextBoxMod>(text);
        // The angle brackets must appear as typed. If the text were taken as HTML, "<first>" would
        // be read as a tag and vanish from the field.
        QCOMPARE(
            textForm->textEdit()->toPlainText(), QStringLiteral("Sample Cove — the <first> page"));
        // The small editor asks for half the height of a plain QTextEdit, and its minimum equals
        // its preferred size, so a layout does not squeeze it below that.
        QCOMPARE(textForm->textEdit()->sizeHint().height(), QTextEdit().sizeHint().height() / 2);
        QCOMPARE(textForm->textEdit()->minimumSizeHint(), textForm->textEdit()->sizeHint());
        textForm->textEdit()->setPlainText(QStringLiteral("one\ntwo"));
        textForm->localizationEdit()->setText(QStringLiteral("Journal.Heading"));
        textForm->flagGroup()->flag(33)->setChecked(true);
        closeForms();
        // The line break must be stored as a single newline character, as it was typed.
        QCOMPARE(QString::fromUtf8(text->fText.c_str()), QStringLiteral("one\ntwo"));
        QCOMPARE(
            QString::fromUtf8(text->fLocalizationPath.c_str()), QStringLiteral("Journal.Heading"));
        QVERIFY(text->getFlags().get(33));

        auto* display = pfGUIDynDisplayCtrl::Convert(object(189, "Picture Frame"));
        auto* displayForm = openForm<QGUIDynDisplayCtrl>(display);
        QCOMPARE(displayForm->textMapList()->keys().size(), 1);
        // Three key lists sit side by side in this form, so each gets a different end size: no
        // layers, two materials and one text map. Writing a list to the wrong field would change
        // one of these numbers.
        displayForm->layerList()->delKey(0);
        displayForm->materialList()->addKey(key(6, "Frame Layer"));
        closeForms();
        QVERIFY(display->fLayers.empty());
        QCOMPARE(display->fMaterials.size(), size_t(2));
        QCOMPARE(display->fTextMaps.size(), size_t(1));

        // The multi-line edit writes its scroll control at once, nothing
        // when it closes.
        auto* notes = pfGUIMultiLineEditCtrl::Convert(object(238, "Notes"));
        auto* notesForm = openForm<QGUIMultiLineEditCtrl>(notes);
        prompts.menuChoices.push_back(QStringLiteral("Remove Object"));
        QTest::mouseClick(notesForm->scrollCtrlLink()->menuLabel(), Qt::LeftButton);
        // Read before closeForms, since the link is the part of this form that makes the change.
        QVERIFY(!notes->getScrollCtrl().exists());
        QCOMPARE(notesForm->scrollCtrlLink()->text(), QStringLiteral("(None)"));
        prompts.onDialog = choose(175, QStringLiteral("Page Scroller"));
        prompts.menuChoices.push_back(QStringLiteral("Set Object..."));
        QTest::mouseClick(notesForm->scrollCtrlLink()->menuLabel(), Qt::LeftButton);
        QCOMPARE(notes->getScrollCtrl(), key(175, "Page Scroller"));
        closeForms();
        // Closing must leave the key set through the link in place and not put back an older one.
        QCOMPARE(notes->getScrollCtrl(), key(175, "Page Scroller"));
    }
};

// Provides main() and runs the private slots as tests. The moc output below is needed because the
// class with Q_OBJECT is defined in this source file.
QTEST_MAIN(GUIFormsTest)
#include "GUIFormsTest.moc"
