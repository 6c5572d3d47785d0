/*
 * Checks how a resource manager stores single objects and key references in a stream, and which
 * keys it files along the way. Objects and keys are written to a RAM stream, which is rewound and
 * read back through the same manager. An object's own key comes back as a separate, unfiled key,
 * while a key reference resolves to the filed key for that uoid. Objects from ReadCreatable belong
 * to the caller; those given to AddObject pass to the manager.
 */
#include "Debug/hsExceptions.h"
#include "Objects/hsKeyedObject.h"
#include "Objects/plRawCreatable.h"
#include "Objects/plRawKeyedObject.h"
#include "ResManager/plResManager.h"
#include "Stream/hsRAMStream.h"

#include <gtest/gtest.h>

#include <memory>

TEST(CreatableTest, KeyedRecordIsClassThenOwnKeyThenBody)
{
    plResManager mgr;
    plRawKeyedObject obj(0x7C);
    obj.setData({ 1, 2, 3 });
    obj.init("Door");
    obj.getKey()->getUoid().setLocation(plLocation(4, 1));
    for (PlasmaVer ver :
        { PlasmaVer(PlasmaVer::PotS), PlasmaVer(PlasmaVer::MOUL), PlasmaVer(PlasmaVer::EoA) }) {
        // The stream carries the version, so one object is written with a different stored class
        // index in each round.
        hsRAMStream S(ver);
        mgr.WriteCreatable(&S, &obj);
        S.rewind();
        EXPECT_EQ(short(S.readShort()), obj.ClassIndex(ver));
        plUoid own;
        own.read(&S);
        EXPECT_TRUE(own.sameObject(obj.getKey()->getUoid()));
        // Once the class index and the key are consumed, just the three body bytes may be left.
        EXPECT_EQ(S.remaining(), 3u);

        S.rewind();
        std::unique_ptr<plCreatable> back(mgr.ReadCreatable(&S));
        auto* raw = dynamic_cast<plRawKeyedObject*>(back.get());
        ASSERT_TRUE(raw);
        EXPECT_EQ(raw->getData(), obj.getData());
        EXPECT_EQ(raw->getKey()->getName(), "Door");
        // The copy has a key of its own although the uoids match. Filing it would put a second key
        // for "Door" in the collector.
        EXPECT_NE(raw->getKey(), obj.getKey());
        EXPECT_FALSE(mgr.getKeyCollector().isFiled(raw->getKey()));
    }
}

TEST(CreatableTest, SizeBoundsTheRecordAndKeylessObjectsCarryNoKey)
{
    plResManager mgr;
    plRawCreatable msg(0x250);
    msg.setData({ 9, 8, 7, 6 });
    hsRAMStream S(PlasmaVer::MOUL);
    mgr.WriteCreatable(&S, &msg);
    uint32_t size = S.size();
    // Two bytes of class index and four of data; a key would have made the record longer.
    EXPECT_EQ(size, 6u);
    S.writeInt(0xDEADBEEF); // something after the record
    S.rewind();
    // The size tells the reader where the body ends. The four bytes that follow must still be
    // there for readInt.
    std::unique_ptr<plCreatable> back(mgr.ReadCreatable(&S, true, int(size)));
    ASSERT_TRUE(back);
    EXPECT_EQ(back->ClassIndex(), 0x250);
    EXPECT_EQ(dynamic_cast<plRawCreatable*>(back.get())->getData(), msg.getData());
    EXPECT_EQ(S.readInt(), 0xDEADBEEFu);

    S.rewind();
    // The stream holds ten bytes in all, so a claimed size of 1000 must be refused.
    EXPECT_THROW(mgr.ReadCreatable(&S, false, 1000), hsException);
}

TEST(CreatableTest, NullMarkerAndUnknownClassesGiveNoObject)
{
    plResManager mgr;
    hsRAMStream S(PlasmaVer::PotS);
    mgr.WriteCreatable(&S, nullptr);
    S.rewind();
    EXPECT_EQ(mgr.ReadCreatable(&S), nullptr);

    hsRAMStream unknown(PlasmaVer::PotS);
    unknown.writeShort(0x4FF); // names no class
    unknown.writeInt(1);
    unknown.rewind();
    EXPECT_EQ(mgr.ReadCreatable(&unknown), nullptr);
    // With no size given, the rest of the stream counts as the unknown record and is skipped.
    EXPECT_EQ(unknown.remaining(), 0u);

    hsRAMStream cut(PlasmaVer::PotS);
    // Class 1 is known, so a record that breaks off inside its key is an error and not a null
    // result.
    cut.writeShort(0x0001);
    cut.writeShort(0x0000);
    cut.rewind();
    EXPECT_THROW(mgr.ReadCreatable(&cut), hsException);
}

TEST(CreatableTest, KeyReferencesResolveToTheFiledKey)
{
    plResManager mgr;
    auto* page = new plPageInfo("Age", "Page");
    page->setLocation(plLocation(1, 1));
    mgr.AddPage(page);
    auto* target = new hsKeyedObject;
    target->init("Target");
    mgr.AddObject(plLocation(1, 1), target);

    hsRAMStream S(PlasmaVer::MOUL);
    mgr.writeKey(&S, target->getKey());
    mgr.writeKey(&S, plKey());
    plUoid elsewhere(plLocation(2, 7), 1, "Far Away");
    // No page exists at this location, and farKey itself is not filed, so the manager has to make
    // and file a key of its own for the reference.
    plKey farKey(new plKeyData(elsewhere));
    mgr.writeKey(&S, farKey);
    S.rewind();
    EXPECT_EQ(mgr.readKey(&S), target->getKey());
    EXPECT_FALSE(mgr.readKey(&S).exists());
    plKey dangling = mgr.readKey(&S);
    EXPECT_TRUE(dangling->getUoid().sameObject(elsewhere));
    EXPECT_FALSE(dangling.isLoaded());
    EXPECT_TRUE(mgr.getKeyCollector().isFiled(dangling));
    // A second reference to the same object gives the same key.
    hsRAMStream again(PlasmaVer::MOUL);
    mgr.writeKey(&again, farKey);
    again.rewind();
    EXPECT_EQ(mgr.readKey(&again), dangling);

    hsRAMStream bad(PlasmaVer::MOUL);
    // A reference starts with a byte that tells whether a key follows; 7 is not an accepted value.
    bad.writeByte(7);
    bad.rewind();
    EXPECT_THROW(mgr.readKey(&bad), hsBadParamException);
}

TEST(CreatableTest, DelObjectFreesOnlyFiledObjects)
{
    plResManager mgr;
    auto* obj = new hsKeyedObject;
    obj->init("Loose");
    plKey key = obj->getKey();
    // The object must survive this call, because it is handed to AddObject below.
    mgr.DelObject(key); // not the manager's: left alone
    EXPECT_TRUE(key.isLoaded());
    mgr.AddObject(plLocation(3, 3), obj);
    mgr.DelObject(key);
    // The handle stays usable after the object is gone and merely reports that nothing is loaded.
    EXPECT_FALSE(key.isLoaded());
    EXPECT_FALSE(mgr.getKeyCollector().isFiled(key));
}
