// Notifications of the video-ads service.
#pragma once
#include <string>

namespace GameSDK {

// How a shown ad ended.
enum class ShowOutcome { Failed = 0, Skipped = 1, Finished = 2 };

class IAdsListener {
public:
    virtual ~IAdsListener() = default;
    virtual void OnAdsReady(const std::string& placementId) = 0;
    virtual void OnAdsDidError(const std::string& message) = 0;
    virtual void OnAdsDidStart(const std::string& placementId) = 0;
    virtual void OnAdsDidFinish(const std::string& placementId, ShowOutcome outcome) = 0;
};

}  // namespace GameSDK
