/*
 * Checks two ways of having one instance per type: Singleton, a plain object built on first use
 * and replaced by ResetInstance, and MonoSingleton, a component that is looked up in the current
 * engine::World and created there if none exists. Their state is static per type and outlives a
 * test, so the types that count constructions or initialisations are each used by one test only,
 * while the component tests start over with a new World.
 */
#include "frame/singleton.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "engine/world.h"
#include "frame/mono_singleton.h"

using namespace GameFrame;

namespace {

struct Counted : Singleton<Counted> {
    // Static, so it counts across instances: 1 after the first use, 2 after the reset.
    static inline int s_Inits = 0;
    Counted* seenInInit = nullptr;
    void OnSingletonInit() override {
        ++s_Inits;
        seenInInit = Instance();  // already stored when the hook runs
    }
};

TEST(SingletonTest, OneInstanceInitOnceAndResetReplacesIt) {
    Counted* first = Counted::Instance();
    EXPECT_EQ(Counted::Instance(), first);
    EXPECT_EQ(Counted::s_Inits, 1);
    EXPECT_EQ(first->seenInInit, first);

    Counted* fresh = Counted::ResetInstance();
    EXPECT_NE(fresh, first);
    EXPECT_EQ(Counted::Instance(), fresh);
    EXPECT_EQ(Counted::s_Inits, 2);
    EXPECT_EQ(fresh->seenInInit, fresh);
}

struct FailsFirstTime : Singleton<FailsFirstTime> {
    static inline int s_Attempts = 0;
    FailsFirstTime() {
        // The counter goes up before the throw, so the second attempt gets past this line and the
        // test ends with 2 attempts.
        if (s_Attempts++ == 0) throw std::runtime_error("not ready");
    }
};

TEST(SingletonTest, FailingConstructionReachesTheCallerAndLeavesNoInstance) {
    EXPECT_THROW(FailsFirstTime::Instance(), std::runtime_error);
    // The lock was released and nothing was stored: the next use tries again.
    EXPECT_NE(FailsFirstTime::Instance(), nullptr);
    EXPECT_EQ(FailsFirstTime::s_Attempts, 2);
}

namespace scene {
// Lives in a named namespace to show how the object's name is formed from the type:
// "scene.PoolMgr", with a dot as separator and no trace of the unnamed namespace around it.
struct PoolMgr : MonoSingleton<PoolMgr> {
    int awakes = 0;
    void Awake() override { ++awakes; }
};
}  // namespace scene

struct NamedMgr : MonoSingleton<NamedMgr> {
    // When present, this text is used for the object's name in place of the one formed from the
    // type.
    static constexpr const char* FULL_NAME = "GameFrame.GameObjectPoolMgr";
};

TEST(MonoSingletonTest, CreatesANamedPersistentObjectOnce) {
    engine::World world;
    scene::PoolMgr* mgr = scene::PoolMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    EXPECT_EQ(scene::PoolMgr::Instance(), mgr);
    EXPECT_EQ(mgr->gameObject()->name(), "(singleton) scene.PoolMgr");
    EXPECT_TRUE(mgr->gameObject()->dontDestroyOnLoad());
    // Two calls of Instance, but the component was added once and so woke once.
    EXPECT_EQ(mgr->awakes, 1);
    EXPECT_EQ(world.objects().size(), 1u);

    EXPECT_EQ(NamedMgr::Instance()->gameObject()->name(), "(singleton) GameFrame.GameObjectPoolMgr");
}

TEST(MonoSingletonTest, FindsExistingComponentsAndCreatesNothing) {
    engine::World world;
    auto* holder = world.CreateObject("GameMgr");
    auto* placed = holder->AddComponent<scene::PoolMgr>();
    EXPECT_EQ(scene::PoolMgr::Instance(), placed);
    EXPECT_EQ(world.objects().size(), 1u);

    // With two present (the stored one having gone stale in a new world), one of them is returned.
    engine::World second;
    auto* one = second.CreateObject("one")->AddComponent<scene::PoolMgr>();
    auto* two = second.CreateObject("two")->AddComponent<scene::PoolMgr>();
    scene::PoolMgr* got = scene::PoolMgr::Instance();
    EXPECT_TRUE(got == one || got == two);
    // Still the two objects made above: finding more than one component neither creates another
    // nor removes one.
    EXPECT_EQ(second.objects().size(), 2u);
}

TEST(MonoSingletonTest, NoneOnceAComponentWasDestroyedUntilANewWorld) {
    {
        engine::World world;
        scene::PoolMgr* mgr = scene::PoolMgr::Instance();
        auto* other = world.CreateObject("spare")->AddComponent<scene::PoolMgr>();
        world.Destroy(mgr->gameObject());
        EXPECT_EQ(scene::PoolMgr::Instance(), nullptr);
        EXPECT_TRUE(scene::PoolMgr::applicationIsQuitting());
        EXPECT_TRUE(other->IsAlive());  // another T existing does not bring it back
        // The answer is still null a frame later, so it is not just a passing state of the frame
        // in which Destroy was called.
        world.RunFrames(1);
        EXPECT_EQ(scene::PoolMgr::Instance(), nullptr);
    }
    // Destroying the component alone counts as well; a fresh world starts over.
    engine::World world;
    // Asked before any call of Instance, so it is the new World that cleared the mark left by the
    // block above.
    EXPECT_FALSE(scene::PoolMgr::applicationIsQuitting());
    scene::PoolMgr* mgr = scene::PoolMgr::Instance();
    ASSERT_NE(mgr, nullptr);
    world.Destroy(mgr);
    EXPECT_EQ(scene::PoolMgr::Instance(), nullptr);
    EXPECT_FALSE(NamedMgr::applicationIsQuitting());  // per type
}

}  // namespace
