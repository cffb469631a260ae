// Every text on the main screens stands out from what it is drawn on by at least 4.5 : 1 (the usual
// contrast ratio of relative luminances). The background is the frame drawn without texts, read
// under the pixels that each text really covers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/software/software_renderer.h"
#include "engine/ui/text.h"
#include "tests/ui/screens_fixture.h"
#include "ui/btn_level.h"

namespace {

double Luminance(uint32_t rgba) {
    auto lin = [](uint32_t v) {
        double c = v / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * lin(rgba >> 24) + 0.7152 * lin(rgba >> 16 & 0xff) + 0.0722 * lin(rgba >> 8 & 0xff);
}

double Contrast(uint32_t a, uint32_t b) {
    double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

uint32_t Packed(engine::Color c) {
    auto byte = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.f, 1.f) * 255)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | 0xff;
}

class ContrastTest : public ScreensTest {
protected:
    struct Low {
        std::string text;
        double ratio;
    };

    // Texts of the current frame whose median contrast over their covered pixels is below 4.5.
    std::vector<Low> LowContrastTexts() {
        std::vector<engine::Text*> texts = world.FindObjectsOfType<engine::Text>();
        std::vector<engine::Color> colours;
        for (engine::Text* t : texts) colours.push_back(t->color());
        // Once without texts, for what lies under them; then each text by itself in a colour nothing
        // else has, to find the pixels it covers fully (one at a time, so that a text drawn over
        // another's place is not taken for it).
        const engine::Color probe = engine::Color::Hex(0xff00ff);
        const engine::Color none{0, 0, 0, 0};
        for (engine::Text* t : texts) t->SetColor(none);
        renderer.Render(world);
        const std::vector<uint32_t> under = Pixels();

        std::vector<Low> low;
        for (size_t i = 0; i < texts.size(); ++i) {
            engine::Text* t = texts[i];
            if (!t->isActiveAndEnabled() || t->text().empty()) continue;
            t->SetColor(probe);
            renderer.Render(world);
            const std::vector<uint32_t> covered = Pixels();
            t->SetColor(none);
            engine::Rect r = t->screenRect();
            std::vector<double> ratios;
            for (int y = std::max(0, int(r.y)); y < std::min(renderer.height(), int(r.y + r.h)); ++y)
                for (int x = std::max(0, int(r.x)); x < std::min(renderer.width(), int(r.x + r.w)); ++x) {
                    size_t at = static_cast<size_t>(y) * renderer.width() + x;
                    if (covered[at] == Packed(probe)) ratios.push_back(Contrast(Packed(colours[i]), under[at]));
                }
            if (ratios.empty()) continue;  // hidden under something drawn later (a panel above)
            std::nth_element(ratios.begin(), ratios.begin() + ratios.size() / 2, ratios.end());
            double median = ratios[ratios.size() / 2];
            if (median < 4.5) low.push_back({t->gameObject()->name() + " \"" + t->text() + "\"", median});
        }
        for (size_t i = 0; i < texts.size(); ++i) texts[i]->SetColor(colours[i]);
        return low;
    }
    std::vector<uint32_t> Pixels() {
        std::vector<uint32_t> px;
        for (int y = 0; y < renderer.height(); ++y)
            for (int x = 0; x < renderer.width(); ++x) px.push_back(renderer.PixelAt(x, y));
        return px;
    }
    void ExpectReadable(const char* screen) {
        for (const Low& l : LowContrastTexts())
            ADD_FAILURE() << screen << ": " << l.text << " at " << l.ratio << " : 1";
    }
    engine::SoftwareRenderer renderer{540, 960};
};

TEST_F(ContrastTest, TextsOnTheMainScreensAreReadable) {
    if (!renderer.ok()) GTEST_SKIP() << "no software renderer";
    PassUpTo(3, 2);
    OpenSelection(1);
    Run(0.5f);
    ExpectReadable("level selection");  // passed, next and locked tiles

    ASSERT_TRUE(Click(UIId::LevelSelectPanel, BtnLevel::ObjectName(4)));
    RunWipe();
    Run(0.5f);
    ExpectReadable("in play");

    Levels()->OnLevelPassed();
    Run(2.5f);
    ExpectReadable("level passed");
}

}  // namespace
