// Something that loads ahead of need and tells AssetPreloaderMgr once when it has finished.
#pragma once

namespace GameFrame {

class IAssetPreloader {
public:
    virtual ~IAssetPreloader() = default;
    virtual void StartPreload() = 0;
};

}  // namespace GameFrame
