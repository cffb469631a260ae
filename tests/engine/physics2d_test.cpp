/*
 * Checks when the engine reports that two colliders begin to touch, to whom and in what order, and
 * which colliders a point query returns. The contact tests build a small world of boxes, step it
 * by frames and compare a shared list of strings, to which the logging components append as their
 * handlers run. Contacts are delivered while the world steps, so a test must run frames after
 * moving or switching an object before it reads the list. The point queries need no step: they are
 * asked straight after the transforms are set.
 */
#include "engine/physics2d.h"

#include <gtest/gtest.h>

#include "engine/world.h"

using namespace engine;

namespace {
// Counts the contacts its object hears, with the name of the other object.
struct ContactLog : Component {
    std::vector<std::string>* trace;
    explicit ContactLog(std::vector<std::string>* t) : trace(t) {}
    void OnTriggerEnter2D(Collider2D& other) override {
        // The hearer comes first: "star<piece" means that star's handler was called with piece's
        // collider.
        trace->push_back(gameObject()->name() + "<" + other.gameObject()->name());
    }
};

struct Mover : Component {
    Vec3 velocity;
    explicit Mover(Vec3 v) : velocity(v) {}
    void Update() override { transform().SetPosition(transform().position() + velocity * world().deltaTime()); }
};

// With a null trace the box still collides but writes nothing, so contacts show up only from the
// side of boxes that have a log.
GameObject* MakeBox(World& w, const char* name, Vec3 pos, Vec2 size, std::vector<std::string>* trace) {
    auto* go = w.CreateObject(name);
    go->transform().SetPosition(pos);
    go->AddComponent<BoxCollider2D>()->SetSize(size);
    if (trace) go->AddComponent<ContactLog>(trace);
    return go;
}
}  // namespace

TEST(Contacts, FastMoverThroughThinTriggerIsReportedOnce) {
    // Declared before the world so that it outlives the components holding a pointer to it.
    std::vector<std::string> trace;
    World world;
    MakeBox(world, "star", {0, 0}, {0.2f, 0.2f}, &trace);
    // At 30 units/s and 10 frames/s the piece jumps 3 units a frame: from -2 to 1, over the star.
    auto* piece = MakeBox(world, "piece", {-5, 0}, {0.2f, 0.2f}, &trace);
    piece->AddComponent<Mover>(Vec3{30, 0, 0});
    world.RunFrames(5, 0.1f);
    // Both boxes reach only 0.1 from their centres, so they overlap at neither -2 nor 1; the
    // contact has to come from the path between the two positions.
    EXPECT_EQ(trace, (std::vector<std::string>{"star<piece", "piece<star"}));
}

TEST(Contacts, BeginOnlyWhenOverlapStartsAndNotForNeighbours) {
    std::vector<std::string> trace;
    World world;
    MakeBox(world, "door", {0, 0}, {1, 1}, &trace);
    MakeBox(world, "wall", {1, 0}, {1, 1}, nullptr);  // shares an edge with the door: no contact
    auto* piece = MakeBox(world, "piece", {0.3f, 0}, {1, 1}, nullptr);
    world.RunFrames(5);
    // The piece spans x from -0.2 to 0.8 and so overlaps the wall too, but neither of those two
    // has a log. Five frames of overlap give the door one entry.
    EXPECT_EQ(trace, (std::vector<std::string>{"door<piece"}));

    piece->transform().SetPosition({0, 5});
    // These frames let the world see the boxes apart before the piece returns.
    world.RunFrames(2);
    piece->transform().SetPosition({0, 0.2f});
    world.RunFrames(2);
    EXPECT_EQ(trace.size(), 2u) << "leaving and coming back begins again";

    piece->SetActive(false);
    world.RunFrames(1);
    piece->SetActive(true);
    world.RunFrames(1);
    EXPECT_EQ(trace.size(), 3u) << "a collider switched off and on begins again";
}

TEST(Contacts, HandlerDestroyingObjectsDoesNotDisturbDelivery) {
    // The door swallows whatever touches it, then itself; later contacts of the dead must not arrive.
    struct Swallow : Component {
        // Points to a counter in the test, so the count can still be read after the door is
        // destroyed.
        int* calls;
        explicit Swallow(int* c) : calls(c) {}
        void OnTriggerEnter2D(Collider2D& other) override {
            ++*calls;
            world().Destroy(other.gameObject());
            world().Destroy(gameObject());
        }
    };
    int doorCalls = 0;
    std::vector<std::string> trace;
    World world;
    auto* door = MakeBox(world, "door", {0, 0}, {1, 1}, nullptr);
    door->AddComponent<Swallow>(&doorCalls);
    MakeBox(world, "p1", {0.1f, 0}, {1, 1}, &trace);
    auto* p2 = MakeBox(world, "p2", {-0.1f, 0}, {1, 1}, &trace);
    world.Tick(1.f / 60);
    // All three boxes overlap one another, so the door would be called twice if its contact with
    // p2 were still delivered after the first call.
    EXPECT_EQ(doorCalls, 1);
    // p1 was swallowed before hearing anything; p2 only meets p1 and the door, both dead by then.
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(p2->IsAlive());
    world.Tick(1.f / 60);
    EXPECT_EQ(world.Find("door"), nullptr);
}

TEST(Contacts, DeliveredToEveryComponentInCreationOrder) {
    std::vector<std::string> trace;
    World world;
    auto* a = MakeBox(world, "a", {0, 0}, {1, 1}, &trace);
    // A second log on the same object, so each contact of a is written twice.
    a->AddComponent<ContactLog>(&trace);
    MakeBox(world, "b", {0.5f, 0}, {1, 1}, &trace);
    MakeBox(world, "c", {-0.5f, 0}, {1, 1}, &trace);
    world.Tick(1.f / 60);
    // Here b spans x from 0 to 1 and c from -1 to 0: they share only an edge and never report each
    // other. Both sides of a and b are served before a and c.
    EXPECT_EQ(trace, (std::vector<std::string>{"a<b", "a<b", "b<a", "a<c", "a<c", "c<a"}));
}

TEST(Contacts, OverlapPointFollowsTransformScaleAndQuarterTurns) {
    World world;
    auto* board = world.CreateObject("board");
    board->transform().SetLocalScale(2.f);
    auto* cell = world.CreateObject("cell", &board->transform());
    cell->transform().SetLocalPosition({1, 0});  // world (2, 0)
    cell->AddComponent<BoxCollider2D>()->SetSize({1, 1});
    auto* bar = world.CreateObject("bar");
    bar->transform().SetRotation(90);
    bar->AddComponent<BoxCollider2D>()->SetSize({2, 0.5f});
    auto* coin = world.CreateObject("coin");
    coin->transform().SetPosition({2, 0});
    auto* circle = coin->AddComponent<CircleCollider2D>();
    circle->SetRadius(0.25f);
    circle->SetOffset({0, 0.5f});  // centre (2, 0.5)

    // The parent's scale makes the cell 2 wide, from x = 1 to 3; unscaled it would end at 2.5.
    EXPECT_EQ(Physics2D::OverlapPoint({2.9f, 0}), cell->GetComponent<Collider2D>()) << "scaled by the parent";
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0.9f}), bar->GetComponent<Collider2D>()) << "turned box is tall";
    EXPECT_EQ(Physics2D::OverlapPoint({0.9f, 0}), nullptr);
    EXPECT_EQ(Physics2D::OverlapPoint({2, 0.6f}), circle) << "the latest created is on top";
    auto all = Physics2D::OverlapPointAll({2, 0.6f});
    // Both colliders contain the point, and the list runs from the latest created to the earliest.
    EXPECT_EQ(all, (std::vector<Collider2D*>{circle, cell->GetComponent<Collider2D>()}));
    coin->SetActive(false);
    EXPECT_EQ(Physics2D::OverlapPointAll({2, 0.6f}).size(), 1u);
}

TEST(Contacts, TurnedBoxesAreTestedAsTheyAreNotByTheirEnclosingBoxes) {
    std::vector<std::string> trace;
    World world;
    // Neighbouring cells of a board turning through 45 degrees: their enclosing boxes would overlap
    // halfway through the turn, the boxes themselves never do.
    auto* board = world.CreateObject("board");
    auto* a = MakeBox(world, "a", {0, 0}, {0.8f, 0.8f}, &trace);
    auto* b = MakeBox(world, "b", {1, 0}, {0.8f, 0.8f}, &trace);
    a->transform().SetParent(&board->transform());
    b->transform().SetParent(&board->transform());
    for (int i = 0; i <= 30; ++i) {
        // Steps of 3 degrees from 0 to 90. At 45 the centres are about 0.71 apart on each axis
        // while the enclosing boxes are about 1.13 wide, yet the gap of 0.2 between the cells
        // remains.
        board->transform().SetLocalRotation(90.f * i / 30.f);
        world.Tick(1.f / 60);
    }
    EXPECT_TRUE(trace.empty());

    // A turned box still touches what its corner reaches.
    auto* c = MakeBox(world, "c", {5, 0}, {1, 1}, &trace);
    c->transform().SetLocalRotation(45);
    // The left edge of d is at 5.6: beyond the 5.5 an unturned c would reach, but short of its
    // turned corner at about 5.71.
    MakeBox(world, "d", {5.f + 0.65f, 0}, {0.1f, 0.1f}, &trace);
    world.Tick(1.f / 60);
    EXPECT_EQ(trace, (std::vector<std::string>{"c<d", "d<c"}));
    Vec2 corner{5.f + 0.69f, 0};
    EXPECT_NE(Physics2D::OverlapPoint(corner), nullptr);
}
