// The "changed since the last save" flag of one persisted record. A record and every record nested in it
// share one recorder, so a change anywhere marks the whole file as needing a write.
#pragma once

class DataDirtyRecorder {
public:
    void SetIsDirty(bool dirty) { m_IsDirty = dirty; }
    bool GetIsDirty() const { return m_IsDirty; }

private:
    bool m_IsDirty = false;
};
