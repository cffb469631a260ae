// The platform's pause, resume and quit notices as the game hears them: one pause per trip to the
// background however many reasons the platform gives, and one quit per run.
#include "engine/app_lifecycle.h"

#include <gtest/gtest.h>

#include <vector>

using engine::AppLifecycle;
using engine::AppNotice;

namespace {
class AppLifecycleTest : public ::testing::Test {
protected:
    AppLifecycleTest() {
        AppLifecycle::ResetState();
        m_Id = AppLifecycle::Listen([this](AppNotice n) { m_Heard.push_back(n); });
    }
    ~AppLifecycleTest() override {
        AppLifecycle::Unlisten(m_Id);
        AppLifecycle::ResetState();
    }
    std::vector<AppNotice> m_Heard;
    int m_Id = 0;
};
}  // namespace

TEST_F(AppLifecycleTest, RepeatedReasonsAreOneNoticeAndQuitEndsTheRun) {
    AppLifecycle::Resume();  // awake already: nothing to tell
    AppLifecycle::Pause();   // minimised
    AppLifecycle::Pause();   // and focus lost
    EXPECT_TRUE(AppLifecycle::isPaused());
    AppLifecycle::Resume();
    AppLifecycle::Resume();
    AppLifecycle::Pause();
    AppLifecycle::Quit();
    AppLifecycle::Quit();
    AppLifecycle::Pause();  // nothing after the quit
    AppLifecycle::Resume();
    EXPECT_EQ(m_Heard, (std::vector{AppNotice::Paused, AppNotice::Resumed, AppNotice::Paused, AppNotice::Quitting}));

    AppLifecycle::ResetState();  // the next run in this process hears its own quit
    AppLifecycle::Quit();
    EXPECT_EQ(m_Heard.back(), AppNotice::Quitting);
    EXPECT_EQ(m_Heard.size(), 5u);
}

TEST_F(AppLifecycleTest, ListenerMayLeaveWhileItIsCalled) {
    int second = 0, third = 0;
    int secondId = 0;
    secondId = AppLifecycle::Listen([&](AppNotice) {
        ++second;
        AppLifecycle::Unlisten(secondId);
    });
    int thirdId = AppLifecycle::Listen([&](AppNotice) { ++third; });
    AppLifecycle::Pause();
    AppLifecycle::Resume();
    EXPECT_EQ(second, 1);
    EXPECT_EQ(third, 2);
    EXPECT_EQ(m_Heard.size(), 2u);
    AppLifecycle::Unlisten(thirdId);
}
