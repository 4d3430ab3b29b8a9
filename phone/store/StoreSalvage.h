#pragma once
// Internal to phone/store: the reading of a damaged store file (ObjectStore::salvage and
// salvageInto). Includes sqlite3.h, so only the store's .cpp files include it.
//
// What it keeps, whatever the damage: only true rows. A row is copied when each of its columns
// holds the type the store writes there (its texts UTF-8, NULL only where the store writes one)
// and it lies in a well-formed cell of its own table's tree, or, read from a leaf no tree that
// walks reaches, when it fits that table's shape alone; each keeps its own row id, as the rows
// that name it (lists, links) name it. A table's declaration is trusted only when it reads as
// the store writes it, letter for letter; else its rows are read from its leaves by the columns
// the store writes. A file of an older schema version is read as that version laid its tables
// out and stays of that version, for the opening to migrate as it migrates any older file.
//
// And it ends by construction: every pass through a b-tree starts past every row id read or
// passed over, its steps and seeks paid from a budget that grows with the file's size, and the
// pages read without SQLite are read a bounded number of times each (LeafSalvage.h).
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "phone/store/LeafSalvage.h"
#include "phone/store/Schema.h"

namespace phone::detail {

struct SalvageTarget {
    sqlite3* db = nullptr;               // the file the rows go into
    std::vector<const Schema*> types;    // the record types of the store (linked types found from them)
    uint64_t schemaVersion = 0;          // the store's
    // true: db is a new, empty file, made here as a file of the damaged file's version; false:
    // it holds the store's tables of schemaVersion already (an open store).
    bool makeTables = false;
    // The types declare every version's tables (StoreConfiguration::everyVersionDeclared): the
    // file's tables decide whether it is a newer version's, whatever its version row says.
    bool strict = false;
};

struct SalvageReport {
    size_t copied = 0;
    std::map<std::string, size_t> unread;  // per table, rows found that did not read
    std::set<std::string> uncounted;       // tables that may have lost rows no reading met
    // Per table, the primary keys (as text) of rows lost that its primary key's index names.
    std::map<std::string, std::set<std::string>> lostKeys;
    uint64_t version = 0;                  // the damaged file's schema version, as far as it tells
    // Into an open store only: the damaged file is of another version, and nothing was copied.
    bool otherVersion = false;
};

// Copies what still reads of the damaged file into the target, in one write transaction of its
// own. Throws the errors of a failing write to the target.
SalvageReport salvageRows(const SalvageTarget& target, const std::string& damagedPath, const std::vector<const Schema*>& leaveOut);

// Sets what lastSalvageWorkOnThisThread() answers (a salvage of several passes tells its first).
void setLastSalvageWork(const SalvageWork& work);

}  // namespace phone::detail
