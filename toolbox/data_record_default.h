// The default settings store: entries in first-added order, persisted as one preference text
// "|key:value|key:value" under "DataRecord". A store whose keys or values hold ':' or '|' is written
// escaped (a leading '\', then '\' before each such character), so it reads back as it was; texts
// without the mark read as they always did. Nothing is written until Save.
#pragma once
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "toolbox/i_data_record.h"

class DataRecord_Default : public IDataRecord {
public:
    static constexpr const char* PREFS_KEY = "DataRecord";

    class RecordCell {
    public:
        const std::string& key() const { return m_Key; }
        void key(std::string value) { m_Key = std::move(value); }
        const std::optional<std::string>& stringValue() const { return m_Value; }
        void stringValue(std::optional<std::string> value) { m_Value = std::move(value); }
        bool boolValue() const { return m_Value && *m_Value == "1"; }
        void boolValue(bool value) { m_Value = value ? "1" : "0"; }
        // 0 for an empty value or one that is not a decimal 32-bit integer.
        int intValue() const;
        void intValue(int value) { m_Value = std::to_string(value); }
        // 0 for an empty value or one that is not a number; written with up to 7 significant digits.
        float floatValue() const;
        void floatValue(float value);

        // "key:value": the key is the text before the first ":", the value all after it.
        void SetData(const std::string& data);
        void WriteData(std::string& builder) const;

    private:
        std::string m_Key;
        std::optional<std::string> m_Value;
    };

    DataRecord_Default() = default;

    void Init() override { LoadFromFile(); }
    void LoadFromFile();
    void Reset() override;
    void Save() override;
    bool GetBool(const std::string& key, bool defaultValue) const override;
    std::string GetString(const std::string& key, const std::string& defaultValue) const override;
    float GetFloat(const std::string& key, float defaultValue) const override;
    int GetInt(const std::string& key, int defaultValue) const override;
    void SetString(const std::string& key, const std::string& value) override;
    void SetBool(const std::string& key, bool value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetInt(const std::string& key, int value) override;
    void AddInt(const std::string& key, int offset) override;
    void OnApplicationExit() { Save(); }

    std::string GetSerializeData() const;
    // Adds the cells of a stored text. A piece without ":" is skipped with a warning; a repeated key
    // takes the later value.
    void SetSerizlizeData(const std::string& data);
    // A file path kept for tools; the entries themselves live in the preferences.
    std::string GetLocalFilePath() const;

    bool isMapDirty() const { return m_IsMapDirty; }
    size_t cellCount() const { return m_Cells.size(); }

private:
    const RecordCell* Find(const std::string& key) const;
    RecordCell& FindOrAdd(const std::string& key);
    void Clear();
    void SetEscapedData(const std::string& data);

    // The map in first-added order: cells in a list, the index by key.
    std::vector<RecordCell> m_Cells;
    std::unordered_map<std::string, size_t> m_DataMap;
    bool m_IsMapDirty = false;
};
