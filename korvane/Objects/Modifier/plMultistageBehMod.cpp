/*
 * Carries a multistage behaviour to and from the stream and PRC, along with the stages it owns.
 * The plain fields go through visitFields, while the stages follow as sub-objects, one by one.
 * fStages holds raw owning pointers, so reading and parsing both free the old stages before they
 * add new ones.
 */
#include "Objects/Modifier/plMultistageBehMod.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "Stream/hsStream.h"

#include <utility>

KV_REGISTER_CREATABLE(plMultistageBehMod);

plMultistageBehMod::~plMultistageBehMod()
{
    plDeleteAll(fStages);
}

plMultistageBehMod& plMultistageBehMod::operator=(plMultistageBehMod&& other)
{
    if (this == &other)
        return *this;
    // Moves only the base part, so the members of other used below are still intact.
    plSingleModifier::operator=(std::move(other));
    fFreezePhys = other.fFreezePhys;
    fSmartSeek = other.fSmartSeek;
    fReverseFBControlsOnRelease = other.fReverseFBControlsOnRelease;
    fReceivers = std::move(other.fReceivers);
    // The other behaviour frees the stages this one held.
    std::swap(fStages, other.fStages);
    return *this;
}

void plMultistageBehMod::addStage(plAnimStage* stage)
{
    if (stage)
        fStages.push_back(stage);
}

void plMultistageBehMod::delStage(unsigned int index)
{
    if (index >= fStages.size())
        throw hsBadParamException(__FILE__, __LINE__, "Stage index out of range");
    // Erasing a raw pointer does not free what it points to, so the stage is deleted first.
    delete fStages[index];
    fStages.erase(fStages.begin() + index);
}

void plMultistageBehMod::read(hsStream* S, plResManager* mgr)
{
    plSingleModifier::read(S, mgr);
    plReadFields(S, mgr, *this);
    uint32_t count = plReadSubObjectCount(S, "stage");
    plDeleteAll(fStages);
    for (uint32_t i = 0; i < count; ++i) {
        auto stage = plReadSubObjectAs<plAnimStage>(S, mgr, "Stage");
        if (!stage)
            throw hsBadParamException(__FILE__, __LINE__, "Empty stage in a multistage behaviour");
        // The list owns the stage from here on, so if a later stage throws, the destructor still
        // frees this one.
        fStages.push_back(stage.release());
    }
}

void plMultistageBehMod::write(hsStream* S, plResManager* mgr) const
{
    plSingleModifier::write(S, mgr);
    plWriteFields(S, mgr, *this);
    S->writeInt(uint32_t(fStages.size()));
    for (const plAnimStage* stage : fStages)
        plWriteSubObject(S, mgr, stage);
}

void plMultistageBehMod::IPrcWrite(pfPrcHelper* prc) const
{
    plSingleModifier::IPrcWrite(prc);
    plPrcWriteFields(prc, "BehaviorParams", *this);
    prc->writeSimpleTag("Stages", fStages.empty());
    // With no stages the tag was written as an empty one, so there is nothing to close.
    if (fStages.empty())
        return;
    for (const plAnimStage* stage : fStages)
        stage->prcWrite(prc);
    prc->closeTag();
}

void plMultistageBehMod::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "BehaviorParams") {
        plPrcParseFields(tag, mgr, *this);
    } else if (tag->getName() == "Stages") {
        // A Stages tag replaces the whole list instead of adding to it.
        plDeleteAll(fStages);
        for (const auto& child : tag->getChildren()) {
            auto stage = plPrcParseSubObjectAs<plAnimStage>(child.get(), mgr);
            if (!stage)
                child->fail("a stage cannot be <Null>");
            fStages.push_back(stage.release());
        }
    } else {
        plSingleModifier::IPrcParse(tag, mgr);
    }
}
