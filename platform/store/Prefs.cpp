/*
 * Keeps typed key/value preferences in memory and persists them in an SQLite file. Opening loads
 * the whole table into values_, and getters read only that map. Setters and deletions change the
 * map and note the key in dirty_, or set cleared_ for a full wipe, until Save writes the changes
 * in one transaction. A damaged file is moved aside and replaced by a fresh one; if no file can be
 * opened, db_ stays null and the store works from memory.
 */
#include "platform/prefs.h"

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <limits>

#include "platform/app.h"
#include "platform/codecs.h"
#include "platform/services.h"
#include "platform/store/Sqlite.h"

namespace eng {

namespace fs = std::filesystem;

namespace {

// Journal: WAL with synchronous=FULL. A commit appends the changed pages and a commit frame to the
// -wal file and syncs it once; readers after a crash see the last complete commit and ignore a
// partly written one, so a kill (or power loss) leaves the old or the new state, and a flush that
// returned is on disk.
constexpr const char* kSetup =
    "PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS prefs(key TEXT PRIMARY KEY NOT NULL, type INTEGER NOT NULL, value) WITHOUT "
    "ROWID;";

// Column "type"; a float NaN is stored as NULL (SQLite has no NaN).
enum StoredType { kInt = 0, kFloat = 1, kText = 2 };

// Local time to the second, so two calls within one second can give the same text; MoveAside adds
// a number when names collide.
std::string Timestamp() {
    const std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

// Does not follow links, so a dangling symlink still counts as existing. A status that cannot be
// read counts as absent.
bool Exists(const fs::path& p) {
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found && !ec;
}

// Codes that say nothing about the file itself (another process holds it, memory ran out).
bool IsTransient(int rc) {
    // The low byte holds the primary code: SQLITE_BUSY_SNAPSHOT (517) reduces to SQLITE_BUSY (5).
    switch (rc & 0xff) {
        case SQLITE_BUSY:
        case SQLITE_LOCKED:
        case SQLITE_NOMEM:
        case SQLITE_INTERRUPT:
            return true;
        default:
            return false;
    }
}

}  // namespace

class Prefs::Database {
public:
    // There is no create flag, so the file must exist by now; OpenFile makes it first. With
    // NOMUTEX, two threads must not use the connection at the same time.
    Database(const std::string& path, int& rc)
        : conn(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, rc) {}

    // Call this after kSetup has run: a statement on a missing table does not prepare.
    bool Prepare() {
        upsert =
            SqliteStatement(conn.get(), "INSERT OR REPLACE INTO prefs(key, type, value) VALUES(?1, ?2, ?3)");
        erase = SqliteStatement(conn.get(), "DELETE FROM prefs WHERE key = ?1");
        eraseAll = SqliteStatement(conn.get(), "DELETE FROM prefs");
        return upsert.valid() && erase.valid() && eraseAll.valid();
    }

    // Declared before the statements so that it is destroyed after them, and they are finalized
    // while it is still open.
    SqliteConnection conn;
    SqliteStatement upsert, erase, eraseAll;
};

Prefs::Prefs() = default;

// path_ stays set even if opening fails; Save uses it to tell a failed file store from one meant
// for memory only.
Prefs::Prefs(const fs::path& dataDir) : dataDir_(dataDir), path_(dataDir / kFileName) {
    Open();
}

Prefs::~Prefs() = default;

// A given directory wins, then XDG_DATA_HOME if it is absolute, then HOME, then the current
// directory. HOME=/home/u gives /home/u/.local/share/silicone-shop.
fs::path Prefs::ResolveDataDir(std::string_view given) {
    if (!given.empty()) return fs::path(given);
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg == '/')
        return fs::path(xdg) / "silicone-shop";
    const char* home = std::getenv("HOME");
    return fs::path(home && *home ? home : ".") / ".local" / "share" / "silicone-shop";
}

void Prefs::Open() {
    std::error_code ec;
    fs::create_directories(dataDir_, ec);
    if (ec) {
        Log::Warning(fmt::format("Preferences: cannot create {} ({}); keeping preferences in memory only",
                                 dataDir_.string(), ec.message()));
        return;
    }
    std::string error;
    bool damaged = false;
    if (OpenFile(error, damaged)) return;
    if (damaged) {
        MoveAside(error);
        // Retry only once the damaged file is gone from path_; otherwise the same file would be
        // opened again.
        if (!Exists(path_) && OpenFile(error, damaged)) return;
    }
    Log::Warning(fmt::format("Preferences: cannot open {} ({}); keeping preferences in memory only",
                             path_.string(), error));
}

// Loads the file into values_ and sets db_ as its last act. On failure db_ is null and values_ is
// empty, and damaged tells Open whether to move the file aside.
bool Prefs::OpenFile(std::string& error, bool& damaged) {
    db_.reset();
    values_.clear();
    damaged = false;

    // Created by us with mode 0600: SQLite gives its -wal and -shm files the mode of the database.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
    } else if (errno != EEXIST) {
        // An existing file is the normal case. With any other error damaged stays false, so
        // nothing is moved aside.
        error = std::strerror(errno);
        return false;
    }

    int rc = SQLITE_OK;
    auto db = std::make_unique<Database>(path_.string(), rc);
    // Must run while db is alive, because the error text comes from its connection. SQLITE_NOTADB,
    // for instance, marks the file as damaged, while SQLITE_BUSY leaves it in place.
    auto fail = [&](int code) {
        error = db->conn.get() ? db->conn.lastError() : sqlite3_errstr(code);
        damaged = !IsTransient(code);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    // Wait up to 500 ms for another connection's lock before giving up with SQLITE_BUSY.
    sqlite3_busy_timeout(db->conn.get(), 500);
    // Until the file has passed its checks, closing must not fold the -wal file into it: a damaged
    // store is kept aside as it was found.
    sqlite3_db_config(db->conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);

    {
        // The block finalizes this statement before the switch to WAL, which SQLite refuses while
        // another statement is still running.
        SqliteStatement check(db->conn.get(), "PRAGMA quick_check");
        if (!check.valid()) return fail(check.prepareResult());
        rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc);
        // A sound database yields the single row "ok"; otherwise the first row describes a problem
        // and goes into the error text.
        const std::string result = check.ColumnText(0);
        if (result != "ok") {
            error = "integrity check: " + result;
            damaged = true;
            return false;
        }
    }

    // WAL where the file system allows it; the rollback journal is just as atomic, only slower.
    rc = db->conn.Exec("PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return fail(rc);
    if ((rc = db->conn.Exec(kSetup)) != SQLITE_OK) return fail(rc);
    if (!db->Prepare()) return fail(sqlite3_errcode(db->conn.get()));

    SqliteStatement rows(db->conn.get(), "SELECT key, type, value FROM prefs");
    if (!rows.valid()) return fail(rows.prepareResult());
    while ((rc = rows.Step()) == SQLITE_ROW) {
        std::string key = rows.ColumnText(0);
        // Read the type before fetching the value, since SQLite leaves it undefined after a
        // conversion.
        const int valueType = sqlite3_column_type(rows.get(), 2);
        switch (sqlite3_column_int(rows.get(), 1)) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
                // A row of another type or out of range, such as 2147483648, is skipped, so its
                // key reads as unset.
                if (valueType == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX)
                    values_.emplace(std::move(key), static_cast<int32_t>(v));
                break;
            }
            case kFloat: {
                // A finite value beyond FLT_MAX, such as 1e39, does not fit a float and is
                // skipped; infinities are kept.
                const double v = sqlite3_column_double(rows.get(), 2);
                if (valueType == SQLITE_NULL)
                    values_.emplace(std::move(key), std::numeric_limits<float>::quiet_NaN());
                else if (valueType == SQLITE_FLOAT && !(std::fabs(v) > FLT_MAX && std::isfinite(v)))
                    values_.emplace(std::move(key), static_cast<float>(v));
                break;
            }
            case kText:
                if (valueType == SQLITE_TEXT) values_.emplace(std::move(key), rows.ColumnText(2));
                break;
            default:  // not written by this store: ignored
                break;
        }
    }
    // The loop ended on an error rather than the last row, so the partial contents are dropped.
    if (rc != SQLITE_DONE) {
        values_.clear();
        return fail(rc);
    }
    // The file has passed its checks, so closing may fold the -wal file into it again.
    sqlite3_db_config(db->conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(db);
    // Memory now matches the file, so nothing is pending.
    dirty_.clear();
    cleared_ = false;
    return true;
}

void Prefs::MoveAside(const std::string& reason) {
    const std::string base = path_.string() + ".corrupt-" + Timestamp();
    std::string aside = base;
    // Both names must be free, because rename would silently replace an earlier kept copy. The
    // second copy within one second ends in "-2".
    for (int n = 2; Exists(aside) || Exists(aside + "-wal"); ++n) aside = base + "-" + std::to_string(n);

    // The main file goes first: if it cannot move, its journal files stay beside it.
    if (::rename(path_.c_str(), aside.c_str()) != 0) {
        Log::Warning(fmt::format("Preferences: {} is damaged ({}) and cannot be moved aside ({})",
                                 path_.string(), reason, std::strerror(errno)));
        return;
    }
    // The journal files belong to the damaged database: a fresh one must not replay them.
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
        const std::string from = path_.string() + suffix;
        if (Exists(from)) ::rename(from.c_str(), (aside + suffix).c_str());
    }
    Log::Warning(fmt::format("Preferences: {} is damaged ({}); kept it as {} and started a fresh store",
                             path_.string(), reason, aside));
}

// The result points into values_, so use it before the next change to the store.
const Prefs::Value* Prefs::Find(std::string_view key) const {
    const auto it = values_.find(key);
    return it == values_.end() ? nullptr : &it->second;
}

// Types are not converted: a key last set with SetFloat yields defaultValue here, just like a
// missing one. The other getters follow the same rule.
int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const Value* v = Find(key);
    const auto* i = v ? std::get_if<int32_t>(v) : nullptr;
    return i ? *i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const Value* v = Find(key);
    const auto* f = v ? std::get_if<float>(v) : nullptr;
    return f ? *f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const Value* v = Find(key);
    const auto* s = v ? std::get_if<std::string>(v) : nullptr;
    return s ? *s : std::string(defaultValue);
}

// Changes memory only; the disk follows at Save. The new value may have another type than the old
// one, and setting an equal value still marks the key.
void Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end())
        values_.emplace(std::string(key), std::move(value));
    else
        it->second = std::move(value);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

void Prefs::SetInt(std::string_view key, int32_t value) {
    Set(key, value);
}
void Prefs::SetFloat(std::string_view key, float value) {
    Set(key, value);
}
void Prefs::SetString(std::string_view key, std::string_view value) {
    Set(key, std::string(value));
}

bool Prefs::HasKey(std::string_view key) const {
    return Find(key) != nullptr;
}

// The key goes into dirty_ while missing from values_, which Save reads as a deletion. An absent
// key adds no pending work.
void Prefs::DeleteKey(std::string_view key) {
    const auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    if (dirty_.find(key) == dirty_.end()) dirty_.emplace(key);
}

// Earlier pending keys no longer matter, since Save empties the table first. Keys set afterwards
// enter dirty_ and are written after that wipe.
void Prefs::DeleteAll() {
    values_.clear();
    dirty_.clear();
    cleared_ = true;
}

// Pending marks are dropped only after a successful COMMIT, so a failed Save can be repeated
// without losing changes.
bool Prefs::Save() {
    if (!hasUnsavedChanges()) return true;
    if (!db_) {
        // In memory only: nothing reaches a disk. A store meant to have a file reports the failure.
        if (!path_.empty()) return false;
        dirty_.clear();
        cleared_ = false;
        return true;
    }
    Database& db = *db_;
    // IMMEDIATE takes the write lock now, so a competing writer shows up here and not halfway
    // through the changes.
    int rc = db.conn.Exec("BEGIN IMMEDIATE");
    // Reset makes the statement reusable and clears its bindings. The NaN case below relies on
    // this: an old third value would otherwise be stored instead of NULL.
    auto step = [&](SqliteStatement& s) {
        rc = s.Step();
        s.Reset();
        return rc == SQLITE_DONE;
    };
    bool ok = rc == SQLITE_OK;
    // The wipe must precede the upserts, or it would delete the values just written.
    if (ok && cleared_) ok = step(db.eraseAll);
    for (auto k = dirty_.begin(); ok && k != dirty_.end(); ++k) {
        const Value* v = Find(*k);
        if (!v) {
            db.erase.BindText(1, *k);
            ok = step(db.erase);
            continue;
        }
        db.upsert.BindText(1, *k);
        if (const auto* i = std::get_if<int32_t>(v)) {
            db.upsert.BindInt(2, kInt);
            db.upsert.BindInt(3, *i);
        } else if (const auto* f = std::get_if<float>(v)) {
            db.upsert.BindInt(2, kFloat);
            if (!std::isnan(*f)) db.upsert.BindDouble(3, *f);  // unbound: NULL
        } else {
            db.upsert.BindInt(2, kText);
            db.upsert.BindText(3, std::get<std::string>(*v));
        }
        ok = step(db.upsert);
    }
    if (ok) ok = (rc = db.conn.Exec("COMMIT")) == SQLITE_OK;
    if (!ok) {
        // Copy the message first; a ROLLBACK would overwrite it.
        const std::string error = db.conn.lastError();
        // Autocommit is on if BEGIN failed or SQLite already rolled back by itself; then there is
        // no transaction to end.
        if (!sqlite3_get_autocommit(db.conn.get())) db.conn.Exec("ROLLBACK");
        Log::Warning(fmt::format("Preferences: could not write {} ({}); changes kept in memory",
                                 path_.string(), error));
        return false;
    }
    dirty_.clear();
    cleared_ = false;
    return true;
}

// Integers, floats and texts map to their JSON kinds. NaN and infinities become null, as JSON has
// no such numbers.
json Prefs::ToJson() const {
    json out = json::object();
    // Keys are unique and sorted already: append to the member list without the ordered map's linear
    // search per key.
    auto& members = out.get_ref<json::object_t&>();
    members.reserve(values_.size());
    for (const auto& [key, value] : values_) {
        json v;
        if (const auto* i = std::get_if<int32_t>(&value))
            v = *i;
        else if (const auto* f = std::get_if<float>(&value))
            v = std::isfinite(*f) ? json(ShortestFloat(*f)) : json(nullptr);
        else
            v = std::get<std::string>(value);
        members.json::object_t::Container::emplace_back(key, std::move(v));
    }
    return out;
}

}  // namespace eng
