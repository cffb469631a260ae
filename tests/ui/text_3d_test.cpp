// The scene label writer: finds its label once, and still finds one added after an early call.
#include "ui/text_3d.h"

#include <gtest/gtest.h>

#include "engine/log.h"
#include "engine/world.h"

TEST(Text3d, FindsItsLabelOnceAndLateLabelsToo) {
    engine::World world;
    engine::GameObject* go = world.CreateObject("Sign");
    auto* writer = go->AddComponent<Text3d>();

    {
        engine::ScopedLogCapture log;
        writer->SetText("early");
        EXPECT_TRUE(log->Contains("has no text to write to"));
    }
    // The label arrives later: the next call finds it.
    auto* label = go->AddComponent<engine::Text>();
    writer->SetText("Level 3");
    EXPECT_EQ(label->text(), "Level 3");
    EXPECT_EQ(writer->textMesh(), label);

    // Once found it is kept, even when another label is added.
    go->AddComponent<engine::Text>();
    writer->SetText("Level 4");
    EXPECT_EQ(writer->textMesh(), label);
    EXPECT_EQ(label->text(), "Level 4");
}
