// The key-value store with check values: entries live under MD5 hashes of their keys in the engine
// store, each guarded by a check entry; a value whose check fails reads as the type's default.
#pragma once

#include <string>

#include "app/SharedManager.h"
#include "data/IPreferences.h"

namespace silicone {

class SecurePreferences final : public SharedManager<SecurePreferences>, public IPreferences {
    ENG_COMPONENT(SecurePreferences, SharedManager<SecurePreferences>)
public:
    // Appended to a logical key to form the key of its check entry.
    static constexpr const char* CHECK_SUFFIX = "_ck5md";

    template <class B>
    static void Reflect(B& t);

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
    std::optional<std::string> LoadFileData(std::string_view name) override;
    void SaveFileData(std::string_view name, std::string_view data) override;
    bool HasKey(std::string_view key) override;
    bool HasFile(std::string_view name) override;
    void SaveData() override;
    void RemoveKey(std::string_view key) override;
    void ClearData() override;

    // MD5 of the text followed by secretKey, as 32 lowercase hexadecimal digits.
    std::string Md5(std::string_view text) const;
    static std::string ConvertKeyForMd5Value(std::string_view key);

    const std::string& SecretKey() const { return secretKey; }
    void SetSecretKey(std::string key) { secretKey = std::move(key); }

private:
    void SaveMd5Value(std::string_view key, std::string_view valueText);
    bool CheckValue(std::string_view key, std::string_view valueText);

    std::string secretKey;
};

template <class B>
void SecurePreferences::Reflect(B& t) {
    // Designer data. Written out (dump, get) as an empty text so that the key never reaches a log.
    t.Property(
        "secretKey", [](const SecurePreferences&) { return std::string(); },
        [](SecurePreferences& p, std::string key) { p.secretKey = std::move(key); });
}

}  // namespace silicone
