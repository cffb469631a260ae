// The coin's flourish: the first after the drawn start delay (or, for a delay of 2 s or more, after the
// interval), each later one an interval after the previous one ended.
#include <gtest/gtest.h>

#include "board/coin.h"
#include "board/coin_anim.h"
#include "board/gear.h"
#include "board_fixture.h"
#include "engine/animator.h"

namespace {

class CoinFlourish : public BoardTest {};

TEST_F(CoinFlourish, FirstFlourishComesAfterTheDelayOrTheInterval) {
    struct Case {
        float startDelay, interval, first;
    };
    const Case cases[] = {{1.5f, 4, 0.5f}, {0.f, 3, 2.f}, {3.2f, 3, 3.f}, {3.2f, 5, 5.f}};
    for (const Case& c : cases) {
        engine::GameObject* coin = engine::Resources::Instantiate("Item/Coin");
        CoinAnim* anim = coin->GetComponentInChildren<CoinAnim>();
        ASSERT_NE(anim, nullptr);
        ASSERT_TRUE(anim->m_IsInit);
        EXPECT_GE(anim->m_MaxInterval, 3);
        EXPECT_LE(anim->m_MaxInterval, 5);
        EXPECT_GE(anim->m_StartDelay, 0);
        EXPECT_LT(anim->m_StartDelay, 4);
        anim->m_StartDelay = c.startDelay;
        anim->m_MaxInterval = c.interval;
        engine::Animator* controller = anim->m_Anim.get();
        ASSERT_NE(controller, nullptr);

        world.RunFor(c.first - 0.1f);
        EXPECT_FALSE(anim->m_IsInIdle) << c.startDelay << "/" << c.interval;
        world.RunFor(0.15f);
        EXPECT_TRUE(anim->m_IsInIdle) << c.startDelay << "/" << c.interval;
        EXPECT_TRUE(controller->GetBool("Idle"));
        // The flourish's clip ends it; the next one waits a whole interval from then.
        world.RunFor(0.85f);
        EXPECT_FALSE(anim->m_IsInIdle) << c.startDelay << "/" << c.interval;
        EXPECT_FALSE(controller->GetBool("Idle"));
        world.RunFor(c.interval - 0.2f);
        EXPECT_FALSE(anim->m_IsInIdle) << c.startDelay << "/" << c.interval;
        world.RunFor(0.3f);
        EXPECT_TRUE(anim->m_IsInIdle) << c.startDelay << "/" << c.interval;

        coin->SetActive(false);
        EXPECT_FALSE(anim->m_IsInIdle);
        world.Destroy(coin);
    }
}

TEST_F(CoinFlourish, GearTurnsAtItsSpeed) {
    auto* gear = world.CreateObject("Gear")->AddComponent<Gear>();
    gear->m_RotateSpeed = 30;
    world.RunFor(1.f);
    EXPECT_NEAR(gear->transform().localRotation(), 30.f, 0.6f);
    EXPECT_NEAR(gear->m_RotateVec.z, 0.5f, 1e-4f);
}

}  // namespace
