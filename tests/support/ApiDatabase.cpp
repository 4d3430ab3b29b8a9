/*
 * Runs SQL on one SQLite connection, taking JSON values as bound arguments and giving rows back as
 * JSON objects keyed by column name. Public calls take one recursive mutex and hand their work to
 * a shared private routine that does no locking itself. Failures reported by SQLite come out as
 * std::runtime_error.
 */
#include "tests/support/ApiDatabase.h"

#include <stdexcept>

namespace zestrel::testing {
namespace {

struct Statement {
    sqlite3_stmt* s = nullptr;
    // Frees the statement on every way out, thrown errors included. Finalizing a null pointer does
    // nothing, so a failed prepare needs no special case.
    ~Statement() { sqlite3_finalize(s); }
};

}  // namespace

ApiDatabase::ApiDatabase(const std::string& path) {
    if (sqlite3_open(path.c_str(), &db_) != SQLITE_OK) {
        // The text is copied before the close, which would free it. Closing by hand is needed
        // because the destructor does not run when a constructor throws.
        std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw std::runtime_error("api double: cannot open database " + path + ": " + message);
    }
    sqlite3_busy_timeout(db_, 5000);
}

ApiDatabase::~ApiDatabase() { sqlite3_close(db_); }

void ApiDatabase::exec(const std::string& sql, const std::vector<Json>& args) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // sqlite3_exec runs all statements in the text, whereas the prepared route below handles just
    // the first, so a script of several has to come without arguments.
    if (args.empty()) {
        char* error = nullptr;
        if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
            std::string message = error ? error : "unknown error";
            sqlite3_free(error);
            throw std::runtime_error("api double: " + message + " in: " + sql);
        }
        return;
    }
    run(sql, args);
}

std::vector<phone::Json> ApiDatabase::query(const std::string& sql, const std::vector<Json>& args) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    return run(sql, args);
}

std::optional<phone::Json> ApiDatabase::queryOne(const std::string& sql, const std::vector<Json>& args) {
    auto rows = query(sql, args);
    if (rows.empty()) return std::nullopt;
    return rows.front();
}

int64_t ApiDatabase::insert(const std::string& sql, const std::vector<Json>& args) {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    // The lock spans the count, the insert and the id lookup; otherwise another thread's insert
    // could change the count or the last row id in between.
    const int before = sqlite3_total_changes(db_);
    run(sql, args);
    // An INSERT OR IGNORE that kept nothing added no row: there is no id to give.
    if (sqlite3_total_changes(db_) == before) throw std::runtime_error("api double: no row inserted by: " + sql);
    return sqlite3_last_insert_rowid(db_);
}

void ApiDatabase::atomically(const std::function<void()>& work) {
    // Other threads wait until the work is done, while the work itself can call exec or query
    // because the mutex is recursive.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    work();
}

// The caller must already hold the mutex.
std::vector<phone::Json> ApiDatabase::run(const std::string& sql, const std::vector<Json>& args) {
    Statement st;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &st.s, nullptr) != SQLITE_OK)
        throw std::runtime_error(std::string("api double: ") + sqlite3_errmsg(db_) + " in: " + sql);
    for (std::size_t i = 0; i < args.size(); ++i) {
        int at = static_cast<int>(i + 1);
        const Json& a = args[i];
        int rc = SQLITE_OK;
        if (a.is_null()) {
            rc = sqlite3_bind_null(st.s, at);
        } else if (a.is_boolean()) {
            rc = sqlite3_bind_int(st.s, at, a.get<bool>() ? 1 : 0);
        } else if (a.is_number_integer()) {
            rc = sqlite3_bind_int64(st.s, at, a.get<int64_t>());
        } else if (a.is_number()) {
            rc = sqlite3_bind_double(st.s, at, a.get<double>());
        } else {
            std::string text = a.is_string() ? a.get<std::string>() : a.dump();
            // SQLITE_TRANSIENT makes SQLite take its own copy, since this string is gone before
            // the first step.
            rc = sqlite3_bind_text(st.s, at, text.c_str(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        }
        if (rc != SQLITE_OK) throw std::runtime_error(std::string("api double: bind: ") + sqlite3_errmsg(db_));
    }
    std::vector<Json> rows;
    for (;;) {
        int rc = sqlite3_step(st.s);
        if (rc == SQLITE_DONE) break;
        if (rc != SQLITE_ROW)
            throw std::runtime_error(std::string("api double: ") + sqlite3_errmsg(db_) + " in: " + sql);
        Json row = Json::object();
        for (int c = 0; c < sqlite3_column_count(st.s); ++c) {
            const char* name = sqlite3_column_name(st.s, c);
            switch (sqlite3_column_type(st.s, c)) {
            case SQLITE_INTEGER:
                row[name] = static_cast<int64_t>(sqlite3_column_int64(st.s, c));
                break;
            case SQLITE_FLOAT:
                row[name] = sqlite3_column_double(st.s, c);
                break;
            case SQLITE_NULL:
                row[name] = nullptr;
                break;
            default: {
                auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st.s, c));
                // The byte count is read after the text conversion and sets the length, so
                // embedded zero bytes survive.
                row[name] = std::string(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(st.s, c)));
            }
            }
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

}  // namespace zestrel::testing
