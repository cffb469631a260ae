/*
 * Creates and loads the default store on first access, unless SetInstance has already put another
 * there.
 */
#include "toolbox/data_record.h"

#include "toolbox/data_record_default.h"

IDataRecord* DataRecord::S() {
    if (!s_Record) {
        s_Record = std::make_shared<DataRecord_Default>();
        s_Record->Init();
    }
    return s_Record.get();
}

void DataRecord::SetInstance(std::shared_ptr<IDataRecord> record) {
    if (record) s_Record = std::move(record);
}
