#ifndef PAGEWRIGHT_OBJINTERFACEHEAD_H
#define PAGEWRIGHT_OBJINTERFACEHEAD_H

#include <QString>

class QCreatable;
class QCreatableLink;
class QFlagGroup;
class plObjInterface;

/// The head every interface form starts with: the "Owner Object" key link,
/// the "Synch Flags" link and the group of property flags.
struct ObjInterfaceHead {
    ObjInterfaceHead(QCreatable* form, plObjInterface* intf, const QString& groupTitle);

    /// The set and unset slots of the owner link.
    void setOwner(QCreatable* form, plObjInterface* intf);
    void unsetOwner(plObjInterface* intf);

    QCreatableLink* ownerLink;
    QCreatableLink* synchLink;
    QFlagGroup* flags;
};

#endif
