/*
 * Stores an environment map as its plBitmap part followed by six faces in Face order, and since
 * the stream holds no face count, read and write must walk fFaces alike.
 */
#include "Objects/Bitmap/plCubicEnvironmap.h"

#include "PRC/pfPrcHelper.h"
#include "PRC/pfPrcTag.h"

KV_REGISTER_CREATABLE(plCubicEnvironmap);

void plCubicEnvironmap::read(hsStream* S, plResManager* mgr)
{
    plBitmap::read(S, mgr);
    for (plMipmap& face : fFaces)
        face.read(S, mgr);
}

void plCubicEnvironmap::write(hsStream* S, plResManager* mgr) const
{
    plBitmap::write(S, mgr);
    for (const plMipmap& face : fFaces)
        face.write(S, mgr);
}

void plCubicEnvironmap::IPrcWrite(pfPrcHelper* prc) const
{
    plBitmap::IPrcWrite(prc);
    prc->writeSimpleTag("Faces");
    for (const plMipmap& face : fFaces)
        face.prcWrite(prc);
    prc->closeTag();
}

void plCubicEnvironmap::IPrcParse(const pfPrcTag* tag, plResManager* mgr)
{
    if (tag->getName() != "Faces") {
        plBitmap::IPrcParse(tag, mgr);
        return;
    }
    // Text with too few or too many faces is refused before one is replaced.
    if (tag->countChildren() != kNumFaces)
        tag->fail("<Faces> needs six <plMipmap> elements");
    for (size_t i = 0; i < kNumFaces; ++i) {
        const pfPrcTag* child = tag->getChild(i);
        if (child->getName() != "plMipmap")
            child->fail("<Faces> holds only <plMipmap> elements");
        // The face is parsed aside and moved in once complete, so a failure leaves fFaces[i] as it
        // was.
        plMipmap face;
        face.prcParseChildren(child, mgr);
        fFaces[i] = std::move(face);
    }
}
