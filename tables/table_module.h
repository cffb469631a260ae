// The start-up module that loads the data tables and records when they are all in.
#pragma once
#include <memory>
#include <string>

#include "frame/i_module.h"

class TableModule : public GameFrame::IModule, public std::enable_shared_from_this<TableModule> {
public:
    // Lists the start-up tables and starts reading them on `host`. The module must be held by a
    // shared_ptr, so that a finish arriving after it is gone is dropped.
    void Init(engine::Component* host) override;
    bool IsFinished() const override { return m_IsTableLoadFinish; }
    bool isTableLoadFinish() const { return m_IsTableLoadFinish; }
    void OnTableLoadFinish();
    void OnLanguageSwitchLoadFinish();
    static std::string FormatTableName(const std::string& rawName, const std::string& key) {
        return rawName + "_" + key;
    }

private:
    bool m_IsTableLoadFinish = false;
};
