/*
 * Edits one value, the key of the scroll control, without a commit step. The constructor shows the
 * stored key in fScrollCtrl; that link's addObject and delObject signals then lead to the two
 * slots, which change the object directly.
 */
#include "QGUIMultiLineEditCtrl.h"

#include "FormPattern.h"
#include "GUIFormSupport.h"
#include "Objects/GUI/pfGUIMultiLineEditCtrl.h"
#include "QCreatableLink.h"

#include <QGridLayout>
#include <QLabel>

namespace {

enum : short { kGUIUpDownPairMod = 175 };

} // namespace

QGUIMultiLineEditCtrl::QGUIMultiLineEditCtrl(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, pfGUIMultiLineEditCtrl::kClassIndex, parent)
{
    pfGUIMultiLineEditCtrl* edit = pfGUIMultiLineEditCtrl::Convert(fCreatable, true);

    fControlModLink = GUIFormSupport::commonLink(this);
    fScrollCtrl = FormPattern::keyLink(this, edit->getScrollCtrl(), QString(), tr("(None)"));

    QGridLayout* layout = FormPattern::formGrid(this);
    layout->addWidget(fControlModLink, 0, 0, 1, 2);
    layout->addWidget(new QLabel(tr("Scroll Ctrl:"), this), 1, 0);
    layout->addWidget(fScrollCtrl, 1, 1);

    // With commitEdits empty, a new or removed scroll control reaches the object through these two
    // connections.
    connect(fScrollCtrl, &QCreatableLink::addObject, this, &QGUIMultiLineEditCtrl::setScrollCtrl);
    connect(fScrollCtrl, &QCreatableLink::delObject, this, &QGUIMultiLineEditCtrl::unsetScrollCtrl);
}

// The scroll control, the form's only value, is written by its slots.
void QGUIMultiLineEditCtrl::commitEdits() { }

void QGUIMultiLineEditCtrl::setScrollCtrl()
{
    pfGUIMultiLineEditCtrl* ctrl = pfGUIMultiLineEditCtrl::Convert(fCreatable, true);
    // Both lambdas hold ctrl as a plain pointer, so the object must outlive the call. The getter
    // reads the key afresh, whereas the third argument is the key from before the change.
    FormPattern::setKeyLink(
        this, fScrollCtrl, ctrl->getScrollCtrl(), ctrl->getKey(), kGUIUpDownPairMod,
        [ctrl](plKey key) { ctrl->setScrollCtrl(key); }, [ctrl] { return ctrl->getScrollCtrl(); },
        tr("(None)"));
}

void QGUIMultiLineEditCtrl::unsetScrollCtrl()
{
    pfGUIMultiLineEditCtrl* ctrl = pfGUIMultiLineEditCtrl::Convert(fCreatable, true);
    FormPattern::unsetKeyLink(
        fScrollCtrl, [ctrl](plKey key) { ctrl->setScrollCtrl(key); }, tr("(None)"));
}
