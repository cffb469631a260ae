/*
 * Builds a root with spark sprites under it and drives their burst from one clock. Enabling
 * gathers the sparks and rewinds the clock; each update advances it and passes the elapsed share,
 * 0 to 1, to the function that poses them. Once the clock is full, updates change nothing until
 * the next enabling.
 */
#include "content/coin_collect_effect.h"

#include <algorithm>
#include <limits>

#include "engine/game_object.h"
#include "engine/resources.h"
#include "engine/world.h"

namespace {
constexpr engine::Color SPARK_COLOR = engine::Color::Hex(0xFFD54A);
constexpr float SPARK_SIZE = 0.3f;
// Above the board's pieces.
constexpr int SPARK_ORDER = 100;
}  // namespace

void CoinCollectEffect::RegisterTemplate() {
    engine::Resources::Register(TEMPLATE_PATH, [](engine::World& world) {
        engine::GameObject* root = world.CreateObject("CoinCollectEffect");
        for (int i = 0; i < SPARK_COUNT; ++i) {
            engine::GameObject* spark = world.CreateObject("Spark" + std::to_string(i), &root->transform());
            auto* sr = spark->AddComponent<engine::SpriteRenderer>("effect/spark", SPARK_COLOR);
            sr->SetSize({SPARK_SIZE, SPARK_SIZE});
            sr->SetSortingOrder(SPARK_ORDER);
        }
        root->AddComponent<CoinCollectEffect>();
        return root;
    });
}

void CoinCollectEffect::OnEnable() {
    // Gathered while the list is empty; later showings reuse it.
    if (m_Sparks.empty())
        for (engine::Transform* child : transform().children())
            if (auto* sr = child->gameObject().GetComponent<engine::SpriteRenderer>()) m_Sparks.push_back(sr);
    m_Elapsed = 0;
    Apply(0);
}

float CoinCollectEffect::StillFor() const { return isPlaying() ? 0.f : std::numeric_limits<float>::infinity(); }

void CoinCollectEffect::Update() {
    if (!isPlaying()) return;
    // The cap makes the last step land on exactly 1, where the sparks are fully transparent.
    m_Elapsed = std::min(BURST_SECONDS, m_Elapsed + world().deltaTime());
    Apply(m_Elapsed / BURST_SECONDS);
}

void CoinCollectEffect::Apply(float t) {
    // Fast start, slow end: t = 0.5 gives 0.75, so the sparks are already 0.6 units out.
    float eased = 1 - (1 - t) * (1 - t);
    int n = static_cast<int>(m_Sparks.size());
    for (int i = 0; i < n; ++i) {
        engine::SpriteRenderer* sr = m_Sparks[i].get();
        if (!sr) continue;
        // Six sparks stand 60 degrees apart: 90, 150, 210 and so on.
        engine::Vec2 dir = engine::RotateDeg({1, 0}, 360.f * i / n + 90.f);
        sr->transform().SetLocalPosition(engine::Vec3(dir * (BURST_RADIUS * eased)));
        sr->transform().SetLocalScale(1.f - 0.6f * t);
        engine::Color c = SPARK_COLOR;
        c.a = 1.f - t;
        sr->SetColor(c);
    }
}
