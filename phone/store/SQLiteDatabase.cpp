/*
 * Opens an SQLite file read-only, checks at once that it can be read, and turns query results into
 * JSON. The constructor either leaves a working connection in db_ or closes the handle and throws.
 * A query prepares its own statement, checks it against the arguments, binds, steps to the end and
 * copies the rows out, so the result holds no pointer into SQLite's memory.
 */
#include "phone/store/SQLiteDatabase.h"

#include <sys/stat.h>

#include <cctype>

#include "phone/store/SQLiteSupport.h"

namespace phone {

SQLiteDatabase::SQLiteDatabase(const std::string& path) : path_(path) {
    struct stat st {};
    // Checked before SQLite sees the path, so a missing file or a directory gives FileNotFound
    // rather than a general open failure.
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode))
        throwStoreError(StoreError::FileNotFound, "no database file at " + path);
    // NOMUTEX leaves the connection without a lock of its own, so two threads must not use it at
    // the same time.
    int rc = detail::openConnection(path.c_str(), &db_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX);
    if (rc != SQLITE_OK) {
        // A failed open usually still yields a handle, which holds the message and must be closed;
        // the text is copied first.
        std::string msg = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        sqlite3_close_v2(db_);
        db_ = nullptr;
        throwStoreError(StoreError::OpenFailed, "cannot open " + path + " (" + msg + ")");
    }
    char* err = nullptr;
    // sqlite3_open_v2 does not read the file's content, so this first read of the schema is what
    // exposes a file that is not a database.
    rc = sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &err);
    if (err) sqlite3_free(err);
    if (rc != SQLITE_OK) {
        sqlite3* db = db_;
        // The destructor does not run when a constructor throws, so the handle is closed here,
        // after throwSQLite has read its message.
        try {
            detail::throwSQLite(db, rc, "opening " + path);
        } catch (...) {
            sqlite3_close_v2(db);
            db_ = nullptr;
            throw;
        }
    }
}

SQLiteDatabase::~SQLiteDatabase() {
    if (db_) sqlite3_close_v2(db_);
}

Json SQLiteDatabase::query(const std::string& sql, const std::vector<Json>& args) const {
    sqlite3_stmt* raw = nullptr;
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()), &raw, &tail);
    std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> st(raw, sqlite3_finalize);
    // Empty text or a lone comment prepares without error but gives no statement.
    if (rc != SQLITE_OK || !raw)
        throwStoreError(StoreError::InvalidQuery, "cannot prepare \"" + sql + "\" (" + sqlite3_errmsg(db_) + ")");
    // "SELECT 1; " passes, while "SELECT 1; SELECT 2" stops at the second S.
    for (const char* p = tail; p && *p; ++p)
        if (!std::isspace(static_cast<unsigned char>(*p)) && *p != ';')
            throwStoreError(StoreError::InvalidQuery, "one statement per query: \"" + sql + "\"");
    // A parameter left unbound would silently count as NULL, so the numbers must match.
    if (static_cast<int>(args.size()) != sqlite3_bind_parameter_count(raw))
        throwStoreError(StoreError::InvalidQuery, std::to_string(args.size()) + " arguments for " +
                                                       std::to_string(sqlite3_bind_parameter_count(raw)) + " parameters in \"" + sql + "\"");
    for (size_t i = 0; i < args.size(); ++i) {
        const Json& a = args[i];
        int idx = static_cast<int>(i + 1);
        if (a.is_string()) {
            const auto& s = a.get_ref<const std::string&>();
            sqlite3_bind_text(raw, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        } else if (a.is_boolean()) {
            sqlite3_bind_int64(raw, idx, a.get<bool>() ? 1 : 0);
        } else if (a.is_number_integer() || a.is_number_unsigned()) {
            sqlite3_bind_int64(raw, idx, a.get<int64_t>());
        } else if (a.is_number_float()) {
            sqlite3_bind_double(raw, idx, a.get<double>());
        } else if (a.is_null()) {
            sqlite3_bind_null(raw, idx);
        } else if (a.is_binary()) {
            const auto& b = a.get_binary();
            if (b.empty()) sqlite3_bind_zeroblob(raw, idx, 0);  // a null data() would bind NULL
            else sqlite3_bind_blob(raw, idx, b.data(), static_cast<int>(b.size()), SQLITE_TRANSIENT);
        } else {
            // Arrays and objects bind as their JSON text; SQLite copies it because s ends with
            // this block.
            const std::string s = a.dump();
            sqlite3_bind_text(raw, idx, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
        }
    }
    Json rows = Json::array();
    int n = sqlite3_column_count(raw);
    // Columns with the same name share one key and the last wins: SELECT 1 AS a, 2 AS a gives
    // {"a": 2}.
    std::vector<std::string> names;
    for (int c = 0; c < n; ++c) names.emplace_back(sqlite3_column_name(raw, c));
    while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
        Json row = Json::object();
        for (int c = 0; c < n; ++c) {
            switch (sqlite3_column_type(raw, c)) {
                case SQLITE_INTEGER: row[names[c]] = static_cast<int64_t>(sqlite3_column_int64(raw, c)); break;
                case SQLITE_FLOAT: row[names[c]] = sqlite3_column_double(raw, c); break;
                case SQLITE_TEXT:
                    row[names[c]] = std::string(reinterpret_cast<const char*>(sqlite3_column_text(raw, c)),
                                                static_cast<size_t>(sqlite3_column_bytes(raw, c)));
                    break;
                case SQLITE_BLOB: {
                    auto b = static_cast<const uint8_t*>(sqlite3_column_blob(raw, c));
                    row[names[c]] = Json::binary(std::vector<uint8_t>(b, b + sqlite3_column_bytes(raw, c)));
                    break;
                }
                default: row[names[c]] = nullptr; break;
            }
        }
        rows.push_back(std::move(row));
    }
    if (rc != SQLITE_DONE) detail::throwSQLite(db_, rc, "running \"" + sql + "\"");
    return rows;
}

}  // namespace phone
