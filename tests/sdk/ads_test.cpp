// Ads: outcome mapping, readiness warnings, the one waiting caller, the stand-in service and its settings.
#include <gtest/gtest.h>

#include <optional>

#include "engine/input.h"
#include "engine/log.h"
#include "engine/world.h"
#include "sdk/ad_mgr.h"
#include "sdk/ads_service.h"
#include "sdk/test.h"

using namespace GameSDK;

namespace {

// Fixture for the ad tests. The ads service is a singleton, so it is reset before and after each
// test, and the manager is replaced to drop its initialised state and any waiting caller. Ads run
// on the world's clock: a test starts one, then moves time on with RunFor or Tick and looks at
// what the callback received.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        AdsService::Instance().Reset();
        mgr = AdMgr::ResetInstance();
    }
    void TearDown() override { AdsService::Instance().Reset(); }
    // A failed ASSERT here leaves only this helper, not the calling test, which would go on with
    // the settings it had.
    void Settings(const char* text) {
        std::string error;
        ASSERT_TRUE(AdsService::Instance().ApplySettings(text, error)) << error;
    }
    engine::World world;
    AdMgr* mgr = nullptr;
};

TEST_F(AdsTest, EveryEndingReachesTheWaitingCallerOnceWithTheMappedResult) {
    struct Case {
        const char* outcome;
        AdResult expected;
    };
    // Both skipped and finished count as Success; only failed maps to Failed. Init is called again
    // for each case on the same manager, so repeated initialisation is covered too.
    for (Case c :
         {Case{"failed", AdResult::Failed}, Case{"skipped", AdResult::Success}, Case{"finished", AdResult::Success}}) {
        Settings((std::string("duration=2,outcome=") + c.outcome).c_str());
        mgr->Init();
        std::vector<AdShowResult> results;
        mgr->ShowRewardAd([&](const AdShowResult& r) { results.push_back(r); });
        EXPECT_EQ(AdsService::Instance().currentPlacement(), "rewardedVideo");
        // The ad lasts 2 s. At 1.9 s nobody has been called and about 0.1 s is left, with a
        // tolerance because time moves in whole frames. At 2.1 s the one result is in, and 3 s
        // more must not bring a second.
        world.RunFor(1.9f);
        EXPECT_TRUE(results.empty()) << c.outcome;
        EXPECT_NEAR(AdsService::Instance().timeLeft(), 0.1f, 0.02f);
        world.RunFor(0.2f);
        ASSERT_EQ(results.size(), 1u) << c.outcome;
        EXPECT_EQ(results[0].result, c.expected) << c.outcome;
        EXPECT_EQ(results[0].msg, "");
        EXPECT_FALSE(AdsService::Instance().isShowing());
        world.RunFor(3);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(AdsTest, SkipButtonEndsTheAdAsASuccess) {
    mgr->Init();
    std::optional<AdResult> got;
    mgr->ShowRewardAd([&](const AdShowResult& r) { got = r.result; });
    world.RunFor(0.5f);
    ASSERT_TRUE(AdsService::Instance().isShowing());
    // No frame runs between Skip and the check, so the result must be delivered inside the Skip
    // call itself.
    AdsService::Instance().Skip();
    EXPECT_EQ(got, AdResult::Success);
}

TEST_F(AdsTest, UnknownOutcomeAndEndingsWithNobodyWaitingCallNobody) {
    VideoAdsAdapter adapter;
    int calls = 0;
    adapter.ShowRewardAd([&](const AdShowResult&) { ++calls; });
    // The endings are fed to the adapter by hand. 7 is none of the named outcomes: it drops the
    // waiting caller without calling it, so the Finished that follows finds nobody and the count
    // stays 0.
    adapter.OnAdsDidFinish("rewardedVideo", static_cast<ShowOutcome>(7));
    EXPECT_FALSE(adapter.hasWaitingCaller());
    adapter.OnAdsDidFinish("rewardedVideo", ShowOutcome::Finished);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, ASecondRequestReplacesTheFirstCaller) {
    mgr->Init();
    int first = 0, second = 0;
    mgr->ShowRewardAd([&](const AdShowResult&) { ++first; });
    // Requested while the first ad is still running. Only one caller is kept, for both kinds of
    // ad, so the single ending goes to the second callback and the first is never told.
    mgr->ShowInterstitialAd([&](const AdShowResult&) { ++second; });
    world.RunFor(4);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
}

TEST_F(AdsTest, RewardReadinessIsWarnedEveryTimeItIsMissing) {
    engine::ScopedLogCapture log;
    // Before Init nothing is ready and a show ends at once as Failed.
    EXPECT_FALSE(mgr->IsRewardAdReady());
    EXPECT_FALSE(mgr->IsInterstitialAdReady());
    std::optional<AdResult> early;
    mgr->ShowRewardAd([&](const AdShowResult& r) { early = r.result; });
    // Checked without a tick: before Init the failure arrives during the show call, unlike the
    // refusal after Init, which waits for a frame.
    EXPECT_EQ(early, AdResult::Failed);

    Settings("reward=none,interstitial=ready");
    mgr->Init();
    EXPECT_FALSE(mgr->IsRewardAdReady());
    EXPECT_FALSE(mgr->IsRewardAdReady());
    // One warning from the check before Init and two from the checks after it. The interstitial
    // check and the early show add none to this count.
    EXPECT_EQ(log->Count("Reward ad is not ready"), 3u);
    EXPECT_TRUE(mgr->IsInterstitialAdReady());
    Settings("reward=ready");
    EXPECT_TRUE(mgr->IsRewardAdReady());
    EXPECT_EQ(log->Count("Reward ad is not ready"), 3u);
}

TEST_F(AdsTest, AnAdThatIsNotReadyFailsInTheNextFrame) {
    Settings("reward=none");
    mgr->Init();
    std::optional<AdResult> got;
    mgr->ShowRewardAd([&](const AdShowResult& r) { got = r.result; });
    // Once initialised, the failure is not reported from inside the show call, so a caller can
    // finish its own work before its callback runs on the next tick.
    EXPECT_FALSE(got);
    world.Tick(1.f / 60);
    EXPECT_EQ(got, AdResult::Failed);
}

TEST_F(AdsTest, InterstitialsUseTheDefaultPlacement) {
    mgr->Init();
    // A null callback is accepted: the ad starts although nobody waits for its result.
    mgr->ShowInterstitialAd(nullptr);
    EXPECT_EQ(AdsService::Instance().currentPlacement(), "video");
    // Compared with a fresh adapter's id, so the test holds whatever that id is.
    EXPECT_EQ(AdsService::Instance().gameId(), VideoAdsAdapter().gameId());
    EXPECT_FALSE(AdsService::Instance().testMode());
}

TEST_F(AdsTest, AnAdDoesNotOutliveItsWorld) {
    mgr->Init();
    int calls = 0;
    {
        // The ad is half a second in when this world is destroyed. Its caller is dropped without a
        // result: calls is still 0 after the outer world has run for 4 s.
        engine::World inner;
        mgr->ShowRewardAd([&](const AdShowResult&) { ++calls; });
        inner.RunFor(0.5f);
    }
    // The next show starts afresh instead of being refused as a second ad.
    std::optional<AdResult> got;
    mgr->ShowRewardAd([&](const AdShowResult& r) { got = r.result; });
    world.RunFor(4);
    EXPECT_EQ(got, AdResult::Success);
    EXPECT_EQ(calls, 0);
}

TEST_F(AdsTest, DebugComponentShowsARewardAdOnT) {
    engine::ScopedLogCapture log;
    world.CreateObject("Debug")->AddComponent<GameSDK::Test>();
    // The first frame lets the component start, which initialises the manager. The key is queued
    // only after that, so the press meets a manager that can show an ad; the 4 s run then covers
    // the ad to its end and the logged result.
    world.Tick(1.f / 60);
    EXPECT_TRUE(mgr->isInitialised());
    engine::InputState::QueueKeyPress(engine::Key::T);
    world.RunFor(4);
    EXPECT_EQ(log->Count("Result is: Success"), 1u);
}

TEST(AdsSettingsTest, ParsesOverTheCurrentSettings) {
    std::string error;
    // Spaces around the entries are ignored, and the keys may come in any order.
    auto s = AdsSettings::Parse(" reward=ready , interstitial=none,outcome=skipped,duration=0.5", error);
    ASSERT_TRUE(s) << error;
    EXPECT_TRUE(s->rewardReady);
    EXPECT_FALSE(s->interstitialReady);
    EXPECT_EQ(s->outcome, ShowOutcome::Skipped);
    EXPECT_FLOAT_EQ(s->duration, 0.5f);
    // What ToString writes must be accepted by Parse again.
    auto again = AdsSettings::Parse(s->ToString(), error);
    ASSERT_TRUE(again) << error;
    // The third argument is the base to change: only outcome is given, so interstitial stays none
    // from the first text while outcome turns from skipped to failed.
    auto partial = AdsSettings::Parse("outcome=failed", error, *s);
    ASSERT_TRUE(partial);
    EXPECT_FALSE(partial->interstitialReady);
    EXPECT_EQ(partial->outcome, ShowOutcome::Failed);
}

TEST(AdsSettingsTest, BadTextNamesWhatIsWrong) {
    struct Bad {
        const char* text;
        const char* reason;
    };
    // Each reason need only appear somewhere in the error. The cases pin the strict side of the
    // format: a trailing comma counts as an empty entry, values are case-sensitive, a number may
    // have nothing after it, and a repeated key is refused rather than the last one winning.
    for (Bad bad : {Bad{"", "empty"}, Bad{"reward", "expected key=value, got 'reward'"},
                    Bad{"reward=ready,", "expected key=value"}, Bad{"reward=yes", "reward must be ready or none"},
                    Bad{"outcome=Skipped", "outcome must be failed, skipped or finished"},
                    Bad{"volume=3", "unknown key 'volume'"}, Bad{"duration=-1", "duration must be"},
                    Bad{"duration=3s", "duration must be"}, Bad{"reward=none,reward=ready", "reward given twice"}}) {
        std::string error;
        EXPECT_FALSE(AdsSettings::Parse(bad.text, error)) << bad.text;
        EXPECT_NE(error.find(bad.reason), std::string::npos) << bad.text << " -> " << error;
    }
    // A refused text keeps the service's settings.
    AdsService::Instance().Reset();
    std::string error;
    // The first entry is valid by itself, but the bad second one refuses the whole text, so reward
    // stays ready as it was after Reset.
    EXPECT_FALSE(AdsService::Instance().ApplySettings("reward=none,outcome=bad", error));
    EXPECT_TRUE(AdsService::Instance().settings().rewardReady);
}

}  // namespace
