/*
 * Keeps item counts in a list and finds them through a map of pointers into that list. Lookups go
 * through GetItemMap, which fills the map once; additions then update list and map together, while
 * assigning and loading drop the map so that it is built again from the new records. Saving writes
 * only the list.
 */
#include "toolbox/item_pair_handler.h"

#include "frame/log.h"
#include "save/json_members.h"

ItemPairHandler& ItemPairHandler::operator=(const ItemPairHandler& other) {
    if (this == &other) return *this;
    DataDirtyHandler::operator=(other);
    a = other.a;
    // The old pointers lead into the list just replaced, so the map goes with it.
    m_ItemMap.clear();
    m_MapBuilt = false;
    return *this;
}

const std::unordered_map<int, ItemPair*>& ItemPairHandler::GetItemMap() {
    if (m_MapBuilt) return m_ItemMap;
    m_MapBuilt = true;
    // From the last record to the first, so that of two records with one id the earlier one is found.
    for (auto it = a.rbegin(); it != a.rend(); ++it) {
        // from_json does not hand the recorder to the records; this pass does.
        it->SetDirtyRecorder(m_Recorder);
        m_ItemMap[it->a] = &*it;
    }
    return m_ItemMap;
}

ItemPair* ItemPairHandler::GetItemPair(int itemID) {
    const auto& map = GetItemMap();
    auto it = map.find(itemID);
    return it == map.end() ? nullptr : it->second;
}

int ItemPairHandler::GetItemCount(int itemID) {
    ItemPair* pair = GetItemPair(itemID);
    return pair ? pair->GetItemCount() : 0;
}

void ItemPairHandler::AddItemCount(int itemID, int count) {
    ItemPair* pair = GetItemPair(itemID);
    // A missing item starts from 0, so adding -2 to an unlisted id creates a record that holds -2.
    if (!pair) pair = AddItemPair(itemID);
    pair->AddItemCount(count);
}

ItemPair* ItemPairHandler::AddItemPair(int itemID) {
    if (ItemPair* existing = GetItemPair(itemID)) {
        GameFrame::Log::w("ItemPairHandler: item " + std::to_string(itemID) + " is already listed.");
        return existing;
    }
    ItemPair& pair = a.emplace_back();
    pair.SetDirtyRecorder(m_Recorder);
    pair.SetItemID(itemID);
    // GetItemPair above has already built the map, and it is not filled a second time, so the new
    // record must be entered here.
    m_ItemMap[itemID] = &pair;
    SetDataDirty();
    return &pair;
}

void to_json(nlohmann::ordered_json& j, const ItemPairHandler& handler) {
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    for (const ItemPair& pair : handler.a) list.push_back(pair);
    j = nlohmann::ordered_json::object();
    j["a"] = std::move(list);
}

void from_json(const nlohmann::ordered_json& j, ItemPairHandler& handler) {
    JsonMembers::RequireObject(j, "ItemPairHandler");
    auto it = j.find("a");
    if (it == j.end()) return;
    if (!it->is_array()) throw std::invalid_argument("Expected a JSON array for ItemPairHandler.a");
    // Fresh records, but the enclosing data class keeps its recorder on the handler.
    auto recorder = handler.dirtyRecorder();
    handler = ItemPairHandler();
    handler.SetDirtyRecorder(recorder);
    for (const auto& element : *it) element.get_to(handler.a.emplace_back());
}
