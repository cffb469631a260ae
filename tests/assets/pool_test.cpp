// Object pools: cache limits, creation limits, last-in-first-out reuse, names, strategies and removal.
#include <gtest/gtest.h>

#include "assets/default_pool_strategy.h"
#include "assets/game_object_pool.h"
#include "assets/game_object_pool_group.h"
#include "assets/game_object_pool_mgr.h"
#include "assets/ui_pool_strategy.h"
#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

using namespace GameFrame;
using engine::GameObject;

namespace {

// Exercises object pools directly and through their manager, using one small registered template.
// Most tests fill a pool with InitPool, take copies out and hand them back, then compare the
// number waiting with the number ever created. Refs to objects show whether something was
// destroyed, and captured log text shows which misuses are reported and which pass silently.
constexpr const char* ITEM = "Test/PoolItem";

class PoolTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Registration must come before Load, which looks the template up by the same path.
        // Objects it makes are called "PoolItem", which lets a later test tell the template's name
        // from the pool's.
        engine::Resources::Register(ITEM, [](engine::World& w) { return w.CreateObject("PoolItem"); });
        tpl = engine::Resources::Load(ITEM);
    }
    engine::World world;
    const engine::Template* tpl = nullptr;
};

TEST_F(PoolTest, InitPoolClampsTheInitialCopiesToTheCacheLimit) {
    struct Case {
        int maxCount, initCount, created, maxCache;
    };
    // The arguments are the cache limit, then the initial copies. With 5 and 10 only 5 are made;
    // with 0 and 3 all 3 are made, since a limit of 0 means none. Negative values make no copies,
    // and the limit of -1 is kept as given.
    for (Case c : {Case{5, 10, 5, 5}, Case{0, 3, 3, 0}, Case{4, 0, 0, 4}, Case{-1, -2, 0, -1}}) {
        GameObjectPool pool;
        pool.InitPool("Item", nullptr, tpl, c.maxCount, c.initCount, nullptr);
        EXPECT_EQ(pool.createCount(), c.created) << c.maxCount << "/" << c.initCount;
        EXPECT_EQ(pool.currentCount(), c.created) << c.maxCount << "/" << c.initCount;
        EXPECT_EQ(pool.maxCacheCount(), c.maxCache);
    }
    // No cache limit: every recycled copy is kept.
    GameObjectPool unlimited;
    unlimited.InitPool("Item", nullptr, tpl, 0, 3, nullptr);
    std::vector<engine::Ref<GameObject>> extra;
    // These copies are made outside the cache, so the 3 initial ones stay in it and recycling 20
    // more gives 23.
    for (int i = 0; i < 20; ++i) extra.push_back(unlimited.CreateNewGameObject());
    for (auto& e : extra) unlimited.Recycle(e.get());
    EXPECT_EQ(unlimited.currentCount(), 23);
    for (auto& e : extra) EXPECT_TRUE(e);
}

TEST_F(PoolTest, AllocateHandsOutTheLastRecycledCopyFirst) {
    GameObjectPool pool;
    pool.InitPool("Item", nullptr, tpl, 10, 3, nullptr);
    GameObject* a = pool.Allocate();
    GameObject* b = pool.Allocate();
    GameObject* c = pool.Allocate();
    ASSERT_TRUE(a && b && c);
    EXPECT_EQ(pool.currentCount(), 0);
    // Going back in the order b, c, a, they come out as a, c, b, and the creation count stays at 3
    // because nothing new was needed.
    pool.Recycle(b);
    pool.Recycle(c);
    pool.Recycle(a);
    EXPECT_EQ(pool.Allocate(), a);
    EXPECT_EQ(pool.Allocate(), c);
    EXPECT_EQ(pool.Allocate(), b);
    EXPECT_EQ(pool.createCount(), 3);
}

TEST_F(PoolTest, CreationLimitCountsEveryCopyAndEndsSilently) {
    engine::ScopedLogCapture log;
    GameObjectPool fresh;
    fresh.InitPool("Item", nullptr, tpl, 10, 0, nullptr);
    // The limit is set after InitPool and counts copies created, not copies waiting. Nothing is
    // recycled here, so the third Allocate finds an empty cache and may not create another.
    fresh.SetMaxCreateCount(2);
    EXPECT_NE(fresh.Allocate(), nullptr);
    EXPECT_NE(fresh.Allocate(), nullptr);
    EXPECT_EQ(fresh.Allocate(), nullptr);

    // The copies made at start-up count toward the limit too.
    GameObjectPool seeded;
    seeded.InitPool("Item", nullptr, tpl, 10, 2, nullptr);
    seeded.SetMaxCreateCount(3);
    EXPECT_NE(seeded.Allocate(), nullptr);
    EXPECT_NE(seeded.Allocate(), nullptr);
    // Two copies came from the cache, and this third one is the last that the limit of 3 lets the
    // pool create.
    EXPECT_NE(seeded.Allocate(), nullptr);
    EXPECT_EQ(seeded.Allocate(), nullptr);
    EXPECT_EQ(seeded.createCount(), 3);
    // The capture opened before either pool was made, so this covers both refusals: running out
    // gives a null result and no message.
    EXPECT_TRUE(log->Texts().empty());
}

TEST_F(PoolTest, RecyclingIntoAFullCacheDestroysTheObject) {
    GameObjectPool pool;
    pool.InitPool("Item", nullptr, tpl, 2, 2, nullptr);
    // A Ref is held because it turns false once its object is destroyed, whereas a raw pointer
    // could not be tested safely after the recycle.
    engine::Ref<GameObject> extra = pool.CreateNewGameObject();
    ASSERT_TRUE(extra);
    pool.Recycle(extra.get());
    EXPECT_FALSE(extra);
    EXPECT_EQ(pool.currentCount(), 2);
    // Destroying a copy does not lower the creation count: 2 initial copies plus 1 extra stay at
    // 3.
    EXPECT_EQ(pool.createCount(), 3);
}

TEST_F(PoolTest, LoweringTheCacheLimitDropsTheSurplusWithoutDestroyingIt) {
    GameObjectPool pool;
    pool.InitPool("Item", nullptr, tpl, 10, 10, nullptr);
    pool.SetMaxCacheCount(4);
    EXPECT_EQ(pool.currentCount(), 4);
    // Six copies leave the cache but remain children of the container, so the child count and
    // currentCount may differ after the limit is lowered.
    EXPECT_EQ(pool.container()->transform().childCount(), 10);
    for (auto* child : pool.container()->transform().children()) EXPECT_FALSE(child->gameObject().isDestroyed());
}

TEST_F(PoolTest, DefaultStrategyHidesTheContainerUntilACopyIsMoved) {
    engine::GameObject* stage = world.CreateObject("Stage");
    GameObjectPool hidden;
    // A null strategy selects the default one, as the next check confirms.
    hidden.InitPool("Item", &stage->transform(), tpl, 5, 1, nullptr);
    EXPECT_EQ(hidden.strategy(), DefaultPoolStrategy::Instance());
    EXPECT_EQ(hidden.container()->transform().parent(), &stage->transform());
    GameObject* copy = hidden.Allocate();
    // An allocated copy still sits under the inactive container, so a caller using the default
    // strategy must give it an active parent before it shows. Recycling hides it again.
    EXPECT_FALSE(copy->activeInHierarchy());
    copy->transform().SetParent(&stage->transform());
    EXPECT_TRUE(copy->activeInHierarchy());
    hidden.Recycle(copy);
    EXPECT_FALSE(copy->activeInHierarchy());

    GameObjectPool visible;
    visible.InitPool("Item", nullptr, tpl, 5, 1, UIPoolStrategy::Instance());
    // With the UI strategy the copy is active straight from Allocate, with no change of parent.
    EXPECT_TRUE(visible.Allocate()->activeInHierarchy());
}

TEST_F(PoolTest, MisuseIsLoggedAndChangesNothing) {
    engine::ScopedLogCapture log;
    GameObjectPool pool;
    pool.InitPool("Item", nullptr, tpl, 5, 2, nullptr);
    // The second InitPool is refused as a whole: the name stays "Item" and the count stays 2
    // rather than 9.
    pool.InitPool("Other", nullptr, tpl, 9, 9, nullptr);
    EXPECT_TRUE(log->Contains("Already Init GameObjectPool."));
    EXPECT_EQ(pool.poolName(), "Item");
    EXPECT_EQ(pool.currentCount(), 2);

    GameObjectPool empty;
    empty.InitPool("Empty", nullptr, nullptr, 5, 2, nullptr);
    EXPECT_FALSE(empty.hasPrefab());
    EXPECT_EQ(empty.Allocate(), nullptr);
    EXPECT_TRUE(log->Contains("GameObjectPool Not Init With Prefab."));
    // Nothing is asserted here; the call only has to return normally when given null.
    empty.Recycle(nullptr);
}

TEST_F(PoolTest, GroupFindsPoolsByNameAndReportsUnknownOnes) {
    engine::ScopedLogCapture log;
    auto* mgr = GameObjectPoolMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    mgr->Init();
    mgr->AddPool("Item", tpl, 5, 1);
    // A duplicate name keeps the first pool, so the count below is 1, not 9.
    mgr->AddPool("Item", tpl, 9, 9);
    EXPECT_TRUE(log->Contains("Already Init GameObjectPool:Item"));
    EXPECT_EQ(mgr->group().GetPool("Item")->currentCount(), 1);

    // A pool refused its missing template is still listed.
    mgr->AddPool("Nothing", nullptr, 5, 1);
    EXPECT_TRUE(mgr->group().HasPool("Nothing"));

    GameObject* copy = mgr->Allocate("Item");
    ASSERT_NE(copy, nullptr);
    // The copy carries the pool's name instead of the template's "PoolItem".
    EXPECT_EQ(copy->name(), "Item");
    EXPECT_EQ(mgr->group().GetPool("Item")->container()->transform().parent(), &mgr->transform());
    mgr->Recycle(copy);
    EXPECT_EQ(mgr->group().GetPool("Item")->currentCount(), 1);

    GameObject* stranger = world.CreateObject("Stranger");
    // An object that belongs to no pool is reported and left alive, so it stays the caller's to
    // deal with.
    mgr->Recycle(stranger);
    EXPECT_TRUE(log->Contains("Recycle Not Find Pool:Stranger"));
    EXPECT_FALSE(stranger->isDestroyed());

    // Comparing the number of messages before and after shows that removing an unknown pool is
    // silent, unlike allocating from one.
    size_t before = log->Texts().size();
    mgr->RemovePool("NoSuchPool", true);
    EXPECT_EQ(log->Texts().size(), before);

    // The Ref is taken while the pool still exists, because the pool can't be asked for its
    // container after removal.
    engine::Ref<GameObject> container = mgr->group().GetPool("Item")->container();
    mgr->RemovePool("Item", false);
    EXPECT_FALSE(container);
    EXPECT_EQ(mgr->Allocate("Item"), nullptr);
    EXPECT_TRUE(log->Contains("Allocate Not Find Pool:Item"));
    // The shared template is left for others.
    EXPECT_TRUE(engine::Resources::Has(ITEM));
}

TEST_F(PoolTest, RemovingAllObjectsKeepsOrDropsTheContainer) {
    GameObjectPool pool;
    pool.InitPool("Item", nullptr, tpl, 5, 3, nullptr);
    engine::Ref<GameObject> container = pool.container();
    pool.RemoveAllObject(false, false);
    EXPECT_TRUE(container);
    EXPECT_EQ(pool.currentCount(), 0);
    // The cache is empty but the template is still held, so this copy is newly created.
    EXPECT_NE(pool.Allocate(), nullptr);

    // With both flags true the container and the template go as well, and Allocate can then only
    // return null.
    pool.RemoveAllObject(true, true);
    EXPECT_FALSE(container);
    EXPECT_FALSE(pool.hasPrefab());
    EXPECT_EQ(pool.Allocate(), nullptr);
}

}  // namespace
