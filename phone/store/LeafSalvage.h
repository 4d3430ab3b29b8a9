#pragma once
// Internal to phone/store (the salvage of a damaged file): the file's pages read without SQLite.
// It walks the b-trees the file's schema names, each page once, to tell which rows each table's
// own tree holds in well-formed cells, and reads the rows of tables whose b-tree can no longer be
// walked straight from the table leaf pages that no b-tree which still walks reaches. Every page
// is read at most three times whatever the damage, so the time grows with the file's size.
// Includes sqlite3.h, so only the store's .cpp files include it.
#include <sqlite3.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "phone/store/StoreValue.h"

namespace phone::detail {

// What a value of one column may be, as the store writes it.
struct LeafColumn {
    // The storage classes it may hold, a set: a whole number in a REAL column is stored as an
    // integer, so Real takes integers too.
    enum Kind : uint8_t { Integer = 1, Real = 2, Text = 4, Blob = 8, Any = 15 };
    uint8_t kinds = Any;
    bool nullable = true;
    bool rowidAlias = false;  // an INTEGER PRIMARY KEY: stored as NULL, the row id is its value
    bool utf8 = false;        // its text is UTF-8 (a flipped bit in a text mostly leaves it none)
    bool boolean = false;     // it holds 0 or 1 only (a bool)
};
using LeafShape = std::vector<LeafColumn>;

// Whether a value of SQLite storage class `type` (SQLITE_INTEGER, ...) is one the column may
// hold. A row id alias is checked by the caller.
bool columnFits(int type, const LeafColumn& column);
// Whether a whole number is one the column may hold (0 or 1 in a bool's).
bool integerFits(int64_t value, const LeafColumn& column);
// Whether a text `text` of `bytes` bytes is one the column may hold (UTF-8 where it must be).
bool textFits(const char* text, size_t bytes, const LeafColumn& column);
// Whether decoded values have the shape: as many as its columns, each of its column's kind.
bool fits(const std::vector<Value>& values, const LeafShape& shape);

struct LeafRow {
    int64_t rowid = 0;
    std::vector<Value> values;  // in the table's column order; a row id alias holds the row id
};

// The columns of a table as its declaration in `db` gives them; empty when it does not read.
LeafShape leafColumnsOf(sqlite3* db, const std::string& table);

// What the last salvage on this thread did, against its bounds (for the tests and the fuzz target).
struct SalvageWork {
    uint64_t treeOps = 0, treeOpsBound = 0;  // steps and seeks through the file's b-trees
    uint64_t pageReads = 0, pageCount = 0;   // pages read without SQLite, and the file's page count
};
const SalvageWork& lastSalvageWorkOnThisThread();

class LeafPages;

class LeafSalvage {
public:
    // Reads the pages of the damaged file `old` is opened on (the write-ahead log beside it
    // included) and walks every b-tree its schema names, when the schema reads. `shapes` holds
    // every table the store knows, each in the file's column order. A file whose schema does not
    // read (its header may be damaged too) is taken as the store writes its files: pages of
    // `pageSize` with nothing reserved, UTF-8 text.
    LeafSalvage(sqlite3* old, std::map<std::string, LeafShape> shapes, bool schemaReads, uint32_t pageSize);
    ~LeafSalvage();
    LeafSalvage(const LeafSalvage&) = delete;
    LeafSalvage& operator=(const LeafSalvage&) = delete;

    // Whether the row `rowid` may be taken from `table`'s own tree: a well-formed cell of that id
    // lies on a leaf the table's root reaches, its record has the table's shape as far as its
    // header tells, and the tree shares no page with another (none may, when the schema read but
    // the pages did not).
    bool inOwnTree(const std::string& table, int64_t rowid) const;

    // For each table of `wanted`, the rows found on table leaf pages that are reachable from no
    // other b-tree that walks, no free page and no overflow chain, in the order of their row ids.
    // Rows compete for a table by shape: with the schema read, among `wanted` and the tables whose
    // tree does not walk; without it, among every table of `shapes`. A row that fits more than one,
    // that repeats a row id with other values, whose cell overlaps another that fits, that spills to
    // overflow pages that do not read, or that does not parse within its page is left out. Each
    // page is scanned once, and each overflow page is followed once, whether its chain reads or not.
    std::map<std::string, std::vector<LeafRow>> looseRows(const std::set<std::string>& wanted);

    // Whether `table` may have lost rows that no reading met, so that the rows counted lost are
    // not all that is: with the schema read, a page its tree names did not read as one of its own
    // (damaged, past the file's end, taken by another tree), a page of it holds a cell that does
    // not read as one (its row id unknown), a row id or key lies outside what the keys above it
    // allow, or a row of another table lies on its leaf (a page written over one of its own).
    // Without the schema (after looseRows, which reads every page then), a page that gave nothing
    // back or a cell that gave no row back may be its: told by the rows of the pages its tree
    // joins, or any table's where nothing tells (a page no page names, pages past a cut).
    bool mayHaveLostUnmet(const std::string& table) const;
    // Whether commits of the file's write-ahead log that did not read (a frame damaged, the log
    // cut short) held pages of `table`'s tree: rows it may have lost that the file never shows.
    bool lostInLog(const std::string& table) const;
    // The row ids of the cells on the leaves `table`'s own tree reaches (none without the schema).
    std::vector<int64_t> treeRows(const std::string& table) const;
    // Without the schema (after looseRows): the schema version the store's meta row on a leaf
    // names, where one such row reads and no other names another.
    std::optional<int64_t> leafSchemaVersion() const;
    // Without the schema (after looseRows): the declarations of tables that rows of the schema
    // found on leaves hold, by table name (more than one where rows disagree).
    const std::map<std::string, std::set<std::string>>& leafDeclarations() const;

    // The work done so far: page reads, and the file's page count they are bounded by (3 reads a
    // page, and the free list's trunk pages once more).
    uint64_t pageReads() const;
    uint64_t pageCount() const;

private:
    std::unique_ptr<LeafPages> pages_;
    sqlite3* old_;
    std::map<std::string, LeafShape> shapes_;
    bool schemaReads_;
    bool walked_ = false;
    enum class CellFit : uint8_t { Misfit, Fits, Unknown };
    struct Tree {
        std::string table;  // empty for an index
        std::vector<uint32_t> pages;
        bool sound = true;
        bool complete = true;  // every page it names read as its own, every cell with its row id in place
        bool trusted = true;   // it shares no page with another tree (or one refused): its row ids tell its rows
        std::unordered_map<int64_t, CellFit> cells;  // tables the store knows only
    };
    std::vector<Tree> trees_;
    std::vector<uint32_t> freePages_;
    // Without the schema: the tables that may have lost rows never met, or all of them.
    bool accounted_ = false, unmetAll_ = false;
    std::set<std::string> unmet_;
    std::optional<int64_t> metaVersion_;
    bool metaVersions_ = false;  // rows naming two versions: neither is sure
    std::map<std::string, std::set<std::string>> leafDeclarations_;
    // The store's name of the table a schema row is of: the one its name, its table's name or its
    // declaration gives without regard to case, as SQLite takes names, so that a flipped letter
    // of one of them leaves the table its own; else the row's name.
    std::string tableLabel(const std::string& name, const std::string& tableName, const std::string& sql) const;
    void walk();
    bool readFreeList(const std::vector<uint8_t>& inTrees);
    void findFreeTrunks(const std::vector<uint8_t>& inTrees);
};

}  // namespace phone::detail
