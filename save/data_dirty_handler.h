// Base of every persisted record and of the records nested in one: it reaches the shared change flag.
// Without a recorder the change calls do nothing (a nested record not yet attached to its owner).
#pragma once
#include <memory>

#include "save/data_dirty_recorder.h"

class DataDirtyHandler {
public:
    virtual ~DataDirtyHandler() = default;

    void SetDirtyRecorder(std::shared_ptr<DataDirtyRecorder> recorder) { m_Recorder = std::move(recorder); }
    const std::shared_ptr<DataDirtyRecorder>& dirtyRecorder() const { return m_Recorder; }

    void SetDataDirty() {
        if (m_Recorder) m_Recorder->SetIsDirty(true);
    }
    bool GetIsDataDirty() const { return m_Recorder && m_Recorder->GetIsDirty(); }
    void ResetDataDirty() {
        if (m_Recorder) m_Recorder->SetIsDirty(false);
    }

protected:
    // Never written to the file.
    std::shared_ptr<DataDirtyRecorder> m_Recorder;
};
