/*
 * Checks that key handles stay usable after their objects are gone, and that the collector files
 * keys by location and class. A plKey is a shared handle to a plKeyData, and the object behind it
 * can be deleted, unloaded or destroyed with its manager while the handle lives on. The collector
 * gives out object IDs when keys are added and follows later renames and moves.
 */
#include "Objects/hsKeyedObject.h"
#include "ResManager/plKeyCollector.h"
#include "ResManager/plResManager.h"

#include <gtest/gtest.h>

namespace {

// init gives the object its key. Nobody owns the result until it is passed to AddObject.
hsKeyedObject* newObject(const char* name)
{
    auto* obj = new hsKeyedObject;
    obj->init(name);
    return obj;
}

void addPage(plResManager& mgr, const plLocation& loc, const char* name)
{
    auto* page = new plPageInfo("Age", name);
    page->setLocation(loc);
    mgr.AddPage(page);
}

} // namespace

TEST(KeyTest, HandleOutlivesObjectPageAndManager)
{
    // Declared outside the inner block so that the handles outlive the manager, each losing its
    // object in a different way.
    plKey afterDelete, afterUnload, afterManager;
    {
        plResManager mgr;
        plLocation loc(1, 0);
        addPage(mgr, loc, "Page");
        hsKeyedObject* a = newObject("a");
        hsKeyedObject* b = newObject("b");
        hsKeyedObject* c = newObject("c");
        mgr.AddObject(loc, a);
        mgr.AddObject(loc, b);
        afterDelete = a->getKey();
        afterUnload = b->getKey();
        mgr.DelObject(afterDelete);
        EXPECT_FALSE(afterDelete.isLoaded());
        // Plain hsKeyedObject instances are filed under class 2; just "b" is left there.
        EXPECT_EQ(mgr.getKeys(loc, 2).size(), 1u);

        plLocation other(1, 1);
        addPage(mgr, other, "Other");
        mgr.AddObject(other, c);
        afterManager = c->getKey();
        // "c" is on another page, so it must stay loaded until the manager itself is destroyed.
        mgr.UnloadPage(loc);
        EXPECT_FALSE(afterUnload.isLoaded());
        EXPECT_TRUE(afterManager.isLoaded());
    }
    EXPECT_FALSE(afterManager.isLoaded());
    EXPECT_EQ(afterDelete->getName(), "a");
    EXPECT_EQ(afterUnload->getName(), "b");
    EXPECT_EQ(afterManager->getName(), "c");
}

TEST(KeyTest, IdentityNotNamesDecidesEquality)
{
    // Both keys hold equal uoids in separate plKeyData, so they differ, while a copied handle
    // compares equal.
    plKey a(new plKeyData(plUoid(plLocation(1, 1), 2, "same")));
    plKey b(new plKeyData(plUoid(plLocation(1, 1), 2, "same")));
    plKey a2 = a;
    EXPECT_EQ(a, a2);
    EXPECT_NE(a, b);
    EXPECT_FALSE(plKey().exists());
    EXPECT_EQ(plKey().toString(), "(NULL)");
}

TEST(KeyCollectorTest, FilesByClassAndGivesUniqueObjectIds)
{
    plKeyCollector keys;
    plLocation loc(3, 4);
    plKey k1(new plKeyData(plUoid(loc, 5, "one")));
    plKey k2(new plKeyData(plUoid(loc, 1, "two")));
    plKey k3(new plKeyData(plUoid(loc, 5, "three")));
    k1->setID(7);
    // The ID is unique within a location, and the key filed first keeps it: k1 stays 7 and k3 is
    // given another.
    k3->setID(7); // collides: gets a new one
    keys.add(k1);
    keys.add(k2);
    keys.add(k3);
    keys.add(k3); // filing twice does nothing
    // Types come out in ascending order although class 5 was filed first; keys of one class keep
    // the order in which they were filed.
    EXPECT_EQ(keys.getTypes(loc), (std::vector<short> { 1, 5 }));
    EXPECT_EQ(keys.getKeys(loc, 5), (std::vector<plKey> { k1, k3 }));
    EXPECT_EQ(keys.countKeys(loc), 3u);
    EXPECT_NE(k3->getID(), 7u);
    // k2 had no ID set, so filing gave it one that is not zero and not used by the other class.
    EXPECT_NE(k2->getID(), 0u);
    EXPECT_NE(k2->getID(), k1->getID());
    // None of these keys has an object, and true counts just those that do.
    EXPECT_EQ(keys.countKeys(loc, true), 0u);
    EXPECT_TRUE(keys.getTypes(loc, true).empty());
}

TEST(KeyCollectorTest, SortKeysOrdersByObjectId)
{
    plKeyCollector keys;
    plLocation loc(3, 4);
    std::vector<plKey> made;
    for (uint32_t id : { 9u, 2u, 5u }) {
        plKey key(new plKeyData(plUoid(loc, 1, plString::Format("k%u", id))));
        key->setID(id);
        keys.add(key);
        made.push_back(key);
    }
    keys.sortKeys(loc);
    // made holds the IDs 9, 2, 5, so ascending order is made[1], made[2], made[0].
    EXPECT_EQ(keys.getKeys(loc, 1), (std::vector<plKey> { made[1], made[2], made[0] }));
}

TEST(KeyCollectorTest, MoveKeyUpdatesLocationAndFindKeyFollowsRenames)
{
    plKeyCollector keys;
    plLocation from(1, 1), to(2, 2);
    plKey key(new plKeyData(plUoid(from, 1, "mover")));
    keys.add(key);
    keys.MoveKey(key, to);
    EXPECT_EQ(key->getLocation(), to);
    // A location disappears from the collector once its last key has moved away.
    EXPECT_FALSE(keys.hasLocation(from));
    EXPECT_EQ(keys.findKey(plUoid(to, 1, "mover")), key);
    // The rename bypasses the collector, so findKey must compare current names and not names noted
    // at filing.
    key->setName("renamed");
    EXPECT_EQ(keys.findKey(plUoid(to, 1, "renamed")), key);
    EXPECT_FALSE(keys.findKey(plUoid(to, 1, "mover")).exists());
    keys.remove(key);
    EXPECT_FALSE(keys.isFiled(key));
    EXPECT_EQ(keys.countKeys(to), 0u);
}
