// One (item id, count) record inside a persisted data class. The count is kept scrambled in memory and
// written in a scrambled form of its own that does not depend on the process, so it reads back after a
// restart. Every change marks the enclosing data class as changed.
#pragma once
#include <nlohmann/json.hpp>

#include "frame/eint.h"
#include "save/data_dirty_handler.h"

class ItemPair : public DataDirtyHandler {
public:
    int GetItemID() const { return a; }
    void SetItemID(int id) {
        a = id;
        SetDataDirty();
    }
    int GetItemCount() const { return b.GetValue(); }
    // No bounds: a negative count lowers it, also below 0.
    void AddItemCount(int count) {
        b.SetValue(static_cast<int>(static_cast<unsigned>(b.GetValue()) + static_cast<unsigned>(count)));
        SetDataDirty();
    }
    void SetItemCount(int count) {
        b.SetValue(count);
        SetDataDirty();
    }
    bool GetIsEmpty() const { return GetItemCount() <= 0; }

    int a = 0;             // the item id
    GameFrame::EInt b{0};  // the item count
};

void to_json(nlohmann::ordered_json& j, const ItemPair& pair);
void from_json(const nlohmann::ordered_json& j, ItemPair& pair);
