/*
 * Forwards show and readiness requests to the AdsService singleton and turns its finish event into
 * an AdShowResult for the caller. Init registers this object as a listener and the destructor
 * removes it, so the service must outlive the adapter. Rewarded and interstitial ads share one
 * callback slot, and OnAdsDidFinish ignores the placement id, so a finish event goes to whichever
 * caller was stored last.
 */
#include "sdk/video_ads_adapter.h"

#include <cstdlib>

#include "sdk/ads_service.h"

namespace GameSDK {

VideoAdsAdapter::VideoAdsAdapter() {
    const char* id = std::getenv(GAME_ID_ENV);
    // A variable that is set but empty counts as unset.
    m_GameId = id && *id ? id : DEFAULT_GAME_ID;
}

VideoAdsAdapter::~VideoAdsAdapter() { AdsService::Instance().RemoveListener(this); }

void VideoAdsAdapter::Init() {
    AdsService::Instance().AddListener(this);
    AdsService::Instance().Initialize(m_GameId, m_IsTestMode);
}

void VideoAdsAdapter::ShowRewardAd(AdShowCallback callback) {
    // Stored before Show, so that an event raised during that call already finds its caller.
    m_ShowAdCallback = std::move(callback);
    AdsService::Instance().Show(m_RewardAdPlacementId);
}

void VideoAdsAdapter::ShowInterstitialAd(AdShowCallback callback) {
    m_ShowAdCallback = std::move(callback);
    AdsService::Instance().Show();
}

bool VideoAdsAdapter::IsRewardAdReady() { return AdsService::Instance().IsReady(m_RewardAdPlacementId); }

bool VideoAdsAdapter::IsInterstitialAdReady() { return AdsService::Instance().IsReady(m_InterstitialPlacementId); }

void VideoAdsAdapter::OnAdsReady(const std::string&) {}
void VideoAdsAdapter::OnAdsDidError(const std::string&) {}
void VideoAdsAdapter::OnAdsDidStart(const std::string&) {}

void VideoAdsAdapter::OnAdsDidFinish(const std::string&, ShowOutcome outcome) {
    AdResult result;
    switch (outcome) {
        case ShowOutcome::Failed:
            result = AdResult::Failed;
            break;
        case ShowOutcome::Skipped:
        case ShowOutcome::Finished:
            result = AdResult::Success;
            break;
        default:
            m_ShowAdCallback = nullptr;
            return;
    }
    // Cleared before the call, so a caller that shows the next ad from its handler keeps its callback.
    AdShowCallback callback = std::move(m_ShowAdCallback);
    // A moved-from std::function has an unspecified value, so it is emptied explicitly.
    m_ShowAdCallback = nullptr;
    if (callback) callback(AdShowResult{result, ""});
}

}  // namespace GameSDK
