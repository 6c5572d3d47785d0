/*
 * Edits what all GUI controls have in common, both as the main form of three classes and as the
 * form behind the common link of the others. The constructor fills the widgets from the control
 * and connects the signals last. Flags, colour scheme, tag ID, visibility, handler and sound
 * indices wait for commitEdits, while the four key references go through slots generated at the
 * end of the file. The proc type also decides whether the command field can be used.
 */
#include "QGUIControlMod.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIControlMod.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QGUIColorScheme.h"
#include "QIntEdit.h"
#include "QIntListWidget.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include <climits>

namespace {

// The first three are class indices that formTypeOf returns; the last three are only handed to the
// key slots below as default types.
enum : short {
    kCommonForm = 163,
    kEditBoxForm = 172,
    kDragBarForm = 185,
    kLayer = 6,
    kDynamicTextMap = 173,
    kGUISkin = 198,
};

/// The factory builds this form for its own three classes; another
/// control reaches it through the common-properties link, and the form
/// then registers as that link's type so that the link finds it again.
short formTypeOf(plCreatable* pCre)
{
    // Class index 172, for example, is returned as it is, while any index other than 163, 172 and
    // 185 gives 163.
    const short type = pCre->ClassIndex();
    if (type == kCommonForm || type == kEditBoxForm || type == kDragBarForm)
        return type;
    return short(kCommonForm);
}

} // namespace

QGUIControlMod::QGUIControlMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, formTypeOf(pCre), parent)
{
    pfGUIControlMod* ctrl = pfGUIControlMod::Convert(fCreatable, true);
    const QString none = tr("(None)");

    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    fFlags = GUIFormSupport::flagGroup(this);
    const QString labels[] = { tr("Wants Interest"), tr("Inherit Proc from Dialog"),
        tr("Intangible"), tr("Transparent Background"), tr("Scale Text"), tr("Takes Special Keys"),
        tr("Has Proxy"), tr("Better Hit Testing") };
    // Two boxes go in each row: bit 5, for instance, lands in row 2, column 1. The labels are
    // indexed by bit number, so their order must not change.
    for (int bit = 0; bit < 8; ++bit)
        fFlags->addFlag(bit, labels[bit], bit / 2, bit % 2, ctrl->getFlags().get(size_t(bit)));

    fColorSchemeGroup = new QGroupBox(tr("Color Scheme"), this);
    // The group's own tick box stands for whether the control has a colour scheme at all, which
    // the fields inside cannot express.
    fColorSchemeGroup->setCheckable(true);
    fColorSchemeGroup->setChecked(ctrl->fColorScheme != nullptr);
    auto* laySchemeGroup = new QGridLayout(fColorSchemeGroup);
    laySchemeGroup->setContentsMargins(0, 0, 0, 0);
    fColorScheme = new QGUIColorScheme(fColorSchemeGroup);
    // Without a scheme the pointer is null and the defaults are shown; they are what gets stored
    // if the user ticks the group and commits.
    fColorScheme->loadScheme(ctrl->fColorScheme);
    laySchemeGroup->addWidget(fColorScheme, 0, 0);

    fDynTextMapLink = FormPattern::keyLink(this, ctrl->getDynTextMap(), QString(), none);
    fDynTextLayerLink = FormPattern::keyLink(this, ctrl->getDynTextLayer(), QString(), none);
    fProxyLink = FormPattern::keyLink(this, ctrl->getProxy(), QString(), none);
    fSkinLink = FormPattern::keyLink(this, ctrl->getSkin(), QString(), none);

    auto* tabs = new QTabWidget(this);
    auto* procPage = new QWidget(tabs);
    auto* layProc = new QGridLayout(procPage);
    layProc->setContentsMargins(8, 8, 8, 8);
    fTagID = new QIntEdit(procPage);
    fTagID->setRange(0, INT_MAX);
    fTagID->setValue(ctrl->fTagID);
    fVisible = new QCheckBox(tr("Visible"), procPage);
    fVisible->setChecked(ctrl->fVisible);
    fProcType = GUIFormSupport::procTypeBox(procPage);
    fProcCommand = new QLineEdit(procPage);
    fProcCommandLabel = new QLabel(tr("Command:"), procPage);
    // Entry 0 stands for a control without a handler and stays selected unless one is found below.
    fProcType->setCurrentIndex(0);
    if (ctrl->fHandler) {
        // The handler's type number is used directly as the box index, so the entries must stay in
        // the order of those numbers.
        fProcType->setCurrentIndex(int(ctrl->fHandler->getType()));
        // Only type 1 has a command to show; for the others the field starts empty.
        if (ctrl->fHandler->getType() == 1)
            fProcCommand->setText(GUIFormSupport::handlerCommand(ctrl->fHandler));
    }
    layProc->addWidget(new QLabel(tr("Tag ID:"), procPage), 0, 0);
    layProc->addWidget(fTagID, 0, 1);
    layProc->addWidget(fVisible, 0, 2);
    layProc->addWidget(new QLabel(tr("Proc Type:"), procPage), 1, 0);
    layProc->addWidget(fProcType, 1, 1, 1, 2);
    layProc->addWidget(fProcCommandLabel, 2, 0);
    layProc->addWidget(fProcCommand, 2, 1, 1, 2);
    // The box is not connected until the end of the constructor, so changing its index above did
    // not call the slot. This call sets the enabled state for the starting type.
    setProcType(fProcType->currentIndex());

    // The whole int range is allowed, so no stored int32_t index falls outside the limits.
    fSoundIndices = new QIntListWidget(INT_MIN, INT_MAX, tabs);
    for (int32_t index : ctrl->fSoundIndices)
        fSoundIndices->addValue(index);
    tabs->addTab(procPage, tr("Proc Handler"));
    tabs->addTab(fSoundIndices, tr("Sound Indices"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
    layout->addWidget(fColorSchemeGroup, 2, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Text Map:"), this), 3, 0);
    layout->addWidget(fDynTextMapLink, 3, 1);
    layout->addWidget(new QLabel(tr("Text Layer:"), this), 4, 0);
    layout->addWidget(fDynTextLayerLink, 4, 1);
    layout->addWidget(new QLabel(tr("Proxy:"), this), 5, 0);
    layout->addWidget(fProxyLink, 5, 1);
    layout->addWidget(new QLabel(tr("Skin:"), this), 6, 0);
    layout->addWidget(fSkinLink, 6, 1);
    layout->addWidget(tabs, 7, 0, 1, 2);

    // Each link has an add and a delete signal, and each of the four references needs both
    // connected to its own pair of slots.
    connect(fDynTextMapLink, &QCreatableLink::addObject, this, &QGUIControlMod::setDynTextMap);
    connect(fDynTextLayerLink, &QCreatableLink::addObject, this, &QGUIControlMod::setDynTextLayer);
    connect(fProxyLink, &QCreatableLink::addObject, this, &QGUIControlMod::setProxy);
    connect(fSkinLink, &QCreatableLink::addObject, this, &QGUIControlMod::setSkin);
    connect(fDynTextMapLink, &QCreatableLink::delObject, this, &QGUIControlMod::unsetDynTextMap);
    connect(
        fDynTextLayerLink, &QCreatableLink::delObject, this, &QGUIControlMod::unsetDynTextLayer);
    connect(fProxyLink, &QCreatableLink::delObject, this, &QGUIControlMod::unsetProxy);
    connect(fSkinLink, &QCreatableLink::delObject, this, &QGUIControlMod::unsetSkin);
    connect(fProcType, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
        &QGUIControlMod::setProcType);
}

void QGUIControlMod::commitEdits()
{
    pfGUIControlMod* ctrl = pfGUIControlMod::Convert(fCreatable, true);
    // Only the common bits 0 to 7: the others belong to each control kind.
    fFlags->writeBits(ctrl->getFlags());

    // saveScheme needs a real object, so a missing scheme is created first. An existing one is
    // reused and overwritten with the shown values.
    if (fColorSchemeGroup->isChecked()) {
        if (!ctrl->fColorScheme)
            ctrl->setColorScheme(new pfGUIColorScheme);
        fColorScheme->saveScheme(ctrl->fColorScheme);
    } else {
        // The fields in the group keep their contents, so ticking it again and committing stores
        // the same values anew.
        ctrl->setColorScheme(nullptr);
    }

    ctrl->fTagID = fTagID->value();
    ctrl->fVisible = fVisible->isChecked();
    // The arguments are evaluated first, so makeHandler still sees the current handler before
    // setHandler is called with the result.
    ctrl->setHandler(GUIFormSupport::makeHandler(
        fProcType->currentIndex(), fProcCommand->text(), ctrl->fHandler));

    // The values are copied in list order with duplicates kept, and an empty list passes on an
    // empty vector.
    std::vector<int> indices;
    for (int value : fSoundIndices->values())
        indices.push_back(value);
    ctrl->setSoundIndices(indices);
}

// Runs as a slot and once directly from the constructor. Disabling the field does not clear it, so
// switching from type 1 to another and back keeps the typed command.
void QGUIControlMod::setProcType(int typeIdx)
{
    fProcCommand->setEnabled(typeIdx == 1);
    fProcCommandLabel->setEnabled(fProcCommand->isEnabled());
}

// Binds the arguments that are the same for all four references, so that each line below gives
// only the name, the link widget and the default type. The text repeats the one the constructor
// shows for an empty link, and the two should stay alike.
#define KEY_SLOTS(Name, Link, DefaultType)                                                         \
    FORM_KEY_LINK_SLOTS(                                                                           \
        QGUIControlMod, pfGUIControlMod, Name, Name, Link, DefaultType, tr("(None)"))

// These expansions supply the set and unset slots the constructor connects. Proxy is the only one
// that passes -1 instead of a class index.
KEY_SLOTS(DynTextMap, fDynTextMapLink, kDynamicTextMap)
KEY_SLOTS(DynTextLayer, fDynTextLayerLink, kLayer)
KEY_SLOTS(Proxy, fProxyLink, -1)
KEY_SLOTS(Skin, fSkinLink, kGUISkin)
