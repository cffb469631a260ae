#include "sdk/ads_service.h"

#include <algorithm>
#include <limits>

namespace GameSDK {

namespace {
// Time left below this counts as run out (game time is a sum of float steps).
constexpr float TIME_EPSILON = 1e-5f;
}  // namespace

AdsService& AdsService::Instance() {
    // Never destroyed: the ads adapters that listen to it are singletons too and leave it from their
    // destructors at process exit, which may come after a static service would be gone.
    static AdsService* s_Instance = new AdsService();
    return *s_Instance;
}

void AdsService::AddListener(IAdsListener* listener) {
    if (listener && std::find(m_Listeners.begin(), m_Listeners.end(), listener) == m_Listeners.end())
        m_Listeners.push_back(listener);
}

void AdsService::RemoveListener(IAdsListener* listener) {
    m_Listeners.erase(std::remove(m_Listeners.begin(), m_Listeners.end(), listener), m_Listeners.end());
}

void AdsService::Initialize(const std::string& gameId, bool testMode) {
    m_Initialized = true;
    m_GameId = gameId;
    m_TestMode = testMode;
    // Copies: a listener may add or remove listeners while it hears the news.
    for (const char* placement : {REWARD_PLACEMENT, DEFAULT_PLACEMENT})
        if (IsReady(placement))
            for (IAdsListener* l : std::vector<IAdsListener*>(m_Listeners)) l->OnAdsReady(placement);
}

bool AdsService::IsReady(const std::string& placementId) const {
    if (!m_Initialized) return false;
    if (placementId == REWARD_PLACEMENT) return m_Settings.rewardReady;
    if (placementId == DEFAULT_PLACEMENT) return m_Settings.interstitialReady;
    return false;
}

void AdsService::EnsureStepping() {
    engine::World& world = engine::World::Current();
    world.System<AdsServiceSystem>();
    if (m_Generation != world.generation()) {
        // Whatever was under way belonged to a world that is gone.
        m_Showing = false;
        m_Pending.clear();
        m_Generation = world.generation();
    }
}

void AdsService::Show(const std::string& placementId) {
    EnsureStepping();
    if (!m_Initialized) {
        for (IAdsListener* l : std::vector<IAdsListener*>(m_Listeners)) l->OnAdsDidError("ads service not initialised");
        m_Pending.push_back({placementId, ShowOutcome::Failed});
        return;
    }
    if (m_Showing || !IsReady(placementId)) {
        m_Pending.push_back({placementId, ShowOutcome::Failed});
        return;
    }
    m_Showing = true;
    m_ShowingPlacement = placementId;
    m_TimeLeft = m_Settings.duration;
    for (IAdsListener* l : std::vector<IAdsListener*>(m_Listeners)) l->OnAdsDidStart(placementId);
}

void AdsService::Skip() {
    if (!m_Showing) return;
    m_Showing = false;
    Finish(m_ShowingPlacement, ShowOutcome::Skipped);
}

void AdsService::Finish(const std::string& placement, ShowOutcome outcome) {
    for (IAdsListener* l : std::vector<IAdsListener*>(m_Listeners)) l->OnAdsDidFinish(placement, outcome);
}

float AdsService::StillFor(const engine::World& world) const {
    if (world.generation() != m_Generation) return std::numeric_limits<float>::infinity();
    return m_Showing || !m_Pending.empty() ? 0.f : std::numeric_limits<float>::infinity();
}

void AdsService::Step(engine::World& world, float dt) {
    if (world.generation() != m_Generation) return;
    if (!m_Pending.empty()) {
        std::vector<Pending> due;
        due.swap(m_Pending);
        for (auto& p : due) Finish(p.placement, p.outcome);
    }
    if (!m_Showing) return;
    m_TimeLeft -= dt;
    if (m_TimeLeft > TIME_EPSILON) return;
    m_TimeLeft = 0;
    m_Showing = false;
    Finish(m_ShowingPlacement, m_Settings.outcome);
}

bool AdsService::ApplySettings(std::string_view text, std::string& error) {
    auto parsed = AdsSettings::Parse(text, error, m_Settings);
    if (!parsed) return false;
    m_Settings = *parsed;
    return true;
}

void AdsService::Reset() { *this = AdsService(); }

}  // namespace GameSDK
