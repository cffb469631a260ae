// A store of small named settings that survive restarts: one text value per key, with typed views.
#pragma once
#include <string>

class IDataRecord {
public:
    // Virtual, so deleting a record through this interface also runs the implementation's
    // destructor.
    virtual ~IDataRecord() = default;
    virtual void Init() = 0;
    virtual void Reset() = 0;
    virtual void Save() = 0;
    // The caller supplies the default on each read, and nothing returned tells whether the key was
    // present.
    virtual bool GetBool(const std::string& key, bool defaultValue) const = 0;
    virtual std::string GetString(const std::string& key, const std::string& defaultValue) const = 0;
    virtual float GetFloat(const std::string& key, float defaultValue) const = 0;
    virtual int GetInt(const std::string& key, int defaultValue) const = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void SetBool(const std::string& key, bool value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetInt(const std::string& key, int value) = 0;
    // Takes a change, not a total, and returns nothing; GetInt reads the new value.
    virtual void AddInt(const std::string& key, int offset) = 0;
};
