// Decides what a pool does to its container and to objects handed out and taken back.
#pragma once
#include "engine/game_object.h"

namespace GameFrame {

class IGameObjectPoolStrategy {
public:
    virtual ~IGameObjectPoolStrategy() = default;
    // Once, when a pool creates its container.
    virtual void ProcessContainer(engine::GameObject& container) = 0;
    virtual void OnAllocate(engine::GameObject& result) = 0;
    virtual void OnRecycle(engine::GameObject& result) = 0;
};

}  // namespace GameFrame
