/*
 * Creates the widgets at the head of an interface form and handles changes to the owner link. It
 * adds no layout and no flag boxes, so the form places the three widgets and fills the flag group
 * itself.
 */
#include "ObjInterfaceHead.h"

#include "FormPattern.h"
#include "Objects/Scene/plObjInterface.h"
#include "QCreatable.h"
#include "QCreatableLink.h"
#include "QFlagGroup.h"

ObjInterfaceHead::ObjInterfaceHead(
    QCreatable* form, plObjInterface* intf, const QString& groupTitle)
{
    ownerLink
        = FormPattern::keyLink(form, intf->getOwner(), QCreatable::tr("Owner Object"), QString());
    synchLink = FormPattern::basePartLink(form, QCreatable::tr("Synch Flags"), 40);
    flags = new QFlagGroup(groupTitle, form, 0, -1);
}

// The callbacks let the shared link code store a new owner and read back what the interface then
// holds.
void ObjInterfaceHead::setOwner(QCreatable* form, plObjInterface* intf)
{
    // The owner is a scene object.
    FormPattern::setKeyLink(
        form, ownerLink, intf->getOwner(), intf->getKey(), 1,
        [intf](plKey key) { intf->setOwner(key); }, [intf] { return intf->getOwner(); });
}

void ObjInterfaceHead::unsetOwner(plObjInterface* intf)
{
    // Clearing uses the same setter as setting, with the key supplied by unsetKeyLink().
    FormPattern::unsetKeyLink(ownerLink, [intf](plKey key) { intf->setOwner(key); });
}
