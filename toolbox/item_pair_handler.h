// The per-item counts of a persisted data class: a list of item pairs in the order they were added and a
// lookup by id built on first use. The enclosing data class attaches its recorder to the handler; the
// handler passes it on to its records, so any change marks the data class as changed.
#pragma once
#include <deque>
#include <nlohmann/json.hpp>
#include <unordered_map>

#include "toolbox/item_pair.h"

class ItemPairHandler : public DataDirtyHandler {
public:
    ItemPairHandler() = default;
    // Copies carry the records; their lookup is rebuilt on first use.
    ItemPairHandler(const ItemPairHandler& other) : DataDirtyHandler(other), a(other.a) {}
    ItemPairHandler& operator=(const ItemPairHandler& other);

    const std::unordered_map<int, ItemPair*>& GetItemMap();
    ItemPair* GetItemPair(int itemID);
    int GetItemCount(int itemID);
    void AddItemCount(int itemID, int count);
    // A new record for `itemID` at the end of the list. An id already present returns its record.
    ItemPair* AddItemPair(int itemID);

    // The records in the order they were added (a deque, so the lookup's pointers stay valid).
    std::deque<ItemPair> a;

private:
    std::unordered_map<int, ItemPair*> m_ItemMap;
    bool m_MapBuilt = false;
};

void to_json(nlohmann::ordered_json& j, const ItemPairHandler& handler);
void from_json(const nlohmann::ordered_json& j, ItemPairHandler& handler);
