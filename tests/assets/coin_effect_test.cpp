// The coin burst: pooled copies shown where a coin is picked up, back in the pool a second later.
#include <gtest/gtest.h>

#include "assets/effect_mgr.h"
#include "assets/game_object_pool_mgr.h"
#include "content/coin_collect_effect.h"
#include "engine/log.h"
#include "engine/world.h"

using GameFrame::GameObjectPool;
using GameFrame::GameObjectPoolMgr;

namespace {

// Checks how coin bursts move between the pool and the host object they are shown under. SetUp
// wires the pool manager and the effect manager to a fresh world, and each test then shows bursts
// and moves the world's clock. A shown copy is a child of the host, while a waiting copy counts in
// the pool, so the tests compare those two numbers.
class CoinEffectTest : public ::testing::Test {
protected:
    void SetUp() override {
        CoinCollectEffect::RegisterTemplate();
        EffectMgr::ResetInstance();
        host = world.CreateObject("PlayWorld")->AddComponent<HostComponent>();
        GameObjectPoolMgr::Instance()->Init();
        EffectMgr::Instance()->Init(host);
        world.Tick(1.f / 60);
    }
    GameObjectPool& pool() { return *GameObjectPoolMgr::Instance()->group().GetPool("CoinCollectEffect"); }
    // Reads the host's children, so it needs a living host; the test that destroys the host does
    // not call it afterwards.
    std::vector<engine::GameObject*> Shown() {
        std::vector<engine::GameObject*> out;
        for (auto* child : host->transform().children()) out.push_back(&child->gameObject());
        return out;
    }

    struct HostComponent : engine::Component {};
    engine::World world;
    HostComponent* host = nullptr;
};

TEST_F(CoinEffectTest, AllCopiesAreMadeWhenTheWorldStarts) {
    EXPECT_EQ(pool().currentCount(), 36);
    EXPECT_EQ(pool().createCount(), 36);
    EXPECT_FALSE(pool().container()->activeSelf());
}

TEST_F(CoinEffectTest, BurstShowsAtThePickupAndReturnsAfterOneSecond) {
    EffectMgr::Instance()->ShowCoinCollectedEffect({2, 3, 0});
    auto shown = Shown();
    ASSERT_EQ(shown.size(), 1u);
    engine::GameObject* copy = shown[0];
    EXPECT_EQ(copy->name(), "CoinCollectEffect");
    EXPECT_TRUE(copy->activeInHierarchy());
    EXPECT_FLOAT_EQ(copy->transform().position().x, 2);
    EXPECT_FLOAT_EQ(copy->transform().position().y, 3);
    EXPECT_EQ(pool().currentCount(), 35);

    world.RunFor(0.9f);
    EXPECT_EQ(Shown().size(), 1u);
    // 0.9 s plus 0.15 s is 1.05 s, so the two checks stand on either side of the one-second
    // return.
    world.RunFor(0.15f);
    EXPECT_TRUE(Shown().empty());
    EXPECT_EQ(pool().currentCount(), 36);
    EXPECT_FALSE(copy->activeInHierarchy());
}

TEST_F(CoinEffectTest, EachShowingReplaysTheBurstFromTheStart) {
    // One copy only, so the second burst reuses the first one's object.
    GameObjectPoolMgr::Instance()->group().GetPool("CoinCollectEffect")->SetMaxCacheCount(1);
    EffectMgr::Instance()->ShowCoinCollectedEffect({0, 0, 0});
    auto* effect = Shown().at(0)->GetComponent<CoinCollectEffect>();
    // At 0.7 s the burst has finished playing, though its copy is not due back until one second.
    world.RunFor(0.7f);
    EXPECT_FALSE(effect->isPlaying());
    world.RunFor(0.4f);
    EffectMgr::Instance()->ShowCoinCollectedEffect({1, 0, 0});
    // The same component pointer proves the copy was reused; without that, a zero elapsed time
    // could simply come from a new object.
    ASSERT_EQ(Shown().at(0)->GetComponent<CoinCollectEffect>(), effect);
    EXPECT_TRUE(effect->isPlaying());
    EXPECT_FLOAT_EQ(effect->elapsed(), 0);
}

TEST_F(CoinEffectTest, MoreThanTheCachedBurstsAtOnceMakeNewCopiesAndDropTheSurplus) {
    for (int i = 0; i < 38; ++i) EffectMgr::Instance()->ShowCoinCollectedEffect({float(i), 0, 0});
    EXPECT_EQ(Shown().size(), 38u);
    // The 36 waiting copies go out first and two more are created, which makes 38.
    EXPECT_EQ(pool().createCount(), 38);
    world.RunFor(1.1f);
    EXPECT_TRUE(Shown().empty());
    // All 38 come back, but the cache keeps only 36.
    EXPECT_EQ(pool().currentCount(), 36);
}

TEST_F(CoinEffectTest, BurstsEndQuietlyWithTheirHost) {
    EffectMgr::Instance()->ShowCoinCollectedEffect({0, 0, 0});
    world.Destroy(host->gameObject());
    // Capture begins after the host is destroyed, and 1.5 s runs past the moment the burst would
    // have gone back.
    engine::ScopedLogCapture log;
    world.RunFor(1.5f);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Error), 0u);
    EffectMgr::Instance()->ShowCoinCollectedEffect({0, 0, 0});
    EXPECT_TRUE(log->Contains("EffectMgr: no host for the coin effect"));
}

}  // namespace
