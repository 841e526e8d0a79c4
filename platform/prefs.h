// Persistent key-value store: 32-bit integers, floats and texts under text keys, kept in memory and
// written to prefs.sqlite in the data directory in one transaction per flush.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <variant>

#include "platform/reflect.h"

namespace eng {

class Engine;

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // A store that lives in memory only: Save() keeps nothing.
    Prefs();
    // Opens prefs.sqlite in dataDir (created when missing). A file that cannot be opened or fails its
    // integrity check is renamed aside with a timestamp, a warning is logged and a fresh store starts.
    explicit Prefs(const std::filesystem::path& dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Getters return defaultValue for an absent key and for a key holding another type.
    int32_t GetInt(std::string_view key, int32_t defaultValue = 0) const;
    float GetFloat(std::string_view key, float defaultValue = 0.0f) const;
    std::string GetString(std::string_view key, std::string_view defaultValue = {}) const;

    void SetInt(std::string_view key, int32_t value);
    void SetFloat(std::string_view key, float value);
    void SetString(std::string_view key, std::string_view value);

    bool HasKey(std::string_view key) const;
    void DeleteKey(std::string_view key);
    void DeleteAll();

    // Writes every change since the last flush (deletions included) in one transaction: after a crash
    // the file holds either the state before the flush or the state after it. Returns false (and logs
    // a warning, keeping the changes for the next flush) when the file could not be written.
    bool Save();

    bool hasUnsavedChanges() const { return cleared_ || !dirty_.empty(); }
    bool persistent() const { return db_ != nullptr; }  // false: in memory only
    const std::filesystem::path& filePath() const { return path_; }
    const std::filesystem::path& dataDir() const { return dataDir_; }
    size_t size() const { return values_.size(); }

    // Every entry, sorted by key: integers as JSON integers, floats as numbers, texts as strings.
    json ToJson() const;

    // The store of an engine (installed at start from LaunchOptions::dataDir), or null.
    static Prefs* Of(Engine& engine);
    // Opens the store in dataDir (resolved as ResolveDataDir does) for the engine, replacing one it had.
    static Prefs& Install(Engine& engine, std::string_view dataDir);
    // Gives the engine a store in memory only (nothing is written), replacing one it had.
    static Prefs& InstallInMemory(Engine& engine);

    // The directory given, or $XDG_DATA_HOME/silicone-shop, or ~/.local/share/silicone-shop.
    static std::filesystem::path ResolveDataDir(std::string_view given);

private:
    using Value = std::variant<int32_t, float, std::string>;
    class Database;

    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    void Open();
    bool OpenFile(std::string& error, bool& damaged);
    void MoveAside(const std::string& reason);

    std::filesystem::path dataDir_;
    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
    bool cleared_ = false;                      // DeleteAll since the last flush
};

// The store of the running engine (Engine::Current()). An engine made without one (no data
// directory: a test, a tool) gets a store in memory of its own, which ends with it. Without a running
// engine there is no store: that is a programmer error, asserted.
class PlayerPrefs {
public:
    static int32_t GetInt(std::string_view key, int32_t defaultValue = 0);
    static void SetInt(std::string_view key, int32_t value);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetFloat(std::string_view key, float value);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static bool Save();

    static Prefs& store();
};

}  // namespace eng
