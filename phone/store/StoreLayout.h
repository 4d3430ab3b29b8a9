#pragma once
// Internal to phone/store: how the store lays its records out in a file, at any schema version
// it knows: one table a record type ("_id" the row id, then a column a stored property, in the
// order declared) and one a list ("owner", "pos", "target"). The opening and the salvage of a
// damaged file both declare tables from here, so a declaration read back can be compared with
// the one the store writes, letter for letter.
#include <cstdint>
#include <string>
#include <vector>

#include "phone/store/Schema.h"

namespace phone::detail {

// The column type the store declares for a property (empty for a list).
const char* sqlType(PropertyType t);

// The table of a list property.
std::string listTableName(const Schema& owner, const Property& list);
// The index the store keeps on a column (unique for the primary key).
std::string indexName(const Schema& schema, const Property& column);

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

}  // namespace phone::detail
