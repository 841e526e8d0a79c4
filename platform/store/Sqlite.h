// RAII handles for SQLite connections and prepared statements.
#pragma once

#include <sqlite3.h>

#include <memory>
#include <string>
#include <string_view>

namespace eng {

// Owns one prepared statement and finalizes it at the end. A reused statement goes through bind,
// Step and Reset in that order.
class SqliteStatement {
public:
    SqliteStatement() = default;
    SqliteStatement(sqlite3* db, std::string_view sql) {
        sqlite3_stmt* raw = nullptr;
        // The length is passed along, so sql need not be null-terminated.
        rc_ = sqlite3_prepare_v2(db, sql.data(), static_cast<int>(sql.size()), &raw, nullptr);
        stmt_.reset(raw);
    }

    bool valid() const { return stmt_ != nullptr; }
    int prepareResult() const { return rc_; }
    sqlite3_stmt* get() const { return stmt_.get(); }

    // Ready for the next use: bindings cleared, cursor rewound.
    void Reset() {
        // sqlite3_reset alone keeps the bindings, hence the second call.
        sqlite3_reset(stmt_.get());
        sqlite3_clear_bindings(stmt_.get());
    }
    int Step() { return sqlite3_step(stmt_.get()); }

    void BindText(int index, std::string_view text) {
        // SQLITE_TRANSIENT makes SQLite copy the text, so the view may end before Step. Parameters
        // count from 1, columns from 0.
        sqlite3_bind_text(stmt_.get(), index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
    }
    void BindInt(int index, int64_t value) { sqlite3_bind_int64(stmt_.get(), index, value); }
    void BindDouble(int index, double value) { sqlite3_bind_double(stmt_.get(), index, value); }

    std::string ColumnText(int column) const {
        // Fetch the text before its size, because a conversion can change the byte count. NULL
        // gives an empty string.
        const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(stmt_.get(), column));
        return p ? std::string(p, static_cast<size_t>(sqlite3_column_bytes(stmt_.get(), column)))
                 : std::string();
    }

private:
    struct Finalize {
        void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
    };
    std::unique_ptr<sqlite3_stmt, Finalize> stmt_;
    // Stands until a statement has been prepared.
    int rc_ = SQLITE_MISUSE;
};

class SqliteConnection {
public:
    // rc receives sqlite3_open_v2's result; on failure the connection is still closed properly.
    SqliteConnection(const std::string& path, int flags, int& rc) {
        sqlite3* raw = nullptr;
        rc = sqlite3_open_v2(path.c_str(), &raw, flags, nullptr);
        // SQLite usually returns a handle even when opening fails; keeping it preserves the error
        // text and gets it closed.
        db_.reset(raw);
    }

    sqlite3* get() const { return db_.get(); }
    std::string lastError() const { return db_ ? sqlite3_errmsg(db_.get()) : "out of memory"; }

    // Runs statements that return no rows of interest.
    int Exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

private:
    struct Close {
        // Closing waits for any statements not yet finalized.
        void operator()(sqlite3* db) const { sqlite3_close_v2(db); }
    };
    std::unique_ptr<sqlite3, Close> db_;
};

}  // namespace eng
