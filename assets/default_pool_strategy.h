// Hides the container, so that a pooled object is visible exactly while it hangs somewhere else.
#pragma once
#include "assets/i_game_object_pool_strategy.h"
#include "frame/singleton.h"

namespace GameFrame {

class DefaultPoolStrategy : public Singleton<DefaultPoolStrategy>, public IGameObjectPoolStrategy {
public:
    void ProcessContainer(engine::GameObject& container) override { container.SetActive(false); }
    void OnAllocate(engine::GameObject&) override {}
    void OnRecycle(engine::GameObject&) override {}
};

}  // namespace GameFrame
