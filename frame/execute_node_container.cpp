/*
 * Runs the steps strictly one after another. Start enters the first, Update executes the current
 * one and reports the overall progress, and MoveToNextUpdateFunc ends a finished step and begins
 * its successor, or closes the sequence when none is left.
 */
#include "frame/execute_node_container.h"

namespace GameFrame {

void ExecuteNodeContainer::Append(std::unique_ptr<ExecuteNode> item) {
    if (!item) return;
    m_NodeList.push_back(std::move(item));
}

void ExecuteNodeContainer::Start() {
    // One before the first step, because MoveToNextUpdateFunc increments before it looks up the
    // node.
    m_CurrentIndex = -1;
    MoveToNextUpdateFunc();
}

void ExecuteNodeContainer::Update() {
    ExecuteNode* node = m_CurrentNode;
    if (!node) return;
    node->OnExecute();
    float count = static_cast<float>(m_NodeList.size());
    // With four steps, index 1 and a step progress of 0.5 this gives 0.125 + 0.25 = 0.375. A
    // current node implies a non-empty list, so count is never zero.
    m_TotalSchedule = node->progress() / count + (1.f / count) * static_cast<float>(m_CurrentIndex);
    if (On_ExecuteScheduleEvent) On_ExecuteScheduleEvent(m_TotalSchedule);
    if (node->isFinish()) MoveToNextUpdateFunc();
}

void ExecuteNodeContainer::MoveToNextUpdateFunc() {
    if (m_CurrentNode) m_CurrentNode->OnEnd();
    ++m_CurrentIndex;
    if (m_CurrentIndex >= static_cast<int>(m_NodeList.size())) {
        m_CurrentIndex = static_cast<int>(m_NodeList.size());
        m_TotalSchedule = 1;
        m_CurrentNode = nullptr;
        if (On_ExecuteContainerEndEvent) {
            // Cleared before the call, so that a callback that drops this container touches nothing after.
            Run<> end = std::move(On_ExecuteContainerEndEvent);
            On_ExecuteContainerEndEvent.Clear();
            end();
        }
        return;
    }
    m_CurrentNode = m_NodeList[static_cast<size_t>(m_CurrentIndex)].get();
    m_CurrentNode->OnBegin();
    if (m_CurrentIndex == 0 && On_ExecuteContainerBeginEvent) On_ExecuteContainerBeginEvent();
    if (On_ExecuteTipsEvent) On_ExecuteTipsEvent(m_CurrentNode->tips());
}

}  // namespace GameFrame
