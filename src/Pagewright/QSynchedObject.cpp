/*
 * Edits the synch flags of an object together with its SDL exclude and volatile names. The
 * constructor copies the flag bits into check boxes and the names into two string lists on tabs.
 * Nothing reaches the object until commitEdits() writes back the flags and then both lists.
 */
#include "QSynchedObject.h"

#include "FormPattern.h"
#include "Objects/plSynchedObject.h"
#include "QFlagGroup.h"
#include "QStringListWidget.h"

#include <QGridLayout>
#include <QTabWidget>

QSynchedObject::QSynchedObject(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plSynchedObject::kClassIndex, parent)
{
    plSynchedObject* obj = plSynchedObject::Convert(fCreatable, true);

    struct Flag {
        int bit;
        const char* text;
        int row, column;
    };
    // Rows are ordered by place in the grid, not by bit, so the bit must be given explicitly.
    // QT_TR_NOOP only marks a text for translation; tr() looks it up when the box is made.
    static const Flag flags[] = {
        { 0, QT_TR_NOOP("Don't Dirty"), 0, 0 },
        { 3, QT_TR_NOOP("Don't Synch Game Messages"), 0, 1 },
        { 1, QT_TR_NOOP("Send Reliably"), 1, 0 },
        { 2, QT_TR_NOOP("Has Constant Net Group"), 1, 1 },
        { 6, QT_TR_NOOP("Has Volatile States"), 2, 0 },
        { 4, QT_TR_NOOP("Exclude Persistent States"), 2, 1 },
        { 7, QT_TR_NOOP("All States Volatile"), 3, 0 },
        { 5, QT_TR_NOOP("Exclude All Persistent States"), 3, 1 },
    };
    fFlags = new QFlagGroup(tr("Synched Object Flags"), this, 0, 8);
    // Shifting brings the wanted bit down to position 0. With fFlags at 0x42, bits 1 and 6 are
    // set, so "Send Reliably" and "Has Volatile States" start out checked.
    for (const Flag& flag : flags)
        fFlags->addFlag(
            flag.bit, tr(flag.text), flag.row, flag.column, (obj->fFlags >> flag.bit) & 1);

    auto* tabs = new QTabWidget(this);
    fExcludes = FormPattern::stringList(obj->fExcludes, tabs);
    fVolatiles = FormPattern::stringList(obj->fVolatiles, tabs);
    tabs->addTab(fExcludes, tr("SDL Excludes"));
    tabs->addTab(fVolatiles, tr("SDL Volatiles"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fFlags, 0, 0);
    layout->addWidget(tabs, 1, 0);
}

void QSynchedObject::commitEdits()
{
    plSynchedObject* obj = plSynchedObject::Convert(fCreatable, true);
    // The current word goes in as the base for the new one.
    obj->fFlags = fFlags->flagsWord(obj->fFlags);
    FormPattern::commitStringList(
        fExcludes, obj->fExcludes, [obj] { obj->clearExcludes(); },
        [obj](const plString& name) { obj->setExclude(name); });
    FormPattern::commitStringList(
        fVolatiles, obj->fVolatiles, [obj] { obj->clearVolatiles(); },
        [obj](const plString& name) { obj->setVolatile(name); });
}
