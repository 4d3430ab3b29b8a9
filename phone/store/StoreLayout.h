#pragma once
// Internal to phone/store: how the store lays its records out in a file, at any schema version
// it knows: one table a record type ("_id" the row id, then a column a stored property, in the
// order declared) and one a list ("owner", "pos", "target"). The opening and the salvage of a
// damaged file both declare tables from here, so a declaration read back can be compared with
// the one the store writes, letter for letter.
#include <cstdint>
#include <map>
#include <optional>
#include <set>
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
        Stored,   // the row's version, which the tables do not contradict
        Tables,   // the row is damaged or missing: the version the tables are declared as
        Newer,    // a newer version of the store wrote the file
        Unknown,  // no version: the row does not read as one, and the tables are of none this store knows
        Damaged   // (strict) a table is declared as no version of the store writes it, or is none it knows
    } kind = Unknown;
    // The version to read the file as: for Stored and Tables; for Damaged, the one the row and
    // the tables that are declared as a version writes them tell (0 where neither does).
    uint64_t version = 0;
    bool rowTells = false;       // the version is the row's, which those tables do not contradict
    std::vector<uint64_t> fits;  // the layouts those tables are declared as, oldest first
    std::string why;             // for Damaged: the table declared otherwise, or not the store's
};
// `stored` is the meta row's value (nullopt where there is none, or no integer). `declared` holds
// every table the file declares, by the name its schema row gives (fileTableDeclarations). A
// version's tables are those declared, letter for letter, as that version writes them.
//
// A file shows a newer version's tables (showsNewerTables) when it holds every table of today's,
// each declared as today's or with more columns after them, and a table or a column more. With
// `strict` (the types declare every version's tables, StoreConfiguration::everyVersionDeclared)
// the tables decide, whatever the row says: such a file is Newer, and one holding a table that
// no version declares so (a flipped letter of its name or of a column's), or one the store does
// not know, is Damaged. Without it, a file whose row names an older version may hold other
// tables for the migration step to change, so a newer version's tables count only where the
// row names this version or none, and tables no version declares leave the row's version.
FileVersion judgeFileVersion(std::optional<int64_t> stored, const std::map<std::string, std::string>& declared,
                             const std::vector<const Schema*>& types, uint64_t newest, bool strict);
// Whether declarations (by table name) show a newer version's tables, as above.
bool showsNewerTables(const std::map<std::string, std::string>& declared, const std::vector<const Schema*>& types, uint64_t newest);
// The same, for declarations read off leaf pages (several texts a name where rows disagree).
bool showsNewerTables(const std::map<std::string, std::set<std::string>>& declared, const std::vector<const Schema*>& types, uint64_t newest);
// Whether one table's declaration shows a newer version: a table the store does not know, or one
// of its tables declared with more columns after today's.
bool showsNewerTable(const std::string& name, const std::string& sql, const std::vector<const Schema*>& types, uint64_t newest);
// The name a CREATE TABLE or CREATE [UNIQUE] INDEX statement declares, as the store writes one
// (a quoted name or a bare word); empty where it reads otherwise.
std::string declaredName(const std::string& sql);
// What is wrong with the rows of a file's schema, as SQLite writes them: empty where nothing. A
// table's row names it as its declaration does and as its own table; every row is a table's or
// an index's. SQLite takes names without regard to case and reads the declaration, not the
// row's name, so one flipped bit there goes unseen until the store looks a table up by name.
std::string schemaRowsFault(sqlite3* db);
// Whether a table of that name is the store's own (its meta table) or SQLite's.
bool isFileOwnTable(const std::string& name);
// The store's own table of the file's settings (its schema version), as the store declares it.
constexpr const char* kMetaTableDeclaration = "CREATE TABLE \"_phone_meta\" (\"key\" TEXT PRIMARY KEY, \"value\")";
// Every table a file declares, by name, as far as its schema reads.
std::map<std::string, std::string> fileTableDeclarations(sqlite3* db);

}  // namespace phone::detail
