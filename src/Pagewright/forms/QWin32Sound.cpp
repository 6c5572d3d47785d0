/*
 * Edits the channel of a Windows sound and links to the form part with the common sound
 * properties. The channel's item index is the stored value, 0 for left and 1 for right, both when
 * loading and in commitEdits.
 */
#include "QWin32Sound.h"

#include "FormPattern.h"
#include "Objects/Audio/plWin32Sound.h"
#include "QCreatableLink.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>

QWin32Sound::QWin32Sound(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    plWin32Sound* sound = plWin32Sound::Convert(fCreatable, true);

    fSoundLink = FormPattern::basePartLink(this, tr("Sound Properties"), 72);
    fChannel = new QComboBox(this);
    fChannel->addItems({ tr("Left"), tr("Right") });
    // An index beyond the items, such as 2, leaves the box without a selection and its current
    // index at -1, which commitEdits relies on.
    fChannel->setCurrentIndex(sound->fChannel);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSoundLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Channel:"), this), 1, 0);
    layout->addWidget(fChannel, 1, 1);
}

void QWin32Sound::commitEdits()
{
    plWin32Sound* sound = plWin32Sound::Convert(fCreatable, true);
    // A stored channel without an item shows none and is kept.
    if (fChannel->currentIndex() >= 0)
        sound->fChannel = uint8_t(fChannel->currentIndex());
}
