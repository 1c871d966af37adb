/*
 * Holds typed preferences for as long as the object lives. Save and Flush are empty since there is
 * no storage behind the map, and SavingProblem keeps the base's empty answer.
 */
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
    std::vector<PreferenceEntry> Entries() const override;
    void Save() override {}
    void Flush() override {}

  private:
    // Private, so that changes come in through the base's SetInt, DeleteKey and the like and move
    // the change count.
    void WriteInt(const std::string& key, int32_t value) override;
    void WriteFloat(const std::string& key, float value) override;
    void WriteString(const std::string& key, const std::string& value) override;
    void Erase(const std::string& key) override;
    void EraseAll() override;

    // Ordered by key, which gives Entries its sorted result without a sort.
    std::map<std::string, std::variant<int32_t, float, std::string>> values_;
};

}  // namespace paddock
