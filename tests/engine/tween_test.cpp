/*
 * Checks tweens and sequences by building a World, starting animations on its objects, stepping it
 * with fixed frame times and comparing the resulting transforms, colours and callback counts.
 * Nothing moves unless a test ticks the world, so every expected value follows from the frames run
 * so far and the easing curve. Callbacks write to locals captured by reference, which is how
 * completion order and counts are observed. Single tweens come first, then sequences that chain,
 * join, loop and nest them.
 */
#include "engine/tween.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/easing.h"
#include "engine/sprite_renderer.h"
#include "engine/world.h"

using namespace engine;

namespace {
// RunFrames takes a count of these frames and RunFor takes seconds, so the durations below are
// mostly whole numbers of frames: 0.1 s is 6 and 0.5 s is 30.
constexpr float FRAME = 1.f / 60;

void ExpectNear(Vec3 a, Vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}
}  // namespace

TEST(Easing, CurveValues) {
    struct Case {
        Ease ease;
        float at0, atHalf, at1;
    };
    // The midpoint tells the curves apart, since all of them share the ends 0 and 1. For InBack it
    // is 0.25 * (2.70158 * 0.5 - 1.70158) = -0.0876975, and OutBack mirrors it as 1 minus that
    // value.
    const Case cases[] = {
        {Ease::Linear, 0, 0.5f, 1},        {Ease::InQuad, 0, 0.25f, 1},
        {Ease::OutQuad, 0, 0.75f, 1},      {Ease::InBack, 0, -0.0876975f, 1},  // dips below 0 before leaving
        {Ease::OutBack, 0, 1.0876975f, 1},                                     // overshoots past 1 before settling
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(Evaluate(c.ease, 0), c.at0, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-6f) << static_cast<int>(c.ease);
        EXPECT_NEAR(Evaluate(c.ease, 1), c.at1, 1e-6f) << static_cast<int>(c.ease);
    }
}

TEST(Tweens, MoveEndsExactlyOnTimeWithDefaultEase) {
    World world;
    auto* go = world.CreateObject("piece");
    auto tw = DOMove(go->transform(), {3, 0, 0}, 0.5f);
    EXPECT_EQ(tw->ease(), Ease::OutQuad);
    int completions = 0;
    tw->OnComplete([&] { ++completions; });
    // 15 frames are 0.25 s, half the run, where OutQuad has already covered 0.75 of the way: x is
    // 2.25, not the 1.5 a linear move would give.
    world.RunFrames(15, FRAME);
    EXPECT_NEAR(go->transform().position().x, 3 * 0.75f, 1e-3f);
    world.RunFrames(14, FRAME);
    EXPECT_EQ(completions, 0);
    world.Tick(FRAME);  // the 30th frame reaches 0.5 s
    EXPECT_EQ(completions, 1);
    ExpectNear(go->transform().position(), {3, 0, 0});
    EXPECT_FALSE(tw->isActive());
    // Frames after the end must not fire the completion a second time.
    world.RunFrames(5, FRAME);
    EXPECT_EQ(completions, 1);
}

TEST(Tweens, SameFrameCompletionsRunInStartOrder) {
    // A piece falling one cell and the piece above falling into the cell it left: equal moves, the lower
    // one started first must finish first.
    std::vector<std::string> trace;
    World world;
    auto* lower = world.CreateObject("lower");
    auto* upper = world.CreateObject("upper");
    DOMove(lower->transform(), {0, -1, 0}, 0.2f)->SetEase(Ease::InQuad).OnComplete([&] { trace.push_back("lower"); });
    DOMove(upper->transform(), {0, 0, 0}, 0.2f)->SetEase(Ease::InQuad).OnComplete([&] { trace.push_back("upper"); });
    // Started later with a shorter run, yet ends in the same frame: still after the other two.
    DOScale(lower->transform(), 2, 0.1f)->SetDelay(0.1f).OnComplete([&] { trace.push_back("late"); });
    // Twelve frames end all three together: the moves after 0.2 s, the scale after 0.1 s of delay
    // plus 0.1 s of play.
    world.RunFor(0.2f, FRAME);
    EXPECT_EQ(trace, (std::vector<std::string>{"lower", "upper", "late"}));
}

TEST(Tweens, DestroyedTargetNeverCompletes) {
    World world;
    auto* doomed = world.CreateObject("doomed");
    auto* other = world.CreateObject("other");
    int doomedDone = 0;
    // Destroyed from an earlier tween's completion in the very frame its own tween would end.
    DOMove(other->transform(), {1, 0, 0}, 0.2f)->OnComplete([&] { world.Destroy(doomed); });
    // Started after the other tween, so in their shared last frame the destruction comes first and
    // this completion has to be dropped although its time is up.
    auto tw = DOMove(doomed->transform(), {1, 1, 0}, 0.2f);
    tw->OnComplete([&] { ++doomedDone; });
    world.RunFor(0.5f, FRAME);
    EXPECT_EQ(doomedDone, 0);
    EXPECT_FALSE(tw->isActive());
    // The tween of a destroyed object must also leave the system, not just stay silent.
    EXPECT_EQ(world.System<TweenSystem>().count(), 0);
}

TEST(Tweens, StartValueIsTakenAfterTheDelay) {
    World world;
    auto* go = world.CreateObject("piece");
    DOLocalMove(go->transform(), {10, 0, 0}, 0.1f)->SetDelay(0.1f).SetEase(Ease::Linear);
    world.RunFrames(3, FRAME);
    go->transform().SetLocalPosition({6, 0, 0});  // moved while the tween still waits
    world.RunFrames(3, FRAME);                    // delay over, plays from 6
    world.RunFrames(3, FRAME);
    // Three frames are half of the 0.1 s run, so x is halfway from 6 to 10. A start value taken
    // when the tween was created would give 5 instead.
    EXPECT_NEAR(go->transform().localPosition().x, 8, 1e-3f);
}

TEST(Tweens, RotateByIsRelativeAndColorReachesTarget) {
    World world;
    auto* go = world.CreateObject("board");
    auto* sprite = go->AddComponent<SpriteRenderer>("piece/door");
    go->transform().SetLocalRotation(90);
    // Turning by -90 from 90 ends at 0; read as an absolute angle, the same argument would end at
    // -90.
    DORotateBy(go->transform(), -90, 0.5f);
    DOColor(*sprite, Color{0, 1, 0, 0.5f}, 0.25f);
    world.RunFor(0.5f, FRAME);
    EXPECT_NEAR(go->transform().localRotation(), 0, 1e-4f);
    // The colour tween ends halfway through the run, and the exact comparison needs the target
    // itself to be stored and then left alone.
    EXPECT_EQ(sprite->color(), (Color{0, 1, 0, 0.5f}));
}

TEST(Tweens, ZeroDurationCompletesOnFirstStepAndCallbackStartsNextFrame) {
    World world;
    auto* go = world.CreateObject("go");
    // Outside the 0 to 1 range of the follower, so an unchanged -1 proves its setter has not been
    // called.
    float value = -1;
    long followerFirstFrame = 0;
    DOScale(go->transform(), 3, 0)->OnComplete([&] {
        DOFloat(*go->AddComponent<SpriteRenderer>(), 0, 1, 1, [&](float v) {
            if (followerFirstFrame == 0) followerFirstFrame = world.frameCount();
            value = v;
        });
    });
    world.Tick(FRAME);
    EXPECT_EQ(go->transform().localScale(), (Vec2{3, 3}));
    EXPECT_EQ(value, -1);  // the follower has not stepped in the frame that started it
    world.Tick(FRAME);
    EXPECT_EQ(followerFirstFrame, 2);
}

TEST(Tweens, PauseAndKill) {
    World world;
    auto* go = world.CreateObject("go");
    int done = 0;
    auto paused = DOLocalMove(go->transform(), {1, 0, 0}, 0.1f);
    paused->SetEase(Ease::Linear).OnComplete([&] { ++done; });
    world.RunFrames(3, FRAME);
    paused->Pause();
    world.RunFrames(30, FRAME);
    // Half of the linear move was played before the pause, and 30 paused frames, five times the
    // whole duration, add nothing to it.
    EXPECT_NEAR(go->transform().localPosition().x, 0.5f, 1e-3f);
    EXPECT_TRUE(paused->isActive());
    EXPECT_FALSE(paused->isPlaying());
    paused->Play();
    // The remaining three frames are enough to finish, which shows that play resumes from where it
    // stopped rather than from the start.
    world.RunFrames(3, FRAME);
    EXPECT_EQ(done, 1);

    auto killed = DOScale(go->transform(), 5, 1);
    killed->OnComplete([&] { ++done; });
    world.Tick(FRAME);
    killed->Kill();
    world.RunFor(2, FRAME);
    EXPECT_EQ(done, 1);
    // One frame brings the scale only a little towards 5, so staying below 2 shows that a plain
    // Kill leaves the value where it was.
    EXPECT_LT(go->transform().localScale().x, 2);

    auto finished = DOScale(go->transform(), 4, 1);
    finished->OnComplete([&] { ++done; });
    finished->Kill(true);  // jumps to the end and completes once
    // A second Kill on a finished tween must do nothing, so the count goes from 1 to 2 and not to
    // 3.
    finished->Kill(true);
    EXPECT_EQ(done, 2);
    EXPECT_EQ(go->transform().localScale(), (Vec2{4, 4}));
}

TEST(Sequences, IntervalCallbackAndJoinWithLeftoverTime) {
    std::vector<std::string> trace;
    World world;
    auto* a = world.CreateObject("a");
    auto* b = world.CreateObject("b");
    auto first = DOLocalMove(a->transform(), {1, 0, 0}, 0.1f);
    first->SetEase(Ease::Linear).OnComplete([&] { trace.push_back("move"); });
    auto last = DOLocalMove(a->transform(), {2, 0, 0}, 0.1f);
    last->SetEase(Ease::Linear);
    // The steps fall at 0 to 0.1 s for the move and the joined scale, 0.1 to 0.2 s for the
    // interval, the callback at 0.2 s, and 0.2 to 0.3 s for the last move.
    auto seq = Sequence(*a);
    seq->Append(first)
        .Join(DOScale(b->transform(), 2, 0.1f))
        .AppendInterval(0.1f)
        .AppendCallback([&] { trace.push_back("callback"); })
        .Append(last);
    seq->OnComplete([&] { trace.push_back("done"); });

    world.Tick(0.15f);  // past the first step: its leftover 0.05 s goes into the interval
    EXPECT_EQ(trace, (std::vector<std::string>{"move"}));
    EXPECT_EQ(b->transform().localScale(), (Vec2{2, 2}));
    world.Tick(0.1f);  // 0.25: interval over, callback, 0.05 s into the last move
    EXPECT_EQ(trace, (std::vector<std::string>{"move", "callback"}));
    // The last move starts from 1, where the first one ended, so half of it gives 1.5. Had it
    // taken its start when it was created, x would be 1.
    EXPECT_NEAR(a->transform().localPosition().x, 1.5f, 1e-3f);
    world.Tick(0.05f);
    EXPECT_EQ(trace, (std::vector<std::string>{"move", "callback", "done"}));
    EXPECT_NEAR(a->transform().localPosition().x, 2, 1e-4f);
}

TEST(Sequences, EndlessLoopRestartsFromTheFirstCapturedColour) {
    World world;
    auto* door = world.CreateObject("door");
    auto* side = door->AddComponent<SpriteRenderer>("piece/door", Color{1, 0, 0, 1});
    const Color end{0, 0, 1, 1}, green{0, 1, 0, 1};  // the door's side: to its end colour, then green
    auto seq = Sequence(*side);
    seq->Append(DOColor(*side, end, 1)).Append(DOColor(*side, green, 1)).SetLoops(-1);
    int completions = 0;
    seq->OnComplete([&] { ++completions; });

    auto expectColor = [&](Color want, const char* when) {
        Color c = side->color();
        EXPECT_NEAR(c.r, want.r, 1e-3f) << when;
        EXPECT_NEAR(c.g, want.g, 1e-3f) << when;
        EXPECT_NEAR(c.b, want.b, 1e-3f) << when;
    };
    world.RunFor(0.5f, FRAME);
    // Half of a step is 0.75 of the way under the default ease, hence a quarter of red left and
    // three quarters of blue.
    expectColor({0.25f, 0, 0.75f, 1}, "first cycle, first step");
    world.RunFor(1, FRAME);
    expectColor({0, 0.75f, 0.25f, 1}, "first cycle, second step");
    world.RunFor(1, FRAME);  // halfway into the second cycle: from red towards blue again
    // If the restart took the colour current at that moment, it would run from green to blue and
    // show 0.25 green and no red here.
    expectColor({0.25f, 0, 0.75f, 1}, "second cycle");
    world.RunFor(10, FRAME);
    EXPECT_EQ(completions, 0);
    EXPECT_TRUE(seq->isActive());

    // With endless loops the sequence has no end of its own; here it stops because its target is
    // gone.
    world.Destroy(door);
    world.Tick(FRAME);
    EXPECT_FALSE(seq->isActive());
}

TEST(Sequences, PlayedTwiceAndKilledFromItsOwnCallback) {
    World world;
    auto* text = world.CreateObject("text");
    int ends = 0;
    auto pulse = Sequence(*text);
    pulse->Append(DOScale(text->transform(), 1.3f, 0.1f)).Append(DOScale(text->transform(), 1, 0.1f)).SetLoops(2);
    pulse->OnComplete([&] { ++ends; });
    // One pulse lasts 0.2 s, so 0.3 s is the peak of the second, and the completion comes once at
    // 0.4 s, not once per loop.
    world.RunFor(0.3f, FRAME);
    EXPECT_TRUE(pulse->isActive());
    EXPECT_GT(text->transform().localScale().x, 1.01f);  // inside the second pulse
    world.RunFor(0.1f, FRAME);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(text->transform().localScale(), (Vec2{1, 1}));

    // A sequence inside a looping sequence plays again on every outer loop.
    int inner = 0;
    auto nested = Sequence(*text);
    nested->AppendInterval(0.05f).AppendCallback([&] { ++inner; });
    auto outer = Sequence(*text);
    // Each outer loop takes 0.05 s of the nested sequence plus 0.05 s of interval. Three loops end
    // at 0.3 s, and the rest of the 0.5 s run shows that no further call follows.
    outer->Append(nested).AppendInterval(0.05f).SetLoops(3);
    world.RunFor(0.5f, FRAME);
    EXPECT_EQ(inner, 3);

    int calls = 0;
    // The first callback reaches the sequence through this variable by reference, so it must stay
    // set until the sequence can no longer run.
    SequencePtr self = Sequence(*text);
    self->AppendCallback([&] {
            ++calls;
            self->Kill();
        })
        .AppendInterval(0.1f)
        .AppendCallback([&] { ++calls; });
    // Long enough to pass the interval and reach the second callback, so a count of 1 shows that
    // the kill, made while the sequence was being stepped, cut off the remaining steps.
    world.RunFor(0.5f, FRAME);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(self->isActive());
    self.reset();
}
