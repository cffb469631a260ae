/*
 * Creates the step container on the first Append, drives it, and drops it once the last step has
 * ended and the finish listener has run.
 */
#include "frame/start_process.h"

#include "frame/log.h"

namespace GameFrame {

void StartProcess::Append(std::unique_ptr<ExecuteNode> node) {
    if (!node) return;
    if (!m_ExecuteContainer) m_ExecuteContainer = std::make_shared<ExecuteNodeContainer>();
    m_ExecuteContainer->Append(std::move(node));
}

void StartProcess::OnStart() {
    if (!m_ExecuteContainer || m_ExecuteContainer->count() == 0) return;
    m_EndCallbackId = m_ExecuteContainer->On_ExecuteContainerEndEvent.Add([this] { OnAllExecuteNodeEnd(); });
    std::shared_ptr<ExecuteNodeContainer> keep = m_ExecuteContainer;
    keep->Start();
}

void StartProcess::OnUpdate() {
    if (std::shared_ptr<ExecuteNodeContainer> keep = m_ExecuteContainer) keep->Update();
}

void StartProcess::OnAllExecuteNodeEnd() {
    Log::i("#BaseStartProcess: OnAllExecuteNodeEnd");
    // When the container makes this call it has already cleared the event, so the removal finds
    // nothing.
    if (m_ExecuteContainer) m_ExecuteContainer->On_ExecuteContainerEndEvent.Remove(m_EndCallbackId);
    if (m_OnProcessFinish) m_OnProcessFinish();
    // Dropped last, after the listener; from then on executeContainer() is null and OnUpdate does
    // nothing.
    m_ExecuteContainer.reset();
}

}  // namespace GameFrame
