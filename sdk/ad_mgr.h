// The game's ads entry point. Before Init there is no adapter: nothing is ready and every show
// request ends at once as Failed.
#pragma once
#include "frame/singleton.h"
#include "sdk/i_ads_adapter.h"
#include "sdk/video_ads_adapter.h"

namespace GameSDK {

class AdMgr : public GameFrame::Singleton<AdMgr>, public IAdsAdapter {
public:
    void Init() override;
    void ShowRewardAd(AdShowCallback callback) override;
    void ShowInterstitialAd(AdShowCallback callback) override;
    // Logs "Reward ad is not ready" whenever the answer is no.
    bool IsRewardAdReady() override;
    bool IsInterstitialAdReady() override;

    bool isInitialised() const { return m_CurAdAdapter != nullptr; }

private:
    VideoAdsAdapter m_VideoAdsAdapter;
    IAdsAdapter* m_CurAdAdapter = nullptr;
};

}  // namespace GameSDK
