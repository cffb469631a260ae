// The UI toolkit: layout under different screens, pointer hit order, clicks, the snapping page list,
// the circle-cover material and finding buttons by name.
#include <gtest/gtest.h>

#include <functional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/screen.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/material.h"
#include "engine/ui/page_list.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_find.h"
#include "engine/ui/ui_input.h"
#include "engine/ui/ui_layout.h"
#include "engine/world.h"

using namespace engine;

namespace {

// Screen size is shared by the whole process, so the destructor puts the default back for the next
// test, even after a failed assertion leaves the scope early. It restores the default and not the
// size found on entry, so nesting two guards would not bring back the outer one's size.
struct ScreenGuard {
    ScreenGuard(int w, int h) { Screen::SetSize(w, h); }
    ~ScreenGuard() { Screen::SetSize(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT); }
};

// The reference of 1080 x 1920 is twice the default 540 x 960 screen on both axes, so the scale
// there is 0.5 whatever the match value. That is why most tests can halve canvas units to get
// pixels; match matters only on another aspect.
GameObject* MakeCanvas(World& world, const std::string& name, int order = 0, float match = 0.5f) {
    GameObject* go = world.CreateObject(name);
    go->AddComponent<RectTransform>();
    go->AddComponent<Canvas>()->SetSortingOrder(order);
    auto* scaler = go->AddComponent<CanvasScaler>();
    scaler->SetReferenceResolution({1080, 1920});
    scaler->SetMatchWidthOrHeight(match);
    return go;
}

// Position and size are in canvas units with y pointing up, while screen rectangles have y
// pointing down. An anchor of {0, 1} with position {200, -300} therefore lands 100 px right of and
// 150 px below the top-left corner at scale 0.5. The image makes the box count as a graphic and as
// something the pointer can hit.
GameObject* MakeBox(World& world, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size) {
    GameObject* go = world.CreateObject(name, &parent->transform());
    go->AddComponent<RectTransform>()->Place(anchor, pos, size);
    go->AddComponent<Image>()->SetSprite("ui/panel");
    return go;
}

// The listener keeps only the pointer to the counter, so the counter must live for as long as
// clicks can reach the button. Several buttons may share one counter, as the page buttons do.
Button* MakeButton(World& world, GameObject* parent, const std::string& name, Vec2 anchor, Vec2 pos, Vec2 size,
                   int* clicks) {
    GameObject* go = MakeBox(world, parent, name, anchor, pos, size);
    auto* b = go->AddComponent<Button>();
    b->onClick.AddListener([clicks] { ++*clicks; });
    return b;
}

// Each edge is compared on its own so that a failure names the one that moved. The hundredth of a
// pixel leaves room for float rounding in the scale.
void ExpectRect(Rect got, Rect want) {
    EXPECT_NEAR(got.x, want.x, 0.01f);
    EXPECT_NEAR(got.y, want.y, 0.01f);
    EXPECT_NEAR(got.w, want.w, 0.01f);
    EXPECT_NEAR(got.h, want.h, 0.01f);
}

}  // namespace

TEST(UILayout, AnchorsAndOffsetsFollowTheScreen) {
    struct Case {
        int w, h;
        float match;
        Rect corner, bar;
    };
    // A 200 x 100 box 20 units in from the top-right corner, and a bar stretched across the bottom with
    // 40-unit margins and 150 units high. Scale = 0.5 on the reference aspect; a wide window matched by
    // height keeps 0.5, matched by width grows to 1.
    const Case cases[] = {
        {540, 960, 0.5f, {540 - 10 - 100, 10, 100, 50}, {20, 960 - 75, 500, 75}},
        {1080, 960, 1.f, {1080 - 10 - 100, 10, 100, 50}, {20, 960 - 75, 1040, 75}},
        {1080, 960, 0.f, {1080 - 20 - 200, 20, 200, 100}, {40, 960 - 150, 1000, 150}},
    };
    // The two 1080 x 960 rows differ only in match. By height the scale is 960 / 1920 = 0.5, so
    // the canvas is 2160 units wide and the bar is 2080 units or 1040 px. By width the scale is
    // 1080 / 1080 = 1 and the bar is 1080 - 80 = 1000 px.
    for (const Case& c : cases) {
        ScreenGuard screen(c.w, c.h);
        World world;
        GameObject* canvas = MakeCanvas(world, "Canvas", 0, c.match);
        GameObject* corner = MakeBox(world, canvas, "Corner", {1, 1}, {-20, -20}, {200, 100});
        // With both anchor and pivot at the top-right corner, the anchored position is the gap
        // between the two corners. On the first row 20 units become 10 px, so the box begins at x
        // = 540 - 10 - 100 = 430 and y = 10.
        corner->GetComponent<RectTransform>()->SetPivot({1, 1});
        corner->GetComponent<RectTransform>()->SetAnchoredPosition({-20, -20});
        GameObject* bar = world.CreateObject("Bar", &canvas->transform());
        auto* rt = bar->AddComponent<RectTransform>();
        // Anchors that differ in x and agree in y stretch the bar sideways only. In x the offsets
        // act as margins from the two screen edges; in y both are measured from the bottom edge,
        // so 0 and 150 give the height.
        rt->SetAnchors({0, 0}, {1, 0});
        rt->SetOffsetMin({40, 0});
        rt->SetOffsetMax({-40, 150});
        // Rectangles are worked out during a tick, so they are read only after one has run.
        world.Tick(1 / 60.f);
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " match " << c.match);
        ExpectRect(corner->GetComponent<RectTransform>()->screenRect(), c.corner);
        ExpectRect(rt->screenRect(), c.bar);
    }
}

TEST(UILayout, ScaleShrinksAboutThePivotAndCarriesChildren) {
    World world;
    GameObject* canvas = MakeCanvas(world, "Canvas");
    GameObject* box = MakeBox(world, canvas, "Box", {0.5f, 0.5f}, {0, 0}, {400, 400});
    GameObject* inner = MakeBox(world, box, "Inner", {0, 0}, {50, 50}, {100, 100});
    // The scale is set on the parent alone. The inner box must pick it up for its size and also
    // for its distance from the parent's corner.
    box->transform().SetLocalScale(0.5f);
    world.Tick(1 / 60.f);
    // 400 units = 200 px, halved to 100 px around the screen centre (270, 480).
    ExpectRect(box->GetComponent<RectTransform>()->screenRect(), {220, 430, 100, 100});
    // The inner box's centre is 50 units from the parent's bottom-left corner at (220, 530). At
    // the combined scale of 0.25 that is 12.5 px, exactly half its 25 px side, so it sits flush in
    // the corner with its top at 530 - 25 = 505.
    ExpectRect(inner->GetComponent<RectTransform>()->screenRect(), {220 + 0, 480 + 50 - 25, 25, 25});
    // The canvas scale of 0.5 times the parent's 0.5.
    EXPECT_FLOAT_EQ(inner->GetComponent<Image>()->pixelScale(), 0.25f);
}

// The layout runs only when something it reads has changed; every such change must still show in the
// next frame's rectangles and draw list, and a frame without changes must leave them as they were.
TEST(UILayout, EveryKindOfChangeIsLaidOutInTheNextFrame) {
    // Each row makes one change to an otherwise settled layout. The base scene draws two graphics,
    // Box and Other; Corner has no image and never counts.
    struct Case {
        const char* change;
        std::function<void(GameObject& canvas, GameObject& box)> apply;
        Rect box;      // the box's screen rectangle after the change
        size_t drawn;  // graphics in the draw list after the change
    };
    // The canvas scales by 0.5 on the default screen: the 400-unit box is 200 px wide at the centre.
    const Rect start{170, 380, 200, 200};
    const Case cases[] = {
        {"nothing", [](GameObject&, GameObject&) {}, start, 2},
        {"an offset",
         [](GameObject&, GameObject& b) {
             // The box starts with offsets of -200 and 200 on both axes. Raising only the maximum
             // to {400, 600} makes it 600 x 800 units, or 300 x 400 px. The left edge stays at 170
             // and the bottom at 580, so the top moves up to 180.
             b.GetComponent<RectTransform>()->SetOffsetMax({400, 600});
         },
         {170, 180, 300, 400},
         2},
        {"the anchored position",
         [](GameObject&, GameObject& b) {
             // 100 units are 50 px, so the left edge moves from 170 to 220 and the size stays.
             b.GetComponent<RectTransform>()->SetAnchoredPosition({100, 0});
         },
         {220, 380, 200, 200},
         2},
        {"a scale", [](GameObject&, GameObject& b) { b.transform().SetLocalScale(0.5f); }, {220, 430, 100, 100}, 2},
        {"an inactive object", [](GameObject&, GameObject& b) { b.SetActive(false); }, start, 1},
        {"a disabled image", [](GameObject&, GameObject& b) { b.GetComponent<Image>()->SetEnabled(false); }, start, 1},
        {"a removed image", [](GameObject&, GameObject& b) { b.world().Destroy(b.GetComponent<Image>()); }, start, 1},
        {"a new object",
         [](GameObject& c, GameObject&) {
             MakeBox(c.world(), &c, "New", {0, 0}, {0, 0}, {10, 10});
         },
         start, 3},
        {"a new parent",
         [](GameObject& c, GameObject& b) {
             // Child 1 is Corner, because the canvas's children are created in the order Box,
             // Corner, Other; a new object made before Corner would shift this index. The false
             // argument keeps the local placement, so the box is centred on Corner at (0, 960) and
             // its rectangle starts at (-100, 860).
             b.transform().SetParent(&c.transform().GetChild(1)->gameObject().transform(), false);
         },
         {-100, 860, 200, 200},
         2},  // centred on the zero-sized corner box at the bottom left
        {"the screen", [](GameObject&, GameObject&) { Screen::SetSize(1080, 1920); }, {340, 760, 400, 400}, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        // Made anew for each row, since the last row changes the screen size itself. It stands
        // before the world so that the world is built on the default size and torn down before the
        // size is restored.
        ScreenGuard screen(Screen::DEFAULT_WIDTH, Screen::DEFAULT_HEIGHT);
        World world;
        GameObject* canvas = MakeCanvas(world, "Canvas");
        GameObject* box = MakeBox(world, canvas, "Box", {0.5f, 0.5f}, {0, 0}, {400, 400});
        box->GetComponent<RectTransform>()->SetPivot({0.5f, 0.5f});
        box->GetComponent<RectTransform>()->SetAnchoredPosition({0, 0});
        world.CreateObject("Corner", &canvas->transform())
            ->AddComponent<RectTransform>()
            ->Place({0, 0}, {0, 0}, {0, 0});
        MakeBox(world, canvas, "Other", {0, 1}, {0, -100}, {100, 100});
        // The first tick lays the scene out. The second has nothing new to read and must leave the
        // same rectangle, which is checked before the change is applied.
        world.Tick(1 / 60.f);
        world.Tick(1 / 60.f);
        ExpectRect(box->GetComponent<RectTransform>()->screenRect(), start);
        c.apply(*canvas, *box);
        world.Tick(1 / 60.f);
        // An inactive box is not held to a rectangle; that row is judged by its draw count alone.
        if (!box->isDestroyed() && box->activeSelf())
            ExpectRect(box->GetComponent<RectTransform>()->screenRect(), c.box);
        // Entries whose graphic no longer exists are left out of the count, so a removed image
        // lowers it whether its entry is dropped or merely emptied.
        size_t drawn = 0;
        for (const UIDrawItem& item : world.System<UILayoutSystem>().drawList()) drawn += item.graphic.get() ? 1 : 0;
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST(UIPointer, TopMostTargetTakesThePress) {
    World world;
    // One counter for each button, so a click that reaches the wrong target shows up by name.
    int low = 0, high = 0, front = 0, hidden = 0;
    // Created first but sorted above: the overlay canvas wins wherever it has a target.
    GameObject* overlay = MakeCanvas(world, "Overlay", 10);
    GameObject* base = MakeCanvas(world, "Base", 0);
    MakeButton(world, base, "Low", {0.5f, 0.5f}, {0, 0}, {600, 600}, &low);
    MakeButton(world, base, "Front", {0.5f, 0.5f}, {0, 0}, {200, 200}, &front);  // later sibling: above Low
    Button* hiddenBtn = MakeButton(world, base, "Hidden", {0.5f, 0.5f}, {0, 0}, {100, 100}, &hidden);
    // It lies at the centre and comes after Front, so it would win the first click if inactive
    // objects were still hit.
    hiddenBtn->gameObject()->SetActive(false);
    MakeButton(world, overlay, "High", {0.5f, 0.5f}, {250, 0}, {100, 100}, &high);
    // A picture that ignores the pointer does not shield what lies under it.
    MakeBox(world, base, "Glass", {0.5f, 0.5f}, {0, 0}, {1000, 1000})->GetComponent<Image>()->SetRaycastTarget(false);
    world.Tick(1 / 60.f);

    // In pixels Low spans x 120 to 420, Front 220 to 320 and High 370 to 420. So 395 is over both
    // High and Low, and 170 is over Low but clear of Front.
    auto& ui = world.System<UIEventSystem>();
    ui.ClickAt(world, {270, 480});        // centre: Front over Low
    ui.ClickAt(world, {270 + 125, 480});  // High, over Low
    ui.ClickAt(world, {270 - 100, 480});  // only Low
    ui.ClickAt(world, {5, 5});            // nothing
    EXPECT_EQ(front, 1);
    EXPECT_EQ(high, 1);
    EXPECT_EQ(low, 1);
    EXPECT_EQ(hidden, 0);
    EXPECT_TRUE(ui.IsPointerOverUI(world, {270, 480}));
    // Glass spans x 20 to 520 and y 230 to 730, so (5, 5) is outside even the largest box.
    EXPECT_FALSE(ui.IsPointerOverUI(world, {5, 5}));
}

TEST(UIPointer, ClickNeedsPressAndReleaseOnTheSameInteractableButton) {
    World world;
    int a = 0, b = 0;
    GameObject* canvas = MakeCanvas(world, "Canvas");
    Button* ba = MakeButton(world, canvas, "A", {0.5f, 0.5f}, {-200, 0}, {200, 200}, &a);
    MakeButton(world, canvas, "B", {0.5f, 0.5f}, {200, 0}, {200, 200}, &b);
    world.Tick(1 / 60.f);
    auto& ui = world.System<UIEventSystem>();
    // Half of 200 units either side of the centre at 270 gives 170 and 370. A spans x 120 to 220
    // and B 320 to 420, so neither point touches the other button.
    Vec2 pa{170, 480}, pb{370, 480};

    ui.PointerDown(world, pa);
    EXPECT_TRUE(ba->pressed());
    ui.PointerUp(world, pb);  // slid off onto B
    // The sum covers both halves of the rule: A loses the click because the release was elsewhere,
    // and B gets none because the press was.
    EXPECT_EQ(a + b, 0);
    EXPECT_FALSE(ba->pressed());

    // A button that is not interactable must refuse both ways in, the pointer and a direct
    // Click(), which reports the refusal by returning false.
    ba->SetInteractable(false);
    ui.ClickAt(world, pa);
    EXPECT_EQ(a, 0);
    EXPECT_FALSE(ba->Click());
    ba->SetInteractable(true);

    // Through the engine's mouse, as the backends feed it.
    InputState::QueueMouseMove(pa);
    // Queued input is taken up by the next tick. Press and release go into separate ticks here, so
    // the button has to remember the press between frames.
    InputState::QueueMouseButton(0, true);
    world.Tick(1 / 60.f);
    InputState::QueueMouseButton(0, false);
    world.Tick(1 / 60.f);
    EXPECT_EQ(a, 1);

    // A finger, over two frames and, as a quick tap on a slow phone gives it, within one.
    InputState::QueueTouchBegin(3, pa);
    world.Tick(1 / 60.f);
    InputState::QueueTouchEnd(3, pa);
    world.Tick(1 / 60.f);
    EXPECT_EQ(a, 2);
    // Both events are waiting when the tick starts, so they must be handled in order. Keeping just
    // the finger's final state would lose the tap. A new finger number shows that nothing is left
    // over from the previous touch.
    InputState::QueueTouchBegin(4, pa);
    InputState::QueueTouchEnd(4, pa);
    world.Tick(1 / 60.f);
    EXPECT_EQ(a, 3);
    EXPECT_FALSE(ba->pressed());
}

TEST(UIPointer, ListenersMayRewireOrDestroyTheirButton) {
    World world;
    int calls = 0;
    GameObject* canvas = MakeCanvas(world, "Canvas");
    Button* btn = MakeButton(world, canvas, "Btn", {0.5f, 0.5f}, {0, 0}, {200, 200}, &calls);
    // This listener runs second of three. It clears the list that is being walked and destroys the
    // button's object, so the click must not depend on either staying intact.
    btn->onClick.AddListener([&] {
        btn->onClick.RemoveAllListeners();
        world.Destroy(btn->gameObject());
    });
    btn->onClick.AddListener([&] { ++calls; });  // still called: the click had already begun
    world.Tick(1 / 60.f);
    EXPECT_TRUE(world.System<UIEventSystem>().ClickAt(world, {270, 480}));
    // One call from the listener MakeButton added and one from the last listener.
    EXPECT_EQ(calls, 2);
    world.Tick(1 / 60.f);
    EXPECT_FALSE(world.System<UIEventSystem>().ClickAt(world, {270, 480}));
}

namespace {

// A five-page list on the default screen, already laid out when the constructor returns, with
// helpers to drag it and read page positions in pixels.
struct PagesFixture {
    World world;
    GameObject* canvas = nullptr;
    PageList* list = nullptr;
    std::vector<RectTransform*> pages;
    int pageButtonClicks = 0;

    explicit PagesFixture(int start = 0) {
        canvas = MakeCanvas(world, "Canvas");
        GameObject* go = world.CreateObject("Pages", &canvas->transform());
        go->AddComponent<RectTransform>()->Stretch();
        list = go->AddComponent<PageList>();
        // The level button covers x 195 to 345 on the page in view. A drag beginning at 200
        // therefore presses it first, while one beginning at 400 starts on the page beside it.
        for (int i = 0; i < 5; ++i) {
            GameObject* page = world.CreateObject("Chapter" + std::to_string(i + 1), &go->transform());
            pages.push_back(page->AddComponent<RectTransform>());
            page->AddComponent<Image>()->SetSprite("ui/panel");
            MakeButton(world, page, "Level", {0.5f, 0.5f}, {0, 0}, {300, 300}, &pageButtonClicks);
        }
        GameObject* dots = world.CreateObject("Dots", &go->transform());
        dots->AddComponent<RectTransform>()->Place({0.5f, 0}, {0, 100}, {600, 40});
        // The dot row is a child of the list like the pages, so the list has to be told which
        // child it is. This and the starting page are set before the first tick, so the first
        // layout already uses them.
        list->SetDots(dots->GetComponent<RectTransform>());
        list->SetStartingPage(start);
        world.Tick(1 / 60.f);
    }
    // Each move is followed by a tick, so the step count sets the speed: 200 px in 20 steps is 10
    // px a frame, 60 px in 2 steps is 30. No tick follows the release, which lets callers look at
    // the state at the very moment the pointer goes up.
    void Drag(float fromX, float toX, int steps = 6) {
        auto& ui = world.System<UIEventSystem>();
        ui.PointerDown(world, {fromX, 480});
        for (int i = 1; i <= steps; ++i) {
            ui.PointerMove(world, {fromX + (toX - fromX) * i / steps, 480});
            world.Tick(1 / 60.f);
        }
        ui.PointerUp(world, {toX, 480});
    }
    // The page in view has its left edge at 0, and the next one sits a screen width further on, at
    // 540.
    float PageX(int i) const { return pages[i]->screenRect().x; }
};

}  // namespace

TEST(PageList, StartsOnItsStartingPageAndClamps) {
    PagesFixture f(2);
    EXPECT_EQ(f.list->pageCount(), 5);  // the dot row is not a page
    EXPECT_EQ(f.list->currentPage(), 2);
    EXPECT_NEAR(f.PageX(2), 0, 0.01f);
    EXPECT_NEAR(f.PageX(3), 540, 0.01f);

    // Page 9 is past the end of five pages and becomes the last index, 4. The tick is needed
    // before the new position can be read.
    f.list->SetStartingPage(9);
    f.world.Tick(1 / 60.f);
    EXPECT_EQ(f.list->currentPage(), 4);
    EXPECT_NEAR(f.PageX(4), 0, 0.01f);
    // The lit dot follows the page.
    auto& dots = f.list->dotContainer()->transform();
    // An assertion, because the lines after it fetch dots by index.
    ASSERT_EQ(dots.childCount(), 5);
    EXPECT_EQ(dots.GetChild(4)->gameObject().GetComponent<Image>()->color().a, 1.f);
    EXPECT_LT(dots.GetChild(0)->gameObject().GetComponent<Image>()->color().a, 1.f);
}

TEST(PageList, DragTurnsOnePageOrSnapsBack) {
    struct Case {
        float from, to;
        int page;
    };
    const Case cases[] = {
        {400, 200, 1},  // leftwards past the threshold: next page
        {400, 370, 0},  // a nudge: back to where it was
        {200, 500, 0},  // rightwards on the first page: stays on it
    };
    for (const Case& c : cases) {
        PagesFixture f;
        f.Drag(c.from, c.to, 20);  // slow: no flick
        // The target page is settled on release, before the glide towards it has moved anything.
        // Only the position still has to catch up in the half second that follows.
        EXPECT_EQ(f.list->currentPage(), c.page) << c.from << " -> " << c.to;
        EXPECT_TRUE(f.list->isSnapping());
        f.world.RunFor(0.5f);
        EXPECT_FALSE(f.list->isSnapping());
        EXPECT_NEAR(f.PageX(c.page), 0, 0.01f);
        EXPECT_EQ(f.pageButtonClicks, 0);  // the drag took the press from the level button
    }
}

TEST(PageList, QuickFlickTurnsAndSetPageGlides) {
    PagesFixture f;
    // Far shorter than the 200 px slow drag, but three times as fast.
    f.Drag(300, 240, 2);  // 60 px in two frames
    EXPECT_EQ(f.list->currentPage(), 1);
    // Lets the flick's glide end before the callback is attached, so the count below belongs to
    // SetPage alone.
    f.world.RunFor(0.5f);
    int changes = 0;
    f.list->onPageChanged = [&](int) { ++changes; };
    f.list->SetPage(3, true);
    f.world.Tick(1 / 60.f);
    float midway = f.list->scrollPages();
    // Strictly between the two pages after one frame: the list has started to move and has not
    // jumped.
    EXPECT_GT(midway, 1.f);
    EXPECT_LT(midway, 3.f);
    f.world.RunFor(0.5f);
    EXPECT_FLOAT_EQ(f.list->scrollPages(), 3.f);
    // Passing page 2 on the way from 1 to 3 is not reported as a change.
    EXPECT_EQ(changes, 1);
    // A tap on a page's button still clicks it.
    f.world.System<UIEventSystem>().ClickAt(f.world, {270, 480});
    EXPECT_EQ(f.pageButtonClicks, 1);
}

TEST(Material, CircleCoverShaderCarriesItsProperties) {
    auto shader = Shader::Find("UI/UIClipImage");
    ASSERT_NE(shader, nullptr);
    Material m(shader);
    // Reading a property that was never set gives 0, so HasProperty is what tells unset from zero.
    // Properties are matched by their text, so the name must be spelled the same everywhere it is
    // used.
    EXPECT_FALSE(m.HasProperty("_Silder"));
    EXPECT_EQ(m.GetFloat("_Silder"), 0.f);
    m.SetFloat("_Silder", 960);
    m.SetVector("_Center", {12, -34, 0, 0});
    // An empty vector still counts as set, as the HasProperty check below shows.
    m.SetVector("_Offset", {});
    EXPECT_EQ(m.GetFloat("_Silder"), 960.f);
    EXPECT_EQ(m.GetVector("_Center"), (Vec4{12, -34, 0, 0}));
    EXPECT_TRUE(m.HasProperty("_Offset"));
    EXPECT_EQ(m.shaderName(), "UI/UIClipImage");

    // Captures the log from here on, so the message must come from the failed lookup, which
    // returns null and names the shader it wanted.
    ScopedLogCapture log;
    EXPECT_EQ(Shader::Find("UI/NoSuchShader"), nullptr);
    EXPECT_TRUE(log->Contains("UI/NoSuchShader"));
}

TEST(Material, CanvasLocalPointsRoundTripThroughTheScreen) {
    World world;
    GameObject* canvas = MakeCanvas(world, "UIRoot");
    GameObject* target = MakeBox(world, canvas, "Target", {0, 1}, {200, -300}, {100, 100});
    world.Tick(1 / 60.f);
    Canvas* c = canvas->GetComponent<Canvas>();
    Vec2 centre = target->GetComponent<RectTransform>()->screenCenter();
    EXPECT_NEAR(centre.x, 100, 0.01f);
    EXPECT_NEAR(centre.y, 150, 0.01f);
    Vec2 local = c->ScreenToCanvasLocal(centre);
    // 1080 x 1920 units with the origin in the middle.
    EXPECT_NEAR(local.x, 200 - 540, 0.01f);
    EXPECT_NEAR(local.y, 960 - 300, 0.01f);
    Vec2 back = c->CanvasLocalToScreen(local);
    EXPECT_NEAR(back.x, centre.x, 0.01f);
    EXPECT_NEAR(back.y, centre.y, 0.01f);
}

TEST(UIFind, FindsButtonsByPanelAndFieldAndPressesThemLikeAPlayer) {
    World world;
    int restart = 0;
    GameObject* root = MakeCanvas(world, "UIRoot");
    GameObject* panel = world.CreateObject("MainGamePanel", &root->transform());
    panel->AddComponent<RectTransform>()->Stretch();
    GameObject* bar = world.CreateObject("TopBar", &panel->transform());
    bar->AddComponent<RectTransform>()->Stretch();
    // The button sits two levels below the panel, so the search has to go deeper than direct
    // children.
    Button* btn = MakeButton(world, bar, "m_RestartBtn", {0.5f, 0.5f}, {0, 0}, {200, 200}, &restart);
    world.Tick(1 / 60.f);

    EXPECT_EQ(UIFind::FindButton(world, "MainGamePanel", "m_RestartBtn"), btn);
    // A missing button and a missing panel both give null; the last lookup shows that a button of
    // the right name under another panel does not count.
    EXPECT_EQ(UIFind::FindButton(world, "MainGamePanel", "m_HomeBtn"), nullptr);
    EXPECT_EQ(UIFind::FindButton(world, "LevelPassedPanel", "m_RestartBtn"), nullptr);
    // The result says whether the button really took the press, which is what the covered case
    // below depends on.
    EXPECT_TRUE(UIFind::PressButton(world, *btn));
    EXPECT_EQ(restart, 1);

    // A full-screen cover over it (the circle wipe) takes the press instead.
    GameObject* cover = MakeCanvas(world, "Cover", 100);
    // A plain image without a button is enough to block. No tick runs between creating it and
    // pressing, so it must count at once.
    cover->AddComponent<Image>();
    EXPECT_FALSE(UIFind::PressButton(world, *btn));
    EXPECT_EQ(restart, 1);
}
