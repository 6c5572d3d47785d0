/*
 * Saves and loads animated layers in a binary and a text form. Each class lets its parent write or
 * read first and then adds its own data: six controllers at the base, then a time converter, then
 * a link, a movie name or a variable name. Binary data is told apart by position, so read and
 * write must keep the same order. In text, each IPrcParse takes the elements it knows and passes
 * the rest up the class chain.
 */
#include "Objects/Surface/plLayerAnimation.h"

#include "Objects/plFieldIO.h"
#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"
#include "ResManager/plResManager.h"
#include "Stream/hsStream.h"

KV_REGISTER_ABSTRACT(plLayerAnimationBase);
KV_REGISTER_CREATABLE(plLayerAnimation);
KV_REGISTER_CREATABLE(plLayerLinkAnimation);
KV_REGISTER_CREATABLE(plLayerMovie);
// plLayerBink and plLayerAVI use plLayerMovie's methods unchanged, so registration is all they
// need here.
KV_REGISTER_CREATABLE(plLayerBink);
KV_REGISTER_CREATABLE(plLayerAVI);
KV_REGISTER_CREATABLE(plLayerSDLAnimation);

namespace {
// Sets both the order in which read expects the controllers and their text element names. The
// member lists in controller, write and IPrcWrite follow the same order, so a change here must be
// made in all of them.
const char* const kControllerNames[]
    = { "PreshadeCtl", "RuntimeCtl", "AmbientCtl", "SpecularCtl", "OpacityCtl", "TransformCtl" };
}

// Maps an element name to the member that owns that controller, so that read and IPrcParse can
// assign through it. OpacityCtl, at index 4, yields &fOpacityCtl; an unknown name yields null.
std::unique_ptr<plController>* plLayerAnimationBase::controller(const plString& name)
{
    std::unique_ptr<plController>* slots[] = { &fPreshadeCtl, &fRuntimeCtl, &fAmbientCtl,
        &fSpecularCtl, &fOpacityCtl, &fTransformCtl };
    for (size_t i = 0; i < 6; ++i) {
        if (name == kControllerNames[i])
            return slots[i];
    }
    return nullptr;
}

void plLayerAnimationBase::read(hsStream* S, plResManager* mgr)
{
    plLayerInterface::read(S, mgr);
    // The names come from the table that controller searches, so its result is never null here.
    // Assigning frees a controller held before.
    for (const char* name : kControllerNames)
        *controller(name) = plReadSubObjectAs<plController>(S, mgr, name);
}

void plLayerAnimationBase::write(hsStream* S, plResManager* mgr) const
{
    plLayerInterface::write(S, mgr);
    // An empty slot is passed on as null rather than skipped, because read expects six entries.
    for (const plController* ctl : { fPreshadeCtl.get(), fRuntimeCtl.get(), fAmbientCtl.get(),
             fSpecularCtl.get(), fOpacityCtl.get(), fTransformCtl.get() })
        plWriteSubObject(S, mgr, ctl);
}

void plLayerAnimationBase::IPrcWrite(pfPrcHelper* prc) const
{
    plLayerInterface::IPrcWrite(prc);
    const plController* ctls[] = { fPreshadeCtl.get(), fRuntimeCtl.get(), fAmbientCtl.get(),
        fSpecularCtl.get(), fOpacityCtl.get(), fTransformCtl.get() };
    for (size_t i = 0; i < 6; ++i) {
        // The element is written even for an empty slot, since parsing wants exactly one child in
        // it.
        prc->writeSimpleTag(kControllerNames[i]);
        plPrcWriteSubObject(prc, ctls[i]);
        prc->closeTag();
    }
}

void plLayerAnimationBase::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    std::unique_ptr<plController>* slot = controller(tag->getName());
    if (!slot) {
        plLayerInterface::IPrcParse(tag, mgr);
        return;
    }
    if (tag->countChildren() != 1)
        tag->fail(plString::Format("<%s> holds one controller or <Null/>", tag->getName().c_str()));
    *slot = plPrcParseSubObjectAs<plController>(tag->getFirstChild(), mgr);
}

void plLayerAnimation::read(hsStream* S, plResManager* mgr)
{
    plLayerAnimationBase::read(S, mgr);
    // Reading into a local first leaves the old converter in place if the read throws.
    plAnimTimeConvert atc;
    atc.read(S, mgr);
    fTimeConvert = std::move(atc);
}

void plLayerAnimation::write(hsStream* S, plResManager* mgr) const
{
    plLayerAnimationBase::write(S, mgr);
    fTimeConvert.write(S, mgr);
}

void plLayerAnimation::IPrcWrite(pfPrcHelper* prc) const
{
    plLayerAnimationBase::IPrcWrite(prc);
    prc->writeSimpleTag("TimeConvert");
    fTimeConvert.prcWrite(prc);
    prc->closeTag();
}

void plLayerAnimation::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "TimeConvert") {
        plLayerAnimationBase::IPrcParse(tag, mgr);
        return;
    }
    const pfPrcTag* child = tag->getFirstChild();
    // The count is tested first, so child is not dereferenced when the element is empty.
    if (tag->countChildren() != 1 || child->getName() != "plAnimTimeConvert")
        tag->fail("<TimeConvert> holds one <plAnimTimeConvert>");
    // Parsing starts from a fresh converter, so no setting of the old one can linger.
    plAnimTimeConvert atc;
    atc.prcParseChildren(child, mgr);
    fTimeConvert = std::move(atc);
}

void plLayerLinkAnimation::read(hsStream* S, plResManager* mgr)
{
    plLayerAnimation::read(S, mgr);
    fLinkKey = mgr->readKey(S);
    fLeavingAge = S->readBool();
}

void plLayerLinkAnimation::write(hsStream* S, plResManager* mgr) const
{
    plLayerAnimation::write(S, mgr);
    mgr->writeKey(S, fLinkKey);
    S->writeBool(fLeavingAge);
}

void plLayerLinkAnimation::IPrcWrite(pfPrcHelper* prc) const
{
    plLayerAnimation::IPrcWrite(prc);
    // The flag is a parameter of the opening tag and the key its only child, which is the shape
    // IPrcParse checks for.
    prc->startTag("LinkParams");
    prc->writeParam("LeavingAge", fLeavingAge);
    prc->endTag();
    plResManager::PrcWriteKey(prc, fLinkKey);
    prc->closeTag();
}

void plLayerLinkAnimation::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "LinkParams") {
        plLayerAnimation::IPrcParse(tag, mgr);
        return;
    }
    fLeavingAge = tag->getParamBool("LeavingAge");
    if (tag->countChildren() != 1)
        tag->fail("<LinkParams> holds one <plKey>");
    fLinkKey = mgr->prcParseKey(tag->getFirstChild());
}

void plLayerMovie::read(hsStream* S, plResManager* mgr)
{
    plLayerAnimation::read(S, mgr);
    fMovieName = S->readSafeStr();
}

void plLayerMovie::write(hsStream* S, plResManager* mgr) const
{
    plLayerAnimation::write(S, mgr);
    S->writeSafeStr(fMovieName);
}

void plLayerMovie::IPrcWrite(pfPrcHelper* prc) const
{
    plLayerAnimation::IPrcWrite(prc);
    prc->startTag("Movie");
    prc->writeParam("Name", fMovieName);
    // Passing true also closes the element, so no closeTag follows.
    prc->endTag(true);
}

void plLayerMovie::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "Movie")
        fMovieName = tag->getParam("Name");
    else
        plLayerAnimation::IPrcParse(tag, mgr);
}

void plLayerSDLAnimation::read(hsStream* S, plResManager* mgr)
{
    plLayerAnimation::read(S, mgr);
    fVarName = S->readSafeStr();
}

void plLayerSDLAnimation::write(hsStream* S, plResManager* mgr) const
{
    plLayerAnimation::write(S, mgr);
    S->writeSafeStr(fVarName);
}

void plLayerSDLAnimation::IPrcWrite(pfPrcHelper* prc) const
{
    plLayerAnimation::IPrcWrite(prc);
    prc->startTag("SDLVariable");
    prc->writeParam("Name", fVarName);
    prc->endTag(true);
}

void plLayerSDLAnimation::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() == "SDLVariable")
        fVarName = tag->getParam("Name");
    else
        plLayerAnimation::IPrcParse(tag, mgr);
}
