/*
 * Edits a GUI dialog. The constructor loads flag, colour scheme, name, numbers, controls and three
 * key references into widgets, and commitEdits writes all but the references back. Those go
 * through slots generated at the end of the file and connected to the link widgets. The name needs
 * the most care, because it lives in a byte field of fixed size.
 */
#include "QGUIDialogMod.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUIDialogMod.h"
#include "QCreatableLink.h"
#include "QGUIColorScheme.h"
#include "QIntEdit.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QSpacerItem>

#include <climits>
#include <cstring>

namespace {

// Class indices handed to the key slots at the end of the file as the default type of each
// reference.
enum : short { kSceneNode = 0, kPostEffectMod = 122, kPythonFileMod = 162 };

} // namespace

QGUIDialogMod::QGUIDialogMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIDialogMod::kClassIndex, parent)
{
    pfGUIDialogMod* dlg = pfGUIDialogMod::Convert(fCreatable, true);
    const QString none = tr("(None)");

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    auto* grpFlags = new QGroupBox(tr("Flags"), this);
    auto* layFlags = new QGridLayout(grpFlags);
    layFlags->setContentsMargins(8, 8, 8, 8);
    fModal = new QCheckBox(tr("Modal"), grpFlags);
    fModal->setChecked(dlg->fModFlags.get(pfGUIDialogMod::kModal));
    layFlags->addWidget(fModal, 0, 0);

    auto* grpScheme = new QGroupBox(tr("Color Scheme"), this);
    auto* layScheme = new QGridLayout(grpScheme);
    layScheme->setContentsMargins(0, 0, 0, 0);
    fColorScheme = new QGUIColorScheme(grpScheme);
    // The dialog holds its scheme as a member, not through a pointer, so there is always one to
    // show and the group needs no tick box.
    fColorScheme->loadScheme(&dlg->fColorScheme);
    layScheme->addWidget(fColorScheme, 0, 0);

    fName = new QLineEdit(toQString(dlg->getName()), this);
    fTagID = new QIntEdit(this);
    // Both numbers accept the whole int range, so negative values can be entered as well.
    fTagID->setRange(INT_MIN, INT_MAX);
    fTagID->setValue(dlg->fTagID);
    fVersion = new QIntEdit(this);
    fVersion->setRange(INT_MIN, INT_MAX);
    fVersion->setValue(dlg->fVersion);

    fControls = FormPattern::keyList(dlg->getKey(), dlg->fControls, this);

    fRenderMod = FormPattern::keyLink(this, dlg->getRenderMod(), QString(), none);
    fProcReceiver = FormPattern::keyLink(this, dlg->getProcReceiver(), QString(), none);
    fSceneNode = FormPattern::keyLink(this, dlg->getSceneNode(), QString(), none);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 5);
    layout->addWidget(grpFlags, 1, 0, 1, 5);
    layout->addWidget(grpScheme, 2, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Name:"), this), 3, 0);
    layout->addWidget(fName, 3, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Tag ID:"), this), 4, 0);
    layout->addWidget(fTagID, 4, 1);
    layout->addItem(new QSpacerItem(0, 0, QSizePolicy::Expanding, QSizePolicy::Minimum), 4, 2);
    layout->addWidget(new QLabel(tr("Version:"), this), 4, 3);
    layout->addWidget(fVersion, 4, 4);
    layout->addWidget(new QLabel(tr("Controls:"), this), 5, 0, 1, 5);
    layout->addWidget(fControls, 6, 0, 1, 5);
    layout->addWidget(new QLabel(tr("Render Mod:"), this), 7, 0);
    layout->addWidget(fRenderMod, 7, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Proc Receiver:"), this), 8, 0);
    layout->addWidget(fProcReceiver, 8, 1, 1, 4);
    layout->addWidget(new QLabel(tr("Scene Node:"), this), 9, 0);
    layout->addWidget(fSceneNode, 9, 1, 1, 4);
    fControls->adjustColumns();

    // The signals are connected after all three links exist, one add and one delete slot for each.
    connect(fRenderMod, &QCreatableLink::addObject, this, &QGUIDialogMod::setRenderMod);
    connect(fProcReceiver, &QCreatableLink::addObject, this, &QGUIDialogMod::setProcReceiver);
    connect(fSceneNode, &QCreatableLink::addObject, this, &QGUIDialogMod::setSceneNode);
    connect(fRenderMod, &QCreatableLink::delObject, this, &QGUIDialogMod::unsetRenderMod);
    connect(fProcReceiver, &QCreatableLink::delObject, this, &QGUIDialogMod::unsetProcReceiver);
    connect(fSceneNode, &QCreatableLink::delObject, this, &QGUIDialogMod::unsetSceneNode);
}

void QGUIDialogMod::commitEdits()
{
    pfGUIDialogMod* dlg = pfGUIDialogMod::Convert(fCreatable, true);
    // Sets or clears the modal bit alone; the dialog's other flags are not written by this form.
    dlg->fModFlags.set(pfGUIDialogMod::kModal, fModal->isChecked());
    fColorScheme->saveScheme(&dlg->fColorScheme);

    // The fixed field always keeps a terminating zero: a longer name is
    // cut to at most 127 bytes, before the character that does not fit.
    // A name left as shown keeps its bytes.
    if (fName->text() != toQString(dlg->getName())) {
        // The limit counts bytes, not characters, so the text is encoded before it is measured. An
        // empty name gives length 0 and leaves the field all zero.
        const QByteArray name = fName->text().toUtf8();
        size_t length = std::min(size_t(name.size()), pfGUIDialogMod::kNameSize - 1);
        // Steps back while the first byte left out is a UTF-8 continuation byte. In a 130-byte
        // name with a two-byte character at bytes 126 and 127, length starts at 127, byte 127 is a
        // continuation and length drops to 126; byte 126 is a lead byte, so 126 bytes are kept. A
        // name that fits skips the loop, as length then equals its size and no byte past the end
        // is read.
        while (
            length > 0 && length < size_t(name.size()) && (uchar(name[int(length)]) & 0xC0) == 0x80)
            --length;
        // Clearing the whole field first removes the tail of a longer old name and provides the
        // terminating zero, since at most 127 bytes are copied over it.
        std::memset(dlg->fName, 0, pfGUIDialogMod::kNameSize);
        std::memcpy(dlg->fName, name.constData(), length);
    }

    dlg->fTagID = fTagID->value();
    dlg->fVersion = fVersion->value();
    // The control list is handed over with the dialog's own clear and add calls, not by writing to
    // fControls here.
    FormPattern::commitKeyList(
        fControls, [dlg] { dlg->clearControls(); }, [dlg](plKey key) { dlg->addControl(key); });
}

// Binds the form, the object class and the text for an empty link, which repeats the one used in
// the constructor.
#define KEY_SLOTS(Name, Link, DefaultType)                                                         \
    FORM_KEY_LINK_SLOTS(QGUIDialogMod, pfGUIDialogMod, Name, Name, Link, DefaultType, tr("(None)"))

// The first argument becomes part of the slot names, so it must match the pairs declared in the
// header.
KEY_SLOTS(RenderMod, fRenderMod, kPostEffectMod)
KEY_SLOTS(ProcReceiver, fProcReceiver, kPythonFileMod)
KEY_SLOTS(SceneNode, fSceneNode, kSceneNode)
