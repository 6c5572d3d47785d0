/*
 * Edits a dynamic text map's bitmap flags, width, height and alpha setting. The constructor copies
 * them into the widgets, and the map stays as it was until commitEdits writes the four values back
 * together.
 */
#include "QDynamicTextMap.h"

#include "BitmapFlags.h"
#include "FormPattern.h"
#include "Objects/Bitmap/plDynamicTextMap.h"
#include "QFlagGroup.h"
#include "QIntEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>
#include <QSpacerItem>

QDynamicTextMap::QDynamicTextMap(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plDynamicTextMap::kClassIndex, parent)
{
    plDynamicTextMap* map = plDynamicTextMap::Convert(fCreatable, true);
    fFlags = bitmapFlagGroup(map->fFlags, this);

    fWidth = new QIntEdit(this);
    // Sizes run from zero to 2147483647, the largest signed 32-bit value, so a negative size
    // cannot be entered within the range.
    fWidth->setRange(0, 0x7FFFFFFF);
    fWidth->setValue(map->fWidth);
    fHeight = new QIntEdit(this);
    fHeight->setRange(0, 0x7FFFFFFF);
    fHeight->setValue(map->fHeight);
    fHasAlpha = new QCheckBox(tr("Has Alpha"), this);
    fHasAlpha->setChecked(map->fHasAlpha);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0, 1, 4);
    layout->addWidget(new QLabel(tr("Width:"), this), 1, 0);
    layout->addWidget(fWidth, 1, 1);
    layout->addItem(new QSpacerItem(16, 0), 1, 2);
    layout->addWidget(fHasAlpha, 1, 3);
    layout->addWidget(new QLabel(tr("Height:"), this), 2, 0);
    layout->addWidget(fHeight, 2, 1);
}

void QDynamicTextMap::commitEdits()
{
    plDynamicTextMap* map = plDynamicTextMap::Convert(fCreatable, true);
    // The flags are rebuilt from the group that bitmapFlagGroup made in the constructor; the two
    // helpers must agree on which box stands for which flag.
    map->fFlags = bitmapFlags(fFlags);
    map->fWidth = fWidth->value();
    map->fHeight = fHeight->value();
    map->fHasAlpha = fHasAlpha->isChecked();
}
