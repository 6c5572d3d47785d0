/*
 * Shows the keys a message forwarder sends to in an editable list, which commitEdits writes back
 * as a whole.
 */
#include "QMsgForwarder.h"

#include "FormPattern.h"
#include "Objects/Modifier/plMsgForwarder.h"
#include "QCreatableLink.h"
#include "QKeyList.h"

#include <QGridLayout>
#include <QLabel>

QMsgForwarder::QMsgForwarder(plCreatable* pCre, QWidget* parent)
    : QCreatable(pCre, plMsgForwarder::kClassIndex, parent)
{
    plMsgForwarder* obj = plMsgForwarder::Convert(fCreatable, true);

    QGridLayout* layout = FormPattern::formGrid(this);
    fKeys = FormPattern::keyList(obj->getKey(), obj->fForwardKeys, this);
    layout->addWidget(new QLabel(tr("Forward Keys:"), this), 0, 0);
    layout->addWidget(fKeys, 1, 0);
    fKeys->adjustColumns();
}

void QMsgForwarder::commitEdits()
{
    plMsgForwarder* obj = plMsgForwarder::Convert(fCreatable, true);
    // Both callbacks act on the form's own forwarder. Clearing is part of the commit because
    // addForwardKey alone could not drop a key that was removed from the list.
    FormPattern::commitKeyList(
        fKeys, [obj] { obj->clearForwardKeys(); }, [obj](plKey key) { obj->addForwardKey(key); });
}
