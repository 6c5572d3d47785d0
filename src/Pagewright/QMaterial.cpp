/*
 * Shows a material's composition flags and its two key lists, and holds the edits in the widgets
 * until commitEdits. That method then writes the flag word and rebuilds both lists in the material
 * from what the widgets contain.
 */
#include "QMaterial.h"

#include "FormPattern.h"
#include "Objects/Surface/hsGMaterial.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QTabWidget>

QMaterial::QMaterial(plCreatable* obj, QWidget* parent)
    : QCreatable(obj, hsGMaterial::kClassIndex, parent)
{
    hsGMaterial* mat = hsGMaterial::Convert(fCreatable, true);
    fSynchLink = FormPattern::basePartLink(this, tr("Synch Flags"), 40);

    struct Flag {
        const char* label;
        int row;
        int column;
    };
    // Indexed by bit number.
    static const Flag flags[] = { { "Shaded", 0, 0 }, { "EnvironMap", 1, 0 },
        { "Project Onto", 2, 0 }, { "Soft Shadow", 3, 0 }, { "Specular", 4, 0 },
        { "Two-Sided", 0, 1 }, { "Draw as Splats", 0, 2 }, { "Adjusted", 1, 1 },
        { "No Soft Shadow", 1, 2 }, { "Dynamic", 2, 1 }, { "Decal", 3, 1 }, { "Is Emissive", 4, 1 },
        { "Is Light Mapped", 2, 2 }, { "Needs Blend Channel", 3, 2 } };
    fFlags = new QFlagGroup(tr("Composition Flags"), this, 0, 8);
    // The position in the table is the bit number, so entries may move on screen through row and
    // column but not within the table. A word of 0x21 has bits 0 and 5 set and checks "Shaded" and
    // "Two-Sided".
    for (int bit = 0; bit < int(std::size(flags)); ++bit) {
        fFlags->addFlag(bit, tr(flags[bit].label), flags[bit].row, flags[bit].column,
            (mat->fCompFlags >> bit) & 1);
    }

    QTabWidget* tabs = new QTabWidget(this);
    fLayers = FormPattern::keyList(mat->getKey(), mat->fLayers, tabs);
    fPiggyBacks = FormPattern::keyList(mat->getKey(), mat->fPiggyBacks, tabs);
    tabs->addTab(fLayers, tr("Layers"));
    tabs->addTab(fPiggyBacks, tr("Piggy Backs"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fSynchLink, 0, 0);
    layout->addWidget(fFlags, 1, 0);
    layout->addWidget(tabs, 2, 0);
}

void QMaterial::commitEdits()
{
    hsGMaterial* mat = hsGMaterial::Convert(fCreatable, true);
    // The present word is passed in along with the state of the boxes, which cover bits 0 to 13
    // only.
    mat->fCompFlags = fFlags->flagsWord(mat->fCompFlags);
    // Each list is committed through a pair of callbacks, one that empties the material's list and
    // one that appends a key.
    FormPattern::commitKeyList(
        fLayers, [mat] { mat->clearLayers(); }, [mat](plKey key) { mat->addLayer(key); });
    FormPattern::commitKeyList(
        fPiggyBacks, [mat] { mat->clearPiggyBacks(); },
        [mat](plKey key) { mat->addPiggyBack(key); });
}
