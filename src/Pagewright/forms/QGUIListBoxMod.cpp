/*
 * Fills a form from a list box object and writes it back by two routes. The flags wait in fFlags
 * until commitEdits, while the scroll control changes in the object as soon as its link signals
 * addObject or delObject. The methods convert fCreatable anew, so no typed pointer to the object
 * is kept between calls.
 */
#include "QGUIListBoxMod.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIListBoxMod.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>
#include <QLabel>

namespace {

enum : short { kGUIUpDownPairMod = 175 };

} // namespace

QGUIListBoxMod::QGUIListBoxMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIListBoxMod::kClassIndex, parent)
{
    pfGUIListBoxMod* list = pfGUIListBoxMod::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    // Two columns of five, in the order the flags read best.
    struct Cell {
        int bit;
        const char* label;
        int row, column;
    };
    // The bits run from 32 to 41, but 36 and 37 swap places: bit 37 ends the first column and bit
    // 36 heads the second. QT_TR_NOOP just marks a label for translation; the tr call in the loop
    // looks it up.
    const Cell cells[] = {
        { 32, QT_TR_NOOP("Single Select"), 0, 0 },
        { 33, QT_TR_NOOP("Drag & Drop"), 1, 0 },
        { 34, QT_TR_NOOP("Disable Selection"), 2, 0 },
        { 35, QT_TR_NOOP("Disable Key Actions"), 3, 0 },
        { 37, QT_TR_NOOP("Scroll Horizontally"), 4, 0 },
        { 36, QT_TR_NOOP("Multiple Elements per Row"), 0, 1 },
        { 38, QT_TR_NOOP("Allow Mouse Pass-Through"), 1, 1 },
        { 39, QT_TR_NOOP("Grow Leaves and Process Oxygen"), 2, 1 },
        { 40, QT_TR_NOOP("Hands-Off Multi-Select"), 3, 1 },
        { 41, QT_TR_NOOP("Forbid No Selection"), 4, 1 },
    };
    fFlags = GUIFormSupport::flagGroup(this);
    for (const Cell& cell : cells)
        fFlags->addFlag(cell.bit, tr(cell.label), cell.row, cell.column,
            list->getFlags().get(size_t(cell.bit)));
    fScrollCtrl = FormPattern::keyLink(this, list->getScrollCtrl(), QString(), tr("(None)"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Scroll Ctrl:"), this), 2, 0);
    layout->addWidget(fScrollCtrl, 2, 1);

    connect(fScrollCtrl, &QCreatableLink::addObject, this, &QGUIListBoxMod::setScrollCtrl);
    connect(fScrollCtrl, &QCreatableLink::delObject, this, &QGUIListBoxMod::unsetScrollCtrl);
}

void QGUIListBoxMod::commitEdits()
{
    // The scroll control has no line here because its slots write it themselves.
    fFlags->writeBits(pfGUIListBoxMod::Convert(fCreatable, true)->getFlags());
}

void QGUIListBoxMod::setScrollCtrl()
{
    pfGUIListBoxMod* ctrl = pfGUIListBoxMod::Convert(fCreatable, true);
    // The third argument is the key read once, before the call. The second lambda reads the object
    // each time it runs, so it also sees a key that the first lambda has set.
    FormPattern::setKeyLink(
        this, fScrollCtrl, ctrl->getScrollCtrl(), ctrl->getKey(), kGUIUpDownPairMod,
        [ctrl](plKey key) { ctrl->setScrollCtrl(key); }, [ctrl] { return ctrl->getScrollCtrl(); },
        tr("(None)"));
}

void QGUIListBoxMod::unsetScrollCtrl()
{
    pfGUIListBoxMod* ctrl = pfGUIListBoxMod::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fScrollCtrl, [ctrl](plKey key) { ctrl->setScrollCtrl(key); }, tr("(None)"));
}
