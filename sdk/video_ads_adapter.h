// The ads adapter over the video-ads service: rewarded ads on "rewardedVideo", interstitials on the
// service's default placement. It keeps at most one waiting caller; a second show request before the
// first ad ended replaces the first caller.
#pragma once
#include <string>

#include "sdk/ads_listener.h"
#include "sdk/i_ads_adapter.h"

namespace GameSDK {

class VideoAdsAdapter : public IAdsAdapter, public IAdsListener {
public:
    // The ad network's id of this game comes from the environment; this stands in when it is unset.
    static constexpr const char* GAME_ID_ENV = "QT_ADS_GAME_ID";
    static constexpr const char* DEFAULT_GAME_ID = "quarterturn-dev";

    VideoAdsAdapter();
    ~VideoAdsAdapter() override;

    void Init() override;
    void ShowRewardAd(AdShowCallback callback) override;
    void ShowInterstitialAd(AdShowCallback callback) override;
    bool IsRewardAdReady() override;
    bool IsInterstitialAdReady() override;

    void OnAdsReady(const std::string& placementId) override;
    void OnAdsDidError(const std::string& message) override;
    void OnAdsDidStart(const std::string& placementId) override;
    void OnAdsDidFinish(const std::string& placementId, ShowOutcome outcome) override;

    const std::string& gameId() const { return m_GameId; }
    bool isTestMode() const { return m_IsTestMode; }
    bool hasWaitingCaller() const { return static_cast<bool>(m_ShowAdCallback); }

private:
    std::string m_GameId;
    bool m_IsTestMode = false;
    std::string m_RewardAdPlacementId = "rewardedVideo";
    std::string m_InterstitialPlacementId = "video";
    AdShowCallback m_ShowAdCallback;
};

}  // namespace GameSDK
