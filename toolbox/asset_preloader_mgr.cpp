/*
 * Starts each distinct, non-null preloader as it is added and lists it; the list's length is the
 * number of completions IsPreloaderDone waits for.
 */
#include "toolbox/asset_preloader_mgr.h"

#include <algorithm>

#include "frame/log.h"

namespace GameFrame {

void AssetPreloaderMgr::Init() { Log::i("Asset preloader start........"); }

void AssetPreloaderMgr::AddAssetPreloader(IAssetPreloader* assetPreloader) {
    if (!assetPreloader) return;
    if (std::find(m_AssetPreloaderList.begin(), m_AssetPreloaderList.end(), assetPreloader) !=
        m_AssetPreloaderList.end())
        return;
    assetPreloader->StartPreload();
    m_AssetPreloaderList.push_back(assetPreloader);
}

}  // namespace GameFrame
