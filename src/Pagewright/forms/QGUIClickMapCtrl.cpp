/*
 * Shows two flags of a click map control as boxes and writes them back on commit. Everything else
 * is left to the linked common form, which writes bits 0 to 7 of a control's flags itself.
 */
#include "QGUIClickMapCtrl.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIClickMapCtrl.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>

QGUIClickMapCtrl::QGUIClickMapCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIClickMapCtrl::kClassIndex, parent)
{
    pfGUIClickMapCtrl* ctrl = pfGUIClickMapCtrl::Convert(fCreatable, true);
    fBaseLink = GUIFormSupport::commonLink(this);
    fFlags = GUIFormSupport::ownFlags(
        this, ctrl->getFlags(), { tr("Report Dragging"), tr("Report Hovering") });

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fBaseLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
}

void QGUIClickMapCtrl::commitEdits()
{
    pfGUIClickMapCtrl* ctrl = pfGUIClickMapCtrl::Convert(fCreatable, true);
    // The control's flags are changed in place; nothing is assigned back afterwards.
    fFlags->writeBits(ctrl->getFlags());
}
