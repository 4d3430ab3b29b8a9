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

}  // namespace phone::detail
