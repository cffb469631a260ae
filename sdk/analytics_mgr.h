// Named analytics events ("LevelPassed12", "LevelPassRewardAd", "SkipRewardAd").
#pragma once
#include <string>

#include "frame/singleton.h"

namespace GameSDK {

class AnalyticsMgr : public GameFrame::Singleton<AnalyticsMgr> {
public:
    // Sends the event, name alone; the service's answer is not looked at.
    static void CustomEvent(const std::string& eventName);
};

}  // namespace GameSDK
