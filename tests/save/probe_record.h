// A small data class for the persistence tests: a number, a text, item counts, and hooks that count
// their calls (and can be told to fail once).
#pragma once
#include <stdexcept>
#include <string>

#include "save/i_data_class.h"
#include "save/json_members.h"
#include "toolbox/item_pair_handler.h"

class ProbeRecord : public IDataClass {
public:
    static constexpr const char* FULL_NAME = "Tests.ProbeRecord";  // hashes to -762188014

    ProbeRecord() { items.SetDirtyRecorder(m_Recorder); }
    ProbeRecord(const ProbeRecord&) = delete;

    void InitWithEmptyData() override {
        ++s_Inits;
        coins = 0;
    }
    void OnDataLoadFinish() override {
        ++s_Finishes;
        if (s_FailFinishes > 0) {
            --s_FailFinishes;
            throw std::runtime_error("record refused");
        }
    }
    static void ResetCounters() { s_Inits = s_Finishes = s_FailFinishes = 0; }

    int coins = 7;
    std::string title = "hero";
    ItemPairHandler items;

    static inline int s_Inits = 0, s_Finishes = 0, s_FailFinishes = 0;
};

inline void to_json(nlohmann::ordered_json& j, const ProbeRecord& r) {
    j = nlohmann::ordered_json::object();
    j["coins"] = r.coins;
    j["title"] = r.title;
    j["items"] = r.items;
}

inline void from_json(const nlohmann::ordered_json& j, ProbeRecord& r) {
    JsonMembers::RequireObject(j, "ProbeRecord");
    JsonMembers::Read(j, "coins", r.coins);
    JsonMembers::Read(j, "title", r.title);
    JsonMembers::Read(j, "items", r.items);
}
