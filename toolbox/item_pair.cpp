#include "toolbox/item_pair.h"

#include <bit>
#include <cstdint>

#include "frame/log.h"
#include "save/json_members.h"

namespace {

// The file form of a count: masked value and a check word. An edited file fails the check.
constexpr uint32_t FILE_VALUE_MASK = 0x6C8E9CF5u;
constexpr uint32_t FILE_CHECK_MASK = 0xB5297A4Du;

uint32_t CheckOf(uint32_t plain) { return std::rotl(plain * 0x9E3779B1u, 13) ^ FILE_CHECK_MASK; }

}  // namespace

void to_json(nlohmann::ordered_json& j, const ItemPair& pair) {
    uint32_t plain = static_cast<uint32_t>(pair.b.GetValue());
    j = nlohmann::ordered_json::object();
    j["a"] = pair.a;
    j["b"] = nlohmann::ordered_json{{"v", plain ^ FILE_VALUE_MASK}, {"c", CheckOf(plain)}};
}

void from_json(const nlohmann::ordered_json& j, ItemPair& pair) {
    JsonMembers::RequireObject(j, "ItemPair");
    JsonMembers::Read(j, "a", pair.a);
    auto it = j.find("b");
    if (it == j.end()) return;
    JsonMembers::RequireObject(*it, "EInt");
    // Both words must be numbers that fit 32 bits: a 1e20 or a -1 is an altered count like a wrong check
    // word, never a conversion out of range.
    auto word = [&](const char* name, uint32_t& out) {
        auto at = it->find(name);
        if (at == it->end() || !at->is_number_integer()) return false;
        if (at->is_number_unsigned()) {
            if (at->get<uint64_t>() > UINT32_MAX) return false;
        } else if (at->get<int64_t>() < 0 || at->get<int64_t>() > static_cast<int64_t>(UINT32_MAX)) {
            return false;
        }
        out = static_cast<uint32_t>(at->get<uint64_t>());
        return true;
    };
    uint32_t stored = 0, check = 0;
    const bool read = word("v", stored) && word("c", check);
    uint32_t plain = stored ^ FILE_VALUE_MASK;
    if (!read || CheckOf(plain) != check) {
        GameFrame::Log::w("ItemPair: the stored count of item " + std::to_string(pair.a) +
                          " was altered; it reads as 0.");
        plain = 0;
    }
    pair.b.SetValue(static_cast<int32_t>(plain));
}
