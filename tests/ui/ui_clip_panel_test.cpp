// The circle wipe: one callback in the frame the screen is covered, closing itself once open again,
// long frames, the centre picture and a caller that goes away mid-wipe.
#include "ui/ui_clip_panel.h"

#include "assets/motion_mgr.h"
#include "engine/resources.h"
#include "engine/screen.h"
#include "engine/ui/image.h"
#include "tests/ui/screens_fixture.h"
#include "ui/ui_clip_image.h"

namespace {

// It lives on a game object, so a test can destroy it as a real caller would be destroyed. The
// counter tells a missing callback from a repeated one.
class Caller : public engine::Component, public UIClipCallbackAdapter {
public:
    void OnCalled() override { ++calls; }
    int calls = 0;
};

class UIClipPanelTest : public ScreensTest {
protected:
    // Runs after the base fixture is built, so its world already exists.
    Caller* caller = world.CreateObject("Caller")->AddComponent<Caller>();

    // The frame after the request lets the template arrive. The result is null if the panel did
    // not open, so callers assert on it before use.
    UIClipImage* Start() {
        ui->OpenPanel(UIId::UIClipPanel, {caller->AsClipCaller()});
        Frame();
        auto* panel = Panel<UIClipPanel>(UIId::UIClipPanel);
        return panel ? panel->clipImage() : nullptr;
    }
};

TEST_F(UIClipPanelTest, CallsBackOnceWhenCoveredAndClosesWhenOpenAgain) {
    UIClipImage* clip = Start();
    ASSERT_NE(clip, nullptr);
    EXPECT_EQ(clip->maxValue(), static_cast<float>(engine::Screen::height()));
    EXPECT_EQ(ui->GetPanel(UIId::UIClipPanel)->GetComponent<engine::Canvas>()->sortingOrder(),
              UIClipPanel::SORTING_ORDER);
    // The panel destroys itself during the loops below, which would leave the plain pointer
    // dangling. The reference turns false instead.
    engine::Ref<UIClipImage> alive = clip;
    int closingFrames = 0, openingFrames = 0;
    // Comparing the radius before and after each frame pins the callback to the one frame that
    // crosses the covered radius, neither earlier nor later.
    while (alive && alive->isInPhaseOne()) {
        float before = alive->current();
        Frame();
        ++closingFrames;
        if (alive->isInPhaseOne()) {
            EXPECT_EQ(caller->calls, 0);
            EXPECT_GE(alive->current(), UIClipImage::COVERED_RADIUS);
        } else {
            EXPECT_EQ(caller->calls, 1) << "called in the frame the radius drops below 10";
            EXPECT_LT(alive->current(), UIClipImage::COVERED_RADIUS);
            EXPECT_GE(before, UIClipImage::COVERED_RADIUS);
        }
    }
    while (alive && ui->IsPanelOpened(UIId::UIClipPanel)) {
        // Read before the frame, because the image may be gone after it. On the closing frame this
        // is the last radius that can be checked.
        float before = alive->current();
        Frame();
        ++openingFrames;
        if (ui->IsPanelOpened(UIId::UIClipPanel))
            EXPECT_LE(alive->current(), alive->maxValue());
        else
            EXPECT_LE(before, static_cast<float>(engine::Screen::height()));
    }
    EXPECT_FALSE(alive) << "the panel destroyed itself";
    EXPECT_EQ(caller->calls, 1);
    // About 1.2 s closing and 1.8 s opening at 60 frames a second on a 960-pixel screen.
    EXPECT_NEAR(closingFrames, 67, 4);
    EXPECT_NEAR(openingFrames, 107, 4);
}

TEST_F(UIClipPanelTest, ALongFrameCoversTheScreenInOneStep) {
    UIClipImage* clip = Start();
    ASSERT_NE(clip, nullptr);
    // As long as 18 ordinary frames. The radius must stop at exactly 0 and not go below, and the
    // callback must still come once.
    world.Tick(0.3f);
    EXPECT_EQ(caller->calls, 1);
    EXPECT_FLOAT_EQ(clip->current(), 0);
}

TEST_F(UIClipPanelTest, ClosesOnTheCentrePictureAndSkipsACallerThatWentAway) {
    UIClipImage* clip = Start();
    ASSERT_NE(clip, nullptr);
    // The template puts the picture at the middle of the screen: canvas-local (0, 0).
    EXPECT_NEAR(clip->center().x, 0, 0.5f);
    EXPECT_NEAR(clip->center().y, 0, 0.5f);
    // The shader draws from the material, so its centre has to agree with the one the image
    // reports.
    EXPECT_EQ(clip->material()->GetVector("_Center"), clip->center());

    // The panel has already been given this caller, so it must notice that the object is gone and
    // carry on without it.
    world.Destroy(caller->gameObject());
    RunWipe();
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel)) << "the wipe still runs to its end";
}

TEST_F(UIClipPanelTest, WithoutACallerItLogsAndStillCloses) {
    engine::ScopedLogCapture log;
    ui->OpenPanel(UIId::UIClipPanel, {});
    RunWipe();
    EXPECT_TRUE(log->Contains("UIClipPanel needs the caller to call back as its first argument"));
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel));
}

}  // namespace

// The wipe's template may arrive frames after the request; a caller freed in between is never touched.
TEST_F(UIClipPanelTest, ACallerFreedBeforeTheTemplateArrivesIsNotCalled) {
    // The latency outlasts the destruction below, so the request is still waiting when its caller
    // dies. It is a shared setting, hence the return to 1 before the checks.
    engine::Addressables::SetLatencyFrames(3);
    ui->OpenPanel(UIId::UIClipPanel, {caller->AsClipCaller()});
    world.Destroy(caller->gameObject());
    caller = nullptr;
    // During the first five rounds the panel may not be open yet, and without that allowance the
    // loop would end before the wipe began. The limit of 600 stops a wipe that never closes.
    for (int i = 0; i < 600 && (i < 5 || ui->IsPanelOpened(UIId::UIClipPanel)); ++i) Frame();
    engine::Addressables::SetLatencyFrames(1);
    EXPECT_FALSE(ui->IsPanelOpened(UIId::UIClipPanel)) << "the wipe still runs its course and closes";
}

// Reduced motion: no circle moves; the whole cover fades in, the caller switches screens, it fades out.
TEST_F(UIClipPanelTest, WithReducedMotionTheCoverFadesQuicklyInsteadOfClosingACircle) {
    MotionMgr::Instance()->EnableReducedMotion(true);
    UIClipImage* clip = Start();
    ASSERT_NE(clip, nullptr);
    ASSERT_TRUE(clip->isFading());
    engine::Ref<UIClipImage> alive = clip;
    // Goes through the reference, so it may be called only while the image is alive.
    auto alpha = [&] { return alive->gameObject()->GetComponent<engine::Image>()->color().a; };
    const double begun = world.time();
    // A negative time means the callback has not come yet.
    double calledAt = -1;
    float last = alpha();
    EXPECT_LT(last, 0.2f);
    while (alive && ui->IsPanelOpened(UIId::UIClipPanel) && world.time() - begun < 2) {
        Frame();
        // Everything after this reads the image, which the frame may just have destroyed.
        if (!alive) break;
        EXPECT_EQ(alive->material()->GetFloat("_Silder"), 0) << "the circle stays shut: the cover is whole";
        if (calledAt < 0 && caller->calls == 1) {
            calledAt = world.time() - begun;
            EXPECT_FLOAT_EQ(alpha(), 1) << "covered when the caller switches screens";
        }
        // Opacity must not drop before the callback; afterwards it is free to fall.
        if (calledAt < 0) {
            EXPECT_GE(alpha(), last) << "fading in";
        }
        last = alpha();
    }
    EXPECT_EQ(caller->calls, 1);
    // The tolerance is a little over one sixtieth of a second, since the callback can only fall on
    // a frame.
    EXPECT_NEAR(calledAt, UIClipImage::FADE_TIME, 0.02);
    EXPECT_FALSE(alive) << "closed itself";
    EXPECT_NEAR(world.time() - begun, 2 * UIClipImage::FADE_TIME, 0.05);
}
