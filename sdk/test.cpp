/*
 * Both methods go through the AdMgr singleton, and the result handler captures nothing, so it does
 * not depend on this component still being alive.
 */
#include "sdk/test.h"

#include "engine/input.h"
#include "engine/log.h"
#include "frame/enum_names.h"
#include "sdk/ad_mgr.h"

namespace GameSDK {

void Test::Start() { AdMgr::Instance()->Init(); }

void Test::Update() {
    if (!engine::Input::GetKeyDown(engine::Key::T)) return;
    AdMgr::Instance()->ShowRewardAd([](const AdShowResult& result) {
        engine::Logger::Info("Result is: " + GameFrame::EnumToString(result.result));
    });
}

}  // namespace GameSDK
