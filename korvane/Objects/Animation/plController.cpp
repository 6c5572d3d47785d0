/*
 * Keeps sub-controllers in a fixed set of owned slots and moves them to and from streams and tag
 * text. Subclasses answer SlotName and SlotClass, and the loops here use those answers for tags,
 * error texts and class checks. Streams identify a slot by position, tag text by name.
 */
#include "Objects/Animation/plController.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plFactory.h"

KV_REGISTER_ABSTRACT(plController);

// Null means either an empty slot or an index out of range.
plController* plController::getController(size_t slot) const
{
    return slot < fSlots.size() ? fSlots[slot].get() : nullptr;
}

// Takes ownership only after both checks pass, so when it throws the caller still owns ctl. Null
// empties the slot.
void plController::setController(size_t slot, plController* ctl)
{
    if (slot >= fSlots.size())
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("%s has no controller slot %zu", ClassName(), slot).c_str());
    if (ctl && !ctl->ClassInstance(SlotClass(slot)))
        throw hsBadParamException(__FILE__, __LINE__,
            plString::Format("The %s slot of %s takes a %s, not a %s", SlotName(slot), ClassName(),
                plFactory::ClassName(SlotClass(slot)), ctl->ClassName())
                .c_str());
    // Resetting a slot to the pointer it already holds would delete the controller still in use.
    if (fSlots[slot].get() != ctl)
        fSlots[slot].reset(ctl);
}

void plController::read(hsStream* S, plResManager* mgr)
{
    plCreatable::read(S, mgr);
    for (size_t i = 0; i < fSlots.size(); ++i)
        fSlots[i] = plReadSubObjectAs<plController>(S, mgr, SlotName(i));
    // Each sub-controller must be of its slot's class.
    for (size_t i = 0; i < fSlots.size(); ++i)
        if (fSlots[i] && !fSlots[i]->ClassInstance(SlotClass(i)))
            throw hsBadParamException(__FILE__, __LINE__,
                plString::Format("The %s controller of %s is a %s", SlotName(i), ClassName(),
                    fSlots[i]->ClassName())
                    .c_str());
}

void plController::write(hsStream* S, plResManager* mgr) const
{
    plCreatable::write(S, mgr);
    // Empty slots are written too, since read expects one entry for each slot.
    for (const auto& slot : fSlots)
        plWriteSubObject(S, mgr, slot.get());
}

void plController::IPrcWrite(pfPrcHelper* prc) const
{
    plCreatable::IPrcWrite(prc);
    for (size_t i = 0; i < fSlots.size(); ++i) {
        prc->writeSimpleTag(SlotName(i));
        plPrcWriteSubObject(prc, fSlots[i].get());
        prc->closeTag();
    }
}

void plController::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    for (size_t i = 0; i < fSlots.size(); ++i) {
        // Tags are matched by name, so they may come in any order, and a slot whose tag is absent
        // keeps its controller.
        if (tag->getName() != SlotName(i))
            continue;
        if (tag->countChildren() != 1)
            tag->fail(plString::Format("<%s> must hold one controller or <Null/>", SlotName(i)));
        auto ctl = plPrcParseSubObjectAs<plController>(tag->getFirstChild(), mgr);
        if (ctl && !ctl->ClassInstance(SlotClass(i)))
            tag->getFirstChild()->fail(plString::Format(
                "the %s slot takes a %s", SlotName(i), plFactory::ClassName(SlotClass(i))));
        fSlots[i] = std::move(ctl);
        return;
    }
    plCreatable::IPrcParse(tag, mgr);
}
