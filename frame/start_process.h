// The start-up process: a container of steps and one listener called when the last step has ended.
#pragma once
#include <functional>
#include <memory>

#include "frame/execute_node_container.h"

namespace GameFrame {

class StartProcess {
public:
    virtual ~StartProcess() = default;

    void SetFinishListener(std::function<void()> listener) { m_OnProcessFinish = std::move(listener); }
    void Append(std::unique_ptr<ExecuteNode> node);
    // Begins the first step at once; does nothing without steps (the listener is then never called).
    void OnStart();
    // Drives the running step; call once a frame.
    void OnUpdate();
    virtual void OnAllExecuteNodeEnd();

    ExecuteNodeContainer* executeContainer() const { return m_ExecuteContainer.get(); }
    float totalSchedule() const { return m_ExecuteContainer ? m_ExecuteContainer->totalSchedule() : 0.f; }

private:
    // Shared so that the container outlives its own Update when the last step's end drops it.
    std::shared_ptr<ExecuteNodeContainer> m_ExecuteContainer;
    std::function<void()> m_OnProcessFinish;
    int m_EndCallbackId = 0;
};

}  // namespace GameFrame
