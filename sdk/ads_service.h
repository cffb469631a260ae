// The video-ads service the game runs against on this machine: an ad network of our own that keeps
// per-placement readiness, shows one ad at a time for a set time of game time and then sends one
// finished notification carrying failed, skipped or finished. While an ad is up its placement and time
// left are exposed so the window can draw an overlay with a countdown and a skip button.
#pragma once
#include <string>
#include <vector>

#include "engine/world.h"
#include "sdk/ads_listener.h"
#include "sdk/ads_settings.h"

namespace GameSDK {

class AdsService {
public:
    static constexpr const char* REWARD_PLACEMENT = "rewardedVideo";
    // The placement shown when none is named.
    static constexpr const char* DEFAULT_PLACEMENT = "video";

    static AdsService& Instance();

    void AddListener(IAdsListener* listener);
    void RemoveListener(IAdsListener* listener);
    void Initialize(const std::string& gameId, bool testMode);
    bool isInitialized() const { return m_Initialized; }
    const std::string& gameId() const { return m_GameId; }
    bool testMode() const { return m_TestMode; }

    bool IsReady(const std::string& placementId) const;
    // Shows the placement; a placement that is not ready (or a second ad while one is up) ends as
    // failed in the next frame.
    void Show(const std::string& placementId);
    void Show() { Show(DEFAULT_PLACEMENT); }
    // The player pressed skip on the ad that is up: it ends now as skipped.
    void Skip();

    bool isShowing() const { return m_Showing; }
    const std::string& currentPlacement() const { return m_ShowingPlacement; }
    float timeLeft() const { return m_Showing ? m_TimeLeft : 0.f; }

    const AdsSettings& settings() const { return m_Settings; }
    void SetSettings(const AdsSettings& settings) { m_Settings = settings; }
    // Parses text over the current settings; on error keeps them, logs nothing and fills error.
    bool ApplySettings(std::string_view text, std::string& error);

    // Advances the ad that is up by dt seconds and delivers due notifications. Called each frame.
    void Step(engine::World& world, float dt);
    // While an ad is up its countdown runs every frame; otherwise still until a notice is due.
    float StillFor(const engine::World& world) const;
    // Back to a fresh, uninitialised service with default settings and no listeners.
    void Reset();

private:
    struct Pending {
        std::string placement;
        ShowOutcome outcome;
    };
    void EnsureStepping();
    void Finish(const std::string& placement, ShowOutcome outcome);

    std::vector<IAdsListener*> m_Listeners;
    bool m_Initialized = false;
    std::string m_GameId;
    bool m_TestMode = false;
    AdsSettings m_Settings;
    bool m_Showing = false;
    std::string m_ShowingPlacement;
    float m_TimeLeft = 0;
    // Failures waiting for the next frame.
    std::vector<Pending> m_Pending;
    // The world the ad was shown in; an ad outlives no world.
    unsigned long m_Generation = 0;
};

// Steps the ads service at the start of each frame of the world it was used in.
class AdsServiceSystem : public engine::FrameSystem {
public:
    static constexpr engine::FramePhase PHASE = engine::FramePhase::Input;
    void Step(engine::World& world, float dt) override { AdsService::Instance().Step(world, dt); }
    float StillFor(const engine::World& world) const override { return AdsService::Instance().StillFor(world); }
};

}  // namespace GameSDK
