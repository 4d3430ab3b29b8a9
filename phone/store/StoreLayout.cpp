#include "phone/store/StoreLayout.h"

#include <algorithm>
#include <set>
#include <unordered_set>

#include "phone/store/SQLiteSupport.h"

namespace phone::detail {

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
    for (size_t i = 0; i < pending.size(); ++i) {
        const Schema* s = pending[i];
        if (!s || !seen.insert(s).second) continue;
        all.push_back(s);
        for (const auto& p : s->properties())
            if (p.target) pending.push_back(&p.target());
    }
    return all;
}

const std::vector<std::string>& listColumns() {
    static const std::vector<std::string> columns{"owner", "pos", "target"};
    return columns;
}

}  // namespace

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

std::string tableDeclaration(const std::string& name, const Schema* schema, const std::vector<std::string>& columns) {
    std::string sql = "CREATE TABLE " + quoteId(name) + " (";
    if (!schema) {
        if (columns != listColumns()) return {};
        return sql + "\"owner\" INTEGER NOT NULL, \"pos\" INTEGER NOT NULL, \"target\" INTEGER NOT NULL)";
    }
    if (columns.empty() || columns[0] != "_id") return {};
    sql += "\"_id\" INTEGER PRIMARY KEY";
    for (size_t i = 1; i < columns.size(); ++i) {
        const Property* p = schema->property(columns[i]);
        if (!p || !p->isColumn()) return {};
        sql += ", " + quoteId(p->name) + " " + sqlType(p->type);
    }
    return sql + ")";
}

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

bool showsNewerTables(const std::map<std::string, std::string>& declared, const std::vector<const Schema*>& types, uint64_t newest) {
    const auto today = declarationsAt(types, newest);
    for (const auto& [name, sql] : declared) {
        if (isFileOwnTable(name)) continue;
        auto known = today.find(name);
        if (known == today.end()) return true;
        const std::string& mine = known->second;
        // A column added later reads as one more ", name TYPE" before the closing parenthesis.
        const std::string open = mine.substr(0, mine.size() - 1) + ", ";
        if (sql.size() > open.size() && sql.compare(0, open.size(), open) == 0 && sql.back() == ')') return true;
    }
    return false;
}

FileVersion judgeFileVersion(std::optional<int64_t> stored, const std::map<std::string, std::string>& declared, bool newer,
                             const std::vector<const Schema*>& types, uint64_t newest) {
    const std::vector<uint64_t> layouts = layoutVersions(types, newest);
    std::vector<uint64_t> matching;
    for (uint64_t v : layouts) {
        const auto mine = declarationsAt(types, v);
        bool all = true;
        for (const auto& [name, sql] : declared) {
            if (isFileOwnTable(name)) continue;
            auto at = mine.find(name);
            if (at == mine.end() || at->second != sql) {
                all = false;
                break;
            }
        }
        if (all) matching.push_back(v);
    }
    auto layoutOf = [&](uint64_t version) {
        for (uint64_t v : layouts)
            if (v >= version) return v;
        return newest;
    };
    const bool matched = !matching.empty();
    const uint64_t tables = matched ? matching.back() : 0;
    if (stored && *stored >= 1 && uint64_t(*stored) <= newest) {
        const bool contradicted = matched && std::find(matching.begin(), matching.end(), layoutOf(uint64_t(*stored))) == matching.end();
        return contradicted ? FileVersion{FileVersion::Tables, tables} : FileVersion{FileVersion::Stored, uint64_t(*stored)};
    }
    if (stored && *stored > 0) return newer || !matched ? FileVersion{FileVersion::Newer, 0} : FileVersion{FileVersion::Tables, tables};
    return matched ? FileVersion{FileVersion::Tables, tables} : FileVersion{FileVersion::Unknown, 0};
}

}  // namespace phone::detail
