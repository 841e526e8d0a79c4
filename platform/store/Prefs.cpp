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

// Only these results say that the file itself is bad; every other failure (a full disk, no
// permission, a read-only folder, a lock held elsewhere) leaves an intact file where it is.
bool IsDamage(int rc) {
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB:
            return true;
        default:
            return false;
    }
}

const char* TypeName(size_t index) {
    static const char* const kNames[] = {"an integer", "a float", "a text"};
    return index < std::size(kNames) ? kNames[index] : "another type";
}

// A path as a SQLite URI ("file:" with the characters that URIs reserve escaped).
std::string FileUri(const std::string& path, const char* query) {
    std::string uri = "file:";
    for (const char c : path) {
        if (c == '?' || c == '#' || c == '%')
            uri += fmt::format("%{:02X}", static_cast<unsigned char>(c));
        else
            uri += c;
    }
    return uri + "?" + query;
}

bool SameValue(const std::variant<int32_t, float, std::string>& a,
               const std::variant<int32_t, float, std::string>& b) {
    if (a.index() != b.index()) return false;
    if (const auto* f = std::get_if<float>(&a)) {
        const float g = std::get<float>(b);
        return std::memcmp(f, &g, sizeof g) == 0;
    }
    return a == b;
}

}  // namespace

class Prefs::Database {
public:
    Database(const std::string& path, int flags, int& rc) : conn(path, flags | SQLITE_OPEN_NOMUTEX, rc) {}

    // The message of a failed call that returned rc.
    std::string Error(int rc) const {
        if (conn.get() && sqlite3_errcode(conn.get()) == rc) return conn.lastError();
        return sqlite3_errstr(rc);
    }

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

Prefs::~Prefs() {
    {
        std::lock_guard lock(writerMutex_);
        stopWriter_ = true;
    }
    writerWake_.notify_all();
    if (writer_.joinable()) writer_.join();  // a flush in progress finishes
}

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
        saveError_ = ec.message();
        Log::Warning(fmt::format("Preferences: cannot create {} ({}); keeping preferences in memory only: "
                                 "progress will not be saved",
                                 dataDir_.string(), ec.message()));
        return;
    }
    // Something that is not a file (a folder, a device) can never become the store: kept aside.
    if (Exists(path_) && !fs::is_regular_file(path_, ec)) MoveAside("not a file");

    std::string error;
    bool damaged = false, loaded = false;
    if (OpenFile(error, damaged, loaded)) return;
    if (damaged) {
        MoveAside(error);
        if (!Exists(path_) && OpenFile(error, damaged, loaded)) return;
    }
    if (!damaged && !loaded) {
        std::string ignored;
        loaded = ReadOnlyCopy(ignored);
    }
    saveError_ = error;
    const char* kept = !Exists(path_) ? ""
                       : loaded       ? "; the file is kept as it is and what it holds is in play"
                                      : "; the file is kept as it is";
    Log::Warning(fmt::format("Preferences: cannot save to {} ({}){}, and play goes on with preferences in memory "
                             "only: progress will not be saved",
                             path_.string(), error, kept));
}

bool Prefs::OpenFile(std::string& error, bool& damaged, bool& loaded) {
    db_.reset();
    values_.clear();
    damaged = false;
    loaded = false;

    const bool created = !Exists(path_);
    if (created && !CreateFresh(error)) return false;

    int rc = SQLITE_OK;
    auto db = std::make_unique<Database>(path_.string(), SQLITE_OPEN_READWRITE, rc);
    auto fail = [&](int code) {
        error = db->Error(code);
        damaged = IsDamage(code);
        return false;
    };
    if (rc != SQLITE_OK) return fail(rc);
    sqlite3_busy_timeout(db->conn.get(), 500);
    // Until the file has passed its checks, closing must not fold the -wal file into it: a damaged
    // store is kept aside as it was found.
    sqlite3_db_config(db->conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    if (!ReadInPlace(*db, created, error, damaged)) return false;
    loaded = true;

    if (sqlite3_db_readonly(db->conn.get(), "main") == 1) {
        error = "the file is read-only";
        return false;
    }
    // WAL where the file system allows it; the rollback journal is just as atomic, only slower.
    rc = db->conn.Exec("PRAGMA journal_mode=WAL");
    if (rc != SQLITE_OK) return fail(rc);
    if ((rc = db->conn.Exec(kSetup)) != SQLITE_OK) return fail(rc);
    if (!db->Prepare()) return fail(sqlite3_errcode(db->conn.get()));
    sqlite3_db_config(db->conn.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 0, nullptr);
    db_ = std::move(db);
    dirty_.clear();
    cleared_ = false;
    return true;
}

// A new store appears whole: made with its table under a temporary name, then renamed into place, so
// that a file of that name without a table was never one of ours. Mode 0600: SQLite gives its -wal
// and -shm files the mode of the database.
bool Prefs::CreateFresh(std::string& error) {
    const std::string temp = path_.string() + ".new";
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) ::unlink((temp + suffix).c_str());
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0600);
    ::close(fd);
    int rc = SQLITE_OK;
    {
        Database db(temp, SQLITE_OPEN_READWRITE, rc);
        if (rc == SQLITE_OK) rc = db.conn.Exec(kSetup);
        if (rc != SQLITE_OK) error = db.Error(rc);
    }
    if (rc == SQLITE_OK && ::rename(temp.c_str(), path_.c_str()) != 0) {
        error = std::strerror(errno);
        rc = SQLITE_CANTOPEN;
    }
    if (rc != SQLITE_OK) {
        ::unlink(temp.c_str());
        ::unlink((temp + "-journal").c_str());
        return false;
    }
    return true;
}

bool Prefs::ReadInPlace(Database& db, bool created, std::string& error, bool& damaged) {
    auto fail = [&](int code) {
        error = db.Error(code);
        damaged = IsDamage(code);
        return false;
    };
    {
        SqliteStatement check(db.conn.get(), "PRAGMA quick_check");
        if (!check.valid()) return fail(check.prepareResult());
        const int rc = check.Step();
        if (rc != SQLITE_ROW) return fail(rc);
        const std::string result = check.ColumnText(0);
        if (result != "ok") {
            error = "integrity check: " + result;
            damaged = true;
            return false;
        }
    }
    std::set<std::string> columns;
    {
        SqliteStatement info(db.conn.get(), "SELECT name FROM pragma_table_info('prefs')");
        if (!info.valid()) return fail(info.prepareResult());
        int rc;
        while ((rc = info.Step()) == SQLITE_ROW) columns.insert(info.ColumnText(0));
        if (rc != SQLITE_DONE) return fail(rc);
    }
    if (columns.empty()) {
        // A file this store did not just create, with nothing of a store in it (empty, or its table gone).
        if (!created)
            Log::Warning(fmt::format("Preferences: {} holds no preferences (no prefs table); a fresh store starts in it",
                                     path_.string()));
        return true;
    }
    for (const char* column : {"key", "type", "value"}) {
        if (!columns.count(column)) {
            error = fmt::format("its prefs table has no column \"{}\"", column);
            damaged = true;
            return false;
        }
    }
    int rc = SQLITE_OK;
    if (!ReadRows(db, error, rc)) return fail(rc);
    return true;
}

bool Prefs::ReadRows(Database& db, std::string& error, int& rc) {
    values_.clear();
    SqliteStatement rows(db.conn.get(), "SELECT key, type, value FROM prefs");
    if (!rows.valid()) {
        rc = rows.prepareResult();
        error = db.Error(rc);
        return false;
    }
    std::vector<std::string> ignored;
    while ((rc = rows.Step()) == SQLITE_ROW) {
        std::string key = rows.ColumnText(0);
        const int valueType = sqlite3_column_type(rows.get(), 2);
        bool kept = false;
        switch (sqlite3_column_int(rows.get(), 1)) {
            case kInt: {
                const sqlite3_int64 v = sqlite3_column_int64(rows.get(), 2);
                if ((kept = valueType == SQLITE_INTEGER && v >= INT32_MIN && v <= INT32_MAX))
                    values_.emplace(key, static_cast<int32_t>(v));
                break;
            }
            case kFloat: {
                const double v = sqlite3_column_double(rows.get(), 2);
                if (valueType == SQLITE_NULL) {
                    kept = true;
                    values_.emplace(key, std::numeric_limits<float>::quiet_NaN());
                } else if ((kept = valueType == SQLITE_FLOAT && !(std::fabs(v) > FLT_MAX && std::isfinite(v)))) {
                    values_.emplace(key, static_cast<float>(v));
                }
                break;
            }
            case kText:
                if ((kept = valueType == SQLITE_TEXT)) values_.emplace(key, rows.ColumnText(2));
                break;
            default:  // not written by this store
                break;
        }
        if (!kept) ignored.push_back(std::move(key));
    }
    if (rc != SQLITE_DONE) {
        values_.clear();
        error = db.Error(rc);
        return false;
    }
    if (!ignored.empty()) {
        std::string names;
        for (size_t i = 0; i < ignored.size() && i < 3; ++i) names += (i ? ", \"" : "\"") + ignored[i] + "\"";
        if (ignored.size() > 3) names += ", ...";
        Log::Warning(fmt::format("Preferences: {}: ignored {} entr{} whose value does not match its stored type "
                                 "({}); they read as absent",
                                 path_.string(), ignored.size(), ignored.size() == 1 ? "y" : "ies", names));
    }
    return true;
}

// The values of a file that cannot be opened for writing, read without touching it: read-only, and
// when even that needs a write (a WAL index it cannot create), as an immutable file.
bool Prefs::ReadOnlyCopy(std::string& error) {
    for (const char* query : {"mode=ro", "immutable=1"}) {
        int rc = SQLITE_OK;
        Database db(FileUri(path_.string(), query), SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, rc);
        if (rc != SQLITE_OK) {
            error = db.Error(rc);
            continue;
        }
        bool damaged = false;
        if (ReadInPlace(db, false, error, damaged)) return true;
        if (damaged) break;
    }
    values_.clear();
    return false;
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

template <class T>
const T* Prefs::FindAs(std::string_view key) const {
    const Value* v = Find(key);
    if (!v) return nullptr;
    if (const T* t = std::get_if<T>(v)) return t;
    if (wrongTypeWarned_.emplace(key).second)
        Log::Warning(fmt::format("Preferences: \"{}\" holds {}, not {}: it reads as the default", key,
                                 TypeName(v->index()), TypeName(Value(T{}).index())));
    return nullptr;
}

int32_t Prefs::GetInt(std::string_view key, int32_t defaultValue) const {
    const auto* i = FindAs<int32_t>(key);
    return i ? *i : defaultValue;
}

float Prefs::GetFloat(std::string_view key, float defaultValue) const {
    const auto* f = FindAs<float>(key);
    return f ? *f : defaultValue;
}

std::string Prefs::GetString(std::string_view key, std::string_view defaultValue) const {
    const auto* s = FindAs<std::string>(key);
    return s ? *s : std::string(defaultValue);
}

void Prefs::Set(std::string_view key, Value value) {
    auto it = values_.find(key);
    if (it == values_.end()) {
        values_.emplace(std::string(key), std::move(value));
    } else {
        if (SameValue(it->second, value)) return;  // the file (or the next flush) holds it already
        it->second = std::move(value);
    }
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

bool Prefs::Save() {
    CollectWriter(true);
    if (!cleared_ && dirty_.empty()) return true;
    if (!db_) {
        // In memory only: nothing reaches a disk. A store meant to have a file reports the failure.
        if (!path_.empty()) return false;
        dirty_.clear();
        cleared_ = false;
        return true;
    }
    Batch batch = TakeChanges();
    waitingSince_ = -1.0;
    std::string error;
    bool ok;
    {
        std::lock_guard lock(dbMutex_);
        ok = Commit(batch, error);
    }
    if (!ok) Restore(std::move(batch));
    NoteResult(ok, error);
    return ok;
}

void Prefs::SaveSoon(double now, double saveDelay) {
    CollectWriter(false);
    if (!db_ || (!cleared_ && dirty_.empty())) {
        waitingSince_ = -1.0;
        return;
    }
    if (waitingSince_ < 0.0) waitingSince_ = now;
    if (now - waitingSince_ < saveDelay || writerBusy()) return;
    waitingSince_ = -1.0;
    Batch batch = TakeChanges();
    {
        std::lock_guard lock(writerMutex_);
        submitted_ = std::move(batch);
    }
    if (!writer_.joinable()) writer_ = std::thread([this] { WriterLoop(); });
    writerWake_.notify_all();
}

bool Prefs::saveFailing() const {
    return !path_.empty() && !saveError_.empty();
}

bool Prefs::writerBusy() const {
    std::lock_guard lock(writerMutex_);
    return submitted_.has_value() || finished_.has_value();
}

void Prefs::WriterLoop() {
    std::unique_lock lock(writerMutex_);
    for (;;) {
        writerWake_.wait(lock, [this] { return stopWriter_ || submitted_.has_value(); });
        if (!submitted_) return;
        lock.unlock();
        std::string error;
        bool ok;
        {
            std::lock_guard db(dbMutex_);
            ok = Commit(*submitted_, error);  // the main thread leaves a submitted batch alone
        }
        lock.lock();
        finished_ = std::move(submitted_);
        submitted_.reset();
        finishedOk_ = ok;
        finishedError_ = std::move(error);
        writerWake_.notify_all();
    }
}

void Prefs::CollectWriter(bool wait) {
    std::optional<Batch> done;
    bool ok;
    std::string error;
    {
        std::unique_lock lock(writerMutex_);
        if (wait) writerWake_.wait(lock, [this] { return !submitted_.has_value(); });
        if (!finished_) return;
        done = std::move(finished_);
        finished_.reset();
        ok = finishedOk_;
        error = std::move(finishedError_);
    }
    if (!ok) Restore(std::move(*done));
    NoteResult(ok, error);
}

Prefs::Batch Prefs::TakeChanges() {
    Batch batch;
    batch.cleared = cleared_;
    batch.changes.reserve(dirty_.size());
    for (const std::string& key : dirty_) {
        const Value* v = Find(key);
        batch.changes.emplace_back(key, v ? std::optional<Value>(*v) : std::nullopt);
    }
    dirty_.clear();
    cleared_ = false;
    return batch;
}

// A batch that did not reach the file goes with the next flush, with the values of that time.
void Prefs::Restore(Batch&& failed) {
    if (failed.cleared) cleared_ = true;
    for (auto& change : failed.changes) dirty_.insert(std::move(change.first));
}

void Prefs::NoteResult(bool ok, const std::string& error) {
    if (ok) {
        if (!saveError_.empty())
            Log::Warning(fmt::format("Preferences: saving to {} works again", path_.string()));
        saveError_.clear();
        return;
    }
    if (saveError_.empty())
        Log::Warning(fmt::format("Preferences: could not save to {} ({}); changes are kept in memory and saving "
                                 "is retried",
                                 path_.string(), error));
    saveError_ = error;
}

bool Prefs::Commit(const Batch& batch, std::string& error) {
    Database& db = *db_;
    int rc = db.conn.Exec("BEGIN IMMEDIATE");
    auto step = [&](SqliteStatement& s) {
        rc = s.Step();
        s.Reset();
        return rc == SQLITE_DONE;
    };
    bool ok = rc == SQLITE_OK;
    if (ok && batch.cleared) ok = step(db.eraseAll);
    for (auto c = batch.changes.begin(); ok && c != batch.changes.end(); ++c) {
        const std::string& key = c->first;
        if (!c->second) {
            db.erase.BindText(1, key);
            ok = step(db.erase);
            continue;
        }
        const Value& v = *c->second;
        db.upsert.BindText(1, key);
        if (const auto* i = std::get_if<int32_t>(&v)) {
            db.upsert.BindInt(2, kInt);
            db.upsert.BindInt(3, *i);
        } else if (const auto* f = std::get_if<float>(&v)) {
            db.upsert.BindInt(2, kFloat);
            if (!std::isnan(*f)) db.upsert.BindDouble(3, *f);  // unbound: NULL
        } else {
            db.upsert.BindInt(2, kText);
            db.upsert.BindText(3, std::get<std::string>(v));
        }
        ok = step(db.upsert);
    }
    if (ok) ok = (rc = db.conn.Exec("COMMIT")) == SQLITE_OK;
    if (!ok) {
        error = db.Error(rc);
        if (!sqlite3_get_autocommit(db.conn.get())) db.conn.Exec("ROLLBACK");
    }
    return ok;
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
