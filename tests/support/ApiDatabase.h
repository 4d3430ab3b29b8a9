#pragma once
// The API double's storage: one SQLite database (in memory unless a file is given) that path
// handlers use to keep what the server would keep. Thread-safe: handlers run on server threads.
//
//   api.db().exec("CREATE TABLE IF NOT EXISTS cards(id INTEGER PRIMARY KEY, user TEXT, name TEXT)");
//   int64_t id = api.db().insert("INSERT INTO cards(user, name) VALUES (?, ?)", {req.userId, "run"});
//   for (const Json& row : api.db().query("SELECT * FROM cards WHERE user = ?", {req.userId})) ...
//
// Arguments are always bound, never spliced into the SQL. Failures throw std::runtime_error.
#include <sqlite3.h>

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"

namespace zestrel::testing {

class ApiDatabase {
public:
    using Json = phone::Json;

    explicit ApiDatabase(const std::string& path = ":memory:");
    ~ApiDatabase();
    ApiDatabase(const ApiDatabase&) = delete;
    ApiDatabase& operator=(const ApiDatabase&) = delete;

    // Runs one statement with bound arguments (strings, numbers, booleans as 0/1, null; objects
    // and arrays as their JSON text). Without arguments the text may hold several statements.
    void exec(const std::string& sql, const std::vector<Json>& args = {});
    // Every row of a SELECT as an object of column name to value.
    std::vector<Json> query(const std::string& sql, const std::vector<Json>& args = {});
    // The first row, if any.
    std::optional<Json> queryOne(const std::string& sql, const std::vector<Json>& args = {});
    // Runs one INSERT and gives the rowid of the row it added. The id is read under the same
    // lock as the insert: handlers run on many threads at once, and the connection's "last
    // insert" may already be another request's a moment later.
    int64_t insert(const std::string& sql, const std::vector<Json>& args = {});
    // Runs `work` (which may call the methods above) with no other thread's statement between
    // its statements: a look-up and the insert or update it decides on, say.
    void atomically(const std::function<void()>& work);

private:
    std::vector<Json> run(const std::string& sql, const std::vector<Json>& args);
    sqlite3* db_ = nullptr;
    std::recursive_mutex mutex_;
};

}  // namespace zestrel::testing
