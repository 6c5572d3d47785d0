/*
 * Builds the form of a plLayerLinkAnimation and mixes two ways of saving. The link key is written
 * to the object as soon as the link's add or delete signal arrives, while the check box is only
 * read back in commitEdits. The properties shared with other layer animations are reached through
 * a link to a separate form.
 */
#include "QLayerLinkAnimation.h"

#include "FormPattern.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "QCreatableLink.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

namespace {
const QString kNone = QStringLiteral("(None)");
}

QLayerLinkAnimation::QLayerLinkAnimation(plCreatable* obj, QWidget* parent)
    : QCreatable(obj, plLayerLinkAnimation::kClassIndex, parent)
{
    plLayerLinkAnimation* anim = plLayerLinkAnimation::Convert(fCreatable, true);
    fAnimLink = FormPattern::basePartLink(this, tr("Layer Animation Properties"), 67);
    fLinkKeyLink = FormPattern::keyLink(this, anim->getLinkKey(), QString(), kNone);
    fLeavingAge = new QCheckBox(tr("Leaving Age"), this);
    // The box is a copy of the flag from here on; the object does not see a click until
    // commitEdits.
    fLeavingAge->setChecked(anim->fLeavingAge);

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fAnimLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Link Key:"), this), 1, 0);
    layout->addWidget(fLinkKeyLink, 1, 1);
    layout->addWidget(fLeavingAge, 2, 0, 1, 2);
    connect(fLinkKeyLink, &QCreatableLink::addObject, this, &QLayerLinkAnimation::setLinkKey);
    connect(fLinkKeyLink, &QCreatableLink::delObject, this, &QLayerLinkAnimation::unsetLinkKey);
}

void QLayerLinkAnimation::setLinkKey()
{
    plLayerLinkAnimation* anim = plLayerLinkAnimation::Convert(fCreatable, true);
    // The current key and the object's own key go along with the setter and getter, so the helper
    // can do the whole exchange for this form.
    FormPattern::setKeyLink(
        this, fLinkKeyLink, anim->getLinkKey(), anim->getKey(), 1,
        [anim](plKey key) { anim->setLinkKey(key); }, [anim] { return anim->getLinkKey(); }, kNone);
}

void QLayerLinkAnimation::unsetLinkKey()
{
    plLayerLinkAnimation* anim = plLayerLinkAnimation::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fLinkKeyLink, [anim](plKey key) { anim->setLinkKey(key); }, kNone);
}

void QLayerLinkAnimation::commitEdits()
{
    // The link key needs no writing here because its slots have already stored it.
    plLayerLinkAnimation::Convert(fCreatable, true)->fLeavingAge = fLeavingAge->isChecked();
}
