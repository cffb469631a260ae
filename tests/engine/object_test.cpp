/*
 * Holds the object model to its rules on hook order, inactive parents, references, transforms,
 * templates and lookups. The tests build small trees in a World, run frames with Tick and compare
 * the outcome; where hooks matter, Probe writes each call into a trace owned by the test.
 * Destroying shows at once in references and lookups, while the memory is freed only at the end of
 * the frame. Templates are registered outside the world, so each test takes its own out again.
 */
#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/resources.h"
#include "engine/world.h"

using namespace engine;

namespace {
// Writes "id.Hook" for each hook called. Several probes may share one trace, which then shows
// their order among each other too.
struct Probe : Component {
    std::vector<std::string>* trace;
    std::string id;
    Probe(std::vector<std::string>* t, std::string i) : trace(t), id(std::move(i)) {}
    void Awake() override { trace->push_back(id + ".Awake"); }
    void OnEnable() override { trace->push_back(id + ".OnEnable"); }
    void Start() override { trace->push_back(id + ".Start"); }
    void Update() override { trace->push_back(id + ".Update"); }
    void LateUpdate() override { trace->push_back(id + ".LateUpdate"); }
    void OnDisable() override { trace->push_back(id + ".OnDisable"); }
    void OnDestroy() override { trace->push_back(id + ".OnDestroy"); }
};
}  // namespace

TEST(ObjectModel, HooksRunInDocumentedOrder) {
    std::vector<std::string> trace;  // outlives the world, whose teardown still calls the hooks
    World world;
    auto* go = world.CreateObject("a");
    go->AddComponent<Probe>(&trace, "p");
    world.Tick(0.1f);
    world.Destroy(go);
    // The destroyed object gets no further Update in this frame, only its two closing hooks appear
    // in the trace.
    world.Tick(0.1f);
    EXPECT_EQ(trace, (std::vector<std::string>{"p.Awake", "p.OnEnable", "p.Start", "p.Update", "p.LateUpdate",
                                               "p.OnDisable", "p.OnDestroy"}));
}

TEST(ObjectModel, InactiveParentStopsChildren) {
    std::vector<std::string> trace;  // outlives the world, whose teardown still calls the hooks
    World world;
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", &parent->transform());
    child->AddComponent<Probe>(&trace, "c");
    parent->SetActive(false);
    // The hooks run by adding the component and switching off the parent are dropped here, so
    // anything found after the Tick was called while inactive.
    trace.clear();
    world.Tick(0.1f);
    EXPECT_TRUE(trace.empty());
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_EQ(world.Find("child"), nullptr);
    parent->SetActive(true);
    world.Tick(0.1f);
    // Awake is missing because it ran before the trace was cleared and is not repeated. Start
    // appears only now, as it waits for the first frame in which the component is active.
    EXPECT_EQ(trace, (std::vector<std::string>{"c.OnEnable", "c.Start", "c.Update", "c.LateUpdate"}));
}

TEST(ObjectModel, RefReadsNullOnceTargetDestroyedAndMemoryFreedAtFrameEnd) {
    World world;
    auto* parent = world.CreateObject("parent");
    auto* child = world.CreateObject("child", &parent->transform());
    Ref<GameObject> ref = child;
    EXPECT_TRUE(ref);
    // Only the parent is named, but the child goes with it, and the reference to the child reads
    // null before any frame has run.
    world.Destroy(parent);
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_EQ(world.objects().size(), 2u);  // still held until the end of the frame
    world.Tick(0.1f);
    EXPECT_EQ(world.objects().size(), 0u);
}

TEST(ObjectModel, WorldPositionsFollowParentRotationAndScale) {
    World world;
    auto* board = world.CreateObject("board");
    auto* cell = world.CreateObject("cell", &board->transform());
    cell->transform().SetLocalPosition({1, 0, 0});
    // The cell's local (1, 0) is doubled to (2, 0) by the scale and turned by 90 degrees to (0,
    // 2).
    board->transform().SetLocalRotation(90);
    board->transform().SetLocalScale(2.f);
    Vec3 p = cell->transform().position();
    EXPECT_NEAR(p.x, 0, 1e-5);
    EXPECT_NEAR(p.y, 2, 1e-5);
    Vec3 back = board->transform().InverseTransformPoint(p);
    EXPECT_NEAR(back.x, 1, 1e-5);
    EXPECT_NEAR(back.y, 0, 1e-5);
    // With true the cell keeps its place in the world: without a parent, its local position and
    // rotation become the (0, 2) and 90 degrees it had there.
    cell->transform().SetParent(nullptr, true);
    EXPECT_NEAR(cell->transform().localPosition().y, 2, 1e-5);
    EXPECT_NEAR(cell->transform().rotation(), 90, 1e-5);
}

TEST(ObjectModel, TemplatesBuildFreshTreesAndUnknownPathsWarn) {
    std::vector<std::string> trace;
    World world;
    ScopedLogCapture log;
    Resources::Register("Test/Pair", [&](World& w) {
        // The second build finds the first one's entries in the trace, so the check compares with
        // the size at its start and not with 0.
        size_t before = trace.size();
        auto* root = w.CreateObject("Pair");
        root->AddComponent<Probe>(&trace, "root");
        auto* kid = w.CreateObject("Kid", &root->transform());
        kid->AddComponent<Probe>(&trace, "kid");
        // Nobody is awake while the tree is still being built.
        EXPECT_EQ(trace.size(), before);
        return root;
    });
    auto* a = Resources::Instantiate("Test/Pair");
    auto* b = Resources::Instantiate("Test/Pair");
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, b);
    EXPECT_NE(a->transform().Find("Kid"), nullptr);
    // Awake has run by the time Instantiate returns, without a Tick, and the root comes before its
    // child.
    EXPECT_EQ(trace[0], "root.Awake");
    EXPECT_EQ(Resources::Instantiate("Test/Nope"), nullptr);
    EXPECT_TRUE(log->Contains("Test/Nope"));
    Resources::Unregister("Test/Pair");
}

TEST(ObjectModel, AddressableLoadsCompleteInALaterFrame) {
    World world;
    Resources::Register("Test/Addr", [](World& w) { return w.CreateObject("Addr"); });
    GameObject* got = nullptr;
    auto handle = Addressables::InstantiateAsync("Test/Addr", nullptr, [&](GameObject* go) { got = go; });
    // Even a template that is ready at once is not delivered inside the call, so the caller has
    // its handle before the callback runs.
    EXPECT_EQ(got, nullptr);
    EXPECT_FALSE(handle.isDone());
    world.Tick(0.1f);
    ASSERT_NE(got, nullptr);
    EXPECT_TRUE(handle.succeeded());
    Addressables::Release(handle);
    // Release destroys the object it delivered. The pointer can still be read because the memory
    // is held until the frame ends.
    EXPECT_TRUE(got->isDestroyed());
    Resources::Unregister("Test/Addr");
}

TEST(ObjectModel, FindsByNameAndComponentType) {
    std::vector<std::string> trace;  // outlives the world, whose teardown still calls the hooks
    World world;
    auto* a = world.CreateObject("a");
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);  // remembered as missing until a component is added
    auto* p = a->AddComponent<Probe>(&trace, "x");
    EXPECT_EQ(a->GetComponent<Probe>(), p);
    EXPECT_EQ(world.Find("a"), a);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), p);
    // Only the component is destroyed, not its object. Both lookups must forget it at once,
    // including the one that has already found it on this object.
    world.Destroy(p);
    EXPECT_EQ(world.FindObjectOfType<Probe>(), nullptr);
    EXPECT_EQ(a->GetComponent<Probe>(), nullptr);
}
