// A persisted data class: a plain record kept in one file by DataClassHandler<T>. Its no-argument
// constructor attaches a fresh recorder, so a record read from the file starts clean.
#pragma once
#include "save/data_dirty_handler.h"

class IDataClass : public DataDirtyHandler {
public:
    // Starting values of a record made because there was no usable file.
    virtual void InitWithEmptyData() {}
    // The record is in place, read or fresh. A throw here makes the handler fall back to a fresh record.
    virtual void OnDataLoadFinish() {}

protected:
    IDataClass() { m_Recorder = std::make_shared<DataDirtyRecorder>(); }
};
