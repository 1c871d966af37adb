#pragma once
// A preferences store that lives only in memory: the fallback when no file store is installed.
#include <map>
#include <variant>

#include "platform/IPreferencesStore.h"

namespace paddock {

class MemoryPreferencesStore : public IPreferencesStore {
public:
    bool HasKey(const std::string& key) const override;
    std::optional<int32_t> GetInt(const std::string& key) const override;
    std::optional<float> GetFloat(const std::string& key) const override;
    std::optional<std::string> GetString(const std::string& key) const override;
    void SetInt(const std::string& key, int32_t value) override;
    void SetFloat(const std::string& key, float value) override;
    void SetString(const std::string& key, const std::string& value) override;
    void DeleteKey(const std::string& key) override;
    void DeleteAll() override;
    void Save() override {}
    void Flush() override {}

private:
    std::map<std::string, std::variant<int32_t, float, std::string>> values_;
};

}  // namespace paddock
