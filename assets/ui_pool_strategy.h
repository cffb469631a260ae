// For pools of screen elements whose container must stay visible: touches nothing.
#pragma once
#include "assets/i_game_object_pool_strategy.h"
#include "frame/singleton.h"

namespace GameFrame {

class UIPoolStrategy : public Singleton<UIPoolStrategy>, public IGameObjectPoolStrategy {
public:
    void ProcessContainer(engine::GameObject&) override {}
    void OnAllocate(engine::GameObject&) override {}
    void OnRecycle(engine::GameObject&) override {}
};

}  // namespace GameFrame
