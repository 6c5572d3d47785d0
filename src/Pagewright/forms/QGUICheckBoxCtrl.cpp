/*
 * Builds the form of a check box control and writes it back. The constructor copies the animation
 * name, the animation keys and the checked state into widgets, and commitEdits carries the same
 * three back to the object. The settings shared by all GUI controls are not written here; they are
 * reached through the common link in the top row.
 */
#include "QGUICheckBoxCtrl.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUICheckBoxCtrl.h"
#include "QCreatableLink.h"
#include "QKeyList.h"
#include "StringConvert.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

QGUICheckBoxCtrl::QGUICheckBoxCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUICheckBoxCtrl::kClassIndex, parent)
{
    pfGUICheckBoxCtrl* ctrl = pfGUICheckBoxCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fAnimName = new QLineEdit(toQString(ctrl->fAnimName), this);
    fAnimKeys = FormPattern::keyList(ctrl->getKey(), ctrl->fAnimKeys, this);
    fChecked = new QCheckBox(tr("Checked"), this);
    fChecked->setChecked(ctrl->fChecked);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Anim Name:"), this), 1, 0);
    layout->addWidget(fAnimName, 1, 1);
    layout->addWidget(fAnimKeys, 2, 0, 1, 2);
    layout->addWidget(fChecked, 3, 0, 1, 2);
    fAnimKeys->adjustColumns();
}

void QGUICheckBoxCtrl::commitEdits()
{
    pfGUICheckBoxCtrl* ctrl = pfGUICheckBoxCtrl::Convert(fCreatable, true);
    FormPattern::writeText(ctrl->fAnimName, fAnimName->text());
    // The helper gets the control's own clear and add calls, so the form does not touch the stored
    // keys directly.
    FormPattern::commitKeyList(
        fAnimKeys, [ctrl] { ctrl->clearAnimKeys(); }, [ctrl](plKey key) { ctrl->addAnimKey(key); });
    ctrl->fChecked = fChecked->isChecked();
}
