/*
 * Shows three flags of a draggable control and writes them back on commit. The remaining
 * properties are edited in the linked common form, so this one has no fields for them.
 */
#include "QGUIDraggableMod.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIDraggableMod.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>

QGUIDraggableMod::QGUIDraggableMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIDraggableMod::kClassIndex, parent)
{
    pfGUIDraggableMod* ctrl = pfGUIDraggableMod::Convert(fCreatable, true);
    fBaseLink = GUIFormSupport::commonLink(this);
    // One label is given per flag; a changed order would put a label on another flag.
    fFlags = GUIFormSupport::ownFlags(this, ctrl->getFlags(),
        { tr("Report Dragging"), tr("Hide Cursor While Dragging"),
            tr("Always Snap Back to Start") });

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fBaseLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
}

void QGUIDraggableMod::commitEdits()
{
    pfGUIDraggableMod* ctrl = pfGUIDraggableMod::Convert(fCreatable, true);
    // Works directly on the control's flags, so no setter call follows.
    fFlags->writeBits(ctrl->getFlags());
}
