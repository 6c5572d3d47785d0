/*
 * Offers a single link to the synch flags, built once in the constructor; with no values to edit,
 * there is nothing to commit.
 */
#include "QSpawnModifier.h"

#include "FormPattern.h"
#include "Objects/Modifier/plSpawnModifier.h"
#include "QCreatableLink.h"

#include <QGridLayout>

QSpawnModifier::QSpawnModifier(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSpawnModifier::kClassIndex, parent)
{
    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchObjLink, 0, 0);
}
