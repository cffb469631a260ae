#include "sdk/analytics_mgr.h"

#include "sdk/analytics_service.h"

namespace GameSDK {

void AnalyticsMgr::CustomEvent(const std::string& eventName) {
    // The service's answer does not change play.
    (void)AnalyticsService::Instance().CustomEvent(eventName);
}

}  // namespace GameSDK
