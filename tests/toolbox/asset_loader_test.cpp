// Loader objects over the addressable loader, and the preloader counter.
#include "toolbox/asset_loader.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"
#include "toolbox/asset_addressable_scene_loader.h"
#include "toolbox/asset_preloader_mgr.h"

using namespace GameFrame;

namespace {

class AssetLoaderTest : public ::testing::Test {
protected:
    // The loaders find these makers by address. The world is a fixture member, so it outlives the
    // loaders that the test bodies create as locals.
    void SetUp() override {
        engine::Resources::Register("Test/Crate", [](engine::World& w) { return w.CreateObject("Crate"); });
        engine::Resources::Register("Test/BonusScene", [](engine::World& w) { return w.CreateObject("BonusScene"); });
    }
    engine::World world;
};

TEST_F(AssetLoaderTest, InstantiateCompletesLaterAndReleaseDestroysTheCopy) {
    AssetLoader loader;
    // The reference turns false once its object is destroyed, which is how the test sees the
    // effect of the last Release without touching a dead object.
    engine::Ref<engine::GameObject> got;
    int calls = 0;
    loader.InstantiateAsync("Test/Crate", [&](engine::GameObject* go) {
        got = go;
        ++calls;
    });
    // Nothing to release before completion.
    loader.Release();
    // Starting the load has not run the callback, and the early Release has not cancelled it
    // either: the tick below still completes the request exactly once.
    EXPECT_EQ(calls, 0);
    world.Tick(1.f / 60);
    ASSERT_EQ(calls, 1);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->transform().parent(), nullptr);
    EXPECT_TRUE(loader.loadHandler().has_value());
    loader.Release();
    EXPECT_FALSE(got);
}

TEST_F(AssetLoaderTest, FailedLoadStillCompletesWithNothing) {
    engine::ScopedLogCapture log;
    AssetAddressableLoader loader;
    int calls = 0, empty = 0;
    // Calls and null results are counted apart, so the test can tell a callback that never came
    // from one that came with a template.
    loader.LoadAssetAsync("Test/Missing", [&](const engine::Template* t) {
        ++calls;
        empty += t == nullptr;
    });
    world.Tick(1.f / 60);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(empty, 1);
    EXPECT_TRUE(loader.loadHandler().has_value());
}

TEST_F(AssetLoaderTest, LoaderGoneBeforeCompletionIsNeverCalledBack) {
    bool called = false;
    {
        AssetLoader loader;
        // The flag lives outside the block and the loader inside it, so the loader is destroyed
        // with its request still pending when the world ticks.
        loader.InstantiateAsync("Test/Crate", [&](engine::GameObject*) { called = true; });
    }
    world.Tick(1.f / 60);
    EXPECT_FALSE(called);
}

TEST_F(AssetLoaderTest, SceneIsAddedOnTopOfTheCurrentOne) {
    engine::GameObject* current = world.CreateObject("Current");
    AssetAddressableSceneLoader loader;
    engine::Ref<engine::GameObject> scene;
    loader.LoadSceneAsync("Test/BonusScene", [&](engine::GameObject* root) { scene = root; });
    world.Tick(1.f / 60);
    ASSERT_TRUE(scene);
    EXPECT_FALSE(current->isDestroyed());
    // Release takes away only the scene this loader added; the object that was there before must
    // survive both the load and the release.
    loader.Release();
    EXPECT_FALSE(scene);
    EXPECT_FALSE(current->isDestroyed());
}

struct CountingPreloader : IAssetPreloader {
    int starts = 0;
    void StartPreload() override { ++starts; }
};

TEST(AssetPreloaderMgrTest, CountsEachPreloaderOnce) {
    engine::World world;
    // The manager is a shared instance, so it is replaced first to keep counts from other tests
    // out of this one.
    AssetPreloaderMgr* mgr = AssetPreloaderMgr::ResetInstance();
    engine::ScopedLogCapture log;
    mgr->Init();
    EXPECT_TRUE(log->Contains("Asset preloader start........"));
    // Nothing registered means nothing to wait for, so the manager counts as done straight after
    // Init.
    EXPECT_TRUE(mgr->IsPreloaderDone());

    CountingPreloader a, b;
    mgr->AddAssetPreloader(&a);
    // Adding the same object again neither starts it a second time nor raises the total, so two
    // finished loads are enough for a and b together.
    mgr->AddAssetPreloader(&a);
    EXPECT_EQ(a.starts, 1);
    mgr->AddAssetPreloader(&b);
    EXPECT_EQ(mgr->preloaderCount(), 2);
    mgr->OnLoadDone();
    EXPECT_FALSE(mgr->IsPreloaderDone());
    mgr->OnLoadDone();
    EXPECT_TRUE(mgr->IsPreloaderDone());

    // A late preloader raises the bar again.
    CountingPreloader c;
    // The total becomes 3 against 2 finished loads, so a manager that was done goes back to not
    // done.
    mgr->AddAssetPreloader(&c);
    EXPECT_FALSE(mgr->IsPreloaderDone());
}

}  // namespace
