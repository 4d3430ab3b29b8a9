#pragma once
// Internal to phone/store: how the store lays its records out in a file, at any schema version
// it knows: one table a record type ("_id" the row id, then a column a stored property, in the
// order declared) and one a list ("owner", "pos", "target"). The opening and the salvage of a
// damaged file both declare tables from here, so a declaration read back can be compared with
// the one the store writes, letter for letter.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "phone/store/Schema.h"

struct sqlite3;

namespace phone::detail {

// The column type the store declares for a property (empty for a list).
const char* sqlType(PropertyType t);

// The table of a list property.
std::string listTableName(const Schema& owner, const Property& list);
// The index the store keeps on a column (unique for the primary key).
std::string indexName(const Schema& schema, const Property& column);
// Its declaration, as SQLite keeps it in the file's schema (or, to make it where it may be
// already, with IF NOT EXISTS, which SQLite does not keep).
std::string indexDeclaration(const Schema& schema, const Property& column, bool ifNotExists = false);

struct TableLayout {
    std::string name;
    const Schema* schema = nullptr;    // nullptr: a list table
    const Schema* owner = nullptr;     // the record type it belongs to
    std::vector<std::string> columns;  // a record table's start with "_id"
};

// Every table of `types` and the types they link to, as a file of schema version `version`
// holds them: a property added in a later version is not among the columns.
std::vector<TableLayout> storeLayout(const std::vector<const Schema*>& types, uint64_t version);

// The declaration the store writes for a table of these columns, as SQLite keeps it in the
// file's schema (a column added by a migration reads the same as one there from the start);
// empty when a column is not one the store writes (a property it does not declare).
std::string tableDeclaration(const std::string& name, const Schema* schema, const std::vector<std::string>& columns);

// For each way the files of versions 1 to `newest` lay out the tables of `types`, the newest
// version that lays them out so, oldest first (one version for the versions a property added in
// the next one, and `newest`).
std::vector<uint64_t> layoutVersions(const std::vector<const Schema*>& types, uint64_t newest);

// What a file's own tables say of the schema version its meta row names. The row is one value
// of one page: a flipped bit turns 10 into 11, 14 or -118, or into 3, whose migration step would
// run again on today's rows. Where the tables contradict the row, the tables hold.
struct FileVersion {
    enum Kind {
        Stored,  // the row's version, which the tables do not contradict
        Tables,  // the row is damaged or missing: the version the tables are declared as
        Newer,   // a newer version of the store wrote the file
        Unknown  // no version: the row does not read as one, and the tables are of none this store knows
    } kind = Unknown;
    uint64_t version = 0;  // for Stored and Tables
};
// `stored` is the meta row's value (nullopt where there is none, or no integer). `declared` holds
// the record and list tables the file declares, by name, whose declarations read (the file's own
// tables and SQLite's left out). `newer`: the file shows tables of a newer version
// (showsNewerTables). A version's tables are those of `declared` declared, letter for letter, as
// that version writes them, and no other; a version past `newest` is a newer version's only
// where the tables are no version's this store knows, or show a newer one.
FileVersion judgeFileVersion(std::optional<int64_t> stored, const std::map<std::string, std::string>& declared, bool newer,
                             const std::vector<const Schema*>& types, uint64_t newest);
// Whether declarations (by table name) show a newer version's tables: a table the store does not
// know, or one of its tables declared as today's with more columns after them (as a newer
// version's migration adds them).
bool showsNewerTables(const std::map<std::string, std::string>& declared, const std::vector<const Schema*>& types, uint64_t newest);
// Whether a table of that name is the store's own (its meta table) or SQLite's.
bool isFileOwnTable(const std::string& name);
// Every table a file declares, by name, as far as its schema reads.
std::map<std::string, std::string> fileTableDeclarations(sqlite3* db);

}  // namespace phone::detail
