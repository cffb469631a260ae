/*
 * Forwards ad requests and readiness queries to the current adapter, which is null until Init has
 * run. Callbacks are moved into the adapter, or answered here when there is none.
 */
#include "sdk/ad_mgr.h"

#include "frame/log.h"

namespace GameSDK {

void AdMgr::Init() {
    m_VideoAdsAdapter.Init();
    // Points at a member, so nothing is to be freed.
    m_CurAdAdapter = &m_VideoAdsAdapter;
}

void AdMgr::ShowRewardAd(AdShowCallback callback) {
    if (m_CurAdAdapter) {
        m_CurAdAdapter->ShowRewardAd(std::move(callback));
        return;
    }
    // No ads network before Init (the editor never starts one).
    if (callback) callback(AdShowResult{AdResult::Failed, ""});
}

void AdMgr::ShowInterstitialAd(AdShowCallback callback) {
    if (m_CurAdAdapter) {
        m_CurAdAdapter->ShowInterstitialAd(std::move(callback));
        return;
    }
    // Runs before this call returns; an empty callback is allowed.
    if (callback) callback(AdShowResult{AdResult::Failed, ""});
}

bool AdMgr::IsRewardAdReady() {
    bool ready = m_CurAdAdapter && m_CurAdAdapter->IsRewardAdReady();
    if (!ready) GameFrame::Log::w("Reward ad is not ready");
    return ready;
}

bool AdMgr::IsInterstitialAdReady() { return m_CurAdAdapter && m_CurAdAdapter->IsInterstitialAdReady(); }

}  // namespace GameSDK
