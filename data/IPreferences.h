// The game's key-value store interface; SecurePreferences and Preferences implement it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace silicone {

class IPreferences {
public:
    virtual ~IPreferences() = default;

    virtual int32_t GetInt(std::string_view key) = 0;
    virtual void SetInt(std::string_view key, int32_t value) = 0;
    virtual int64_t GetLong(std::string_view key) = 0;
    virtual void SetLong(std::string_view key, int64_t value) = 0;
    virtual float GetFloat(std::string_view key) = 0;
    virtual void SetFloat(std::string_view key, float value) = 0;
    virtual bool GetBool(std::string_view key) = 0;
    virtual void SetBool(std::string_view key, bool value) = 0;
    virtual std::string GetString(std::string_view key) = 0;
    virtual void SetString(std::string_view key, std::string_view value) = 0;
    virtual std::optional<std::string> LoadFileData(std::string_view name) = 0;
    virtual void SaveFileData(std::string_view name, std::string_view data) = 0;
    virtual bool HasKey(std::string_view key) = 0;
    virtual bool HasFile(std::string_view name) = 0;
    virtual void SaveData() = 0;
    virtual void RemoveKey(std::string_view key) = 0;
    virtual void ClearData() = 0;
};

// Decimal text of a 64-bit integer as the stores keep it; an empty or unreadable text reads as 0.
int64_t ParseLongText(std::string_view text);

}  // namespace silicone
