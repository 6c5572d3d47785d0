/*
 * Shows the interface keys of the modifier in a key list, which commitEdits writes back as a
 * whole.
 */
#include "QInterfaceInfoModifier.h"

#include "FormPattern.h"
#include "Objects/Modifier/plInterfaceInfoModifier.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QLabel>

QInterfaceInfoModifier::QInterfaceInfoModifier(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plInterfaceInfoModifier::kClassIndex, parent)
{
    plInterfaceInfoModifier* obj = plInterfaceInfoModifier::Convert(fCreatable, true);

    QGridLayout* layout = FormPattern::formGrid(this);
    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    layout->addWidget(fSynchObjLink, 0, 0);
    // The list is built from the keys held at this moment; later changes to fIntfKeys made
    // elsewhere do not pass through this constructor again.
    fKeys = FormPattern::keyList(obj->getKey(), obj->fIntfKeys, this);
    layout->addWidget(new QLabel(tr("Interface Keys:"), this), 1, 0);
    layout->addWidget(fKeys, 2, 0);
    fKeys->adjustColumns();
}

void QInterfaceInfoModifier::commitEdits()
{
    plInterfaceInfoModifier* obj = plInterfaceInfoModifier::Convert(fCreatable, true);
    // Clearing belongs with adding: without it, a commit of unchanged rows would add the same keys
    // a second time.
    FormPattern::commitKeyList(
        fKeys, [obj] { obj->clearIntfKeys(); }, [obj](plKey key) { obj->addIntfKey(key); });
}
