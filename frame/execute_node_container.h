// An ordered list of start-up steps, advanced once a frame: a step begins in the frame its predecessor
// finished and runs from the next frame on. The overall progress counts finished steps plus the running
// step's own progress.
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "frame/execute_node.h"
#include "frame/run.h"

namespace GameFrame {

class ExecuteNodeContainer {
public:
    Run<float> On_ExecuteScheduleEvent;
    Run<std::string> On_ExecuteTipsEvent;
    Run<> On_ExecuteContainerBeginEvent;
    // Fires once, when the last step has ended, and is cleared.
    Run<> On_ExecuteContainerEndEvent;

    void Append(std::unique_ptr<ExecuteNode> item);
    void Start();
    void Update();
    void MoveToNextUpdateFunc();

    float totalSchedule() const { return m_TotalSchedule; }
    ExecuteNode* currentNode() const { return m_CurrentNode; }
    int currentIndex() const { return m_CurrentIndex; }
    int count() const { return static_cast<int>(m_NodeList.size()); }

private:
    std::vector<std::unique_ptr<ExecuteNode>> m_NodeList;
    int m_CurrentIndex = -1;
    ExecuteNode* m_CurrentNode = nullptr;
    float m_TotalSchedule = 0;
};

}  // namespace GameFrame
