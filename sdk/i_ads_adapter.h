// One ads network behind the game's ads manager.
#pragma once
#include <functional>

#include "sdk/ad_result.h"

namespace GameSDK {

using AdShowCallback = std::function<void(const AdShowResult&)>;

class IAdsAdapter {
public:
    virtual ~IAdsAdapter() = default;
    virtual void Init() = 0;
    virtual void ShowRewardAd(AdShowCallback callback) = 0;
    virtual void ShowInterstitialAd(AdShowCallback callback) = 0;
    virtual bool IsRewardAdReady() = 0;
    virtual bool IsInterstitialAdReady() = 0;
};

}  // namespace GameSDK
