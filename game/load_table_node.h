// The start-up step that loads the data tables; it is finished once the table module reports so.
#pragma once
#include <memory>

#include "frame/execute_node.h"

class TableModule;

namespace GameFrame {

class LoadTableNode : public ExecuteNode {
public:
    LoadTableNode();
    ~LoadTableNode() override;

    void OnBegin() override;
    void OnExecute() override;

private:
    std::shared_ptr<TableModule> m_TableModule;
};

}  // namespace GameFrame
