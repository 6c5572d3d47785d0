/*
 * Carries the owner key and the property bits through the binary and the text form, after the
 * plSynchedObject part. In text the bits become a list of decimal positions, which parsing turns
 * back into a bit vector.
 */
#include "Objects/Scene/plObjInterface.h"

#include "Objects/plKeyListIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

KV_REGISTER_ABSTRACT(plObjInterface);

void plObjInterface::read(hsStream* S, plResManager* mgr)
{
    plSynchedObject::read(S, mgr);
    fOwner = mgr->readKey(S);
    fProps.read(S);
}

void plObjInterface::write(hsStream* S, plResManager* mgr) const
{
    plSynchedObject::write(S, mgr);
    mgr->writeKey(S, fOwner);
    fProps.write(S);
}

void plObjInterface::IPrcWrite(pfPrcHelper* prc) const
{
    plSynchedObject::IPrcWrite(prc);
    plKeyListIO::prcWriteKey(prc, "Owner", fOwner);
    prc->startTag("Properties");
    plString bits;
    // Bits 0 and 5 give "0 5"; with none set the string stays empty.
    for (size_t i = 0; i < fProps.size(); ++i) {
        if (fProps.get(i))
            bits += plString::Format(bits.empty() ? "%zu" : " %zu", i);
    }
    prc->writeParam("Set", bits);
    prc->endTag(true);
}

void plObjInterface::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "Owner") {
        fOwner = plKeyListIO::prcParseKey(tag, mgr);
    } else if (tag->getName() == "Properties") {
        // Bits the list leaves out must end up off, so the old ones go first; a missing Set yields
        // an empty string and leaves them all off.
        fProps.clear();
        const std::string bits = tag->getParam("Set", "").str();
        size_t pos = 0;
        while (pos < bits.size()) {
            while (pos < bits.size() && bits[pos] == ' ')
                ++pos;
            if (pos >= bits.size())
                break;
            // For "0 5" the first word ends at 1; the next pass skips the space, finds no other
            // and ends "5" at the length, 3.
            size_t end = bits.find(' ', pos);
            if (end == std::string::npos)
                end = bits.size();
            const std::string word = bits.substr(pos, end - pos);
            char* stop = nullptr;
            // For "5x" stop rests on the x, and "-1" wraps to a huge value, so the test below
            // rejects both.
            const unsigned long bit = strtoul(word.c_str(), &stop, 10);
            // Property bits are few; a huge number is a typing error, not a vector to grow.
            if (word.empty() || *stop != '\0' || bit >= 1024)
                tag->fail(plString::Format("\"%s\" is not a property bit", word.c_str()));
            fProps.set(bit);
            pos = end;
        }
    } else {
        plSynchedObject::IPrcParse(tag, mgr);
    }
}
