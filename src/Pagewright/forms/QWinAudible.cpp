/*
 * Edits the sounds and the scene node of an audible along two paths. The key list is a working
 * view that commitEdits turns back into the object's sounds, while the scene node link acts
 * through its slots and is not touched by the commit.
 */
#include "QWinAudible.h"

#include "FormPattern.h"
#include "Objects/Audio/plWinAudible.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QLabel>

QWinAudible::QWinAudible(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    plWinAudible* audible = plWinAudible::Convert(fCreatable, true);

    // The audible's own key goes along with its sounds, as it does when a scene node is set.
    fSoundKeys = FormPattern::keyList(audible->getKey(), audible->fSounds, this);
    fSceneNodeLink
        = FormPattern::keyLink(this, audible->getSceneNode(), tr("Scene Node"), QString());

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(new QLabel(tr("Sounds:"), this), 0, 0);
    layout->addWidget(fSoundKeys, 1, 0);
    layout->addWidget(fSceneNodeLink, 2, 0);
    fSoundKeys->adjustColumns();

    connect(fSceneNodeLink, &QCreatableLink::addObject, this, &QWinAudible::setSceneNode);
    connect(fSceneNodeLink, &QCreatableLink::delObject, this, &QWinAudible::unsetSceneNode);
}

void QWinAudible::commitEdits()
{
    plWinAudible* audible = plWinAudible::Convert(fCreatable, true);
    // The list works on the audible through these two callbacks, one to empty its sounds and one
    // to add a key.
    FormPattern::commitKeyList(
        fSoundKeys, [audible] { audible->clearSounds(); },
        [audible](plKey key) { audible->addSound(key); });
}

void QWinAudible::setSceneNode()
{
    plWinAudible* audible = plWinAudible::Convert(fCreatable, true);
    // The setter and getter reach the audible directly, so a new scene node does not depend on
    // commitEdits.
    FormPattern::setKeyLink(
        this, fSceneNodeLink, audible->getSceneNode(), audible->getKey(), 0,
        [audible](plKey key) { audible->setSceneNode(key); },
        [audible] { return audible->getSceneNode(); });
}

void QWinAudible::unsetSceneNode()
{
    plWinAudible* audible = plWinAudible::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(fSceneNodeLink, [audible](plKey key) { audible->setSceneNode(key); });
}
