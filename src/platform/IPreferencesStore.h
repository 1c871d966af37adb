#pragma once
// The key-value preferences store behind PlayerPrefs. Values are typed: int32, float, string.
#include <cstdint>
#include <optional>
#include <string>

namespace paddock {

class IPreferencesStore {
public:
    virtual ~IPreferencesStore() = default;
    virtual bool HasKey(const std::string& key) const = 0;
    virtual std::optional<int32_t> GetInt(const std::string& key) const = 0;
    virtual std::optional<float> GetFloat(const std::string& key) const = 0;
    virtual std::optional<std::string> GetString(const std::string& key) const = 0;
    virtual void SetInt(const std::string& key, int32_t value) = 0;
    virtual void SetFloat(const std::string& key, float value) = 0;
    virtual void SetString(const std::string& key, const std::string& value) = 0;
    virtual void DeleteKey(const std::string& key) = 0;
    virtual void DeleteAll() = 0;
    /// Writes pending changes to persistent storage now.
    virtual void Save() = 0;
    /// End-of-frame hook: write the keys changed since the last flush in one transaction.
    virtual void Flush() = 0;
};

}  // namespace paddock
