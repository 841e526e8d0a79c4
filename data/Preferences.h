// The same store interface on plain keys: values go to the engine store unchanged, without check values.
#pragma once

#include "data/IPreferences.h"

namespace silicone {

// Holds no data members, so all instances work on the same engine store. Its entries do not mix
// with those of SecurePreferences, which hashes its keys: a value written through one class is not
// found through the other under the same key.
class Preferences final : public IPreferences {
public:
    int32_t GetInt(std::string_view key) override;
    void SetInt(std::string_view key, int32_t value) override;
    int64_t GetLong(std::string_view key) override;
    void SetLong(std::string_view key, int64_t value) override;
    float GetFloat(std::string_view key) override;
    void SetFloat(std::string_view key, float value) override;
    bool GetBool(std::string_view key) override;
    void SetBool(std::string_view key, bool value) override;
    std::string GetString(std::string_view key) override;
    void SetString(std::string_view key, std::string_view value) override;
    // File data is not kept: loading gives an empty optional and saving drops the data.
    std::optional<std::string> LoadFileData(std::string_view name) override;
    void SaveFileData(std::string_view name, std::string_view data) override;
    bool HasKey(std::string_view key) override;
    bool HasFile(std::string_view name) override;
    void SaveData() override;
    void RemoveKey(std::string_view key) override;
    void ClearData() override;
};

}  // namespace silicone
