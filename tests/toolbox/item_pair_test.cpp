/*
 * Checks that counts changed through the item list or through a pair pointer mark the owning
 * record changed, while lookups do not. Records then go to JSON text and back, where order and
 * counts must hold. A stored count that was altered must read as 0 with one warning, and a
 * repeated id must lead to the first record.
 */
#include <gtest/gtest.h>

#include "save/serialize_helper.h"
#include "tests/save/probe_record.h"
#include "toolbox/item_pair_handler.h"

namespace {

TEST(ItemPairTest, CountsChangeAndMarkTheRecordChanged) {
    ProbeRecord record;
    ItemPairHandler& items = record.items;
    items.AddItemCount(3, 5);
    EXPECT_TRUE(record.GetIsDataDirty());
    EXPECT_EQ(items.a.size(), 1u);
    EXPECT_EQ(items.GetItemCount(3), 5);

    // Clearing the flag first makes the later check prove that this second change sets it, not the
    // one before.
    record.ResetDataDirty();
    items.AddItemCount(3, -2);
    EXPECT_EQ(items.GetItemCount(3), 3);
    EXPECT_TRUE(record.GetIsDataDirty());

    record.ResetDataDirty();
    EXPECT_EQ(items.GetItemCount(99), 0);  // a lookup creates nothing
    EXPECT_EQ(items.GetItemPair(99), nullptr);
    EXPECT_EQ(items.a.size(), 1u);
    EXPECT_FALSE(record.GetIsDataDirty());

    ItemPair* pair = items.GetItemPair(3);
    ASSERT_NE(pair, nullptr);
    pair->SetItemCount(0);
    EXPECT_TRUE(pair->GetIsEmpty());
    pair->AddItemCount(-4);  // no clamping
    EXPECT_EQ(pair->GetItemCount(), -4);
    pair->SetItemCount(1);
    EXPECT_FALSE(pair->GetIsEmpty());
}

TEST(ItemPairTest, RecordsReadBackInOrderAndReattachToTheRecorder) {
    ProbeRecord record;
    // The ids are out of numeric order on purpose: 7, 2, 9 must come back as listed, which a
    // sorted list would fail.
    for (int id : {7, 2, 9}) record.items.AddItemCount(id, id * 10);
    // Many pointers into the list while it grows stay valid.
    ItemPair* first = record.items.GetItemPair(7);
    for (int id = 100; id < 200; ++id) record.items.AddItemPair(id);
    EXPECT_EQ(record.items.GetItemPair(7), first);

    std::string json = SerializeHelper::ToJsonText(record);
    ProbeRecord loaded;
    from_json(nlohmann::ordered_json::parse(json), loaded);
    ASSERT_EQ(loaded.items.a.size(), 103u);
    EXPECT_EQ(loaded.items.a[0].GetItemID(), 7);
    EXPECT_EQ(loaded.items.a[1].GetItemID(), 2);
    EXPECT_EQ(loaded.items.GetItemCount(9), 90);
    EXPECT_FALSE(loaded.GetIsDataDirty());
    loaded.items.GetItemPair(2)->AddItemCount(1);  // read records reach the recorder after the first lookup
    EXPECT_TRUE(loaded.GetIsDataDirty());
}

TEST(ItemPairTest, StoredCountsAreNotPlainAndEditsAreCaught) {
    ProbeRecord record;
    record.items.AddItemCount(1, 12345);
    nlohmann::ordered_json j = nlohmann::ordered_json::parse(SerializeHelper::ToJsonText(record));
    // A reference into j, so editing b changes the very document that from_json reads below.
    auto& b = j["items"]["a"][0]["b"];
    ASSERT_TRUE(b.is_object());
    EXPECT_EQ(SerializeHelper::ToJsonText(record).find("12345"), std::string::npos);

    // Flipping the lowest bit keeps the value a valid 32-bit number, so neither type nor range
    // gives the edit away.
    b["v"] = b["v"].get<uint32_t>() ^ 1u;  // a player edits the file
    ProbeRecord loaded;
    engine::ScopedLogCapture log;
    from_json(j, loaded);
    EXPECT_EQ(loaded.items.GetItemCount(1), 0);
    EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning), 1u);

    // Numbers that do not fit a 32-bit word are an edit too, never a conversion out of range.
    const nlohmann::ordered_json good = b;
    // 4294967296 is 2^32, one past the largest 32-bit value; the quoted 12 is a string, not a
    // number.
    for (const char* bad : {"1e20", "-1", "4294967296", "2.5", "\"12\""}) {
        b = good;
        b["v"] = nlohmann::ordered_json::parse(bad);
        ProbeRecord odd;
        // Without this the warnings of earlier rounds would add up and the count of one would
        // fail.
        log->Clear();
        from_json(j, odd);
        EXPECT_EQ(odd.items.GetItemCount(1), 0) << bad;
        EXPECT_EQ(log->CountLevel(engine::LogLevel::Warning), 1u) << bad;
    }
}

TEST(ItemPairTest, DuplicatesAreNeverMade) {
    ProbeRecord record;
    ItemPair* pair = record.items.AddItemPair(5);
    engine::ScopedLogCapture log;
    EXPECT_EQ(record.items.AddItemPair(5), pair);
    EXPECT_EQ(record.items.a.size(), 1u);
    EXPECT_TRUE(log->Contains("already listed"));
    // A list read with a repeated id finds the earlier record.
    ProbeRecord loaded;
    // The first record borrows a count object the game wrote; the second has only the id, so the
    // address tells which one was found.
    from_json(nlohmann::ordered_json::parse(R"({"items":{"a":[{"a":5,"b":)" +
                                            nlohmann::ordered_json(record.items.a[0])["b"].dump() + R"(},{"a":5}]}})"),
              loaded);
    EXPECT_EQ(loaded.items.GetItemPair(5), &loaded.items.a[0]);
}

}  // namespace
