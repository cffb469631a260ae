/*
 * Makes the table module as the step begins, passing it GameMgr's mono, or null when there is no
 * GameMgr, and on execute takes its own finished state from that module.
 */
#include "game/load_table_node.h"

#include "frame/log.h"
#include "frame/type_name.h"
#include "game/game_mgr.h"
#include "tables/table_module.h"

namespace GameFrame {

LoadTableNode::LoadTableNode() = default;
LoadTableNode::~LoadTableNode() = default;

void LoadTableNode::OnBegin() {
    Log::i("ExecuteNode:" + ShortName(typeid(*this)));
    m_TableModule = std::make_shared<TableModule>();
    GameMgr* mgr = GameMgr::Instance();
    m_TableModule->Init(mgr ? mgr->GetMono() : nullptr);
}

void LoadTableNode::OnExecute() {
    if (m_TableModule) SetIsFinish(m_TableModule->isTableLoadFinish());
}

}  // namespace GameFrame
