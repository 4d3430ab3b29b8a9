#pragma once
// A read-only SQLite file that comes with the app (the bundled "database.db"), queried with bound
// arguments; rows come back as JSON dictionaries of column name to value.
//
//   phone::SQLiteDatabase db(path);                       // throws FileNotFound / Corrupt
//   phone::Json rows = db.query("SELECT * FROM CARD WHERE card_id = ?", {cardId});
//   for (const auto& row : rows) row["card_name"] ...
//
// Values: INTEGER as an integer, REAL as a double, TEXT as text, NULL as null, BLOB as binary.
// Arguments bind in order (text, integers, doubles, bools as 0/1, null). The file is opened
// read-only, so a statement that writes fails; one call runs one statement.
#include <memory>
#include <string>
#include <vector>

#include "phone/foundation/Json.h"

struct sqlite3;

namespace phone {

class SQLiteDatabase {
public:
    // Throws StoreError::FileNotFound for a missing file, Corrupt for one that is not a database.
    explicit SQLiteDatabase(const std::string& path);
    ~SQLiteDatabase();
    SQLiteDatabase(const SQLiteDatabase&) = delete;
    SQLiteDatabase& operator=(const SQLiteDatabase&) = delete;

    // A JSON array with one object per row, in row order. Throws StoreError::InvalidQuery for SQL
    // that does not prepare (or holds more than one statement), SQLiteFailure when it fails.
    Json query(const std::string& sql, const std::vector<Json>& args = {}) const;

    const std::string& path() const { return path_; }

private:
    std::string path_;
    sqlite3* db_ = nullptr;
};

}  // namespace phone
