/*
 * Checks on the world's clock that a smile sets the animator's flag for about a second and that
 * another call starts that second again.
 */
#include <gtest/gtest.h>

#include "board/player_controller.h"
#include "board_fixture.h"
#include "engine/animator.h"

namespace {

class HeroSmile : public BoardTest {};

TEST_F(HeroSmile, SmilesForASecondAndASecondCoinRestartsIt) {
    Grid* grid = MakeBoard("Player|3_3;");
    auto* hero = dynamic_cast<PlayerController*>(PieceAt(grid, 3, 3));
    ASSERT_NE(hero, nullptr);
    world.RunFrames(1);
    ASSERT_NE(hero->anim(), nullptr);

    hero->StartSmile();
    world.RunFor(0.1f);
    EXPECT_TRUE(hero->anim()->GetBool("Smile"));
    EXPECT_EQ(hero->anim()->currentState(), "Smile");
    world.RunFor(0.6f);
    hero->StartSmile();  // 0.7 s in: the second starts again
    world.RunFor(0.6f);
    // At 1.3 s the first smile would be over; the second runs to about 1.7 s.
    EXPECT_TRUE(hero->anim()->GetBool("Smile"));
    world.RunFor(0.5f);
    EXPECT_FALSE(hero->anim()->GetBool("Smile"));
    EXPECT_EQ(hero->anim()->currentState(), "Idle");
}

}  // namespace
