/*
 * Turns record types into the SQL declarations of a store file at a given schema version, and
 * compares the declarations found in a file with them to tell which version wrote it. storeLayout
 * picks the tables and columns, tableDeclaration spells each one, and declarationsAt joins the two
 * into a map by table name for the judging functions. Those compare plain text, so a change of
 * spacing, quoting, type word or column order here makes the tables of existing files stop
 * matching. The functions that take a connection only read its schema table.
 */
#include "phone/store/StoreLayout.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <functional>
#include <set>
#include <unordered_set>

#include "phone/store/SQLiteSupport.h"

namespace phone::detail {

// These words become part of the text compared with a file's schema. Bool, Int and Link share one
// word, as do Double and Date, so a property changed within such a group leaves the declaration
// the same.
const char* sqlType(PropertyType t) {
    switch (t) {
        case PropertyType::Bool:
        case PropertyType::Int:
        case PropertyType::Link: return "INTEGER";
        case PropertyType::Double:
        case PropertyType::Date: return "REAL";
        case PropertyType::String:
        case PropertyType::Json: return "TEXT";
        case PropertyType::Data: return "BLOB";
        case PropertyType::List: break;
    }
    return "";
}

std::string listTableName(const Schema& owner, const Property& list) { return "_list_" + owner.className() + "_" + list.name; }

// A type Person gives "Person_pk_uuid" for a primary key uuid and "Person_idx_age" for another
// column age.
std::string indexName(const Schema& schema, const Property& column) {
    return schema.className() + (column.primaryKey ? "_pk_" : "_idx_") + column.name;
}

std::string indexDeclaration(const Schema& schema, const Property& column, bool ifNotExists) {
    return std::string("CREATE ") + (column.primaryKey ? "UNIQUE " : "") + "INDEX " + (ifNotExists ? "IF NOT EXISTS " : "") +
           quoteId(indexName(schema, column)) + " ON " + quoteId(schema.className()) + " (" + quoteId(column.name) + ")";
}

namespace {

// The types and those they link to, each once, in the order a store registers them.
std::vector<const Schema*> withLinked(const std::vector<const Schema*>& types) {
    std::vector<const Schema*> all;
    std::unordered_set<const Schema*> seen;
    std::vector<const Schema*> pending = types;
    // `pending` grows inside the loop, so it is walked by index: an iterator would dangle after a
    // push_back. The given types come first, then the linked ones in the order they are met.
    for (size_t i = 0; i < pending.size(); ++i) {
        const Schema* s = pending[i];
        // Types are told apart by the address of their Schema. Without `seen`, two types that link
        // to each other, or one that links to itself, would keep the loop going for ever.
        if (!s || !seen.insert(s).second) continue;
        all.push_back(s);
        for (const auto& p : s->properties())
            if (p.target) pending.push_back(&p.target());
    }
    return all;
}

const std::vector<std::string>& listColumns() {
    // The same names in the same order are spelled out in tableDeclaration, which refuses any
    // other list; the two must change together.
    static const std::vector<std::string> columns{"owner", "pos", "target"};
    return columns;
}

}  // namespace

// Each record table is followed by the tables of its lists. `addedIn` is tested for columns alone,
// so the set of table names is the same at every version and only the columns of record tables
// differ. judgeFileVersion relies on that.
std::vector<TableLayout> storeLayout(const std::vector<const Schema*>& types, uint64_t version) {
    std::vector<TableLayout> out;
    for (const Schema* s : withLinked(types)) {
        TableLayout record{s->className(), s, s, {"_id"}};
        for (const auto& p : s->properties())
            if (p.isColumn() && p.addedIn <= version) record.columns.push_back(p.name);
        out.push_back(std::move(record));
        for (const auto& p : s->properties())
            if (!p.isColumn()) out.push_back({listTableName(*s, p), nullptr, s, listColumns()});
    }
    return out;
}

// Columns are written in the order given, not the order of the schema, so the order read from a
// file can be passed in and the result compared with that file's text. Columns _id, name (a
// String) and age (an Int) give "_id" INTEGER PRIMARY KEY, "name" TEXT, "age" INTEGER.
std::string tableDeclaration(const std::string& name, const Schema* schema, const std::vector<std::string>& columns) {
    std::string sql = "CREATE TABLE " + quoteId(name) + " (";
    if (!schema) {
        if (columns != listColumns()) return {};
        return sql + "\"owner\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"target\" INTEGER NOT NULL)";
    }
    if (columns.empty() || columns[0] != "_id") return {};
    // In SQLite a column declared exactly INTEGER PRIMARY KEY is the row id itself, not a separate
    // value.
    sql += "\"_id\" INTEGER PRIMARY KEY";
    for (size_t i = 1; i < columns.size(); ++i) {
        const Property* p = schema->property(columns[i]);
        if (!p || !p->isColumn()) return {};
        sql += ", " + quoteId(p->name) + " " + sqlType(p->type);
    }
    return sql + ")";
}

// With properties added in versions 3, 3 and 6 and `newest` 7, the set holds 3 and 6 and the
// result is 2, 5, 7: versions 1 to 2, 3 to 5 and 6 to 7 each share a layout. The result is
// ascending and never empty, which judgeFileVersion needs for its back() and its search for a
// version's layout.
std::vector<uint64_t> layoutVersions(const std::vector<const Schema*>& types, uint64_t newest) {
    std::set<uint64_t> added;  // the first version of each layout but the oldest
    for (const Schema* s : withLinked(types))
        for (const auto& p : s->properties())
            if (p.isColumn() && p.addedIn > 1 && p.addedIn <= newest) added.insert(p.addedIn);
    std::vector<uint64_t> out;
    for (uint64_t first : added) out.push_back(first - 1);
    out.push_back(newest);
    return out;
}

bool isFileOwnTable(const std::string& name) { return name == "_phone_meta" || name.rfind("sqlite_", 0) == 0; }

// Keys are the names in the schema rows, which in a damaged file may differ from those in the
// declarations. A failed prepare gives an empty map, and a step that fails ends the reading with
// the rows gathered so far.
std::map<std::string, std::string> fileTableDeclarations(sqlite3* db) {
    std::map<std::string, std::string> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT name, sql FROM sqlite_schema WHERE type = 'table'", -1, &s, nullptr) == SQLITE_OK)
        while (sqlite3_step(s) == SQLITE_ROW)
            if (sqlite3_column_type(s, 0) == SQLITE_TEXT && sqlite3_column_type(s, 1) == SQLITE_TEXT)
                out[reinterpret_cast<const char*>(sqlite3_column_text(s, 0))] = reinterpret_cast<const char*>(sqlite3_column_text(s, 1));
    sqlite3_finalize(s);
    return out;
}

namespace {

// Each table's declaration as a file of `version` holds it.
std::map<std::string, std::string> declarationsAt(const std::vector<const Schema*>& types, uint64_t version) {
    std::map<std::string, std::string> out;
    for (const auto& t : storeLayout(types, version)) out[t.name] = tableDeclaration(t.name, t.schema, t.columns);
    return out;
}

}  // namespace

namespace {

// Whether `sql` declares today's table `mine` with more columns after its own, as a newer
// version's migration adds them (", name TYPE" before the closing parenthesis).
bool withColumnsAfter(const std::string& sql, const std::string& mine) {
    // The closing parenthesis of `mine` gives way to a comma, so `mine` itself does not pass: it
    // has the parenthesis where the comma must be. What follows the comma is not parsed.
    const std::string open = mine.substr(0, mine.size() - 1) + ", ";
    return sql.size() > open.size() && sql.compare(0, open.size(), open) == 0 && sql.back() == ')';
}

// How declarations (one or several texts a name) stand against today's: every table of today's
// among them, each declared as today's or with more columns, and something more.
template <class Texts>
bool newerThanToday(const std::map<std::string, Texts>& declared, const std::vector<const Schema*>& types, uint64_t newest,
                    const std::function<bool(const Texts&, const std::function<bool(const std::string&)>&)>& any) {
    // `any` hides whether a name has one text or several: it runs the test on them and answers
    // whether one passed.
    auto today = declarationsAt(types, newest);
    // This also makes the meta table one of those that must be present: declarations without it
    // never count as newer.
    today.emplace("_phone_meta", kMetaTableDeclaration);  // a newer store may add to its own table too
    bool more = false;
    for (const auto& entry : today) {
        auto at = declared.find(entry.first);
        if (at == declared.end()) return false;
        const std::string& mine = entry.second;  // a plain name: a lambda may not take a structured binding (C++17)
        bool appended = false;
        const bool fits = any(at->second, [&](const std::string& sql) {
            if (sql == mine) return true;
            if (!withColumnsAfter(sql, mine)) return false;
            appended = true;
            return true;
        });
        if (!fits) return false;
        more = more || appended;
    }
    // A table more is one of a name neither the store nor SQLite gives: a flipped letter's case
    // of one of theirs (SQLite takes names without regard to case) is damage, no new table.
    auto known = [&](const std::string& name) {
        if (sqlite3_stricmp(name.c_str(), "_phone_meta") == 0 || sqlite3_strnicmp(name.c_str(), "sqlite_", 7) == 0) return true;
        for (const auto& t : today)
            if (sqlite3_stricmp(name.c_str(), t.first.c_str()) == 0) return true;
        return false;
    };
    // One unknown name is enough, but only here, after every table of today's has been found and
    // fits.
    for (const auto& entry : declared) more = more || !known(entry.first);
    return more;
}

}  // namespace

bool showsNewerTables(const std::map<std::string, std::string>& declared, const std::vector<const Schema*>& types, uint64_t newest) {
    return newerThanToday<std::string>(declared, types, newest,
                                       [](const std::string& sql, const std::function<bool(const std::string&)>& f) { return f(sql); });
}

bool showsNewerTables(const std::map<std::string, std::set<std::string>>& declared, const std::vector<const Schema*>& types, uint64_t newest) {
    return newerThanToday<std::set<std::string>>(declared, types, newest,
                                                 [](const std::set<std::string>& texts, const std::function<bool(const std::string&)>& f) {
                                                     bool any = false;
                                                     // f comes first in the expression so that it runs on
                                                     // every text. It also records whether columns were
                                                     // appended, and with `any` first, a text with one
                                                     // more column would go unseen after an exact match.
                                                     for (const auto& sql : texts) any = f(sql) || any;
                                                     return any;
                                                 });
}

// Weaker evidence than showsNewerTables, since no other table need be present: an unknown name
// alone answers true, whatever its `sql`. The salvage asks this once the version found on the
// leaves is already past `newest`.
bool showsNewerTable(const std::string& name, const std::string& sql, const std::vector<const Schema*>& types, uint64_t newest) {
    if (isFileOwnTable(name)) return false;
    const auto today = declarationsAt(types, newest);
    auto at = today.find(name);
    return at == today.end() || withColumnsAfter(sql, at->second);
}

FileVersion judgeFileVersion(std::optional<int64_t> stored, const std::map<std::string, std::string>& declared,
                             const std::vector<const Schema*>& types, uint64_t newest, bool strict) {
    const std::vector<uint64_t> layouts = layoutVersions(types, newest);
    std::vector<std::map<std::string, std::string>> atLayout;
    for (uint64_t v : layouts) atLayout.push_back(declarationsAt(types, v));
    const auto& today = atLayout.back();
    // The layouts every table the store knows is declared as (`all`), and those the tables that
    // are declared as some version writes them are declared as (`sound`).
    std::vector<bool> all(layouts.size(), true), sound(layouts.size(), true);
    std::string why;
    for (const auto& [name, sql] : declared) {
        if (isFileOwnTable(name)) continue;
        if (!today.count(name)) {
            if (why.empty()) why = "a table the store does not know, " + name;
            // An unknown table rules out every layout in `all` but leaves `sound` alone. Without
            // `strict` nothing then matches, and a row within range keeps its version.
            all.assign(layouts.size(), false);
            continue;
        }
        std::vector<bool> fit(layouts.size());
        bool any = false;
        // Every layout has the same table names, so at() finds this one in each. The assignment
        // stands left of the || so that `fit` is filled for all layouts, even after one has
        // matched.
        for (size_t i = 0; i < layouts.size(); ++i) any = (fit[i] = atLayout[i].at(name) == sql) || any;
        for (size_t i = 0; i < layouts.size(); ++i) {
            all[i] = all[i] && fit[i];
            // A table that fits no layout says nothing about the version, so it does not narrow
            // `sound`.
            if (any) sound[i] = sound[i] && fit[i];
        }
        if (!any && why.empty()) why = name + " declared as no version writes it: " + sql;
    }
    FileVersion out;
    for (size_t i = 0; i < layouts.size(); ++i)
        if (sound[i]) out.fits.push_back(layouts[i]);
    std::vector<uint64_t> matching;
    for (size_t i = 0; i < layouts.size(); ++i)
        if ((strict ? sound : all)[i]) matching.push_back(layouts[i]);
    // With layouts 2, 5 and 7, version 3 belongs to layout 5.
    auto layoutOf = [&](uint64_t version) {
        for (uint64_t v : layouts)
            if (v >= version) return v;
        return newest;
    };
    const bool inRange = stored && *stored >= 1 && uint64_t(*stored) <= newest;
    const bool newer = showsNewerTables(declared, types, newest);
    // Without `strict`, an older row's migration step may change tables as it likes.
    if (newer && (strict || !inRange || uint64_t(*stored) == newest)) {
        out.kind = FileVersion::Newer;
        return out;
    }
    // The version as the row and the tables tell it.
    const bool matched = !matching.empty();
    // With layouts 2, 5 and 7 and tables that fit only 7, a row of 6 is kept as 6, while a row of
    // 3 belongs to layout 5 and is overruled. Where no layout matches, nothing contradicts the row
    // and it stands.
    if (inRange && (!matched || std::find(matching.begin(), matching.end(), layoutOf(uint64_t(*stored))) != matching.end())) {
        out.kind = FileVersion::Stored;
        out.version = uint64_t(*stored);
        out.rowTells = true;
    } else if (matched) {
        out.kind = FileVersion::Tables;
        // The newest version of the newest matching layout. A file that declares no tables matches
        // every layout, so without a usable row it comes out as `newest`.
        out.version = matching.back();
    } else {
        // Generic: a row past this version's over tables of none it knows is a newer version's.
        out.kind = !strict && stored && *stored > 0 ? FileVersion::Newer : FileVersion::Unknown;
    }
    // Only the kind and the reason change: `version`, `rowTells` and `fits` stay, and the salvage
    // reads the file by them. A file judged Newer has returned before this.
    if (strict && !why.empty()) {
        out.kind = FileVersion::Damaged;
        out.why = why;
    }
    return out;
}

std::string declaredName(const std::string& sql) {
    // Moves `at` past the word only when all of it matches. `w` must be in capitals, as only the
    // statement's letters are raised.
    auto word = [&](size_t& at, const char* w) {
        const size_t n = std::strlen(w);
        if (sql.size() < at + n) return false;
        for (size_t i = 0; i < n; ++i)
            if (std::toupper(static_cast<unsigned char>(sql[at + i])) != w[i]) return false;
        at += n;
        return true;
    };
    size_t at = 0;
    if (!word(at, "CREATE ")) return {};
    const size_t kind = at;
    if (!word(at, "TABLE ") && !(at = kind, word(at, "INDEX ")) && !(at = kind, word(at, "UNIQUE INDEX "))) return {};
    if (at < sql.size() && sql[at] == '"') {
        std::string name;
        for (size_t i = at + 1; i < sql.size(); ++i) {
            if (sql[i] != '"') {
                name += sql[i];
                continue;
            }
            // A doubled quote inside a quoted name stands for one quote, so "a""b" reads as a"b. A
            // name whose closing quote is missing gives an empty result.
            if (i + 1 < sql.size() && sql[i + 1] == '"') {
                name += '"';
                ++i;
                continue;
            }
            return name;
        }
        return {};
    }
    // A bare name ends at a space or a parenthesis, as in CREATE TABLE sqlite_stat1(tbl,idx,stat),
    // which SQLite writes for itself.
    const size_t end = sql.find_first_of(" (", at);
    return end == std::string::npos ? std::string() : sql.substr(at, end - at);
}

std::string schemaRowsFault(sqlite3* db) {
    sqlite3_stmt* s = nullptr;
    std::string out;
    if (sqlite3_prepare_v2(db, "SELECT type, name, tbl_name, sql FROM sqlite_schema", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return "its schema does not read";
    }
    auto text = [&](int col) {
        const unsigned char* t = sqlite3_column_text(s, col);
        return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
    };
    while (out.empty() && sqlite3_step(s) == SQLITE_ROW) {
        const std::string type = text(0), name = text(1), table = text(2);
        // Asked before text(3) is called, because SQLite leaves a column's type undefined once
        // reading it has converted the value.
        const bool hasSql = sqlite3_column_type(s, 3) == SQLITE_TEXT;
        // Views and triggers are reported too, since the store makes neither. An index is checked
        // for its kind alone: one that SQLite makes itself, as for the meta table's text key, has
        // no declaration to compare.
        if (type != "table" && type != "index") out = "a schema row of the kind \"" + type + "\" (" + name + ")";
        else if (type == "table" && (!hasSql || table != name || declaredName(text(3)) != name))
            out = "the schema row of " + name + " names the table otherwise than its declaration does";
    }
    sqlite3_finalize(s);
    return out;
}

}  // namespace phone::detail
