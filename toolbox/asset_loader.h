// The game's own addressable loader object; it behaves exactly like the framework's.
#pragma once
#include "toolbox/asset_addressable_loader.h"

class AssetLoader : public GameFrame::AssetAddressableLoader {};
