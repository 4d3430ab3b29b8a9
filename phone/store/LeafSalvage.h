#pragma once
// Internal to phone/store (the salvage of a damaged file): the rows of tables whose b-tree can no
// longer be walked, read straight from the table leaf pages that no b-tree which still walks
// reaches. Includes sqlite3.h, so only the store's .cpp files include it.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "phone/store/StoreValue.h"

namespace phone::detail {

// What a value of one column may be, as the file stores it.
struct LeafColumn {
    enum Kind : uint8_t { Integer, Real, Text, Blob, Any };
    Kind kind = Any;
    bool nullable = true;
    bool rowidAlias = false;  // an INTEGER PRIMARY KEY: stored as NULL, the row id is its value
};

struct LeafRow {
    int64_t rowid = 0;
    std::vector<Value> values;  // in the table's column order; a row id alias holds the row id
};

// The columns of a table as its declaration in `db` gives them; empty when it does not read.
std::vector<LeafColumn> leafColumnsOf(sqlite3* db, const std::string& table);

// Reads the pages of the damaged file `old` is opened on (the write-ahead log beside it
// included) and answers, for each table of `wanted` (with the shape its rows must have), the rows
// found on table leaf pages that are reachable from no b-tree that still walks, no free page and
// no overflow chain, in the order of their row ids. A row that fits the shape of more than one
// table that does not walk (wanted or not), that repeats a row id with other values, that spills
// to overflow pages that do not read, or that does not parse within its page is left out.
// Answers nothing when the file's pages cannot be told apart (no page statistics in this SQLite,
// an unreadable header, a text encoding other than UTF-8).
std::map<std::string, std::vector<LeafRow>> rowsOnLooseLeaves(sqlite3* old,
                                                              const std::map<std::string, std::vector<LeafColumn>>& wanted);

}  // namespace phone::detail
