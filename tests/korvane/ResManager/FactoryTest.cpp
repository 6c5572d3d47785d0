/*
 * Checks the tables that tie class indices to names, to new objects and to the indices stored by
 * each game version, along with the cleaning of file names. plFactory works on unified indices,
 * and pdUnifiedTypeMap translates between those and the stored ones. Most tests walk an index
 * range in both directions, so a gap or a duplicate shows up as a mismatch.
 */
#include "Objects/hsKeyedObject.h"
#include "Objects/plRawCreatable.h"
#include "Objects/plRawKeyedObject.h"
#include "ResManager/CleanFileName.h"
#include "ResManager/pdUnifiedTypeMap.h"
#include "ResManager/plFactory.h"

#include <gtest/gtest.h>

#include <memory>

// The classes the page editor offers for new objects.
static const short kNewObjectTypes[] = { 83, 18, 19, 17, 44, 21, 5, 36, 214, 22, 173, 303, 161, 186,
    98, 152, 185, 165, 189, 172, 177, 170, 282, 238, 281, 268, 187, 198, 171, 175, 290, 203, 6, 67,
    71, 70, 68, 142, 69, 240, 7, 4, 168, 193, 119, 252, 43, 213, 162, 0, 1, 211, 28, 72, 41, 61,
    243, 20, 141, 73, 150, 132 };

TEST(FactoryTest, CreatesEveryNewObjectClassAsKeyedObject)
{
    for (short idx : kNewObjectTypes) {
        std::unique_ptr<plCreatable> obj(plFactory::Create(idx));
        // The assertion comes first because the next checks dereference the object.
        ASSERT_TRUE(obj) << idx;
        EXPECT_EQ(obj->ClassIndex(), idx);
        EXPECT_TRUE(hsKeyedObject::Convert(obj.get(), true)) << idx;
    }
}

TEST(FactoryTest, UnknownIndicesGiveNullAndAPlaceholderName)
{
    // The list mixes negative values, a gap between known classes (155) and values at the upper
    // end of the range. As a short, 0x8000 is -32768, so it also tests indexing with a negative
    // number.
    for (short idx : { short(-1), short(155), short(0x500), short(0x4FF), short(0x8000) }) {
        EXPECT_EQ(plFactory::Create(idx), nullptr) << idx;
        EXPECT_STREQ(plFactory::ClassName(idx), "(INVALID)");
        // The type map gives null where the factory gives a printable placeholder, so callers of
        // the map must check before they use the name.
        EXPECT_EQ(pdUnifiedTypeMap::ClassName(idx), nullptr);
    }
    EXPECT_EQ(plFactory::ClassIndex("plNoSuchClass"), -1);
    EXPECT_EQ(plFactory::ClassIndex(nullptr), -1);
}

TEST(FactoryTest, NamesAndIndicesAgree)
{
    // These fixed pairs anchor the table. The loop below would still pass if names and indices
    // were shifted together.
    EXPECT_STREQ(plFactory::ClassName(1), "plSceneObject");
    EXPECT_STREQ(plFactory::ClassName(7), "hsGMaterial");
    EXPECT_STREQ(plFactory::ClassName(0x4C), "plDrawableSpans");
    EXPECT_STREQ(plFactory::ClassName(163), "pfGUIControlMod");
    EXPECT_STREQ(plFactory::ClassName(587), "plEventCallbackMsg");
    for (short i = 0; i < 0x500; ++i) {
        if (plFactory::IsValidClass(i)) {
            // Two classes with the same name would fail here, since the name can lead back to just
            // one of them.
            EXPECT_EQ(plFactory::ClassIndex(plFactory::ClassName(i)), i) << i;
        }
    }
}

TEST(FactoryTest, KeylessClassesAreCreatables)
{
    std::unique_ptr<plCreatable> obj(plFactory::Create(596));
    ASSERT_TRUE(obj);
    EXPECT_FALSE(obj->isKeyed());
    // A keyless class converts to null, the same answer as for a null pointer.
    EXPECT_EQ(hsKeyedObject::Convert(obj.get()), nullptr);
    EXPECT_STREQ(obj->ClassName(), "plAnimTimeConvert");
}

TEST(FactoryTest, ConvertNeverThrowsAndGivesNullForOtherClasses)
{
    EXPECT_EQ(hsKeyedObject::Convert(nullptr, true), nullptr);
    plRawCreatable keyless(600);
    EXPECT_EQ(hsKeyedObject::Convert(&keyless, true), nullptr);
    plRawKeyedObject raw(1);
    // Conversion gives back the same object, not a copy, so ownership stays with the caller.
    EXPECT_EQ(hsKeyedObject::Convert(&raw, false), &raw);
    // The raw object stands in for class 1 and must also answer to its base: 2 is the index under
    // which plain hsKeyedObject instances are filed.
    EXPECT_TRUE(raw.ClassInstance(1));
    EXPECT_TRUE(raw.ClassInstance(2));
    EXPECT_FALSE(raw.ClassInstance(40));
}

TEST(TypeMapTest, EveryVersionMapsNamedClassesBothWays)
{
    for (PlasmaVer ver : { PlasmaVer(0), PlasmaVer(PlasmaVer::Prime), PlasmaVer(PlasmaVer::PotS),
             PlasmaVer(PlasmaVer::MOUL), PlasmaVer(PlasmaVer::EoA), PlasmaVer(PlasmaVer::HexIsle),
             PlasmaVer(PlasmaVer::Universal) }) {
        for (short i = 0; i < 0x500; ++i) {
            short stored = pdUnifiedTypeMap::MappedToPlasma(i, ver);
            if (!plFactory::IsValidClass(i)) {
                // An index without a class has no stored form in any of these versions.
                EXPECT_EQ(stored, -1);
                continue;
            }
            ASSERT_GE(stored, 0);
            EXPECT_EQ(pdUnifiedTypeMap::PlasmaToMapped(stored, ver), i);
        }
        // 0x8000 is outside the class range but passes through unchanged instead of becoming -1.
        EXPECT_EQ(pdUnifiedTypeMap::MappedToPlasma(short(0x8000), ver), short(0x8000));
    }
    // MOUL stores class 1 as 1 + 0x600 = 0x601. A stored 1 therefore names nothing there, and the
    // reverse lookup gives -1.
    EXPECT_EQ(pdUnifiedTypeMap::MappedToPlasma(1, PlasmaVer::MOUL), 0x601);
    EXPECT_EQ(pdUnifiedTypeMap::PlasmaToMapped(1, PlasmaVer::MOUL), -1);
    EXPECT_STREQ(pdUnifiedTypeMap::ClassName(0x601, PlasmaVer::MOUL), "plSceneObject");
}

TEST(CleanFileNameTest, ReplacesCharactersFileNamesCannotHold)
{
    // Each forbidden character becomes one underscore, so the length stays the same.
    EXPECT_EQ(CleanFileName("a/b:c*d?e\"f<g>h|i\\j", false), "a_b_c_d_e_f_g_h_i_j");
    EXPECT_EQ(CleanFileName("tab\there", false), "tab_here");
    // The dots are replaced here because "." and ".." name directories; a dot within a longer name
    // is a different matter.
    EXPECT_EQ(CleanFileName("..", false), "__");
    EXPECT_EQ(CleanFileName(".", false), "_");
    EXPECT_EQ(CleanFileName("Café Straße", false), "Café Straße");
    // With true as the second argument the slash is kept, so a relative path can be cleaned in one
    // call.
    EXPECT_EQ(CleanFileName("dir/file", true), "dir/file");
}
