/*
 * Shows an image library's keys in an editable list and writes the list back as a whole in
 * commitEdits.
 */
#include "QImageLibMod.h"

#include "FormPattern.h"
#include "Objects/Modifier/plImageLibMod.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QLabel>

QImageLibMod::QImageLibMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plImageLibMod::kClassIndex, parent)
{
    plImageLibMod* obj = plImageLibMod::Convert(fCreatable, true);

    QGridLayout* layout = FormPattern::formGrid(this);
    fSynchObjLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);
    layout->addWidget(fSynchObjLink, 0, 0);
    fKeys = FormPattern::keyList(obj->getKey(), obj->fImages, this);
    layout->addWidget(new QLabel(tr("Images:"), this), 1, 0);
    layout->addWidget(fKeys, 2, 0);
    // Widths are fitted last, once keyList has been given the library's images.
    fKeys->adjustColumns();
}

void QImageLibMod::commitEdits()
{
    plImageLibMod* obj = plImageLibMod::Convert(fCreatable, true);
    // The clear callback goes along with the add callback because addImage alone would put the
    // listed keys behind those the library already holds.
    FormPattern::commitKeyList(
        fKeys, [obj] { obj->clearImages(); }, [obj](plKey key) { obj->addImage(key); });
}
