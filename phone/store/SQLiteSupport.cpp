/*
 * Wraps the SQLite calls for opening, error mapping, moving values in and out, and reusing
 * prepared statements. Failures of exec, prepare and step go through throwSQLite, which picks the
 * StoreError with storeErrorFor; a per-thread counter changes that choice while a
 * FileFaultsAreDamage lives. The cache lends a statement to one lease at a time, marked by inUse,
 * and the end of the lease resets it for the next user. Leases must therefore end before their
 * statements or the connection go away.
 */
#include "phone/store/SQLiteSupport.h"

#include <cstdio>
#include <filesystem>

namespace phone::detail {

namespace {
// At the program's start, before anything in the process opens a connection (the library takes
// its settings only until then); refused, and harmless, when something did.
bool configureLibrary() { return sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0) == SQLITE_OK; }
const bool kLibraryConfigured = configureLibrary();
}  // namespace

// Returns the code instead of throwing; *db may be set even on failure, so the caller closes it
// either way.
int openConnection(const char* path, sqlite3** db, int flags, const char* vfs) {
    (void)kLibraryConfigured;
    return sqlite3_open_v2(path, db, flags, vfs);
}

// The order of had_, log first and index second, must match the array in removeMade.
SideFiles::SideFiles(std::string path) : path_(std::move(path)) {
    std::error_code ec;
    for (const char* side : {"-wal", "-shm"}) had_.push_back(std::filesystem::exists(path_ + side, ec));
}

void SideFiles::removeMade() const {
    std::error_code ec;
    const char* sides[] = {"-wal", "-shm"};
    for (size_t i = 0; i < 2; ++i) {
        const std::string file = path_ + sides[i];
        if (had_[i] || !std::filesystem::is_regular_file(file, ec)) continue;
        // On an error file_size returns the largest value, not 0, so a log whose size cannot be
        // read is kept.
        if (i == 0 && std::filesystem::file_size(file, ec) != 0) continue;  // holds frames: not ours to drop
        std::filesystem::remove(file, ec);
    }
}

std::string fileUri(const std::string& path) {
    std::string uri = "file:";
    for (char c : path) {
        // In a URI '?' starts the query, '#' the fragment and '%' an escape, so "a?b#.db" becomes
        // "file:a%3Fb%23.db".
        if (c == '%' || c == '?' || c == '#') {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%%%02X", static_cast<unsigned char>(c));
            uri += hex;
        } else {
            uri += c;
        }
    }
    return uri;
}

namespace {
// A counter rather than a flag, so that when scopes nest, the end of the inner one leaves the
// outer in force.
thread_local int fileFaultsAreDamage = 0;
}  // namespace

FileFaultsAreDamage::FileFaultsAreDamage() { ++fileFaultsAreDamage; }
FileFaultsAreDamage::~FileFaultsAreDamage() { --fileFaultsAreDamage; }

StoreError storeErrorFor(int rc) {
    if (fileFaultsAreDamage > 0) {
        // The low byte is the primary code: the extended SQLITE_IOERR_READ, 266, masks to 10,
        // SQLITE_IOERR.
        switch (rc & 0xff) {
            case SQLITE_BUSY:
            case SQLITE_LOCKED: return StoreError::Locked;
            case SQLITE_CANTOPEN:
            case SQLITE_PERM:
            case SQLITE_READONLY: return StoreError::OpenFailed;
            case SQLITE_IOERR:
            case SQLITE_FULL:
            case SQLITE_NOMEM:
            case SQLITE_NOLFS:
            case SQLITE_INTERRUPT:
            case SQLITE_ABORT:
            case SQLITE_AUTH: return StoreError::SQLiteFailure;
            // The plain SQLITE_ERROR lands here, so it means Corrupt inside the scope and
            // SQLiteFailure outside it.
            default: return StoreError::Corrupt;
        }
    }
    switch (rc & 0xff) {
        case SQLITE_CORRUPT:
        case SQLITE_NOTADB: return StoreError::Corrupt;
        case SQLITE_BUSY:
        case SQLITE_LOCKED: return StoreError::Locked;
        case SQLITE_CANTOPEN:
        case SQLITE_PERM:
        case SQLITE_READONLY: return StoreError::OpenFailed;
        default: return StoreError::SQLiteFailure;
    }
}

// The message is that of the connection's latest call, so call this before using db again. A null
// db gives only the general text for rc.
void throwSQLite(sqlite3* db, int rc, const std::string& context) {
    std::string msg = context + ": ";
    StoreError code = storeErrorFor(rc);
    if (code == StoreError::Corrupt) msg += "the file is corrupt or not a database (";
    else if (code == StoreError::Locked) msg += "the database is locked by another connection (";
    else msg += "(";
    msg += db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    msg += ")";
    throwStoreError(code, msg);
}

void exec(sqlite3* db, const std::string& sql, const std::string& context) {
    char* err = nullptr;
    int rc = sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &err);
    // The text can go at once, because throwSQLite reads the message from the connection.
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) throwSQLite(db, rc, context);
}

// A quote inside the name is doubled, so a"b becomes "a""b".
std::string quoteId(const std::string& name) {
    std::string out = "\"";
    for (char c : name) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
    return out;
}

// The case numbers follow the order of the alternatives in Value, so a change there must be
// repeated here. With copy false, text and blobs must stay unchanged in place until they are bound
// anew or the statement is finalized.
void bindValue(sqlite3_stmt* st, int index, const Value& v, bool copy) {
    auto mode = copy ? SQLITE_TRANSIENT : SQLITE_STATIC;
    switch (v.index()) {
        case 0: sqlite3_bind_null(st, index); break;
        case 1: sqlite3_bind_int64(st, index, std::get<int64_t>(v)); break;
        case 2: sqlite3_bind_double(st, index, std::get<double>(v)); break;
        case 3: {
            const auto& s = std::get<std::string>(v);
            sqlite3_bind_text(st, index, s.data(), static_cast<int>(s.size()), mode);
            break;
        }
        case 4: {
            // An empty vector's data() may be null, which SQLite would bind as NULL.
            const auto& b = std::get<Data>(v);
            if (b.empty()) sqlite3_bind_zeroblob(st, index, 0);
            else sqlite3_bind_blob(st, index, b.data(), static_cast<int>(b.size()), mode);
            break;
        }
    }
}

Value columnValue(sqlite3_stmt* st, int col) {
    switch (sqlite3_column_type(st, col)) {
        case SQLITE_INTEGER: return static_cast<int64_t>(sqlite3_column_int64(st, col));
        case SQLITE_FLOAT: return sqlite3_column_double(st, col);
        case SQLITE_TEXT: {
            // The text is fetched before its length, so the byte count belongs to the UTF-8 form;
            // the explicit length keeps embedded zero bytes.
            auto p = reinterpret_cast<const char*>(sqlite3_column_text(st, col));
            return std::string(p, static_cast<size_t>(sqlite3_column_bytes(st, col)));
        }
        case SQLITE_BLOB: {
            auto p = static_cast<const uint8_t*>(sqlite3_column_blob(st, col));
            int n = sqlite3_column_bytes(st, col);
            return Data(p, p + n);
        }
        default: return Value();
    }
}

Statement::Statement(sqlite3* db, const std::string& sql) : sql_(sql) {
    const char* tail = nullptr;
    // PERSISTENT tells SQLite that the statement will be kept and reused. On failure st_ is null,
    // so throwing from the constructor leaves nothing to finalize.
    int rc = sqlite3_prepare_v3(db, sql.c_str(), static_cast<int>(sql.size()), SQLITE_PREPARE_PERSISTENT, &st_, &tail);
    if (rc != SQLITE_OK) throwSQLite(db, rc, "preparing " + sql);
}

Statement::~Statement() { sqlite3_finalize(st_); }

StatementCache::Lease::~Lease() {
    // A lease that was moved from holds null and must not release the statement twice. A private
    // copy is reset here first, then finalized as own_ is destroyed.
    if (!s_) return;
    sqlite3_reset(s_->get());
    if (clear_) sqlite3_clear_bindings(s_->get());
    s_->inUse = false;
}

bool StatementCache::Lease::step(sqlite3* db, const char* context) const {
    int rc = sqlite3_step(s_->get());
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    // The statement is left as it is; the lease's destructor resets it while the exception
    // unwinds.
    throwSQLite(db, rc, context);
}

StatementCache::Lease StatementCache::get(const std::string& sql) {
    auto it = map_.find(sql);
    if (it == map_.end()) {
        // Queries with IN lists of many sizes would grow the cache without bound.
        if (map_.size() > 512) {
            // Runs when a new text arrives with at least 513 stored. Leased statements stay, since
            // their leases hold plain pointers to them.
            for (auto i = map_.begin(); i != map_.end();) i = i->second->inUse ? std::next(i) : map_.erase(i);
        }
        // The statement is prepared before it is inserted, so SQL that fails leaves no entry
        // behind.
        it = map_.emplace(sql, std::make_unique<Statement>(db_, sql)).first;
    }
    Statement* s = it->second.get();
    // Sharing it would disturb the outer user's bindings and current row, so the nested one gets a
    // copy that dies with its lease and never enters the map.
    if (s->inUse) {
        auto own = std::make_unique<Statement>(db_, sql);
        Statement* raw = own.get();
        raw->inUse = true;
        return Lease(raw, std::move(own));
    }
    s->inUse = true;
    return Lease(s, nullptr);
}

// The text is used only to prepare, so a slot must be given the same SQL each time, and it must
// outlive its lease.
StatementCache::Lease StatementCache::get(std::unique_ptr<Statement>& slot, const std::string& sql) {
    if (!slot) slot = std::make_unique<Statement>(db_, sql);
    if (slot->inUse) {
        auto own = std::make_unique<Statement>(db_, sql);
        Statement* raw = own.get();
        raw->inUse = true;
        return Lease(raw, std::move(own), false);
    }
    slot->inUse = true;
    return Lease(slot.get(), nullptr, false);
}

}  // namespace phone::detail
