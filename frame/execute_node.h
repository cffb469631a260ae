// One step of the start-up sequence. The container begins it, calls OnExecute once a frame until the
// step reports itself finished, then ends it.
#pragma once
#include <string>

namespace GameFrame {

class ExecuteNode {
public:
    virtual ~ExecuteNode() = default;

    virtual float progress() const { return m_Progress; }
    virtual void SetProgress(float value) { m_Progress = value; }
    virtual const std::string& tips() const { return m_Tips; }
    virtual void SetTips(std::string value) { m_Tips = std::move(value); }
    virtual void OnBegin() {}
    virtual void OnExecute() {}
    virtual void OnEnd() {}

    bool isFinish() const { return m_IsFinish; }
    void SetIsFinish(bool value) { m_IsFinish = value; }

protected:
    std::string m_Tips = "Default";
    float m_Progress = 0;
    bool m_IsFinish = false;
};

}  // namespace GameFrame
