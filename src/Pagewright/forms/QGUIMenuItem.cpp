/*
 * Reads a menu item's flags into a flag group when the form is built and writes them back in
 * commitEdits; nothing behind the link to the button properties is written here.
 */
#include "QGUIMenuItem.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIMenuItem.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QGridLayout>

QGUIMenuItem::QGUIMenuItem(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIMenuItem::kClassIndex, parent)
{
    pfGUIMenuItem* ctrl = pfGUIMenuItem::Convert(fCreatable, true);
    fBaseLink = FormPattern::basePartLink(this, tr("GUI Button Common Properties"), 161);
    // No bit numbers are given, so the order of the labels decides which flag each one stands for.
    fFlags = GUIFormSupport::ownFlags(
        this, ctrl->getFlags(), { tr("Draw SubMenu Arrow"), tr("Report Hovering") });

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fBaseLink, 0, 0, 1, 2);
    layout->addWidget(fFlags, 1, 0, 1, 2);
}

void QGUIMenuItem::commitEdits()
{
    pfGUIMenuItem* ctrl = pfGUIMenuItem::Convert(fCreatable, true);
    fFlags->writeBits(ctrl->getFlags());
}
