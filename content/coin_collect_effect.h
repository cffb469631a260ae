// The burst shown where a coin is picked up: a ring of sparks that fly out, shrink and fade. It plays
// from the start every time its object becomes visible, because pooled copies are shown again and again.
#pragma once
#include <vector>

#include "engine/component.h"
#include "engine/ref.h"
#include "engine/sprite_renderer.h"

class CoinCollectEffect : public engine::Component {
public:
    static constexpr const char* TEMPLATE_PATH = "Effect/CoinCollectEffect";
    static constexpr int SPARK_COUNT = 6;
    static constexpr float BURST_SECONDS = 0.6f;
    // How far the sparks fly, in world units (a board cell is about one unit).
    static constexpr float BURST_RADIUS = 0.8f;

    // Registers the template at TEMPLATE_PATH.
    static void RegisterTemplate();

    void OnEnable() override;
    void Update() override;
    // Busy while the burst plays.
    float StillFor() const override;

    float elapsed() const { return m_Elapsed; }
    bool isPlaying() const { return m_Elapsed < BURST_SECONDS; }

private:
    void Apply(float t);

    float m_Elapsed = 0;
    std::vector<engine::Ref<engine::SpriteRenderer>> m_Sparks;
};
