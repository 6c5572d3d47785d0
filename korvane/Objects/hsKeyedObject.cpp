/*
 * Keeps an object and its key pointing at each other. setKey is where a link is made, for init as
 * well, and the destructor breaks it; both let go of a key only while that key still points at
 * this object. The PRC side writes the key but, when parsing, checks only the form of <Self>.
 */
#include "Objects/hsKeyedObject.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"

KV_REGISTER_CREATABLE(hsKeyedObject);

hsKeyedObject::~hsKeyedObject()
{
    if (fKey && fKey->getObj() == this)
        fKey->setObj(nullptr);
}

hsKeyedObject& hsKeyedObject::operator=(const hsKeyedObject& other)
{
    plCreatable::operator=(other);
    return *this;
}

hsKeyedObject& hsKeyedObject::operator=(hsKeyedObject&& other)
{
    plCreatable::operator=(std::move(other));
    return *this;
}

void hsKeyedObject::init(const plString& name)
{
    if (fKey) {
        fKey->setName(name);
        return;
    }
    plKey key(new plKeyData(plUoid(plLocation(), ClassIndex(), name)));
    setKey(key);
}

void hsKeyedObject::setKey(const plKey& key)
{
    // Without the getObj test, a key since given to another object would lose that object.
    if (fKey && fKey != key && fKey->getObj() == this)
        fKey->setObj(nullptr);
    fKey = key;
    if (fKey)
        fKey->setObj(this);
}

void hsKeyedObject::IPrcWrite(pfPrcHelper* prc) const
{
    prc->writeSimpleTag("Self");
    plResManager::PrcWriteKey(prc, fKey);
    prc->closeTag();
}

void hsKeyedObject::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "Self") {
        if (tag->countChildren() != 1 || tag->getFirstChild()->getName() != "plKey")
            tag->fail("<Self> must hold exactly one <plKey>");
        return;
    }
    plCreatable::IPrcParse(tag, mgr);
}
