/*
 * Edits a GUI up/down pair through a grid of value fields and two key links. The value fields are
 * held in the widgets until commitEdits writes them to the pair. The two control links work
 * differently: their add and remove signals run slots whose callbacks set the key on the pair
 * directly, so commitEdits does not deal with them.
 */
#include "QGUIUpDownPairMod.h"

#include "FormPattern.h"
#include "Objects/GUI/pfGUIUpDownPairMod.h"
#include "QCreatableLink.h"

#include <QGridLayout>
#include <QLabel>

namespace {

// Both setKeyLink calls pass this one number, so the up and the down control ask for the same
// type.
enum : short { kGUIButtonMod = 161 };

} // namespace

QGUIUpDownPairMod::QGUIUpDownPairMod(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIUpDownPairMod::kClassIndex, parent)
{
    pfGUIUpDownPairMod* pair = pfGUIUpDownPairMod::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fValues = GUIFormSupport::valueFields(this, pair);
    fUpControl = FormPattern::keyLink(this, pair->getUpControl(), QString(), tr("(None)"));
    fDownControl = FormPattern::keyLink(this, pair->getDownControl(), QString(), tr("(None)"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 3);
    // Value rows start at grid row 1 and have to fit in rows 1 and 2, since the up control sits at
    // row 3; a further value row means moving both controls down.
    GUIFormSupport::addValueRows(layout, 1, fValues);
    layout->addWidget(new QLabel(tr("Up Control:"), this), 3, 0);
    layout->addWidget(fUpControl, 3, 1, 1, 2);
    layout->addWidget(new QLabel(tr("Down Control:"), this), 4, 0);
    layout->addWidget(fDownControl, 4, 1, 1, 2);

    connect(fUpControl, &QCreatableLink::addObject, this, &QGUIUpDownPairMod::setUpCtrl);
    connect(fUpControl, &QCreatableLink::delObject, this, &QGUIUpDownPairMod::unsetUpCtrl);
    connect(fDownControl, &QCreatableLink::addObject, this, &QGUIUpDownPairMod::setDownCtrl);
    connect(fDownControl, &QCreatableLink::delObject, this, &QGUIUpDownPairMod::unsetDownCtrl);
}

void QGUIUpDownPairMod::commitEdits()
{
    GUIFormSupport::commitValueFields(fValues, pfGUIUpDownPairMod::Convert(fCreatable, true));
}

void QGUIUpDownPairMod::setUpCtrl()
{
    pfGUIUpDownPairMod* pair = pfGUIUpDownPairMod::Convert(fCreatable, true);
    // The current key goes in as a value and again as a getter, which reads the pair at the time
    // it is called and so sees a key that the setter has just stored.
    FormPattern::setKeyLink(
        this, fUpControl, pair->getUpControl(), pair->getKey(), kGUIButtonMod,
        [pair](plKey key) { pair->setUpControl(key); }, [pair] { return pair->getUpControl(); },
        tr("(None)"));
}

void QGUIUpDownPairMod::setDownCtrl()
{
    pfGUIUpDownPairMod* pair = pfGUIUpDownPairMod::Convert(fCreatable, true);
    FormPattern::setKeyLink(
        this, fDownControl, pair->getDownControl(), pair->getKey(), kGUIButtonMod,
        [pair](plKey key) { pair->setDownControl(key); }, [pair] { return pair->getDownControl(); },
        tr("(None)"));
}

void QGUIUpDownPairMod::unsetUpCtrl()
{
    pfGUIUpDownPairMod* pair = pfGUIUpDownPairMod::Convert(fCreatable, true);
    // Needs no type or own key, as nothing is chosen here; the setter callback is how the pair's
    // key gets changed.
    FormPattern::unsetKeyLink(
        fUpControl, [pair](plKey key) { pair->setUpControl(key); }, tr("(None)"));
}

void QGUIUpDownPairMod::unsetDownCtrl()
{
    pfGUIUpDownPairMod* pair = pfGUIUpDownPairMod::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fDownControl, [pair](plKey key) { pair->setDownControl(key); }, tr("(None)"));
}
