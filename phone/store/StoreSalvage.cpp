#include "phone/store/StoreSalvage.h"

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <unordered_map>
#include <unordered_set>

#include "phone/foundation/Logger.h"
#include "phone/store/FileHeader.h"
#include "phone/store/LeafSalvage.h"
#include "phone/store/SQLiteSupport.h"
#include "phone/store/StoreLayout.h"

namespace phone::detail {

namespace {


// The columns of a table, "_id" included, in their order; empty when the schema does not read.
std::vector<std::string> rawColumns(sqlite3* db, const std::string& table) {
    std::vector<std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name FROM pragma_table_info(?)", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return out;
    }
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) out.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)));
    if (rc != SQLITE_DONE) out.clear();
    sqlite3_finalize(s);
    return out;
}

// What the store writes in each of `columns` of the table of `type` (nullptr for a list table,
// whose three columns are row ids), whatever the file declares.
LeafShape storeShapeOf(const Schema* type, const std::vector<std::string>& columns) {
    LeafShape shape;
    for (const auto& name : columns) {
        LeafColumn c;
        const Property* prop = type && name != "_id" ? type->property(name) : nullptr;
        if (!type) {
            c.kinds = LeafColumn::Integer;
            c.nullable = false;
        } else if (name == "_id") {
            c.kinds = LeafColumn::Integer;
            c.nullable = false;
            c.rowidAlias = true;
        } else if (prop) {
            switch (prop->type) {
                case PropertyType::Bool:
                    c.kinds = LeafColumn::Integer;
                    c.boolean = true;
                    break;
                case PropertyType::Int:
                case PropertyType::Link: c.kinds = LeafColumn::Integer; break;
                case PropertyType::Double:
                case PropertyType::Date: c.kinds = LeafColumn::Real; break;
                case PropertyType::String:
                case PropertyType::Json:
                    c.kinds = LeafColumn::Text;
                    c.utf8 = true;
                    break;
                case PropertyType::Data: c.kinds = LeafColumn::Blob; break;
                case PropertyType::List: break;
            }
            // The store writes NULL only for these (a NaN number is stored as NULL, an empty blob
            // was once).
            c.nullable = prop->optional || prop->type == PropertyType::Link || prop->type == PropertyType::Data ||
                         prop->type == PropertyType::Json || prop->type == PropertyType::Double || prop->type == PropertyType::Date;
        }
        shape.push_back(c);
    }
    return shape;
}

// What reading a damaged file through its b-trees may do, whatever the damage: steps and seeks,
// and bytes of values taken, each bounded by a multiple of the file's size. Once spent, every
// reading stops.
class SalvageBudget {
public:
    explicit SalvageBudget(uint64_t fileBytes) : ops_(fileBytes / 2 + 65536), bytes_(4 * fileBytes + (uint64_t(1) << 20)) {
        bound_ = ops_;
    }
    bool spend(uint64_t ops, uint64_t bytes = 0) {
        if (spent_ || ops > ops_ || bytes > bytes_) {
            spent_ = true;
            return false;
        }
        ops_ -= ops;
        bytes_ -= bytes;
        return true;
    }
    bool spent() const { return spent_; }
    uint64_t used() const { return bound_ - ops_; }
    uint64_t bound() const { return bound_; }

private:
    uint64_t ops_, bytes_, bound_;
    bool spent_ = false;
};

// The rows of one table of a damaged file, in the order of their row ids, handed to `take` one by
// one (column 0 the row id, then the columns of `list`). Damage ends a run of rows, not the table.
// A row whose id is still found but whose columns do not read (its record damaged) is skipped,
// its id added to `unread`. Where the seek itself meets damage (a damaged leaf), the next row that
// can still be found starts the next run: a seek by row id goes round a damaged leaf through the
// pages above it. The reading ends by construction: each pass starts past every row id read,
// skipped or passed over before (a row id that does not ascend, or a seek that lands before where
// it was asked to start, is damage), and every step and seek is paid from `budget`. Nothing reads
// when the table's top page is damaged. Answers whether the table read to its end without
// meeting damage.
bool readPastDamage(sqlite3* old, const std::string& table, const std::string& list, SalvageBudget& budget,
                    const std::function<void(sqlite3_stmt*)>& take, std::unordered_set<int64_t>& unread) {
    // 1 and its id for the first row at or after `from`, 0 for none, -1 where that seek meets
    // damage (a row before `from` is one).
    auto firstFrom = [&](int64_t from, int64_t& id) {
        if (!budget.spend(1)) return -1;
        sqlite3_stmt* s = nullptr;
        std::string sql = "SELECT rowid FROM " + quoteId(table) + " WHERE rowid >= ? ORDER BY rowid LIMIT 1";
        if (sqlite3_prepare_v2(old, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return -1;
        }
        sqlite3_bind_int64(s, 1, from);
        int rc = sqlite3_step(s);
        if (rc == SQLITE_ROW) id = sqlite3_column_int64(s, 0);
        sqlite3_finalize(s);
        if (rc == SQLITE_ROW && id < from) return -1;
        return rc == SQLITE_ROW ? 1 : rc == SQLITE_DONE ? 0 : -1;
    };
    sqlite3_stmt* read = nullptr;
    const std::string sql = "SELECT rowid, " + list + " FROM " + quoteId(table) + " WHERE rowid >= ? ORDER BY rowid";
    if (sqlite3_prepare_v2(old, sql.c_str(), -1, &read, nullptr) != SQLITE_OK) {
        sqlite3_finalize(read);
        return false;
    }
    bool whole = true;
    int64_t from = INT64_MIN;  // every row before it was read, skipped or passed over
    while (!budget.spent()) {
        sqlite3_reset(read);
        sqlite3_bind_int64(read, 1, from);
        int64_t next = from;  // the least id the next row may have
        bool any = false, last = false;
        int rc = SQLITE_DONE;
        while (budget.spend(1) && (rc = sqlite3_step(read)) == SQLITE_ROW) {
            const int64_t id = sqlite3_column_int64(read, 0);
            // A sound b-tree gives ascending ids: one that does not ascend is damage.
            if (id < next) {
                rc = SQLITE_CORRUPT;
                break;
            }
            take(read);
            any = true;
            if (id == INT64_MAX) {
                last = true;
                break;
            }
            next = id + 1;
        }
        if (budget.spent()) {
            whole = false;
            break;
        }
        if (rc == SQLITE_DONE || last) break;
        whole = false;
        int64_t id = 0;
        int r = firstFrom(next, id);
        if (r == 0) break;
        if (r == 1) {
            if (any) {
                from = next;  // the next pass reads that row, or finds it does not read
                continue;
            }
            // Nothing read from `from`, though the seek finds the row at `id`: its record is damaged.
            unread.insert(id);
            if (id == INT64_MAX) break;
            from = id + 1;
            continue;
        }
        // The seek at `next` meets damage: find the first start past it whose seek reads, doubling
        // the step, then narrow it down so that no row that can be found is passed over.
        int64_t bad = next, good = 0, step = 1;
        bool found = false;
        while (!budget.spent()) {
            const int64_t at = bad > INT64_MAX - step ? INT64_MAX : bad + step;
            if (firstFrom(at, id) != -1) {
                found = true;
                good = at;
                break;
            }
            if (at == INT64_MAX) break;
            bad = at;
            step = step > INT64_MAX / 2 ? INT64_MAX : step * 2;
        }
        if (!found) break;
        while (good - bad > 1 && !budget.spent()) {
            const int64_t mid = bad + (good - bad) / 2;
            if (firstFrom(mid, id) == -1) bad = mid;
            else good = mid;
        }
        from = good;
    }
    sqlite3_finalize(read);
    return whole;
}

// The declaration of a table as the damaged file keeps it; empty where it has none that reads.
std::string declarationOf(sqlite3* old, const std::string& table) {
    std::string out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT sql FROM sqlite_schema WHERE type = 'table' AND name = ?", -1, &s, nullptr) == SQLITE_OK) {
        sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        if (sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT)
            out = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
    }
    sqlite3_finalize(s);
    return out;
}

// The schema version the file's meta table names, where it reads as a number.
std::optional<int64_t> metaVersion(sqlite3* old) {
    std::optional<int64_t> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT \"value\" FROM \"_phone_meta\" WHERE \"key\" = 'schemaVersion'", -1, &s, nullptr) == SQLITE_OK &&
        sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_INTEGER)
        out = sqlite3_column_int64(s, 0);
    sqlite3_finalize(s);
    return out;
}

[[noreturn]] void newerFile(const std::string& path, std::optional<int64_t> version) {
    throwStoreError(StoreError::NewerVersion, path + " is a file of a newer version (" + (version ? std::to_string(*version) : std::string("?")) +
                                                  "): it is not salvaged");
}

// Makes the tables of a new file as a file of `version` holds them, with `columns` a table, and
// the unique index of each primary key (a row that would repeat a key is refused). The opening
// of the file makes the rest, as it does for any file.
void makeTables(sqlite3* db, const std::vector<TableLayout>& tables, uint64_t version,
                const std::map<std::string, std::vector<std::string>>& columns) {
    const std::string ctx = "making a salvaged file";
    exec(db, kMetaTableDeclaration, ctx);
    {
        Statement meta(db, "INSERT INTO \"_phone_meta\" (\"key\", \"value\") VALUES ('schemaVersion', ?)");
        sqlite3_bind_int64(meta.get(), 1, static_cast<int64_t>(version));
        const int rc = sqlite3_step(meta.get());
        if (rc != SQLITE_DONE) throwSQLite(db, rc, ctx);
    }
    for (const auto& t : tables) {
        const auto& cols = columns.at(t.name);
        exec(db, tableDeclaration(t.name, t.schema, cols), ctx);
        const Property* pk = t.schema ? t.schema->primaryKey() : nullptr;
        if (pk && std::find(cols.begin(), cols.end(), pk->name) != cols.end())
            exec(db, indexDeclaration(*t.schema, *pk), ctx);
    }
}

// Reads the index of the primary key of the table of `type` in the damaged file (where its
// declaration reads as the store writes it), with no step into the table itself: every row it
// names that did not come over into `into` (neither its row id nor its key is there) goes into
// `lost` by its row id and into `lostKeys` by its key. Answers whether the index read to its end,
// so that it named every row the table held.
bool countByPrimaryKey(sqlite3* old, sqlite3* into, const Schema& type, SalvageBudget& budget, std::unordered_set<int64_t>& lost,
                       std::set<std::string>& lostKeys) {
    const Property* pk = type.primaryKey();
    if (!pk) return false;
    const std::string table = quoteId(type.className()), column = quoteId(pk->name), index = indexName(type, *pk);
    {
        sqlite3_stmt* s = nullptr;
        bool sound = false;
        if (sqlite3_prepare_v2(old, "SELECT sql FROM sqlite_schema WHERE type = 'index' AND name = ?", -1, &s, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(s, 1, index.c_str(), -1, SQLITE_TRANSIENT);
            sound = sqlite3_step(s) == SQLITE_ROW && sqlite3_column_type(s, 0) == SQLITE_TEXT &&
                    indexDeclaration(type, *pk) == reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        }
        sqlite3_finalize(s);
        if (!sound) return false;
    }
    std::vector<std::pair<int64_t, std::string>> named;
    int rc = SQLITE_DONE;
    {
        sqlite3_stmt* s = nullptr;
        const std::string sql = "SELECT \"_id\", " + column + " FROM " + table + " INDEXED BY " + quoteId(index);
        if (sqlite3_prepare_v2(old, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        while (budget.spend(1) && (rc = sqlite3_step(s)) == SQLITE_ROW)
            if (sqlite3_column_type(s, 0) == SQLITE_INTEGER && sqlite3_column_type(s, 1) != SQLITE_NULL)
                named.emplace_back(sqlite3_column_int64(s, 0), reinterpret_cast<const char*>(sqlite3_column_text(s, 1)));
        sqlite3_finalize(s);
    }
    std::unordered_set<std::string> namedKeys;
    for (const auto& n : named) namedKeys.insert(n.second);
    std::unordered_map<int64_t, std::string> keptById;
    std::unordered_set<std::string> keptKeys;
    {
        Statement s(into, "SELECT \"_id\", " + column + " FROM " + table);
        while (sqlite3_step(s.get()) == SQLITE_ROW) {
            const char* key = sqlite3_column_type(s.get(), 1) == SQLITE_NULL ? "" : reinterpret_cast<const char*>(sqlite3_column_text(s.get(), 1));
            keptById[sqlite3_column_int64(s.get(), 0)] = key;
            keptKeys.insert(key);
        }
    }
    for (const auto& [id, key] : named) {
        // Came over: under its key (its cell's row id damaged, it has another), or under its row
        // id with a key the index names for no row (its key damaged). A row of its id that holds
        // another row's key is that other row.
        if (keptKeys.count(key)) continue;
        auto at = keptById.find(id);
        if (at != keptById.end() && !namedKeys.count(at->second)) continue;
        lost.insert(id);
        lostKeys.insert(key);
    }
    return rc == SQLITE_DONE && !budget.spent();
}

thread_local SalvageWork lastSalvageWork;

}  // namespace

const SalvageWork& lastSalvageWorkOnThisThread() { return lastSalvageWork; }
void setLastSalvageWork(const SalvageWork& work) { lastSalvageWork = work; }

namespace {



bool sameName(const std::string& a, const std::string& b) { return sqlite3_stricmp(a.c_str(), b.c_str()) == 0; }

// The name SQLite knows the store's table `table` by in the damaged file: the one its schema row
// declares, where that row, its table's name or its declaration names the table (a flipped letter
// of one of them leaves the others); empty where no row does.
std::string fileNameOf(sqlite3* old, const std::string& table) {
    std::string out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT name, tbl_name, sql FROM sqlite_schema WHERE rootpage > 0", -1, &s, nullptr) == SQLITE_OK)
        while (out.empty() && sqlite3_step(s) == SQLITE_ROW) {
            auto text = [&](int col) {
                const unsigned char* t = sqlite3_column_text(s, col);
                return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
            };
            const std::string sql = text(2), declared = declaredName(sql);
            const bool isTable = sqlite3_strnicmp(sql.c_str(), "CREATE TABLE", 12) == 0;
            if (isTable && (sameName(text(0), table) || sameName(text(1), table) || sameName(declared, table)))
                out = declared.empty() ? text(0) : declared;
        }
    sqlite3_finalize(s);
    return out;
}

// One salvage of a damaged file into the target, in its phases: the file's version judged and
// the tables it holds set out (from its schema, or from its leaves where the schema does not
// read), the rows read (through each table's b-tree, then from the leaves), and the losses
// counted.
class SalvageRun {
public:
    SalvageRun(const SalvageTarget& target, const std::string& damagedPath, const std::vector<const Schema*>& leaveOut)
        : target_(target), path_(damagedPath), leaveOut_(leaveOut), db_(target.db), newest_(target.schemaVersion),
          today_(storeLayout(target.types, newest_)), versions_(layoutVersions(target.types, newest_)), sides_(damagedPath),
          budget_(fileBytes(damagedPath)) {
        for (uint64_t v : versions_)
            for (auto& t : storeLayout(target.types, v)) columnsOf_[v][t.name] = std::move(t.columns);
        Statement size(db_, "PRAGMA page_size");
        if (sqlite3_step(size.get()) == SQLITE_ROW) pageSize_ = static_cast<uint32_t>(sqlite3_column_int64(size.get(), 0));
    }
    ~SalvageRun() {
        leaves_.reset();
        if (old_) sqlite3_close_v2(old_);
        sides_.removeMade();
    }
    SalvageRun(const SalvageRun&) = delete;
    SalvageRun& operator=(const SalvageRun&) = delete;

    SalvageReport run() {
        lastSalvageWork = SalvageWork{};
        openDamaged();
        const std::string ctx = "salvaging " + path_;
        exec(db_, "BEGIN IMMEDIATE", ctx);
        try {
            const bool go = !old_ ? prepare(newest_, columnsOf_.at(newest_)) : schemaReads_ ? setOutFromSchema() : setOutFromLeaves();
            if (!go || !old_) {
                if (go) exec(db_, "COMMIT", ctx);
                else sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
                return report_;
            }
            readTrees();
            readLeaves();
            countLosses();
            exec(db_, "COMMIT", ctx);
        } catch (...) {
            sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            throw;
        }
        lastSalvageWork = {budget_.used(), budget_.bound(), leaves_->pageReads(), leaves_->pageCount()};
        return report_;
    }

private:
    // Every table the store knows, with the columns its rows go into: in the file's order where
    // its declaration reads as the store's. Those left out compete for the rows found on leaves.
    struct Table {
        std::string name;
        const Schema* schema = nullptr;
        bool salvaged = false;
        std::vector<std::string> columns;
        LeafShape shape;
        bool declared = false;               // its declaration reads as the store writes it
        std::vector<std::string> leafNames;  // what the leaves know its rows by: one a layout, without the schema
        std::string rowsFrom;                // of those, the one of the file's version
    };

    static uint64_t fileBytes(const std::string& path) {
        uint64_t bytes = 0;
        for (const char* side : {"", "-wal"}) {
            std::error_code ec;
            const auto n = std::filesystem::file_size(path + side, ec);
            if (!ec) bytes += n;
        }
        return bytes;
    }

    uint64_t layoutOf(uint64_t version) const {
        for (uint64_t v : versions_)
            if (v >= version) return v;
        return newest_;
    }
    bool leftOut(const TableLayout& t) const { return std::find(leaveOut_.begin(), leaveOut_.end(), t.owner) != leaveOut_.end(); }

    // Opens the damaged file to read, through the VFS that reads its header as the store writes
    // one (a flipped bit of the page size, of a page's reserved bytes or of the schema format
    // would have SQLite refuse every page, or read each wrong). Its schema reads when SQLite can
    // list it, as UTF-8, the store's encoding.
    void openDamaged() {
        const char* vfs = salvageVfsName();
        const std::string uri = fileUri(path_) + "?store_page_size=" + std::to_string(pageSize_);
        if (!vfs || openConnection(uri.c_str(), &old_, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX, vfs) != SQLITE_OK) {
            sqlite3_close_v2(old_);
            old_ = nullptr;
            return;
        }
        schemaReads_ = sqlite3_exec(old_, "SELECT count(*) FROM sqlite_schema", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (schemaReads_) {
            Statement encoding(old_, "PRAGMA encoding");
            schemaReads_ = sqlite3_step(encoding.get()) == SQLITE_ROW &&
                           std::string(reinterpret_cast<const char*>(sqlite3_column_text(encoding.get(), 0))) == "UTF-8";
        }
    }

    // Once the damaged file's version is known: a new file is made of that version; into an open
    // store, a file of another version is not read (the caller migrates it first).
    bool prepare(uint64_t version, const std::map<std::string, std::vector<std::string>>& columns) {
        report_.version = version;
        if (!target_.makeTables) {
            report_.otherVersion = version != newest_;
            return !report_.otherVersion;
        }
        makeTables(db_, today_, version, columns);
        return true;
    }

    // --- The version judged, and the tables set out

    // With the schema read. A declaration that reads otherwise than the store's (a flipped
    // letter, and "_id" may be a row id no longer) is not trusted: its table is read from its
    // leaves, by the columns of the version the row and the tables that are declared as the store
    // writes them tell. Where they leave several, the columns the untrusted declarations still
    // give tell (a letter flipped in a name leaves their number).
    bool setOutFromSchema() {
        std::map<std::string, std::vector<std::string>> sound;
        std::map<std::string, size_t> misdeclared;  // their columns, as many as the file declares
        for (const auto& t : today_) {
            auto cols = rawColumns(old_, t.name);
            const std::string declared = cols.empty() ? std::string() : declarationOf(old_, t.name);
            if (!declared.empty() && declared == tableDeclaration(t.name, t.schema, cols)) {
                sound[t.name] = std::move(cols);
                continue;
            }
            if (cols.empty()) {
                const std::string known = fileNameOf(old_, t.name);
                if (!known.empty()) cols = rawColumns(old_, known);
            }
            if (!cols.empty()) misdeclared[t.name] = cols.size();
        }
        const auto declared = fileTableDeclarations(old_);
        const auto stored = metaVersion(old_);
        // A newer version's file is that version's to read.
        const FileVersion judged = judgeFileVersion(stored, declared, target_.types, newest_, target_.strict);
        if (judged.kind == FileVersion::Newer) newerFile(path_, stored);
        std::optional<uint64_t> version;
        if (judged.version) version = judged.version;
        if (judged.fits.size() > 1 && !misdeclared.empty()) {
            // The row holds where the untrusted declarations agree with it as well as with any
            // other version: a row whose version lays such a table out otherwise than its
            // declaration still counts is contradicted by it, as a row the sound tables contradict.
            auto agreeing = [&](uint64_t v) {
                size_t agree = 0;
                for (const auto& [name, count] : misdeclared) agree += columnsOf_.at(layoutOf(v)).at(name).size() == count;
                return agree;
            };
            size_t best = judged.rowTells && version ? agreeing(*version) : 0;
            for (uint64_t v : judged.fits) {
                const size_t agree = agreeing(v);
                if (agree > best) {
                    best = agree;
                    version = v;
                }
            }
        }
        if (!version) version = judged.fits.empty() ? newest_ : judged.fits.back();
        std::map<std::string, std::vector<std::string>> into;
        for (const auto& t : today_) into[t.name] = sound.count(t.name) ? sound.at(t.name) : columnsOf_.at(layoutOf(*version)).at(t.name);
        if (!prepare(*version, into)) return false;
        // A table the readable schema does not have was never made in the file (the app had not
        // used it yet): nothing of it was lost. Unless the schema holds a table the store does
        // not know, which may be one of its own under a damaged name.
        bool strangers = false;
        for (const auto& [name, sql] : declared) {
            bool known = isFileOwnTable(name);
            for (const auto& t : today_) known = known || t.name == name;
            strangers = strangers || !known;
        }
        for (const auto& t : today_) {
            if (!strangers && !declared.count(t.name) && !misdeclared.count(t.name)) continue;
            Table table{t.name, t.schema, !leftOut(t), into.at(t.name), {}, sound.count(t.name) > 0, {t.name}, t.name};
            if (!target_.makeTables) {
                // An open store's table of other columns than the file declares: read by the
                // store's columns from the leaves.
                auto mine = rawColumns(db_, t.name);
                if (mine.empty()) continue;
                if (std::set<std::string>(mine.begin(), mine.end()) != std::set<std::string>(table.columns.begin(), table.columns.end())) {
                    table.columns = std::move(mine);
                    table.declared = false;
                }
            }
            table.shape = storeShapeOf(t.schema, table.columns);
            tables_.push_back(std::move(table));
        }
        std::map<std::string, LeafShape> shapes;
        for (const auto& t : tables_) shapes.emplace(t.name, t.shape);
        leaves_ = std::make_unique<LeafSalvage>(old_, std::move(shapes), true, pageSize_);
        for (const auto& table : tables_)
            if (!table.declared && table.salvaged)
                Logger::shared().warn("store salvage: the declaration of " + table.name + " in " + path_ +
                                      " does not read as the store's; its rows are read from its leaf pages by the columns the store writes");
        return true;
    }

    // Without the schema every layout a table had is read from the leaves as a table of its own (a
    // file of an older version holds records shorter by the columns added since); their rows
    // then tell the version, where the file's meta row does not.
    bool setOutFromLeaves() {
        struct Group {
            std::string name;
            std::vector<std::string> columns;
            std::vector<uint64_t> versions;
        };
        std::map<std::string, std::vector<Group>> groups;
        for (uint64_t v : versions_)
            for (const auto& t : today_) {
                auto& mine = groups[t.name];
                const auto& cols = columnsOf_.at(v).at(t.name);
                auto g = std::find_if(mine.begin(), mine.end(), [&](const Group& x) { return x.columns == cols; });
                if (g == mine.end()) mine.push_back({t.name + "@" + std::to_string(v), cols, {v}});
                else g->versions.push_back(v);
            }
        std::map<std::string, LeafShape> shapes;
        std::set<std::string> wanted;
        for (const auto& t : today_)
            for (auto& g : groups.at(t.name)) {
                if (g.versions.back() == newest_) g.name = t.name;
                shapes.emplace(g.name, storeShapeOf(t.schema, g.columns));
                if (!leftOut(t)) wanted.insert(g.name);
            }
        leaves_ = std::make_unique<LeafSalvage>(old_, std::move(shapes), false, pageSize_);
        loose_ = leaves_->looseRows(wanted);
        std::map<uint64_t, size_t> support;
        for (const auto& [name, mine] : groups)
            for (const auto& g : mine) {
                auto rows = loose_.find(g.name);
                for (uint64_t v : g.versions) support[v] += rows == loose_.end() ? 0 : rows->second.size();
            }
        uint64_t version = newest_;
        size_t most = 0;
        for (uint64_t v : versions_)
            if (support[v] >= most) {
                most = support[v];
                version = v;
            }
        // The schema's rows still on leaves tell whether its tables are a newer version's. Where
        // the types do not declare every version's tables, only a row past this version's does.
        const auto told = leaves_->leafSchemaVersion();
        const auto& found = leaves_->leafDeclarations();
        if (target_.strict) {
            if (showsNewerTables(found, target_.types, newest_)) newerFile(path_, told);
        } else if (told && *told > 0 && uint64_t(*told) > newest_) {
            for (const auto& [name, texts] : found)
                for (const auto& text : texts)
                    if (showsNewerTable(name, text, target_.types, newest_)) newerFile(path_, told);
        }
        if (told && *told >= 1 && uint64_t(*told) <= newest_ && support[layoutOf(uint64_t(*told))] >= most) version = uint64_t(*told);
        std::map<std::string, std::vector<std::string>> into;
        for (const auto& t : today_) into[t.name] = columnsOf_.at(layoutOf(version)).at(t.name);
        if (!prepare(version, into)) return false;
        for (const auto& t : today_) {
            Table table{t.name, t.schema, !leftOut(t), into.at(t.name), storeShapeOf(t.schema, into.at(t.name)), false, {}, {}};
            for (const auto& g : groups.at(t.name)) {
                table.leafNames.push_back(g.name);
                if (std::find(g.versions.begin(), g.versions.end(), layoutOf(version)) != g.versions.end()) table.rowsFrom = g.name;
            }
            tables_.push_back(std::move(table));
        }
        Logger::shared().warn("store salvage: the schema of " + path_ +
                              " does not read; its tables are read from their leaf pages by the columns the store writes, as a file of version " +
                              std::to_string(version));
        return true;
    }

    // --- The rows read

    std::unique_ptr<Statement> insertInto(const Table& table) const {
        std::string list, marks;
        for (size_t i = 0; i < table.columns.size(); ++i) {
            list += (i ? ", " : "") + quoteId(table.columns[i]);
            marks += i ? ", ?" : "?";
        }
        return std::make_unique<Statement>(db_, "INSERT INTO " + quoteId(table.name) + " (" + list + ") VALUES (" + marks + ")");
    }
    // Steps a bound insert: false for a primary key already there (a damaged index of the old
    // file let a key in twice, or a row read twice: the first one stays).
    bool stepInsert(Statement& insert, const std::string& table) {
        const int rc = sqlite3_step(insert.get());
        sqlite3_reset(insert.get());
        sqlite3_clear_bindings(insert.get());
        if ((rc & 0xff) == SQLITE_CONSTRAINT) return false;
        if (rc != SQLITE_DONE) throwSQLite(db_, rc, "salvaging " + table);
        ++report_.copied;
        return true;
    }

    // Each table whose declaration reads as the store's, through its b-tree. One that did not read
    // to its end (or gave a row that is not its own) is unfinished: its rows may still sit on its
    // leaf pages. So is every table whose declaration does not read.
    void readTrees() {
        for (const auto& table : tables_) {
            if (!table.salvaged) continue;
            {
                Statement any(db_, "SELECT 1 FROM " + quoteId(table.name) + " LIMIT 1");
                if (sqlite3_step(any.get()) == SQLITE_ROW) continue;  // rows of its own: not mixed in
            }
            byName_[table.name] = &table;
            if (!table.declared) {
                unfinished_[table.name];
                continue;
            }
            std::string list;
            for (size_t i = 0; i < table.columns.size(); ++i) list += (i ? ", " : "") + quoteId(table.columns[i]);
            auto insert = insertInto(table);
            std::unordered_set<int64_t> read;
            auto& notRead = skipped_[table.name];
            bool refused = false;
            const bool whole = readPastDamage(
                old_, table.name, list, budget_,
                [&](sqlite3_stmt* row) {
                    const int64_t id = sqlite3_column_int64(row, 0);
                    if (!fitsOwnTable(table, row, id)) {
                        notRead.insert(id);
                        refused = true;
                        return;
                    }
                    read.insert(id);
                    // The row keeps its own id, which lists and links name it by.
                    for (size_t i = 0; i < table.columns.size(); ++i) {
                        if (table.shape[i].rowidAlias) sqlite3_bind_int64(insert->get(), static_cast<int>(i + 1), id);
                        else sqlite3_bind_value(insert->get(), static_cast<int>(i + 1), sqlite3_column_value(row, static_cast<int>(i + 1)));
                    }
                    stepInsert(*insert, table.name);
                },
                notRead);
            if (!whole || refused) unfinished_[table.name] = std::move(read);
        }
    }

    // Each value of the type the store writes there, and NULL only where it writes one (a record
    // cut short by damage reads NULL in its missing columns), on a cell of the table's own tree
    // that has the table's shape: else not a row the store wrote there (a page of another table
    // written over one of this one's). What reading it cost is paid, fitting or not.
    bool fitsOwnTable(const Table& table, sqlite3_stmt* row, int64_t id) {
        bool fits = leaves_->inOwnTree(table.name, id);
        uint64_t bytes = 0;
        for (size_t i = 0; i < table.shape.size(); ++i) {
            const int col = static_cast<int>(i + 1);
            // The type first: asking a number's length would turn it into text.
            const int type = sqlite3_column_type(row, col);
            bytes += type == SQLITE_TEXT || type == SQLITE_BLOB ? static_cast<uint64_t>(sqlite3_column_bytes(row, col)) : 8;
            if (table.shape[i].rowidAlias) continue;
            fits = fits && columnFits(type, table.shape[i]);
            if (fits && type == SQLITE_TEXT)
                fits = textFits(reinterpret_cast<const char*>(sqlite3_column_text(row, col)), static_cast<size_t>(sqlite3_column_bytes(row, col)),
                                table.shape[i]);
            if (fits && type == SQLITE_INTEGER) fits = integerFits(sqlite3_column_int64(row, col), table.shape[i]);
        }
        budget_.spend(0, bytes);
        return fits;
    }

    // The rows of the unfinished tables on leaf pages that no b-tree which walks reaches (a
    // damaged top page leaves every leaf of its table so; without the schema, every leaf is such
    // a page), each with its own row id, unless the b-tree gave it.
    void readLeaves() {
        if (schemaReads_) {
            std::set<std::string> wanted;
            for (const auto& [name, read] : unfinished_)
                if (!byName_.at(name)->shape.empty()) wanted.insert(name);
            loose_ = leaves_->looseRows(wanted);
        }
        for (auto& [name, read] : unfinished_) {
            const Table& table = *byName_.at(name);
            auto rows = loose_.find(table.rowsFrom);
            if (rows == loose_.end()) continue;
            auto insert = insertInto(table);
            size_t kept = 0;
            for (const auto& row : rows->second) {
                if (read.count(row.rowid)) continue;
                for (size_t i = 0; i < row.values.size(); ++i) bindValue(insert->get(), static_cast<int>(i + 1), row.values[i]);
                if (!stepInsert(*insert, name)) continue;
                ++kept;
                read.insert(row.rowid);
                skipped_[name].erase(row.rowid);  // a row the b-tree did not read, found whole on its leaf
            }
            Logger::shared().warn("store salvage: " + std::to_string(kept) + " rows of " + name + " read from its leaf pages");
        }
    }

    // --- The losses counted

    // The index of a table's primary key names every row it held, by row id and key: a row it
    // names that did not come over is lost, whether a page of the table gave it back or not (a
    // leaf written over by an empty one reads as no rows at all). One that reads to its end
    // accounts for the table: the rows it names are those lost, no others (the cells of another
    // table's page read through the table's tree were none of its rows), and none was lost
    // unseen. Tables that did not read whole lost too the rows their own leaves hold that came
    // over neither way, and may have lost more where pages of theirs gave nothing back. A table
    // that read whole may still have lost the commits of a damaged log.
    void countLosses() {
        std::set<std::string> accounted;
        if (schemaReads_)
            for (const auto& [name, table] : byName_) {
                if (!table->declared || !table->schema) continue;
                std::unordered_set<int64_t> lost;
                if (countByPrimaryKey(old_, db_, *table->schema, budget_, lost, report_.lostKeys[name])) {
                    accounted.insert(name);
                    skipped_[name] = std::move(lost);
                } else {
                    skipped_[name].insert(lost.begin(), lost.end());
                }
            }
        for (const auto& [name, table] : byName_) {
            auto read = unfinished_.find(name);
            if (read != unfinished_.end() && !accounted.count(name))
                for (int64_t id : leaves_->treeRows(name))
                    if (!read->second.count(id)) skipped_[name].insert(id);
            bool unmet = false;
            for (const auto& leafName : table->leafNames) unmet = unmet || leaves_->mayHaveLostUnmet(leafName);
            if ((read != unfinished_.end() && unmet && !accounted.count(name)) || leaves_->lostInLog(name)) {
                report_.uncounted.insert(name);
                Logger::shared().warn("store salvage: " + name + " may have lost rows on pages that did not read");
            }
        }
        for (auto it = report_.lostKeys.begin(); it != report_.lostKeys.end();)
            it = it->second.empty() ? report_.lostKeys.erase(it) : std::next(it);
        for (const auto& [table, ids] : skipped_) {
            if (ids.empty()) continue;
            Logger::shared().warn("store salvage: " + std::to_string(ids.size()) + " rows of " + table + " did not read");
            report_.unread[table] = ids.size();
        }
    }

    const SalvageTarget& target_;
    const std::string& path_;
    const std::vector<const Schema*>& leaveOut_;
    sqlite3* db_;
    const uint64_t newest_;
    const std::vector<TableLayout> today_;
    // Each way an older file may lay its tables out, by the newest version that does.
    const std::vector<uint64_t> versions_;
    std::map<uint64_t, std::map<std::string, std::vector<std::string>>> columnsOf_;
    SideFiles sides_;
    SalvageBudget budget_;
    uint32_t pageSize_ = 4096;
    sqlite3* old_ = nullptr;
    bool schemaReads_ = false;
    std::vector<Table> tables_;
    std::unique_ptr<LeafSalvage> leaves_;
    std::map<std::string, std::vector<LeafRow>> loose_;  // without the schema: read before the version is known
    std::map<std::string, const Table*> byName_;
    std::map<std::string, std::unordered_set<int64_t>> unfinished_;  // per table, the row ids that came over by the b-tree
    std::map<std::string, std::unordered_set<int64_t>> skipped_;     // per table, the ids of rows that did not read
    SalvageReport report_;
};

}  // namespace

SalvageReport salvageRows(const SalvageTarget& target, const std::string& damagedPath, const std::vector<const Schema*>& leaveOut) {
    return SalvageRun(target, damagedPath, leaveOut).run();
}

}  // namespace phone::detail
