#include "QTargetList.h"

#include "ClassNames.h"
#include "Objects/Modifier/plModifier.h"
#include "QKeyList.h"

#include <QGridLayout>

QTargetList::QTargetList(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, short(pCre->ClassIndex() | kFormTargetList), parent)
{
    plModifier* mod = plModifier::Convert(fCreatable, true);
    fTargets = new QKeyList(mod->getKey(), this);
    for (size_t i = 0; i < mod->getTargetsCount(); ++i)
        fTargets->addKey(mod->getTarget(i));
    // A modifier's targets cannot be set: the list shows them and offers no
    // "Add Object" or "Remove Object" whose change would go nowhere.
    fTargets->setContextMenuPolicy(Qt::NoContextMenu);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(fTargets, 0, 0);
}
