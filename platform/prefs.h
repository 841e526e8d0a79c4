// Persistent key-value store: 32-bit integers, floats and texts under text keys, kept in memory and
// written to prefs.sqlite in the data directory in one transaction per flush.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <variant>
#include <vector>

#include "platform/reflect.h"

namespace eng {

class Engine;

class Prefs {
public:
    static constexpr const char* kFileName = "prefs.sqlite";

    // A store that lives in memory only: Save() keeps nothing.
    Prefs();
    // Opens prefs.sqlite in dataDir (created when missing). Only a file that SQLite finds corrupt or not
    // a database, or that fails its integrity check, is renamed aside with a timestamp (a warning says so)
    // and a fresh store starts. A file that cannot be written (full disk, no permission, read-only
    // folder) stays as it is: its values are read where possible, play goes on in memory, and a warning
    // says that progress is not being saved.
    explicit Prefs(const std::filesystem::path& dataDir);
    ~Prefs();
    Prefs(const Prefs&) = delete;
    Prefs& operator=(const Prefs&) = delete;

    // Getters return defaultValue for an absent key and for a key holding another type (the latter with
    // a warning, once per key).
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

    // Flushes in the background: at the first call at least saveDelay seconds (of the caller's clock)
    // after changes began to wait, the changes are handed to a writer thread, so the caller's frame
    // does not wait for the disk. Changes made meanwhile go with the next flush. A failed background
    // flush keeps its changes for the next one and is reported once (and once more when saving works
    // again).
    void SaveSoon(double now, double saveDelay = kSaveDelay);
    static constexpr double kSaveDelay = 1.0;

    // True when the store has a file but its latest changes could not be written there (the file
    // could not be opened for writing, or the last flush failed); saveError() says why.
    bool saveFailing() const;
    const std::string& saveError() const { return saveError_; }

    bool hasUnsavedChanges() const { return cleared_ || !dirty_.empty() || writerBusy(); }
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
    // The changes of one flush: every key set or deleted since the last one.
    struct Batch {
        bool cleared = false;
        std::vector<std::pair<std::string, std::optional<Value>>> changes;
    };

    void Set(std::string_view key, Value value);
    const Value* Find(std::string_view key) const;
    template <class T>
    const T* FindAs(std::string_view key) const;
    void Open();
    bool OpenFile(std::string& error, bool& damaged, bool& loaded);
    bool CreateFresh(std::string& error);
    bool ReadInPlace(Database& db, bool created, std::string& error, bool& damaged);
    bool ReadOnlyCopy(std::string& error);
    bool ReadRows(Database& db, std::string& error, int& rc);
    void MoveAside(const std::string& reason);
    Batch TakeChanges();
    void Restore(Batch&& failed);
    bool Commit(const Batch& batch, std::string& error);
    void NoteResult(bool ok, const std::string& error);
    void CollectWriter(bool wait);
    void WriterLoop();
    bool writerBusy() const;

    std::filesystem::path dataDir_;
    std::filesystem::path path_;
    std::unique_ptr<Database> db_;
    std::map<std::string, Value, std::less<>> values_;
    std::set<std::string, std::less<>> dirty_;  // keys set or deleted since the last flush
    bool cleared_ = false;                      // DeleteAll since the last flush
    std::string saveError_;                     // why the last open or flush could not write; "" when fine
    double waitingSince_ = -1.0;                // SaveSoon: when changes began to wait
    mutable std::set<std::string, std::less<>> wrongTypeWarned_;

    // Background flushes: one batch at a time, on the connection guarded by dbMutex_.
    std::mutex dbMutex_;
    mutable std::mutex writerMutex_;
    std::condition_variable writerWake_;
    std::thread writer_;
    std::optional<Batch> submitted_;  // handed to the writer, not yet finished
    std::optional<Batch> finished_;   // finished by the writer, not yet collected
    bool finishedOk_ = true;
    std::string finishedError_;
    bool stopWriter_ = false;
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
