/*
 * Checks that layers, materials and layer animations keep their contents through binary bodies,
 * PRC text and page files. SurfacePage supplies a manager holding a small linked set of objects,
 * and most of the tests start from it. expectKeyedRoundTrips does the common work, comparing bytes
 * and text rather than single fields, while the page test names the fields one by one. The
 * functions in kvtest do the writing, reading and parsing, and also try shortened bodies and bad
 * text.
 */
#include "ObjectRoundTrip.h"
#include "Objects/Surface/hsGMaterial.h"
#include "Objects/Surface/plLayer.h"
#include "Objects/Surface/plLayerAnimation.h"
#include "TempDir.h"

namespace {

plLocation pageLocation()
{
    plLocation loc;
    loc.setSeqPrefix(6);
    loc.setPageNum(0);
    return loc;
}

// The class index must be one the factory can make as a keyed object, as the result is used
// unchecked.
hsKeyedObject* addRaw(plResManager& mgr, short type, const char* name)
{
    hsKeyedObject* obj = hsKeyedObject::Convert(plFactory::Create(type));
    obj->init(name);
    mgr.AddObject(pageLocation(), obj);
    return obj;
}

/// A page with a texture, two layers and a material using them.
struct SurfacePage {
    // The manager is a member, so the plain pointers below are of use only while the SurfacePage
    // lives.
    plResManager mgr;
    plLayer* base;
    plLayer* top;
    hsGMaterial* material;
    SurfacePage()
    {
        plPageInfo* page = new plPageInfo("Age", "Page");
        page->setLocation(pageLocation());
        mgr.AddPage(page);
        base = new plLayer;
        base->init("Base");
        mgr.AddObject(pageLocation(), base);
        top = new plLayer;
        top->init("Top ×");
        mgr.AddObject(pageLocation(), top);
        // The base layer must already have been given its key by init here, since only the key is
        // stored.
        top->setUnderLay(base->getKey());
        top->setTexture(addRaw(mgr, 4, "Tex")->getKey());
        // The values from here on are picked to expose loss: all 32 flag bits set, a UV source
        // above 16 bits, and fractions such as 0.12345f that need every digit to read back equal.
        top->fBlendFlags = 0xFFFFFFFF;
        top->fShadeFlags = 0x18;
        top->fOpacity = 0.12345f;
        top->fUVWSrc = 0x10000;
        top->fLODBias = -0.75f;
        top->fSpecularPower = 12.5f;
        top->fPreshade = hsColorRGBA { 0.1f, 0.2f, 0.3f, 0.4f };
        // Each matrix gets one marked entry at a different index, 12 here and 5 in the next, so
        // swapping the two matrices would show.
        top->fTransform.data[12] = 1.23456789f;
        top->fBumpEnvTransform.data[5] = -2.0f;
        material = new hsGMaterial;
        material->init("Mat");
        mgr.AddObject(pageLocation(), material);
        material->fCompFlags = 0x4021;
        // The order counts: base becomes layer 0 and top layer 1, and the page test picks top out
        // by that index.
        material->addLayer(base->getKey());
        material->addLayer(top->getKey());
        material->addPiggyBack(base->getKey());
    }
};

/// The body reads back to the same bytes, and the PRC text parsed in place
/// (a keyed object keeps its key) gives the same body and text again.
void expectKeyedRoundTrips(hsKeyedObject* obj, plResManager& mgr)
{
    // The helper runs for many classes, so the class name is added to any failure reported inside
    // it.
    SCOPED_TRACE(obj->ClassName());
    const std::vector<uint8_t> body = kvtest::bodyOf(obj, mgr);
    // The body is read into a new object made from the class index, then written again. Equal
    // bytes mean that no field in the body was dropped or altered.
    std::unique_ptr<plCreatable> copy = kvtest::readBody(obj->ClassIndex(), body, mgr);
    EXPECT_EQ(kvtest::bodyOf(copy.get(), mgr), body);
    const std::string text = kvtest::prcOf(obj);
    // This parses into obj itself, so the object the caller passed in has been through the text by
    // the time the helper returns.
    kvtest::parseInto(obj, text, mgr);
    EXPECT_EQ(kvtest::bodyOf(obj, mgr), body);
    EXPECT_EQ(kvtest::prcOf(obj), text);
}

} // namespace

TEST(SurfaceClasses, LayersAndMaterialsRoundTrip)
{
    SurfacePage p;
    expectKeyedRoundTrips(p.top, p.mgr);
    expectKeyedRoundTrips(p.base, p.mgr);
    expectKeyedRoundTrips(p.material, p.mgr);
    kvtest::expectTruncationsFail(p.top, p.mgr);
    kvtest::expectTruncationsFail(p.material, p.mgr);
}

TEST(SurfaceClasses, TheHierarchyConverts)
{
    // Index 68 makes a class derived from plLayer, so it must convert to every base up the chain,
    // while the material further down must not pass as a layer.
    std::unique_ptr<plCreatable> depth(plFactory::Create(68));
    ASSERT_TRUE(depth);
    EXPECT_TRUE(plLayer::Convert(depth.get()));
    EXPECT_TRUE(plLayerInterface::Convert(depth.get()));
    EXPECT_TRUE(plSynchedObject::Convert(depth.get()));
    std::unique_ptr<plCreatable> material(plFactory::Create(7));
    EXPECT_TRUE(hsGMaterial::Convert(material.get()));
    EXPECT_FALSE(plLayer::Convert(material.get()));
    EXPECT_EQ(plFactory::Create(0x41), nullptr);
}

TEST(SurfaceClasses, APageKeepsEveryField)
{
    TempDir dir;
    const std::string file = dir.file("surface.prp");
    {
        SurfacePage p;
        // The version is chosen before writing; the reading manager below is not told of it and
        // has to take it from the file.
        p.mgr.setVer(PlasmaVer::EoA, true);
        p.mgr.WritePage(file.c_str(), p.mgr.FindPage(pageLocation()));
    }
    plResManager mgr;
    mgr.ReadPage(file.c_str());
    hsGMaterial* material = hsGMaterial::Convert(mgr.getKeys(pageLocation(), 7)[0]->getObj());
    ASSERT_TRUE(material);
    // Asserted first because the next line reads element 1.
    ASSERT_EQ(material->fLayers.size(), 2u);
    plLayer* top = plLayer::Convert(material->fLayers[1]->getObj());
    ASSERT_TRUE(top);
    EXPECT_EQ(top->getKey()->getName(), "Top ×");
    EXPECT_EQ(top->getUnderLay(), material->fLayers[0]);
    EXPECT_EQ(top->getTexture()->getName(), "Tex");
    EXPECT_FALSE(top->getPixelShader());
    EXPECT_EQ(top->fBlendFlags, 0xFFFFFFFFu);
    // The comparison is exact, not within a tolerance, because the binary form must keep the float
    // bit for bit.
    EXPECT_EQ(top->fOpacity, 0.12345f);
    EXPECT_EQ(top->fUVWSrc, 0x10000);
    EXPECT_EQ(top->fTransform.data[12], 1.23456789f);
    EXPECT_EQ(top->fBumpEnvTransform.data[5], -2.0f);
    EXPECT_EQ(top->fPreshade.b, 0.3f);
    EXPECT_EQ(material->fCompFlags, 0x4021u);
    ASSERT_EQ(material->fPiggyBacks.size(), 1u);
    EXPECT_EQ(material->getLayer(0), material->fLayers[0]);
    // There are only two layers, so index 5 is out of range and must give an empty key instead of
    // failing.
    EXPECT_FALSE(material->getLayer(5));
}

TEST(SurfaceClasses, ABadMatrixIsRefusedAndChangesNothing)
{
    SurfacePage p;
    std::string text = kvtest::prcOf(p.top);
    const size_t at = text.find("<UVWTransform Values=\"");
    ASSERT_NE(at, std::string::npos);
    std::string shortMatrix = text;
    // The 22 characters of the opening are replaced by 26 that end in "1 2 ", so the old numbers
    // now start at at + 26.
    shortMatrix.replace(at, 22, "<UVWTransform Values=\"1 2 ");
    // Everything from there to the closing quote is erased, which leaves Values="1 2 " with two
    // numbers where sixteen are needed.
    const size_t end = shortMatrix.find('"', at + 26);
    shortMatrix.erase(at + 26, end - (at + 26));
    kvtest::expectParseFails(p.top, shortMatrix, p.mgr, "sixteen numbers");
}


TEST(LayerAnimations, EveryKindRoundTripsWithControllersAndTimeConverter)
{
    SurfacePage p;
    // All six objects are named "Anim" and differ by class index.
    for (short type : { short(67), short(69), short(70), short(71), short(142), short(240) }) {
        std::unique_ptr<plCreatable> made(plFactory::Create(type));
        plLayerAnimation* anim = plLayerAnimation::Convert(made.get());
        ASSERT_TRUE(anim) << type;
        // Animations share the layer interface but are not plLayer objects, so code that converts
        // to plLayer will not see them.
        EXPECT_TRUE(plLayer::Convert(made.get()) == nullptr);
        EXPECT_TRUE(plLayerInterface::Convert(made.get()));
        anim->init("Anim");
        anim->setTexture(p.top->getTexture());
        // The controller is made by index and handed over as a plain pointer; the assertion two
        // lines down catches an index that yields no controller.
        anim->setOpacityCtl(plController::Convert(plFactory::Create(559)));
        anim->setTransformCtl(plController::Convert(plFactory::Create(571)));
        ASSERT_TRUE(anim->getOpacityCtl());
        anim->fTimeConvert.fEnd = 4.5f;
        anim->fTimeConvert.fFlags = 0x3;
        // Convert gives null for any other class, so each of these blocks runs only for the kind
        // that has the extra field.
        if (plLayerMovie* movie = plLayerMovie::Convert(made.get()))
            movie->fMovieName = "intro.bik";
        if (plLayerSDLAnimation* sdl = plLayerSDLAnimation::Convert(made.get()))
            sdl->fVarName = "doorOpen";
        if (plLayerLinkAnimation* link = plLayerLinkAnimation::Convert(made.get())) {
            link->setLinkKey(p.material->getKey());
            link->fLeavingAge = false;
        }
        p.mgr.AddObject(pageLocation(), anim);
        // The manager holds the object now, so the unique_ptr must let go; otherwise it would
        // delete the object at the end of the pass while the manager still listed it.
        hsKeyedObject* obj = hsKeyedObject::Convert(made.release());
        expectKeyedRoundTrips(obj, p.mgr);
        kvtest::expectTruncationsFail(obj, p.mgr);
        // The object was parsed in place by the helper, so these values have come back out of the
        // text. The preshade controller was not set and must still be empty.
        plLayerAnimation* back = plLayerAnimation::Convert(obj);
        EXPECT_EQ(back->fTimeConvert.fEnd, 4.5f);
        EXPECT_TRUE(back->getTransformCtl());
        EXPECT_FALSE(back->getPreshadeCtl());
    }
    // 0xEF is 239, one below the last index in the list above, and the factory makes nothing for
    // it.
    EXPECT_EQ(plFactory::Create(0xEF), nullptr);
}
