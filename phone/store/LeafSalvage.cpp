#include "phone/store/LeafSalvage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace phone::detail {

namespace leafsalvage {

uint32_t be32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

// A varint at p[pos..end): false where it runs past the end.
bool varint(const uint8_t* p, size_t end, size_t& pos, uint64_t& out) {
    out = 0;
    for (int i = 0; i < 9; ++i) {
        if (pos >= end) return false;
        const uint8_t b = p[pos++];
        if (i == 8) {
            out = out << 8 | b;
            return true;
        }
        out = out << 7 | (b & 0x7f);
        if (!(b & 0x80)) return true;
    }
    return true;
}

struct FileCloser {
    void operator()(FILE* f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

bool readAt(FILE* f, uint64_t offset, uint8_t* out, size_t n) {
    if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0) return false;
    return std::fread(out, 1, n, f) == n;
}

// The pages of a database file as its last commit left them: the write-ahead log's committed
// frames over the main file's pages.
class Pages {
public:
    bool open(const std::string& path) {
        main_.reset(std::fopen(path.c_str(), "rb"));
        if (!main_) return false;
        uint8_t h[100];
        const bool mainHeader = readAt(main_.get(), 0, h, sizeof h);
        if (fseeko(main_.get(), 0, SEEK_END) != 0) return false;
        const uint64_t mainBytes = static_cast<uint64_t>(ftello(main_.get()));
        uint32_t size = mainHeader ? pageSizeOf(h) : 0;
        uint32_t walPages = readLog(path + "-wal", size);
        if (!size) return false;
        size_ = size;
        // Page 1 (the header) may live in the log.
        std::vector<uint8_t> first;
        if (!page(1, first)) return false;
        if (std::memcmp(first.data(), "SQLite format 3", 16) != 0 || pageSizeOf(first.data()) != size_) return false;
        const uint8_t reserved = first[20];
        if (reserved >= size_ || size_ - reserved < 480) return false;
        usable_ = size_ - reserved;
        encoding_ = be32(first.data() + 56);
        // No more pages than the two files hold, whatever a damaged header or log claims.
        uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(mainBytes / size_, UINT32_MAX));
        for (const auto& [n, offset] : inLog_) held = std::max(held, n);
        if (walPages) {
            count_ = std::min(walPages, held);
        } else {
            const uint32_t inHeader = be32(first.data() + 28);
            const bool valid = inHeader && be32(first.data() + 24) == be32(first.data() + 92);
            count_ = valid ? std::min(inHeader, held) : held;
        }
        freeTrunk_ = be32(first.data() + 32);
        return true;
    }

    uint32_t count() const { return count_; }
    uint32_t usable() const { return usable_; }
    uint32_t encoding() const { return encoding_; }
    uint32_t firstFreeTrunk() const { return freeTrunk_; }

    // Page n (1-based), false where it does not read.
    bool page(uint32_t n, std::vector<uint8_t>& out) const {
        if (n == 0 || (count_ && n > count_)) return false;
        out.resize(size_);
        auto it = inLog_.find(n);
        if (it != inLog_.end()) return readAt(log_.get(), it->second, out.data(), size_);
        return readAt(main_.get(), uint64_t(n - 1) * size_, out.data(), size_);
    }

private:
    static uint32_t pageSizeOf(const uint8_t* h) {
        const uint32_t s = be16(h + 16) == 1 ? 65536u : be16(h + 16);
        return s >= 512 && s <= 65536 && (s & (s - 1)) == 0 ? s : 0;
    }

    // Reads the frames of the log that belong to its last commit; answers the page count that
    // commit left (0 for no log or none committed). Sets the page size where the main file's
    // header did not give it.
    uint32_t readLog(const std::string& path, uint32_t& size) {
        log_.reset(std::fopen(path.c_str(), "rb"));
        if (!log_) return 0;
        uint8_t h[32];
        if (!readAt(log_.get(), 0, h, sizeof h)) return 0;
        const uint32_t magic = be32(h);
        if ((magic & 0xFFFFFFFEu) != 0x377f0682u || be32(h + 4) != 3007000) return 0;
        const bool bigEndian = magic & 1;
        const uint32_t logSize = be32(h + 8);
        if (logSize < 512 || logSize > 65536 || (logSize & (logSize - 1)) != 0 || (size && logSize != size)) return 0;
        uint32_t s0 = 0, s1 = 0;
        sum(bigEndian, h, 24, s0, s1);
        if (s0 != be32(h + 24) || s1 != be32(h + 28)) return 0;
        std::unordered_map<uint32_t, uint64_t> pending;
        std::vector<uint8_t> frame(24 + size_t(logSize));
        uint32_t committed = 0;
        for (uint64_t at = 32;; at += frame.size()) {
            if (!readAt(log_.get(), at, frame.data(), frame.size())) break;
            const uint8_t* f = frame.data();
            if (std::memcmp(f + 8, h + 16, 8) != 0) break;  // salts of an earlier log
            sum(bigEndian, f, 8, s0, s1);
            sum(bigEndian, f + 24, logSize, s0, s1);
            if (s0 != be32(f + 16) || s1 != be32(f + 20)) break;
            const uint32_t n = be32(f);
            if (n == 0) break;
            pending[n] = at + 24;
            if (const uint32_t pages = be32(f + 4)) {
                for (const auto& [p, offset] : pending) inLog_[p] = offset;
                pending.clear();
                committed = pages;
            }
        }
        if (committed) size = logSize;
        else inLog_.clear();
        return committed;
    }

    static void sum(bool bigEndian, const uint8_t* p, size_t n, uint32_t& s0, uint32_t& s1) {
        auto word = [&](const uint8_t* w) {
            return bigEndian ? be32(w) : uint32_t(w[3]) << 24 | uint32_t(w[2]) << 16 | uint32_t(w[1]) << 8 | w[0];
        };
        for (size_t i = 0; i + 8 <= n; i += 8) {
            s0 += word(p + i) + s1;
            s1 += word(p + i + 4) + s0;
        }
    }

    File main_, log_;
    std::unordered_map<uint32_t, uint64_t> inLog_;  // page → offset of its data in the log
    uint32_t size_ = 0, usable_ = 0, count_ = 0, encoding_ = 0, freeTrunk_ = 0;
};

// Decodes a record (header of serial types, then the values); false unless it fills `payload`
// exactly.
bool decodeRecord(const std::vector<uint8_t>& payload, std::vector<Value>& out) {
    out.clear();
    const uint8_t* p = payload.data();
    const size_t n = payload.size();
    size_t pos = 0;
    uint64_t headerSize = 0;
    if (!varint(p, n, pos, headerSize) || headerSize < pos || headerSize > n) return false;
    std::vector<uint64_t> types;
    while (pos < headerSize) {
        uint64_t t = 0;
        if (!varint(p, headerSize, pos, t)) return false;
        types.push_back(t);
    }
    size_t body = headerSize;
    for (uint64_t t : types) {
        static constexpr size_t kIntBytes[] = {0, 1, 2, 3, 4, 6, 8};
        if (t == 10 || t == 11) return false;
        if (t == 0) {
            out.emplace_back(std::monostate{});
        } else if (t <= 6 || t == 7) {
            const size_t bytes = t == 7 ? 8 : kIntBytes[t];
            if (n - body < bytes) return false;
            uint64_t v = 0;
            for (size_t i = 0; i < bytes; ++i) v = v << 8 | p[body + i];
            if (t == 7) {
                double d;
                std::memcpy(&d, &v, sizeof d);
                out.emplace_back(d);
            } else {
                // Sign-extend from the stored width.
                const unsigned shift = unsigned(64 - 8 * bytes);
                out.emplace_back(shift ? static_cast<int64_t>(v << shift) >> shift : static_cast<int64_t>(v));
            }
            body += bytes;
        } else if (t == 8 || t == 9) {
            out.emplace_back(int64_t(t - 8));
        } else {
            const uint64_t bytes = (t - 12) / 2;
            if (n - body < bytes) return false;
            if (t & 1) out.emplace_back(std::string(reinterpret_cast<const char*>(p + body), size_t(bytes)));
            else out.emplace_back(Data(p + body, p + body + bytes));
            body += size_t(bytes);
        }
    }
    return body == n;
}

bool fits(const std::vector<Value>& values, const std::vector<LeafColumn>& columns) {
    if (values.size() != columns.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        const LeafColumn& c = columns[i];
        if (c.rowidAlias) {
            if (!valueIsNull(v)) return false;
            continue;
        }
        if (valueIsNull(v)) {
            if (!c.nullable) return false;
            continue;
        }
        switch (c.kind) {
            case LeafColumn::Integer:
                if (!std::holds_alternative<int64_t>(v)) return false;
                break;
            case LeafColumn::Real:  // a whole number in a REAL column is stored as an integer
                if (!std::holds_alternative<int64_t>(v) && !std::holds_alternative<double>(v)) return false;
                break;
            case LeafColumn::Text:
                if (!std::holds_alternative<std::string>(v)) return false;
                break;
            case LeafColumn::Blob:
                if (!std::holds_alternative<Data>(v)) return false;
                break;
            case LeafColumn::Any: break;
        }
    }
    return true;
}

// The pages of every b-tree of the file that walks, but those of the tables in `skip`; the tables
// whose walk fails go to `broken`.
bool walkedPages(sqlite3* old, const std::map<std::string, std::vector<LeafColumn>>& skip, std::unordered_set<uint32_t>& pages,
                 std::vector<std::string>& broken) {
    std::vector<std::pair<std::string, bool>> trees{{"sqlite_schema", true}};
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(old, "SELECT name, type = 'table' FROM sqlite_schema WHERE rootpage > 0", -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return false;
        }
        while (sqlite3_step(s) == SQLITE_ROW)
            trees.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(s, 0)), sqlite3_column_int(s, 1) != 0);
        sqlite3_finalize(s);
    }
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(old, "SELECT pageno FROM dbstat WHERE name = ?", -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return false;  // no page statistics in this SQLite
    }
    for (const auto& [name, table] : trees) {
        if (skip.count(name)) continue;
        sqlite3_reset(s);
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) pages.insert(static_cast<uint32_t>(sqlite3_column_int64(s, 0)));
        if (rc != SQLITE_DONE && table) broken.push_back(name);
    }
    sqlite3_finalize(s);
    return true;
}

void freePages(const Pages& file, std::unordered_set<uint32_t>& pages) {
    std::vector<uint8_t> trunk;
    std::unordered_set<uint32_t> seen;
    for (uint32_t t = file.firstFreeTrunk(); t && seen.insert(t).second && file.page(t, trunk);) {
        pages.insert(t);
        const uint32_t leaves = std::min(be32(trunk.data() + 4), file.usable() / 4 - 2);
        for (uint32_t i = 0; i < leaves; ++i) pages.insert(be32(trunk.data() + 8 + 4 * i));
        t = be32(trunk.data());
    }
}

// The cells of table leaf page `n` as rows (row id, record), following overflow chains onto pages
// no one else holds.
void leafRows(const Pages& file, uint32_t n, const std::vector<uint8_t>& page, const std::unordered_set<uint32_t>& taken,
              std::unordered_set<uint32_t>& overflowUsed, std::vector<std::pair<int64_t, std::vector<Value>>>& out) {
    const size_t usable = file.usable();
    const size_t head = n == 1 ? 100 : 0;
    const uint8_t* p = page.data();
    const size_t cells = be16(p + head + 3);
    const size_t pointers = head + 8;
    if (pointers + 2 * cells > usable) return;
    const size_t maxLocal = usable - 35, minLocal = (usable - 12) * 32 / 255 - 23;
    std::vector<uint8_t> payload, over;
    std::vector<Value> values;
    for (size_t c = 0; c < cells; ++c) {
        size_t pos = be16(p + pointers + 2 * c);
        if (pos < pointers + 2 * cells || pos >= usable) continue;
        uint64_t size = 0, rowid = 0;
        if (!varint(p, usable, pos, size) || !varint(p, usable, pos, rowid)) continue;
        if (size > uint64_t(file.count()) * usable) continue;
        size_t local = size;
        if (size > maxLocal) {
            const size_t k = minLocal + (size - minLocal) % (usable - 4);
            local = k <= maxLocal ? k : minLocal;
        }
        if (usable - pos < local + (local < size ? 4 : 0)) continue;
        payload.assign(p + pos, p + pos + local);
        bool whole = true;
        if (local < size) {
            uint32_t next = be32(p + pos + local);
            std::vector<uint32_t> chain;
            std::unordered_set<uint32_t> inChain;
            while (payload.size() < size) {
                if (next < 2 || next > file.count() || taken.count(next) || overflowUsed.count(next) ||
                    !inChain.insert(next).second || !file.page(next, over)) {
                    whole = false;
                    break;
                }
                chain.push_back(next);
                const size_t take = std::min<size_t>(size - payload.size(), usable - 4);
                payload.insert(payload.end(), over.begin() + 4, over.begin() + 4 + static_cast<std::ptrdiff_t>(take));
                next = be32(over.data());
            }
            if (!whole || next != 0) continue;
            overflowUsed.insert(chain.begin(), chain.end());
        }
        if (!decodeRecord(payload, values)) continue;
        out.emplace_back(static_cast<int64_t>(rowid), values);
    }
}

}  // namespace leafsalvage

std::vector<LeafColumn> leafColumnsOf(sqlite3* db, const std::string& table) {
    std::vector<LeafColumn> out;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT upper(type), \"notnull\", pk, (SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0) "
                               "FROM pragma_table_info(?1)",
                           -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        return out;
    }
    sqlite3_bind_text(s, 1, table.c_str(), -1, SQLITE_TRANSIENT);
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
        const std::string type = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
        LeafColumn c;
        c.nullable = sqlite3_column_int(s, 1) == 0;
        c.rowidAlias = type == "INTEGER" && sqlite3_column_int(s, 2) == 1 && sqlite3_column_int(s, 3) == 1;
        // The store declares only these four; anything else may hold any value.
        c.kind = type == "INTEGER" ? LeafColumn::Integer
                 : type == "REAL"  ? LeafColumn::Real
                 : type == "TEXT"  ? LeafColumn::Text
                 : type == "BLOB"  ? LeafColumn::Blob
                                   : LeafColumn::Any;
        out.push_back(c);
    }
    if (rc != SQLITE_DONE) out.clear();
    sqlite3_finalize(s);
    return out;
}

std::map<std::string, std::vector<LeafRow>> rowsOnLooseLeaves(sqlite3* old,
                                                              const std::map<std::string, std::vector<LeafColumn>>& wanted) {
    using namespace leafsalvage;
    std::map<std::string, std::vector<LeafRow>> out;
    if (wanted.empty()) return out;
    const char* path = sqlite3_db_filename(old, "main");
    Pages file;
    if (!path || !*path || !file.open(path) || file.encoding() != 1) return out;

    std::unordered_set<uint32_t> taken;
    std::vector<std::string> broken;
    if (!walkedPages(old, wanted, taken, broken)) return out;
    freePages(file, taken);
    // Every table that does not walk competes for the rows found, wanted or not.
    std::vector<std::pair<std::string, std::vector<LeafColumn>>> shapes(wanted.begin(), wanted.end());
    for (const auto& name : broken) {
        auto columns = leafColumnsOf(old, name);
        if (!columns.empty()) shapes.emplace_back(name, std::move(columns));
    }

    std::map<std::string, std::map<int64_t, std::optional<std::vector<Value>>>> found;  // nullopt: a row id seen twice
    std::unordered_set<uint32_t> overflowUsed;
    std::vector<uint8_t> page;
    std::vector<std::pair<int64_t, std::vector<Value>>> rows;
    for (uint64_t at = 1; at <= file.count(); ++at) {
        const auto n = static_cast<uint32_t>(at);
        if (taken.count(n) || overflowUsed.count(n) || !file.page(n, page) || page[n == 1 ? 100 : 0] != 0x0D) continue;
        rows.clear();
        leafRows(file, n, page, taken, overflowUsed, rows);
        for (auto& [rowid, values] : rows) {
            const std::string* owner = nullptr;
            int fitting = 0;
            for (const auto& [name, columns] : shapes)
                if (fits(values, columns) && ++fitting == 1) owner = &name;
            if (fitting != 1 || !wanted.count(*owner)) continue;
            auto& table = found[*owner];
            auto at = table.find(rowid);
            if (at == table.end()) table.emplace(rowid, std::move(values));
            else if (at->second && *at->second != values) at->second.reset();  // two versions: neither is sure
        }
    }
    for (auto& [name, table] : found) {
        const auto& columns = wanted.at(name);
        auto& list = out[name];
        for (auto& [rowid, values] : table) {
            if (!values) continue;
            LeafRow row{rowid, std::move(*values)};
            for (size_t i = 0; i < columns.size(); ++i)
                if (columns[i].rowidAlias) row.values[i] = rowid;
            list.push_back(std::move(row));
        }
    }
    return out;
}

}  // namespace phone::detail
