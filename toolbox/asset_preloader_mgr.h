// Counts finished preloaders: done once as many completions came in as preloaders were registered.
// The count is never reset, so preloaders added after others finished raise the bar again.
#pragma once
#include <vector>

#include "frame/singleton.h"
#include "toolbox/i_asset_preloader.h"

namespace GameFrame {

class AssetPreloaderMgr : public Singleton<AssetPreloaderMgr> {
public:
    void Init();
    // Starts the preloader and registers it; one already registered is left alone.
    void AddAssetPreloader(IAssetPreloader* assetPreloader);
    // A preloader calls this once when it has finished.
    void OnLoadDone() { ++m_LoadDoneCount; }
    bool IsPreloaderDone() const { return m_LoadDoneCount >= static_cast<int>(m_AssetPreloaderList.size()); }

    int loadDoneCount() const { return m_LoadDoneCount; }
    int preloaderCount() const { return static_cast<int>(m_AssetPreloaderList.size()); }

private:
    std::vector<IAssetPreloader*> m_AssetPreloaderList;
    int m_LoadDoneCount = 0;
};

}  // namespace GameFrame
