// The game's pictures: every id paints a picture of its own, and the renderers reach them once they are
// registered with the engine.
#include "content/sprite_art.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/log.h"
#include "engine/render/sprite_pictures.h"

using engine::ScopedLogCapture;
using engine::SpriteImage;
using engine::SpritePictures;

TEST(SpriteArt, EveryKnownSpritePaintsAndUnknownOnesWarnOnce) {
    std::set<std::vector<uint8_t>> distinct;
    for (const std::string& id : SpriteArt::KnownIds()) {
        SpriteImage img = SpriteArt::Paint(id, 64, 64);
        ASSERT_EQ(img.rgba.size(), 64u * 64 * 4) << id;
        int shown = 0;
        // A soft shadow is faint all over: it counts its visible pixels, the others their solid ones.
        const int least = id == "board/shadow" ? 16 : 128;
        for (size_t i = 3; i < img.rgba.size(); i += 4) shown += img.rgba[i] > least;
        EXPECT_GT(shown, 64 * 64 / 10) << id;  // a real picture, not an empty texture
        distinct.insert(img.rgba);
    }
    EXPECT_EQ(distinct.size(), SpriteArt::KnownIds().size());
    ScopedLogCapture log;
    SpriteArt::Paint("piece/unheard_of", 8, 8);
    SpriteArt::Paint("piece/unheard_of", 8, 8);
    EXPECT_EQ(log->Count("Unknown sprite: piece/unheard_of"), 1u);
}

// What the renderers are handed once the pictures are registered is exactly what the pictures paint.
TEST(SpriteArt, RegisteredPicturesAreWhatTheRenderersPaint) {
    SpriteArt::Register();
    for (const char* id : {"piece/player", "board/frame", "ui/button", "piece/track_vertical"}) {
        EXPECT_TRUE(SpritePictures::IsKnown(id)) << id;
        EXPECT_EQ(SpritePictures::IsSquare(id), SpriteArt::IsSquare(id)) << id;
        EXPECT_EQ(SpritePictures::Paint(id, 40, 24).rgba, SpriteArt::Paint(id, 40, 24).rgba) << id;
    }
    EXPECT_FALSE(SpritePictures::IsSquare("board/frame"));
    EXPECT_TRUE(SpritePictures::IsSquare("piece/player"));
}
