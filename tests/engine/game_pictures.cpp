// The renderers in these tests paint the game's own pictures, as they do in the game.
#include <gtest/gtest.h>

#include "content/sprite_art.h"

namespace {

class GamePictures : public ::testing::Environment {
public:
    void SetUp() override { SpriteArt::Register(); }
};

[[maybe_unused]] ::testing::Environment* const s_GamePictures = ::testing::AddGlobalTestEnvironment(new GamePictures);

}  // namespace
