#pragma once
// Internal to phone/store: SQLite error mapping, statement handles and a prepared-statement cache.
// Includes sqlite3.h, so only the store's .cpp files include it.
#include <sqlite3.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "phone/store/StoreError.h"
#include "phone/store/StoreValue.h"

namespace phone::detail {

// Throws the phone::Exception for an SQLite result code: Corrupt, Locked or SQLiteFailure
// (DuplicatePrimaryKey is decided by the caller). context says what was being done.
[[noreturn]] void throwSQLite(sqlite3* db, int rc, const std::string& context);
StoreError storeErrorFor(int rc);

// While one lives on this thread (the opening of a file), an SQLite error that comes of the
// file's own bytes is Corrupt, whatever SQLite's code for it ("unsupported file format", a
// declaration that no longer names its columns): only the disk's, the permissions', the lock's
// and memory's are not.
class FileFaultsAreDamage {
public:
    FileFaultsAreDamage();
    ~FileFaultsAreDamage();
    FileFaultsAreDamage(const FileFaultsAreDamage&) = delete;
    FileFaultsAreDamage& operator=(const FileFaultsAreDamage&) = delete;
};

// Opens a connection as sqlite3_open_v2 does. The store sets the library up without its count
// of the memory it holds, which takes a process-wide lock at every allocation and free (hundreds
// a stored record) and is read by nothing here.
int openConnection(const char* path, sqlite3** db, int flags, const char* vfs = nullptr);
// What a connection that only read leaves beside a file that was not there before it: SQLite's
// shared index of the log, and an empty log. Noted before the connection opens; removed, once it
// is closed, where the log holds no frames.
class SideFiles {
public:
    explicit SideFiles(std::string path);
    void removeMade() const;

private:
    std::string path_;
    std::vector<bool> had_;
};

// A path as a "file:" URI (for its query parameters), its '%', '?' and '#' escaped.
std::string fileUri(const std::string& path);

// Runs SQL without results (DDL, pragmas, transaction control).
void exec(sqlite3* db, const std::string& sql, const std::string& context);

// Quotes an identifier ("name"); names are validated by the schema, this only doubles quotes.
std::string quoteId(const std::string& name);

// copy false: the value outlives the statement's use (no copy of text and blobs).
void bindValue(sqlite3_stmt* st, int index, const Value& v, bool copy = true);
Value columnValue(sqlite3_stmt* st, int col);

// An owned prepared statement.
class Statement {
public:
    Statement(sqlite3* db, const std::string& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    const std::string& sql() const { return sql_; }
    bool inUse = false;
    // The rows its last run gave (set by the caller): a query's result list is sized from it
    // rather than grown match by match.
    size_t lastRows = 0;

private:
    sqlite3_stmt* st_ = nullptr;
    std::string sql_;
};

// Prepared statements by SQL text. A lease resets the statement and clears its bindings when it
// ends; a statement that is leased (a nested use of the same SQL) gets a fresh copy.
class StatementCache {
public:
    class Lease {
    public:
        Lease(Statement* s, std::unique_ptr<Statement> own, bool clearBindings = true)
            : s_(s), own_(std::move(own)), clear_(clearBindings) {}
        Lease(Lease&& o) noexcept : s_(o.s_), own_(std::move(o.own_)), clear_(o.clear_) { o.s_ = nullptr; }
        Lease(const Lease&) = delete;
        ~Lease();
        sqlite3_stmt* get() const { return s_->get(); }
        operator sqlite3_stmt*() const { return s_->get(); }
        Statement& statement() const { return *s_; }
        void bind(int index, const Value& v, bool copy = true) const { bindValue(s_->get(), index, v, copy); }
        // Steps once: true for a row, false when done; throws on error.
        bool step(sqlite3* db, const char* context) const;

    private:
        Statement* s_;
        std::unique_ptr<Statement> own_;
        bool clear_;
    };

    explicit StatementCache(sqlite3* db) : db_(db) {}
    Lease get(const std::string& sql);
    // A statement kept by the caller in slot (prepared on first use): skips the lookup by text.
    // The caller binds every parameter at each use, so the lease only resets it (its old bindings
    // are never read again: the next use replaces them before it steps).
    Lease get(std::unique_ptr<Statement>& slot, const std::string& sql);
    void clear() { map_.clear(); }

private:
    sqlite3* db_;
    std::unordered_map<std::string, std::unique_ptr<Statement>> map_;
};

}  // namespace phone::detail
