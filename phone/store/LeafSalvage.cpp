#include "phone/store/LeafSalvage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "phone/foundation/Unicode.h"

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

uint32_t pageSizeOf(const uint8_t* h) {
    const uint32_t s = be16(h + 16) == 1 ? 65536u : be16(h + 16);
    return s >= 512 && s <= 65536 && (s & (s - 1)) == 0 ? s : 0;
}

}  // namespace leafsalvage

using namespace leafsalvage;

// The pages of a database file as its last commit left them: the write-ahead log's committed
// frames over the main file's pages.
class LeafPages {
public:
    // False where no page size can be told. With `trustHeader` the file's header gives the page
    // size and what lies on a page; without it (a file whose schema did not read: its header may
    // be damaged too) the file is taken as the store writes its files, `storePageSize` and nothing
    // reserved at a page's end.
    bool open(const std::string& path, uint32_t storePageSize, bool trustHeader) {
        main_.reset(std::fopen(path.c_str(), "rb"));
        if (!main_) return false;
        uint8_t h[100];
        const bool mainHeader = readAt(main_.get(), 0, h, sizeof h) && std::memcmp(h, "SQLite format 3", 16) == 0;
        if (fseeko(main_.get(), 0, SEEK_END) != 0) return false;
        const uint64_t mainBytes = static_cast<uint64_t>(ftello(main_.get()));
        const bool storeSize = storePageSize >= 512 && storePageSize <= 65536 && (storePageSize & (storePageSize - 1)) == 0;
        uint32_t size = trustHeader ? (mainHeader ? pageSizeOf(h) : 0) : storeSize ? storePageSize : 0;
        const uint32_t walPages = readLog(path + "-wal", size);
        if (!size && storeSize) size = storePageSize;
        if (!size) return false;
        size_ = usable_ = size;
        encoding_ = 1;
        // Page 1 (the header) may live in the log.
        std::vector<uint8_t> first;
        const bool header = page(1, first) && std::memcmp(first.data(), "SQLite format 3", 16) == 0;
        if (header && trustHeader && pageSizeOf(first.data()) == size_ && first[20] < size_ && size_ - first[20] >= 480) {
            headerRead_ = true;
            usable_ = size_ - first[20];
            encoding_ = be32(first.data() + 56);
        }
        if (header) {
            freeTrunk_ = be32(first.data() + 32);
            freeCount_ = be32(first.data() + 36);
        }
        // No more pages than the two files hold, whatever a damaged header or log claims.
        uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(mainBytes / size_, UINT32_MAX));
        for (const auto& [n, offset] : inLog_) held = std::max(held, n);
        if (walPages) {
            count_ = std::min(walPages, held);
        } else if (headerRead_) {
            const uint32_t inHeader = be32(first.data() + 28);
            const bool valid = inHeader && be32(first.data() + 24) == be32(first.data() + 92);
            count_ = valid ? std::min(inHeader, held) : held;
        } else {
            count_ = held;
        }
        return true;
    }

    uint32_t count() const { return count_; }
    uint32_t usable() const { return usable_; }
    uint32_t encoding() const { return encoding_; }
    uint32_t firstFreeTrunk() const { return freeTrunk_; }
    uint32_t freePageCount() const { return freeCount_; }
    uint64_t reads() const { return reads_; }

    // Page n (1-based), false where it does not read.
    bool page(uint32_t n, std::vector<uint8_t>& out) const {
        if (n == 0 || (count_ && n > count_)) return false;
        ++reads_;
        out.resize(size_);
        auto it = inLog_.find(n);
        if (it != inLog_.end()) return readAt(log_.get(), it->second, out.data(), size_);
        return readAt(main_.get(), uint64_t(n - 1) * size_, out.data(), size_);
    }

    // The bytes of a cell's payload kept on its page, the rest being on overflow pages.
    size_t localSize(uint64_t payload, bool tableLeaf) const {
        const size_t u = usable_;
        const size_t maxLocal = tableLeaf ? u - 35 : (u - 12) * 64 / 255 - 23, minLocal = (u - 12) * 32 / 255 - 23;
        if (payload <= maxLocal) return size_t(payload);
        const size_t k = minLocal + size_t((payload - minLocal) % (u - 4));
        return k <= maxLocal ? k : minLocal;
    }

private:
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
    uint32_t size_ = 0, usable_ = 0, count_ = 0, encoding_ = 0, freeTrunk_ = 0, freeCount_ = 0;
    bool headerRead_ = false;
    mutable uint64_t reads_ = 0;
};

namespace leafsalvage {

// The bytes a value of serial type t takes in a record's body.
uint64_t serialBytes(uint64_t t) {
    static constexpr uint64_t kIntBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
    return t < 12 ? kIntBytes[t] : (t - 12) / 2;
}

bool serialFits(uint64_t t, const LeafColumn& c) {
    if (c.rowidAlias) return t == 0;
    if (t == 0) return c.nullable;
    if (t == 10 || t == 11) return false;
    if (t == 7) return c.kinds & LeafColumn::Real;
    if (t < 12) return c.kinds & (LeafColumn::Integer | LeafColumn::Real);
    return c.kinds & (t & 1 ? LeafColumn::Text : LeafColumn::Blob);
}

bool typesFit(const std::vector<uint64_t>& types, const LeafShape& shape) {
    if (types.size() != shape.size()) return false;
    for (size_t i = 0; i < types.size(); ++i)
        if (!serialFits(types[i], shape[i])) return false;
    return true;
}

enum class Header { Read, Spills, Bad };

// The serial types of the record whose payload (of `payload` bytes) starts at p, `local` of them
// on this page. Bad for a header that does not add up to the payload or holds more than
// `maxColumns` types (no shape fits it); Spills where it runs on past this page.
Header recordHeader(const uint8_t* p, size_t local, uint64_t payload, size_t maxColumns, std::vector<uint64_t>& types) {
    types.clear();
    size_t pos = 0;
    uint64_t headerSize = 0;
    if (!varint(p, local, pos, headerSize)) return Header::Bad;
    if (headerSize < pos || headerSize > payload) return Header::Bad;
    if (headerSize > local) return Header::Spills;
    uint64_t body = 0;
    while (pos < headerSize) {
        uint64_t t = 0;
        if (!varint(p, size_t(headerSize), pos, t) || t == 10 || t == 11 || types.size() == maxColumns) return Header::Bad;
        types.push_back(t);
        body += serialBytes(t);
        if (body > payload) return Header::Bad;
    }
    return headerSize + body == payload ? Header::Read : Header::Bad;
}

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
        if (!varint(p, size_t(headerSize), pos, t)) return false;
        types.push_back(t);
    }
    size_t body = size_t(headerSize);
    for (uint64_t t : types) {
        if (t == 10 || t == 11) return false;
        const uint64_t bytes = serialBytes(t);
        if (n - body < bytes) return false;
        if (t == 0) {
            out.emplace_back(std::monostate{});
        } else if (t <= 7) {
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
        } else if (t == 8 || t == 9) {
            out.emplace_back(int64_t(t - 8));
        } else if (t & 1) {
            out.emplace_back(std::string(reinterpret_cast<const char*>(p + body), size_t(bytes)));
        } else {
            out.emplace_back(Data(p + body, p + body + bytes));
        }
        body += size_t(bytes);
    }
    return body == n;
}

}  // namespace leafsalvage

bool columnFits(int type, const LeafColumn& c) {
    switch (type) {
        case SQLITE_NULL: return c.nullable;
        case SQLITE_INTEGER: return c.kinds & (LeafColumn::Integer | LeafColumn::Real);
        case SQLITE_FLOAT: return c.kinds & LeafColumn::Real;
        case SQLITE_TEXT: return c.kinds & LeafColumn::Text;
        default: return c.kinds & LeafColumn::Blob;
    }
}

bool textFits(const char* text, size_t bytes, const LeafColumn& c) {
    return !c.utf8 || unicode::isValidUtf8(std::string(text ? text : "", bytes));
}

bool fits(const std::vector<Value>& values, const LeafShape& shape) {
    if (values.size() != shape.size()) return false;
    for (size_t i = 0; i < values.size(); ++i) {
        const Value& v = values[i];
        if (shape[i].rowidAlias) {
            if (!valueIsNull(v)) return false;
            continue;
        }
        const int type = valueIsNull(v)                          ? SQLITE_NULL
                         : std::holds_alternative<int64_t>(v)     ? SQLITE_INTEGER
                         : std::holds_alternative<double>(v)      ? SQLITE_FLOAT
                         : std::holds_alternative<std::string>(v) ? SQLITE_TEXT
                                                                  : SQLITE_BLOB;
        if (!columnFits(type, shape[i])) return false;
        if (const auto* text = std::get_if<std::string>(&v); text && !textFits(text->data(), text->size(), shape[i])) return false;
    }
    return true;
}

LeafShape leafColumnsOf(sqlite3* db, const std::string& table) {
    LeafShape out;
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
        c.kinds = type == "INTEGER" ? LeafColumn::Integer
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

LeafSalvage::LeafSalvage(sqlite3* old, std::map<std::string, LeafShape> shapes, bool schemaReads, uint32_t pageSize)
    : old_(old), shapes_(std::move(shapes)), schemaReads_(schemaReads) {
    const char* path = sqlite3_db_filename(old, "main");
    auto pages = std::make_unique<LeafPages>();
    if (!path || !*path || !pages->open(path, pageSize, schemaReads) || pages->encoding() != 1) return;
    pages_ = std::move(pages);
    walk();
}

LeafSalvage::~LeafSalvage() = default;

uint64_t LeafSalvage::pageReads() const { return pages_ ? pages_->reads() : 0; }
uint64_t LeafSalvage::pageCount() const { return pages_ ? pages_->count() : 0; }

void LeafSalvage::walk() {
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const size_t usable = file.usable();
    const uint64_t maxPayload = uint64_t(count) * usable;  // no record is larger than the file

    if (!schemaReads_) {
        readFreeList({});
        return;
    }

    struct Root {
        std::string table;
        uint32_t page;
        bool isTable;
    };
    std::vector<Root> roots{{"sqlite_schema", 1, true}};
    {
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(old_, "SELECT name, type = 'table', rootpage FROM sqlite_schema WHERE rootpage > 0", -1, &s, nullptr) != SQLITE_OK) {
            sqlite3_finalize(s);
            return;
        }
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const bool isTable = sqlite3_column_int(s, 1) != 0;
            const auto root = sqlite3_column_int64(s, 2);
            roots.push_back({isTable ? reinterpret_cast<const char*>(sqlite3_column_text(s, 0)) : std::string(),
                             root > 0 && root <= int64_t(UINT32_MAX) ? uint32_t(root) : 0, isTable});
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return;
    }
    walked_ = true;

    // Per page: 0 not reached yet, 1 in a tree, 2 read and refused. Each page is read once here.
    std::vector<uint8_t> state(size_t(count) + 1, 0);
    std::vector<uint8_t> page, over;
    std::vector<uint64_t> types;
    for (const Root& root : roots) {
        Tree& tree = trees_.emplace_back();
        tree.table = root.table;
        auto shapeAt = shapes_.find(root.table);
        const LeafShape* shape = root.isTable && shapeAt != shapes_.end() ? &shapeAt->second : nullptr;
        auto note = [&](int64_t rowid, CellFit fit) {
            auto [at, added] = tree.cells.emplace(rowid, fit);
            if (added || at->second == fit) return;
            at->second = at->second == CellFit::Misfit || fit == CellFit::Misfit ? CellFit::Misfit : CellFit::Unknown;
        };
        // An overflow chain, each of its pages taken once: whether it reads whole.
        auto chain = [&](uint32_t next, uint64_t remaining) {
            while (remaining > 0) {
                if (next < 2 || next > count || state[next] || !file.page(next, over)) {
                    tree.sound = false;
                    return false;
                }
                const uint32_t after = be32(over.data());
                remaining -= std::min<uint64_t>(remaining, usable - 4);
                if (remaining == 0 ? after != 0 : after < 2 || after > count) {
                    state[next] = 2;
                    tree.sound = false;
                    return false;
                }
                state[next] = 1;
                tree.pages.push_back(next);
                next = after;
            }
            return true;
        };
        std::vector<uint32_t> stack{root.page};
        while (!stack.empty()) {
            const uint32_t n = stack.back();
            stack.pop_back();
            if (n == 0 || n > count || state[n] || !file.page(n, page)) {
                tree.sound = false;
                continue;
            }
            const uint8_t* p = page.data();
            const size_t head = n == 1 ? 100 : 0;
            const uint8_t type = p[head];
            if (root.isTable ? type != 0x05 && type != 0x0D : type != 0x02 && type != 0x0A) {
                state[n] = 2;
                tree.sound = false;
                continue;
            }
            state[n] = 1;
            tree.pages.push_back(n);
            const bool interior = type == 0x05 || type == 0x02;
            const size_t pointers = head + (interior ? 12 : 8), cells = be16(p + head + 3);
            if (pointers + 2 * cells > usable) {
                tree.sound = false;
                continue;
            }
            if (interior) stack.push_back(be32(p + head + 8));
            for (size_t c = 0; c < cells; ++c) {
                size_t pos = be16(p + pointers + 2 * c);
                if (pos < pointers + 2 * cells || pos >= usable || (interior && usable - pos < 4)) {
                    tree.sound = false;
                    continue;
                }
                if (interior) {
                    stack.push_back(be32(p + pos));
                    if (type == 0x05) continue;
                    pos += 4;
                }
                uint64_t size = 0, rowid = 0;
                if (!varint(p, usable, pos, size) || (type == 0x0D && !varint(p, usable, pos, rowid)) || size > maxPayload) {
                    tree.sound = false;
                    continue;
                }
                const size_t local = file.localSize(size, type == 0x0D);
                if (usable - pos < local + (local < size ? 4 : 0)) {
                    tree.sound = false;
                    continue;
                }
                // A record whose overflow pages do not read whole (one written over, the chain
                // running into another's) would read through the tree with their bytes.
                const bool whole = local == size || chain(be32(p + pos + local), size - local);
                if (shape) {
                    const Header h = recordHeader(p + pos, local, size, shape->size(), types);
                    note(static_cast<int64_t>(rowid), !whole                                            ? CellFit::Misfit
                                                      : h == Header::Spills                             ? CellFit::Unknown
                                                      : h == Header::Read && typesFit(types, *shape) ? CellFit::Fits
                                                                                                     : CellFit::Misfit);
                }
            }
        }
    }
    readFreeList(state);
}

void LeafSalvage::readFreeList(const std::vector<uint8_t>& inTrees) {
    // Its trunks, each once, and the leaves they list: a list that does not add up to the count
    // in the file's header, or that names a page of a tree, is damaged and excludes nothing (its
    // pages are read as loose pages then, and stale rows on them compete as any other).
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const uint32_t perTrunk = file.usable() / 4 - 2;
    std::vector<uint32_t> listed;
    std::unordered_set<uint32_t> seen;
    std::vector<uint8_t> trunk;
    auto inATree = [&](uint32_t n) { return n < inTrees.size() && inTrees[n] == 1; };
    for (uint32_t t = file.firstFreeTrunk(); t; t = be32(trunk.data())) {
        if (t > count || inATree(t) || !seen.insert(t).second || listed.size() >= file.freePageCount() || !file.page(t, trunk)) return;
        const uint32_t leaves = be32(trunk.data() + 4);
        if (leaves > perTrunk) return;
        listed.push_back(t);
        for (uint32_t i = 0; i < leaves; ++i) {
            const uint32_t leaf = be32(trunk.data() + 8 + 4 * i);
            if (leaf < 2 || leaf > count || inATree(leaf)) return;
            listed.push_back(leaf);
        }
    }
    if (listed.size() == file.freePageCount()) freePages_ = std::move(listed);
}

bool LeafSalvage::inOwnTree(const std::string& table, int64_t rowid) const {
    if (!walked_) return true;
    for (const Tree& tree : trees_) {
        if (tree.table != table) continue;
        auto at = tree.cells.find(rowid);
        return at != tree.cells.end() && at->second != CellFit::Misfit;
    }
    return true;  // not a tree the file names: nothing to tell
}

std::map<std::string, std::vector<LeafRow>> LeafSalvage::looseRows(const std::set<std::string>& wanted) {
    std::map<std::string, std::vector<LeafRow>> out;
    if (!pages_ || wanted.empty()) return out;
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const size_t usable = file.usable();
    const uint64_t maxPayload = uint64_t(count) * usable;

    std::vector<uint8_t> taken(size_t(count) + 1, 0);
    for (const Tree& tree : trees_)
        if (tree.table.empty() || !wanted.count(tree.table))
            for (uint32_t n : tree.pages) taken[n] = 1;
    for (uint32_t n : freePages_) taken[n] = 1;

    // The tables whose rows may lie on the pages read here.
    std::vector<std::pair<std::string, LeafShape>> shapes;
    for (const auto& name : wanted) {
        auto at = shapes_.find(name);
        if (at != shapes_.end() && !at->second.empty()) shapes.emplace_back(name, at->second);
    }
    if (walked_) {
        for (const Tree& tree : trees_) {
            if (tree.sound || tree.table.empty() || wanted.count(tree.table)) continue;
            auto at = shapes_.find(tree.table);
            LeafShape shape = at != shapes_.end() ? at->second : leafColumnsOf(old_, tree.table);
            if (!shape.empty()) shapes.emplace_back(tree.table, std::move(shape));
        }
    } else {
        for (const auto& [name, shape] : shapes_)
            if (!wanted.count(name) && !shape.empty()) shapes.emplace_back(name, shape);
    }
    size_t maxColumns = 0;
    for (const auto& s : shapes) maxColumns = std::max(maxColumns, s.second.size());

    // Per page: 0 not read yet, 1 read as a table leaf, 2 read as something else, 3 followed as
    // an overflow page (or refused as one). Each page is read once as a page and at most once as
    // part of a chain.
    std::vector<uint8_t> state(size_t(count) + 1, 0);
    std::map<std::string, std::map<int64_t, std::optional<std::vector<Value>>>> found;  // nullopt: a row id seen twice
    std::vector<uint8_t> page, over, payload;
    std::vector<uint64_t> types;
    std::vector<Value> values;
    struct Cell {
        size_t start, end, pos, local;
        uint64_t size;
        int64_t rowid;
        int owner;  // the one shape it fits, or -1 for several
    };
    std::vector<Cell> cells;
    std::vector<size_t> offsets;
    for (uint64_t at = 1; at <= count; ++at) {
        const auto n = static_cast<uint32_t>(at);
        if (taken[n] || state[n] == 3 || !file.page(n, page)) continue;
        const uint8_t* p = page.data();
        const size_t head = n == 1 ? 100 : 0;
        if (p[head] != 0x0D) {
            state[n] = 2;
            continue;
        }
        state[n] = 1;
        const size_t pointers = head + 8, count16 = be16(p + head + 3);
        if (pointers + 2 * count16 > usable) continue;
        // Each place a pointer names is read once, however many pointers name it.
        offsets.clear();
        for (size_t c = 0; c < count16; ++c) {
            const size_t pos = be16(p + pointers + 2 * c);
            if (pos >= pointers + 2 * count16 && pos < usable) offsets.push_back(pos);
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        cells.clear();
        for (size_t start : offsets) {
            size_t pos = start;
            uint64_t size = 0, rowid = 0;
            if (!varint(p, usable, pos, size) || !varint(p, usable, pos, rowid) || size > maxPayload) continue;
            const size_t local = file.localSize(size, true);
            const bool spills = local < size;
            if (usable - pos < local + (spills ? 4 : 0)) continue;
            // Told by its header alone, before any value is copied or any overflow page read.
            if (recordHeader(p + pos, local, size, maxColumns, types) != Header::Read) continue;
            int owner = -1, fitting = 0;
            for (size_t s = 0; s < shapes.size(); ++s)
                if (typesFit(types, shapes[s].second) && ++fitting == 1) owner = static_cast<int>(s);
            if (!fitting) continue;
            cells.push_back({start, pos + local + (spills ? 4 : 0), pos, local, size, static_cast<int64_t>(rowid), fitting == 1 ? owner : -1});
        }
        // Cells that overlap are neither sure: a sound page's cells never do.
        std::vector<bool> overlaps(cells.size());
        size_t reach = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            if (i && cells[i].start < reach) overlaps[i] = true;
            if (i + 1 < cells.size() && cells[i].end > cells[i + 1].start) overlaps[i] = true;
            reach = std::max(reach, cells[i].end);
        }
        for (size_t i = 0; i < cells.size(); ++i) {
            const Cell& cell = cells[i];
            if (overlaps[i] || cell.owner < 0 || !wanted.count(shapes[size_t(cell.owner)].first)) continue;
            payload.assign(p + cell.pos, p + cell.pos + cell.local);
            if (cell.local < cell.size) {
                uint32_t next = be32(p + cell.pos + cell.local);
                bool whole = true;
                while (payload.size() < cell.size) {
                    if (next < 2 || next > count || taken[next] || state[next] == 1 || state[next] == 3 || !file.page(next, over)) {
                        whole = false;
                        break;
                    }
                    state[next] = 3;  // followed once, whether its chain reads or not
                    const size_t take = size_t(std::min<uint64_t>(cell.size - payload.size(), usable - 4));
                    const uint32_t after = be32(over.data());
                    payload.insert(payload.end(), over.begin() + 4, over.begin() + 4 + static_cast<std::ptrdiff_t>(take));
                    if (payload.size() == cell.size ? after != 0 : after < 2 || after > count) {
                        whole = false;
                        break;
                    }
                    next = after;
                }
                if (!whole) continue;
            }
            const auto& [name, shape] = shapes[size_t(cell.owner)];
            if (!decodeRecord(payload, values) || !fits(values, shape)) continue;
            auto& table = found[name];
            auto row = table.find(cell.rowid);
            if (row == table.end()) table.emplace(cell.rowid, values);
            else if (row->second && *row->second != values) row->second.reset();  // two versions: neither is sure
        }
    }
    for (auto& [name, table] : found) {
        const LeafShape& shape = shapes_.at(name);
        auto& list = out[name];
        for (auto& [rowid, values] : table) {
            if (!values) continue;
            LeafRow row{rowid, std::move(*values)};
            for (size_t i = 0; i < shape.size(); ++i)
                if (shape[i].rowidAlias) row.values[i] = rowid;
            list.push_back(std::move(row));
        }
    }
    return out;
}

}  // namespace phone::detail
