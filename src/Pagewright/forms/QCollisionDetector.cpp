/*
 * Chooses widgets by the class of the detector and leaves the members for unused widgets null.
 * commitEdits repeats the class tests, or tests the pointer, so that it reads only widgets that
 * were built; a change to one set of tests must be matched in the other. The subworld is changed
 * by the slots at once, while flags and check boxes wait for commitEdits.
 */
#include "QCollisionDetector.h"

#include "FormPattern.h"
#include "Objects/Modifier/plPanicLinkRegion.h"
#include "Objects/Modifier/plSubworldRegionDetector.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

QCollisionDetector::QCollisionDetector(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pCre->ClassIndex(), parent)
{
    plCollisionDetector* det = plCollisionDetector::Convert(fCreatable, true);

    fDetectorLink = FormPattern::basePartLink(this, tr("Detector Properties"), 36);
    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fDetectorLink, 0, 0, 1, 2);

    if (!det->ClassInstance(plSubworldRegionDetector::kClassIndex)) {
        struct Flag {
            int bit;
            const char* text;
            int row, column;
        };
        // The bits are positions in fType: a stored 9 has bits 0 and 3 set and checks Enter and
        // Un-Enter.
        static const Flag flags[] = {
            { 0, QT_TR_NOOP("Enter"), 0, 0 },
            { 1, QT_TR_NOOP("Exit"), 0, 1 },
            { 2, QT_TR_NOOP("Any"), 0, 2 },
            { 3, QT_TR_NOOP("Un-Enter"), 1, 0 },
            { 4, QT_TR_NOOP("Un-Exit"), 1, 1 },
            { 5, QT_TR_NOOP("Bump"), 1, 2 },
        };
        fTypeFlags = new QFlagGroup(tr("Type"), this);
        for (const Flag& flag : flags)
            fTypeFlags->addFlag(
                flag.bit, tr(flag.text), flag.row, flag.column, (det->fType >> flag.bit) & 1);
        layout->addWidget(fTypeFlags, 1, 0, 1, 2);
    } else {
        plSubworldRegionDetector* sub = plSubworldRegionDetector::Convert(fCreatable, true);
        fSubworldLink
            = FormPattern::keyLink(this, sub->getSubworld(), QString(), QStringLiteral("(None)"));
        fOnExit = new QCheckBox(tr("On Exit"), this);
        fOnExit->setChecked(sub->fOnExit);
        layout->addWidget(new QLabel(tr("Subworld:"), this), 1, 0);
        layout->addWidget(fSubworldLink, 1, 1);
        layout->addWidget(fOnExit, 2, 0, 1, 2);
        // Connected only in this branch, since the slots convert to a subworld detector and use a
        // link that exists only here.
        connect(fSubworldLink, &QCreatableLink::addObject, this, &QCollisionDetector::setSubworld);
        connect(
            fSubworldLink, &QCreatableLink::delObject, this, &QCollisionDetector::unsetSubworld);
    }

    if (det->ClassInstance(plPanicLinkRegion::kClassIndex)) {
        plPanicLinkRegion* panic = plPanicLinkRegion::Convert(fCreatable, true);
        fPlayLinkOut = new QCheckBox(tr("Play Link-Out Animation"), this);
        fPlayLinkOut->setChecked(panic->fPlayLinkOutAnim);
        // Row 2 is free here because the layout with type flags ends at row 1; On Exit takes that
        // row in the subworld layout.
        layout->addWidget(fPlayLinkOut, 2, 0, 1, 2);
    }
}

void QCollisionDetector::commitEdits()
{
    plCollisionDetector* det = plCollisionDetector::Convert(fCreatable, true);
    if (fTypeFlags)
        det->fType = uint8_t(fTypeFlags->flagsWord(det->fType));
    // Passing false makes this a test: a detector of another class gives null, and fOnExit, which
    // is null in that case, is not touched.
    if (plSubworldRegionDetector* sub = plSubworldRegionDetector::Convert(fCreatable, false))
        sub->fOnExit = fOnExit->isChecked();
    if (plPanicLinkRegion* panic = plPanicLinkRegion::Convert(fCreatable, false))
        panic->fPlayLinkOutAnim = fPlayLinkOut->isChecked();
}

void QCollisionDetector::setSubworld()
{
    // The slot is connected only to the link made for a subworld detector, so the object is
    // expected to be of this class.
    plSubworldRegionDetector* sub = plSubworldRegionDetector::Convert(fCreatable, true);
    FormPattern::setKeyLink(
        this, fSubworldLink, sub->getSubworld(), sub->getKey(), 1,
        [sub](plKey key) { sub->setSubworld(key); }, [sub] { return sub->getSubworld(); },
        QStringLiteral("(None)"));
}

void QCollisionDetector::unsetSubworld()
{
    plSubworldRegionDetector* sub = plSubworldRegionDetector::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fSubworldLink, [sub](plKey key) { sub->setSubworld(key); }, QStringLiteral("(None)"));
}
