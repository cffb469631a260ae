// The process-wide settings store. The default one keeps its entries in the engine's preferences under
// "DataRecord"; a host may put another store in its place.
#pragma once
#include <memory>

#include "toolbox/i_data_record.h"

class DataRecord {
public:
    // The store, made and loaded on first use.
    static IDataRecord* S();
    // Replaces the store; a null one is ignored. The new store is not initialised here.
    static void SetInstance(std::shared_ptr<IDataRecord> record);

private:
    static inline std::shared_ptr<IDataRecord> s_Record;
};
