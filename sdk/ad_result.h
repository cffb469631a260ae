// What a caller hears when an ad ends.
#pragma once
#include <string>

#include "frame/enum_names.h"

namespace GameSDK {

enum class AdResult { Success = 0, Failed = 1 };

struct AdShowResult {
    AdResult result = AdResult::Failed;
    // Always empty; kept for callers that log it.
    std::string msg;
};

}  // namespace GameSDK

template <>
struct GameFrame::EnumNames<GameSDK::AdResult> {
    static constexpr GameFrame::EnumEntry<GameSDK::AdResult> entries[] = {
        {GameSDK::AdResult::Success, "Success"},
        {GameSDK::AdResult::Failed, "Failed"},
    };
};
