#include "phone/store/LeafSalvage.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <optional>
#include <unordered_set>

#include "phone/foundation/Unicode.h"
#include "phone/store/StoreLayout.h"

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
    // False where no page size can be told. The pages are taken as the store writes them,
    // whatever a damaged header says: of `storePageSize` bytes with nothing reserved at their
    // end, their text UTF-8, and as many as the files hold (as the salvage's connection reads
    // them, FileHeader.h).
    bool open(const std::string& path, uint32_t storePageSize) {
        main_.reset(std::fopen(path.c_str(), "rb"));
        if (!main_) return false;
        if (fseeko(main_.get(), 0, SEEK_END) != 0) return false;
        const uint64_t mainBytes = static_cast<uint64_t>(ftello(main_.get()));
        const bool storeSize = storePageSize >= 512 && storePageSize <= 65536 && (storePageSize & (storePageSize - 1)) == 0;
        uint32_t size = storeSize ? storePageSize : 0;
        const uint32_t walPages = readLog(path + "-wal", size);
        if (!size) return false;
        size_ = usable_ = size;
        encoding_ = 1;
        // Page 1 (the header) may live in the log.
        std::vector<uint8_t> first;
        const bool header = page(1, first) && std::memcmp(first.data(), "SQLite format 3", 16) == 0;
        if (header) {
            freeTrunk_ = be32(first.data() + 32);
            freeCount_ = be32(first.data() + 36);
            header_ = true;
        }
        // No more pages than the two files hold, whatever a damaged header or log claims.
        uint32_t held = static_cast<uint32_t>(std::min<uint64_t>(mainBytes / size_, UINT32_MAX));
        for (const auto& [n, offset] : inLog_) held = std::max(held, n);
        // The count the last commit left, where the log or a header that still reads gives it.
        const bool headerCount = header && pageSizeOf(first.data()) == size_ && be32(first.data() + 28) &&
                                 be32(first.data() + 24) == be32(first.data() + 92);
        claimed_ = walPages ? walPages : headerCount ? be32(first.data() + 28) : 0;
        count_ = walPages ? std::min(walPages, held) : held;
        return true;
    }

    uint32_t count() const { return count_; }
    // The pages the file's last commit left, as its log or header tells (0 where neither does):
    // more than count() for a file cut short.
    uint32_t claimed() const { return claimed_; }
    uint32_t usable() const { return usable_; }
    uint32_t encoding() const { return encoding_; }
    // Whether page 1 begins as a database file's header, which names the free list.
    bool hasHeader() const { return header_; }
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
    // header did not give it. Notes what a damaged log may have lost (lostInLog).
    uint32_t readLog(const std::string& path, uint32_t& size) {
        log_.reset(std::fopen(path.c_str(), "rb"));
        if (!log_) return 0;
        if (fseeko(log_.get(), 0, SEEK_END) != 0) return 0;
        const auto logBytes = static_cast<uint64_t>(ftello(log_.get()));
        uint8_t h[32];
        if (!readAt(log_.get(), 0, h, sizeof h)) {
            logAll_ = logBytes > 0;  // a log cut inside its header: whatever it held is gone
            return 0;
        }
        const uint32_t magic = be32(h);
        const bool bigEndian = magic & 1;
        const uint32_t logSize = be32(h + 8);
        const bool sizeFits = logSize >= 512 && logSize <= 65536 && (logSize & (logSize - 1)) == 0 && (!size || logSize == size);
        uint32_t s0 = 0, s1 = 0;
        if ((magic & 0xFFFFFFFEu) == 0x377f0682u && be32(h + 4) == 3007000 && sizeFits) sum(bigEndian, h, 24, s0, s1);
        if ((magic & 0xFFFFFFFEu) != 0x377f0682u || be32(h + 4) != 3007000 || !sizeFits || s0 != be32(h + 24) || s1 != be32(h + 28)) {
            // A damaged header: the log is not read, and every commit it held is lost. Its frames
            // tell which pages they held, by the salts of the first.
            const uint32_t frameSize = size ? size : sizeFits ? logSize : 0;
            uint8_t first[24];
            if (!frameSize) logAll_ = logBytes > 32;
            else if (readAt(log_.get(), 32, first, sizeof first)) lostAfter(32, logBytes, frameSize, first + 8, true);
            else logAll_ = logBytes > 32;
            return 0;
        }
        std::unordered_map<uint32_t, uint64_t> pending;
        std::vector<uint8_t> frame(24 + size_t(logSize));
        uint32_t committed = 0;
        uint64_t committedEnd = 32, at = 32;
        bool stopped = false, damaged = false;  // at a frame that does not read (one of this log's)
        for (;; at += frame.size()) {
            if (!readAt(log_.get(), at, frame.data(), frame.size())) break;
            const uint8_t* f = frame.data();
            stopped = true;
            if (std::memcmp(f + 8, h + 16, 8) != 0) break;  // salts of an earlier log
            damaged = true;
            sum(bigEndian, f, 8, s0, s1);
            sum(bigEndian, f + 24, logSize, s0, s1);
            if (s0 != be32(f + 16) || s1 != be32(f + 20)) break;
            const uint32_t n = be32(f);
            if (n == 0) break;
            stopped = damaged = false;
            pending[n] = at + 24;
            if (const uint32_t pages = be32(f + 4)) {
                for (const auto& [p, offset] : pending) inLog_[p] = offset;
                pending.clear();
                committed = pages;
                committedEnd = at + frame.size();
            }
        }
        // Frames after the last commit that read, up to the log's end or frames of an earlier log,
        // are a transaction that never committed (the app stopped inside it): nothing of it was
        // kept. Anything else there is damage.
        if (stopped || at != logBytes) lostAfter(committedEnd, logBytes, logSize, h + 16, damaged);
        if (committed) size = logSize;
        else inLog_.clear();
        return committed;
    }

    // The frames of the log from `from` on (of `frameSize` pages, the log's salts `salts`), after
    // its last commit that read, `damaged` where one of them did not read: the pages of the
    // commits among them, lost with them; or, where not all of them can be told (a frame cut
    // short, a frame of other salts between them, frames after their last commit), that any page
    // may have been.
    void lostAfter(uint64_t from, uint64_t bytes, uint32_t frameSize, const uint8_t* salts, bool damaged) {
        const uint64_t step = 24 + uint64_t(frameSize);
        std::vector<uint32_t> pages;
        size_t committed = 0;
        bool gap = false, other = false;
        uint8_t f[24];
        for (uint64_t at = from; at < bytes; at += step) {
            if (bytes - at < step || !readAt(log_.get(), at, f, sizeof f)) {
                logAll_ = true;  // cut short
                return;
            }
            if (std::memcmp(f + 8, salts, 8) != 0) {
                other = true;
                continue;
            }
            if (other) gap = true;
            pages.push_back(be32(f));
            if (be32(f + 4)) committed = pages.size();
        }
        if (!damaged && !gap) return;
        if (gap || committed < pages.size()) {
            logAll_ = true;
            return;
        }
        pages.resize(committed);
        logPages_.insert(logPages_.end(), pages.begin(), pages.end());
    }

public:
    // What the log may have lost: the pages its lost commits held, or any page (logAll).
    const std::vector<uint32_t>& logPages() const { return logPages_; }
    bool logAll() const { return logAll_; }

private:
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
    std::vector<uint32_t> logPages_;
    bool logAll_ = false;
    uint32_t size_ = 0, usable_ = 0, count_ = 0, claimed_ = 0, encoding_ = 0, freeTrunk_ = 0, freeCount_ = 0;
    bool header_ = false;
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
    if (c.boolean) return t == 8 || t == 9;  // SQLite writes 0 and 1 as these, with no bytes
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

// The table a shape is of: one of a table's older layouts is named "<table>@<version>".
std::string realTableName(const std::string& shape) { return shape.substr(0, shape.find('@')); }

// The rows of the file's own tables (its schema, the store's meta table): a page of theirs
// holds no row of the store's.
const LeafShape& schemaRowShape() {
    static const LeafShape shape = [] {
        LeafColumn text;
        text.kinds = LeafColumn::Text;
        text.nullable = false;
        LeafColumn integer;
        integer.kinds = LeafColumn::Integer;
        integer.nullable = false;
        LeafColumn sql = text;
        sql.nullable = true;
        return LeafShape{text, text, text, integer, sql};
    }();
    return shape;
}

const LeafShape& metaRowShape() {
    static const LeafShape shape = [] {
        LeafColumn key;
        key.kinds = LeafColumn::Text;
        key.nullable = false;
        return LeafShape{key, LeafColumn{}};
    }();
    return shape;
}

// What became of each page of a file read without its schema, to tell the tables that may have
// lost rows no page gave back. Each table page is joined to the pages it names, so that a page
// that did not read is put down to the tables whose rows the pages beside it hold; a page that
// no page names could have been any table's (its root among them).
class PageAccount {
public:
    enum Kind : uint8_t { Unread, Leaf, TableInterior, Index, Other, Overflow, Free };

    // `tables` names the tables cells are told by; those from `firstOwn` on are the file's own.
    PageAccount(uint32_t count, std::vector<std::string> tables, size_t firstOwn)
        : kind_(size_t(count) + 1, Unread), next_(size_t(count) + 1, 0), tables_(std::move(tables)), firstOwn_(firstOwn) {}

    void setKind(uint32_t page, Kind kind, uint32_t next = 0) {
        kind_[page] = kind;
        next_[page] = next;
    }
    void names(uint32_t page, uint32_t child) { edges_.emplace_back(page, child); }
    void namedByIndex(uint32_t child) { byIndex_.push_back(child); }
    // A table page whose cells could not all be read: its lost rows are its tree's.
    void broken(uint32_t page) { unkept_.push_back({page, {}}); }
    // A cell of `page` that fits `table` alone (of the ones cells are told by).
    void owns(uint32_t page, int table) { owned_.emplace_back(page, table); }
    // A cell of leaf `page` that gave no row back, and the tables it fits.
    void unkept(uint32_t page, std::vector<int> fits) { unkept_.push_back({page, std::move(fits)}); }
    // A cell whose payload goes on in overflow pages from `first`.
    void spills(uint32_t first, uint64_t remaining) { spills_.emplace_back(first, remaining); }
    // A row of the file's schema: the top page of a table.
    void topPage(const std::string& table, int64_t page) { roots_[table] = page; }

    // Once every page was read: the tables (by their own names) that the tree `page` lies in is
    // told to be, by the cells on its pages that fit one table alone and by the schema's rows
    // naming the tree's top page. One name for a tree of one table; none or several where
    // nothing tells or damage mixed trees.
    std::set<std::string> treeTables(uint32_t page) {
        const auto count = static_cast<uint32_t>(kind_.size() - 1);
        if (treeUp_.empty()) {
            treeUp_.resize(size_t(count) + 1);
            for (uint32_t n = 0; n <= count; ++n) treeUp_[n] = n;
            auto tablePage = [&](uint32_t n) { return n >= 1 && n <= count && (kind_[n] == Leaf || kind_[n] == TableInterior); };
            for (const auto& [parent, child] : edges_)
                if (child <= count && tablePage(child)) treeUp_[treeRoot(child)] = treeRoot(parent);
            for (const auto& [at, table] : owned_) treeHeld_[treeRoot(at)].insert(realTableName(tables_[size_t(table)]));
            for (const auto& [table, top] : roots_)
                if (top >= 1 && top <= int64_t(count) && tablePage(uint32_t(top))) treeHeld_[treeRoot(uint32_t(top))].insert(table);
        }
        if (page < 1 || page > count) return {};
        auto at = treeHeld_.find(treeRoot(page));
        return at == treeHeld_.end() ? std::set<std::string>{} : at->second;
    }

    // Of `candidates`, the tables the tree `page` lies in may be of, where nothing on its pages
    // tells: its top page, which no page names, is the top of a table whose top page the schema
    // does not name as another one; a table whose top page read, and whose tree read whole
    // without this one, is not it.
    std::set<std::string> untoldTables(uint32_t page, const std::set<std::string>& candidates) {
        treeTables(page);
        const auto count = static_cast<uint32_t>(kind_.size() - 1);
        if (treeNamed_.empty()) {
            treeNamed_.assign(size_t(count) + 1, 0);
            for (const auto& [parent, child] : edges_) {
                if (child > count) continue;
                treeNamed_[child] = 1;
                if (kind_[child] != Leaf && kind_[child] != TableInterior) treeBroken_.insert(treeRoot(parent));
            }
            for (uint32_t child : byIndex_)
                if (child <= count) treeNamed_[child] = 1;
        }
        if (page < 1 || page > count) return {};
        const uint32_t top = treeRoot(page);
        if (treeNamed_[top]) return candidates;  // below a page of another kind: nothing tells
        std::set<std::string> out;
        for (const auto& table : candidates) {
            auto root = roots_.find(table);
            const bool elsewhere = root != roots_.end() && root->second >= 1 && root->second <= int64_t(count) &&
                                   uint32_t(root->second) != top &&
                                   (kind_[size_t(root->second)] == Leaf || kind_[size_t(root->second)] == TableInterior) &&
                                   !treeBroken_.count(treeRoot(uint32_t(root->second)));
            if (!elsewhere) out.insert(table);
        }
        return out;
    }

    // Once every page was read: the tables that may have lost rows, or all of them. `cut`: pages
    // of the file are missing past its end.
    void settle(bool cut, size_t overflowBytes, std::set<std::string>& unmet, bool& all) const {
        all = cut;
        const auto count = static_cast<uint32_t>(kind_.size() - 1);
        std::vector<uint8_t> kind = kind_;
        // The overflow pages of cells whose chains were not followed: they read as nothing.
        for (auto [n, remaining] : spills_) {
            while (remaining > 0 && n >= 2 && n <= count && kind[n] == Other) {
                kind[n] = Overflow;
                remaining -= std::min<uint64_t>(remaining, overflowBytes);
                n = next_[n];
            }
        }
        auto tablePage = [&](uint32_t n) { return n >= 1 && n <= count && (kind[n] == Leaf || kind[n] == TableInterior); };
        std::vector<uint32_t> up(size_t(count) + 1);
        for (uint32_t n = 0; n <= count; ++n) up[n] = n;
        auto root = [&](uint32_t n) {
            while (up[n] != n) n = up[n] = up[up[n]];
            return n;
        };
        std::vector<uint8_t> named(size_t(count) + 1, 0);
        for (const auto& [page, child] : edges_) {
            if (child > count) continue;
            named[child] = 1;
            if (tablePage(child)) up[root(child)] = root(page);
        }
        for (uint32_t child : byIndex_)
            if (child <= count) named[child] = 1;
        std::map<uint32_t, std::set<int>> held;  // per tree, the tables its cells fit alone
        for (const auto& [page, table] : owned_) held[root(page)].insert(table);
        // Where the schema's rows still read and name the top page of every table, each table's
        // tree is known from its top: a page lost past the end of the file or that no page names
        // is then one of a tree that names a page that did not read, or a top page itself.
        bool rooted = firstOwn_ > 0;
        for (size_t t = 0; t < firstOwn_; ++t) rooted = rooted && roots_.count(realTableName(tables_[t]));
        if (rooted) all = false;
        std::set<std::string> lostTops;
        for (size_t t = 0; rooted && t < firstOwn_; ++t) {
            const int64_t top = roots_.at(realTableName(tables_[t]));
            if (top < 1 || top > int64_t(count) || !tablePage(uint32_t(top))) lostTops.insert(tables_[t]);
            else held[root(uint32_t(top))].insert(static_cast<int>(t));
        }
        unmet.insert(lostTops.begin(), lostTops.end());
        auto flag = [&](std::set<int> tables) {
            if (tables.empty()) all = true;  // nothing tells whose it was
            for (int t : tables)
                if (size_t(t) < firstOwn_) unmet.insert(tables_[size_t(t)]);
        };
        auto heldBy = [&](uint32_t page) {
            auto at = held.find(root(page));
            return at == held.end() ? std::set<int>{} : at->second;
        };
        for (const auto& [page, child] : edges_)
            if (!tablePage(child)) flag(heldBy(page));
        for (const auto& cell : unkept_) {
            std::set<int> tables = heldBy(cell.page);
            tables.insert(cell.fits.begin(), cell.fits.end());
            flag(std::move(tables));
        }
        // Page 1 is the schema's top page whatever it holds.
        for (uint32_t n = 2; n <= count && !rooted; ++n)
            if ((kind[n] == Other || kind[n] == Unread) && !named[n]) all = true;
    }

private:
    struct Unkept {
        uint32_t page;
        std::vector<int> fits;
    };
    std::vector<uint8_t> kind_;
    std::vector<uint32_t> next_;
    std::vector<std::string> tables_;
    size_t firstOwn_;
    std::vector<std::pair<uint32_t, uint32_t>> edges_;
    std::vector<uint32_t> byIndex_;
    std::vector<std::pair<uint32_t, int>> owned_;
    std::vector<Unkept> unkept_;
    std::vector<std::pair<uint32_t, uint64_t>> spills_;
    std::map<std::string, int64_t> roots_;
    std::vector<uint32_t> treeUp_;
    std::map<uint32_t, std::set<std::string>> treeHeld_;
    std::vector<uint8_t> treeNamed_;
    std::set<uint32_t> treeBroken_;  // trees that name a page that did not read as a table page
    uint32_t treeRoot(uint32_t n) {
        while (treeUp_[n] != n) n = treeUp_[n] = treeUp_[treeUp_[n]];
        return n;
    }
};

// Page `n` (at p, its b-tree header at `head`), read without its schema and no table leaf: what
// it is, the pages it names, and where the overflow pages of its cells start.
void accountFor(PageAccount& account, const LeafPages& file, uint32_t n, const uint8_t* p, size_t head) {
    const size_t usable = file.usable();
    const uint8_t type = p[head];
    if (type != 0x05 && type != 0x02 && type != 0x0A) {
        account.setKind(n, PageAccount::Other, be32(p));  // an overflow page's next, maybe
        return;
    }
    const bool table = type == 0x05, interior = type != 0x0A;
    account.setKind(n, table ? PageAccount::TableInterior : PageAccount::Index);
    auto child = [&](uint32_t c) {
        if (table) account.names(n, c);
        else account.namedByIndex(c);
    };
    const size_t pointers = head + (interior ? 12 : 8), cells = be16(p + head + 3);
    if (pointers + 2 * cells > usable) {
        if (table) account.broken(n);
        return;
    }
    for (size_t c = 0; c < cells; ++c) {
        size_t pos = be16(p + pointers + 2 * c);
        if (pos < pointers + 2 * cells || pos + 4 > usable) {
            if (table) account.broken(n);
            continue;
        }
        if (interior) {
            child(be32(p + pos));
            pos += 4;
        }
        if (table) continue;
        // An index's cell, whose key may go on in overflow pages.
        uint64_t size = 0;
        if (!varint(p, usable, pos, size)) continue;
        const size_t local = file.localSize(size, false);
        if (local < size && usable - pos >= local + 4) account.spills(be32(p + pos + local), size - local);
    }
    if (interior) child(be32(p + head + 8));
}

// The first `columns` values of a record whose header (of serial types `types`) and those values
// lie in its first `local` bytes at p; false where they do not.
bool decodePrefix(const uint8_t* p, size_t local, const std::vector<uint64_t>& types, size_t columns, std::vector<Value>& out) {
    size_t pos = 0;
    uint64_t headerSize = 0;
    if (columns > types.size() || !varint(p, local, pos, headerSize) || headerSize > local) return false;
    uint64_t body = headerSize;
    for (size_t c = 0; c < columns; ++c) body += serialBytes(types[c]);
    if (body > local) return false;
    std::vector<uint8_t> bytes(p, p + body);
    // As a record of those columns alone: the header's size and types rewritten.
    std::vector<uint8_t> record;
    std::vector<uint8_t> header;
    auto put = [](std::vector<uint8_t>& to, uint64_t v) {
        uint8_t tmp[10];
        int n = 0;
        do {
            tmp[n++] = uint8_t(v & 0x7f);
            v >>= 7;
        } while (v && n < 9);
        for (int i = n - 1; i >= 0; --i) to.push_back(uint8_t(tmp[i] | (i ? 0x80 : 0)));
    };
    for (size_t c = 0; c < columns; ++c) put(header, types[c]);
    put(record, header.size() + 1);
    if (record.size() != 1) return false;
    record.insert(record.end(), header.begin(), header.end());
    record.insert(record.end(), bytes.begin() + static_cast<std::ptrdiff_t>(headerSize), bytes.end());
    return decodeRecord(record, out) && out.size() == columns;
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

bool integerFits(int64_t value, const LeafColumn& c) { return !c.boolean || value == 0 || value == 1; }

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
        if (const auto* n = std::get_if<int64_t>(&v); n && !integerFits(*n, shape[i])) return false;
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
    if (!path || !*path || !pages->open(path, pageSize) || pages->encoding() != 1) return;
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
        if (!readFreeList({})) findFreeTrunks({});
        return;
    }

    struct Root {
        std::string table;
        uint32_t page;
        bool isTable;
    };
    std::vector<Root> roots{{"sqlite_schema", 1, true}};
    {
        // Each tree under the store's name of its table, where its schema row, its table's name
        // or its declaration names one without regard to case, as SQLite takes names: a flipped
        // letter of one of them leaves the tree the table's. A row is a table's where it says so
        // or its declaration does (a flipped bit of its kind leaves the declaration).
        std::set<std::string> known;
        for (const auto& s : shapes_) known.insert(realTableName(s.first));
        auto storeName = [&](const std::string& name) -> const std::string* {
            for (const auto& k : known)
                if (sqlite3_stricmp(k.c_str(), name.c_str()) == 0) return &k;
            return nullptr;
        };
        sqlite3_stmt* s = nullptr;
        if (sqlite3_prepare_v2(old_, "SELECT type, name, tbl_name, sql, rootpage FROM sqlite_schema WHERE rootpage > 0", -1, &s, nullptr) !=
            SQLITE_OK) {
            sqlite3_finalize(s);
            return;
        }
        auto text = [&](int col) {
            const unsigned char* t = sqlite3_column_text(s, col);
            return t ? std::string(reinterpret_cast<const char*>(t)) : std::string();
        };
        int rc;
        while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
            const std::string type = text(0), name = text(1), table = text(2), sql = text(3);
            const bool declaresTable = sqlite3_strnicmp(sql.c_str(), "CREATE TABLE", 12) == 0;
            const bool isTable = declaresTable || (type == "table" && sqlite3_strnicmp(sql.c_str(), "CREATE", 6) != 0);
            std::string label = name;
            for (const std::string& n : {name, table, declaredName(sql)})
                if (const std::string* k = isTable ? storeName(n) : nullptr) {
                    label = *k;
                    break;
                }
            const auto root = sqlite3_column_int64(s, 4);
            roots.push_back({isTable ? label : std::string(), root > 0 && root <= int64_t(UINT32_MAX) ? uint32_t(root) : 0, isTable});
        }
        sqlite3_finalize(s);
        if (rc != SQLITE_DONE) return;
    }
    walked_ = true;

    size_t maxColumns = 0;
    for (const auto& s : shapes_) maxColumns = std::max(maxColumns, s.second.size());

    // Per page: 0 not reached yet, 1 in a tree, 2 read and refused. Each page is read once here.
    std::vector<uint8_t> state(size_t(count) + 1, 0);
    // The tree that took each page: a tree that runs into a page another took (or one refused)
    // is one SQLite may read another's rows through, under row ids its own rows have too.
    std::vector<int32_t> takenBy(size_t(count) + 1, -1);
    std::vector<std::pair<size_t, int32_t>> crossings;
    std::vector<uint8_t> page, over;
    std::vector<uint64_t> types;
    for (const Root& root : roots) {
        const auto self = static_cast<int32_t>(trees_.size());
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
                takenBy[next] = self;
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
        // Each page with the row ids its cells may hold, from the keys above it: (lo, hi], lo
        // only where `bounded`.
        struct Visit {
            uint32_t page;
            int64_t lo, hi;
            bool bounded;
        };
        std::vector<Visit> stack{{root.page, 0, INT64_MAX, false}};
        auto lost = [&] {
            tree.sound = false;
            tree.complete = false;
        };
        while (!stack.empty()) {
            const Visit at = stack.back();
            const uint32_t n = at.page;
            stack.pop_back();
            if (n >= 1 && n <= count && state[n] && takenBy[n] != self) crossings.emplace_back(size_t(self), takenBy[n]);
            if (n == 0 || n > count || state[n] || !file.page(n, page)) {
                lost();
                continue;
            }
            const uint8_t* p = page.data();
            const size_t head = n == 1 ? 100 : 0;
            const uint8_t type = p[head];
            if (root.isTable ? type != 0x05 && type != 0x0D : type != 0x02 && type != 0x0A) {
                state[n] = 2;
                lost();
                continue;
            }
            state[n] = 1;
            takenBy[n] = self;
            tree.pages.push_back(n);
            const bool interior = type == 0x05 || type == 0x02;
            const size_t pointers = head + (interior ? 12 : 8), cells = be16(p + head + 3);
            if (pointers + 2 * cells > usable) {
                lost();
                continue;
            }
            // A row id or key outside what the keys above allow, or not ascending: the page is not
            // (all) where it belongs, a page of the same kind written over it, or a key damaged.
            int64_t last = at.lo;
            bool any = at.bounded;
            auto inOrder = [&](int64_t id) {
                if ((any && id <= last) || id > at.hi) tree.complete = false;
                last = id;
                any = true;
            };
            for (size_t c = 0; c < cells; ++c) {
                size_t pos = be16(p + pointers + 2 * c);
                if (pos < pointers + 2 * cells || pos >= usable || (interior && usable - pos < 4)) {
                    lost();
                    // SQLite reads such a pointer anyway, masked to the page, and answers the row
                    // id it finds there with whatever follows as its record: no row of that id
                    // may then come through the tree (its true cell is read from the leaf).
                    if (type == 0x0D && shape) {
                        size_t masked = pos & (page.size() - 1);
                        uint64_t size = 0, rowid = 0;
                        if (varint(p, page.size(), masked, size) && varint(p, page.size(), masked, rowid))
                            note(static_cast<int64_t>(rowid), CellFit::Misfit);
                    }
                    continue;
                }
                if (interior) {
                    const uint32_t child = be32(p + pos);
                    pos += 4;
                    if (type == 0x05) {
                        uint64_t key = 0;
                        if (!varint(p, usable, pos, key)) {
                            tree.complete = false;
                            stack.push_back({child, 0, INT64_MAX, false});
                            continue;
                        }
                        const int64_t from = last;
                        const bool fromBounded = any;
                        inOrder(static_cast<int64_t>(key));
                        stack.push_back({child, from, static_cast<int64_t>(key), fromBounded});
                        continue;
                    }
                    stack.push_back({child, 0, INT64_MAX, false});
                }
                uint64_t size = 0, rowid = 0;
                if (!varint(p, usable, pos, size) || (type == 0x0D && !varint(p, usable, pos, rowid)) || size > maxPayload) {
                    lost();
                    continue;
                }
                const size_t local = file.localSize(size, type == 0x0D);
                if (usable - pos < local + (local < size ? 4 : 0)) {
                    lost();
                    continue;
                }
                if (type == 0x0D) inOrder(static_cast<int64_t>(rowid));
                // A record whose overflow pages do not read whole (one written over, the chain
                // running into another's) would read through the tree with their bytes.
                const bool whole = local == size || chain(be32(p + pos + local), size - local);
                if (shape) {
                    const Header h = recordHeader(p + pos, local, size, maxColumns, types);
                    const bool fitsOwn = h == Header::Read && typesFit(types, *shape);
                    note(static_cast<int64_t>(rowid), !whole                ? CellFit::Misfit
                                                      : h == Header::Spills ? CellFit::Unknown
                                                      : fitsOwn             ? CellFit::Fits
                                                                            : CellFit::Misfit);
                    // A row of another table on one of this table's leaves: a page written over
                    // this one, whose own rows are gone and cannot be counted.
                    if (h == Header::Read && !fitsOwn)
                        for (const auto& other : shapes_)
                            if (&other.second != shape && typesFit(types, other.second)) {
                                tree.complete = false;
                                break;
                            }
                }
            }
            if (type == 0x05) stack.push_back({be32(p + head + 8), last, at.hi, any});
            else if (type == 0x02) stack.push_back({be32(p + head + 8), 0, INT64_MAX, false});
        }
    }
    // Two trees that share a page: which rows SQLite reads through either is not told by the
    // row ids the walk noted, so neither tree is trusted (their rows are read from the leaves).
    for (const auto& [reacher, owner] : crossings)
        for (int32_t t : {static_cast<int32_t>(reacher), owner}) {
            if (t < 0) continue;
            trees_[size_t(t)].trusted = false;
            trees_[size_t(t)].sound = false;
            trees_[size_t(t)].complete = false;
        }
    if (!readFreeList(state)) findFreeTrunks(state);
}

bool LeafSalvage::readFreeList(const std::vector<uint8_t>& inTrees) {
    // Its trunks, each once, and the leaves they list. False where the file's header does not
    // read, or its list does not add up to the count there or names a page of a tree.
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const uint32_t perTrunk = file.usable() / 4 - 2;
    std::vector<uint32_t> listed;
    std::unordered_set<uint32_t> seen;
    std::vector<uint8_t> trunk;
    auto inATree = [&](uint32_t n) { return n < inTrees.size() && inTrees[n] == 1; };
    for (uint32_t t = file.firstFreeTrunk(); t; t = be32(trunk.data())) {
        if (t > count || inATree(t) || !seen.insert(t).second || listed.size() >= file.freePageCount() || !file.page(t, trunk)) return false;
        const uint32_t leaves = be32(trunk.data() + 4);
        if (leaves > perTrunk) return false;
        listed.push_back(t);
        for (uint32_t i = 0; i < leaves; ++i) {
            const uint32_t leaf = be32(trunk.data() + 8 + 4 * i);
            if (leaf < 2 || leaf > count || inATree(leaf)) return false;
            listed.push_back(leaf);
        }
    }
    if (!file.hasHeader() || listed.size() != file.freePageCount()) return false;
    freePages_ = std::move(listed);
    return true;
}

void LeafSalvage::findFreeTrunks(const std::vector<uint8_t>& inTrees) {
    // The header that names the free list did not read (page 1 damaged, say): the list's trunk
    // pages are found by their form, each page read once, so that the rows a freed page still
    // holds (pages freed without being cleared) do not come back as rows. A trunk names the next
    // trunk (or none) and up to a page's worth of other pages of the file, none twice; a page that
    // only looks so excludes the rows of the pages it names, which is a loss, never a wrong row.
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const uint32_t perTrunk = file.usable() / 4 - 2;
    auto inATree = [&](uint32_t n) { return n < inTrees.size() && inTrees[n] == 1; };
    std::vector<uint8_t> trunk;
    std::unordered_set<uint32_t> free, named;
    for (uint32_t n = 2; n <= count; ++n) {
        if (inATree(n) || !file.page(n, trunk)) continue;
        const uint32_t next = be32(trunk.data()), leaves = be32(trunk.data() + 4);
        if (next == n || (next != 0 && (next < 2 || next > count)) || leaves == 0 || leaves > perTrunk) continue;
        named.clear();
        bool form = true;
        for (uint32_t i = 0; i < leaves && form; ++i) {
            const uint32_t leaf = be32(trunk.data() + 8 + 4 * i);
            form = leaf >= 2 && leaf <= count && leaf != n && !inATree(leaf) && named.insert(leaf).second;
        }
        if (!form) continue;
        free.insert(n);
        free.insert(named.begin(), named.end());
    }
    freePages_.assign(free.begin(), free.end());
    std::sort(freePages_.begin(), freePages_.end());
}

bool LeafSalvage::inOwnTree(const std::string& table, int64_t rowid) const {
    // With the schema read but its trees not walked (the pages did not read as the store writes
    // them), nothing tells whose a row SQLite gives is.
    if (!walked_) return !schemaReads_;
    for (const Tree& tree : trees_) {
        if (tree.table != table) continue;
        if (!tree.trusted) return false;
        auto at = tree.cells.find(rowid);
        return at != tree.cells.end() && at->second != CellFit::Misfit;
    }
    return true;  // not a tree the file names: nothing to tell
}

bool LeafSalvage::mayHaveLostUnmet(const std::string& table) const {
    if (!pages_) return true;
    if (!walked_) return !accounted_ || unmetAll_ || unmet_.count(table);
    for (const Tree& tree : trees_)
        if (tree.table == table) return !tree.complete;
    return true;  // no tree of its own: none of its pages could be told
}

bool LeafSalvage::lostInLog(const std::string& table) const {
    if (!pages_ || pages_->logAll()) return pages_ != nullptr;
    const auto& lost = pages_->logPages();
    if (lost.empty()) return false;
    if (!walked_) return true;
    const std::unordered_set<uint32_t> inLost(lost.begin(), lost.end());
    for (const Tree& tree : trees_) {
        if (tree.table != table) continue;
        for (uint32_t n : tree.pages)
            if (inLost.count(n)) return true;
    }
    return false;
}

std::optional<int64_t> LeafSalvage::leafSchemaVersion() const {
    if (metaVersions_) return std::nullopt;
    return metaVersion_;
}

const std::map<std::string, std::set<std::string>>& LeafSalvage::leafDeclarations() const { return leafDeclarations_; }

std::vector<int64_t> LeafSalvage::treeRows(const std::string& table) const {
    std::vector<int64_t> out;
    for (const Tree& tree : trees_) {
        if (tree.table != table) continue;
        for (const auto& cell : tree.cells) out.push_back(cell.first);
        break;
    }
    return out;
}

std::map<std::string, std::vector<LeafRow>> LeafSalvage::looseRows(const std::set<std::string>& wanted) {
    std::map<std::string, std::vector<LeafRow>> out;
    if (!pages_ || wanted.empty()) return out;
    const LeafPages& file = *pages_;
    const uint32_t count = file.count();
    const size_t usable = file.usable();
    const uint64_t maxPayload = uint64_t(count) * usable;

    std::vector<uint8_t> taken(size_t(count) + 1, 0);
    std::set<std::string> wantedTables;
    for (const auto& name : wanted) wantedTables.insert(realTableName(name));
    for (const Tree& tree : trees_)
        if (tree.table.empty() || !wantedTables.count(tree.table))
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

    // Without trees walked, every page is read here: what became of each tells the tables that
    // may have lost rows that were never met. Cells are told by the tables read here and by the
    // file's own.
    std::unique_ptr<PageAccount> account;
    if (!walked_) {
        std::vector<std::string> names;
        for (const auto& s : shapes) names.push_back(s.first);
        names.push_back("sqlite_schema");
        names.push_back("_phone_meta");
        account = std::make_unique<PageAccount>(count, std::move(names), shapes.size());
        maxColumns = std::max(maxColumns, schemaRowShape().size());
        for (uint32_t n : freePages_) account->setKind(n, PageAccount::Free);
    }
    // The tables a cell's types fit; with the page account, the file's own where none of those.
    std::vector<int> fitting;
    auto fitsOf = [&](const std::vector<uint64_t>& t) {
        fitting.clear();
        for (size_t i = 0; i < shapes.size(); ++i)
            if (typesFit(t, shapes[i].second)) fitting.push_back(static_cast<int>(i));
        if (account && fitting.empty()) {
            if (typesFit(t, schemaRowShape())) fitting.push_back(static_cast<int>(shapes.size()));
            else if (typesFit(t, metaRowShape())) fitting.push_back(static_cast<int>(shapes.size() + 1));
        }
    };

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
        std::vector<int> fits;  // kept for the page account only
    };
    std::vector<Cell> cells;
    std::vector<size_t> offsets;
    struct Candidate {
        uint32_t page;
        int owner;
        int64_t rowid;
    };
    std::vector<Candidate> candidates;  // rows found on leaves, for the page account
    struct Ambiguous {
        uint32_t page;
        int64_t rowid;
        std::vector<int> fits;
        std::vector<Value> values;
    };
    std::vector<Ambiguous> ambiguous;  // cells that fit several tables, for their trees to tell
    for (uint64_t at = 1; at <= count; ++at) {
        const auto n = static_cast<uint32_t>(at);
        if (taken[n] || state[n] == 3) continue;
        if (!file.page(n, page)) {
            if (account) account->setKind(n, PageAccount::Other);
            continue;
        }
        const uint8_t* p = page.data();
        const size_t head = n == 1 ? 100 : 0;
        if (p[head] != 0x0D) {
            state[n] = 2;
            if (account) accountFor(*account, file, n, p, head);
            continue;
        }
        state[n] = 1;
        if (account) account->setKind(n, PageAccount::Leaf);
        const size_t pointers = head + 8, count16 = be16(p + head + 3);
        if (pointers + 2 * count16 > usable) {
            if (account) account->broken(n);
            continue;
        }
        // Each place a pointer names is read once, however many pointers name it.
        offsets.clear();
        for (size_t c = 0; c < count16; ++c) {
            const size_t pos = be16(p + pointers + 2 * c);
            if (pos >= pointers + 2 * count16 && pos < usable) offsets.push_back(pos);
            else if (account) account->broken(n);
        }
        std::sort(offsets.begin(), offsets.end());
        offsets.erase(std::unique(offsets.begin(), offsets.end()), offsets.end());
        cells.clear();
        for (size_t start : offsets) {
            size_t pos = start;
            uint64_t size = 0, rowid = 0;
            if (!varint(p, usable, pos, size) || !varint(p, usable, pos, rowid) || size > maxPayload) {
                if (account) account->broken(n);
                continue;
            }
            const size_t local = file.localSize(size, true);
            const bool spills = local < size;
            if (usable - pos < local + (spills ? 4 : 0)) {
                if (account) account->broken(n);
                continue;
            }
            if (account && spills) account->spills(be32(p + pos + local), size - local);
            // Told by its header alone, before any value is copied or any overflow page read.
            if (recordHeader(p + pos, local, size, maxColumns, types) != Header::Read) {
                if (account) account->broken(n);
                continue;
            }
            fitsOf(types);
            if (account && fitting.size() == 1) account->owns(n, fitting[0]);
            if (account && fitting.size() == 1 && size_t(fitting[0]) == shapes.size() + 1) {
                // The store's meta row: the schema version a file without its schema was written at.
                std::vector<Value> row;
                if (decodePrefix(p + pos, local, types, 2, row) && std::get<std::string>(row[0]) == "schemaVersion") {
                    const auto* v = std::get_if<int64_t>(&row[1]);
                    if (!v || (metaVersion_ && *metaVersion_ != *v)) metaVersions_ = true;
                    else metaVersion_ = *v;
                }
            }
            if (account && fitting.size() == 1 && size_t(fitting[0]) == shapes.size()) {
                // A row of the schema: its type, name and top page lie before its text, on the leaf.
                std::vector<Value> row;
                if (decodePrefix(p + pos, local, types, 4, row) && std::get<std::string>(row[0]) == "table") {
                    account->topPage(std::get<std::string>(row[1]), std::get<int64_t>(row[3]));
                    std::vector<Value> whole;
                    if (decodePrefix(p + pos, local, types, 5, whole))
                        if (const auto* sql = std::get_if<std::string>(&whole[4])) leafDeclarations_[std::get<std::string>(row[1])].insert(*sql);
                }
            }
            if (fitting.empty() || size_t(fitting[0]) >= shapes.size()) {
                // Of no table read here: a row of the file's own tables, or one damaged.
                if (account && fitting.empty()) account->broken(n);
                continue;
            }
            cells.push_back({start, pos + local + (spills ? 4 : 0), pos, local, size, static_cast<int64_t>(rowid),
                             fitting.size() == 1 ? fitting[0] : -1, account ? fitting : std::vector<int>{}});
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
            // A cell that fits several tables is read, and told by its tree once every page is
            // read (without the schema only: the tables it may be are fewer with it).
            const bool told = cell.owner < 0 && account &&
                              std::any_of(cell.fits.begin(), cell.fits.end(), [&](int t) { return wanted.count(shapes[size_t(t)].first) > 0; });
            if (overlaps[i] || (cell.owner < 0 && !told)) {
                if (account) account->unkept(n, cell.fits);
                continue;
            }
            if (!told && !wanted.count(shapes[size_t(cell.owner)].first)) continue;
            // Until it is kept, a row that did not come back.
            auto notKept = [&] {
                if (account) account->unkept(n, cell.fits);
            };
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
                    if (account) account->setKind(next, PageAccount::Overflow);
                    const size_t take = size_t(std::min<uint64_t>(cell.size - payload.size(), usable - 4));
                    const uint32_t after = be32(over.data());
                    payload.insert(payload.end(), over.begin() + 4, over.begin() + 4 + static_cast<std::ptrdiff_t>(take));
                    if (payload.size() == cell.size ? after != 0 : after < 2 || after > count) {
                        whole = false;
                        break;
                    }
                    next = after;
                }
                if (!whole) {
                    notKept();
                    continue;
                }
            }
            if (told) {
                if (decodeRecord(payload, values)) ambiguous.push_back({n, cell.rowid, cell.fits, values});
                else notKept();
                continue;
            }
            const auto& [name, shape] = shapes[size_t(cell.owner)];
            if (!decodeRecord(payload, values) || !fits(values, shape)) {
                notKept();
                continue;
            }
            auto& table = found[name];
            auto row = table.find(cell.rowid);
            if (row == table.end()) table.emplace(cell.rowid, values);
            else if (row->second && *row->second != values) row->second.reset();  // two versions: neither is sure
            if (account) candidates.push_back({n, cell.owner, cell.rowid});
        }
    }
    if (account) {
        // A leaf holds the rows of one table: a cell that fits several is that of the one table
        // its tree is told to be, by the cells on its pages that fit one table alone or by the
        // schema's row naming its top page; where nothing on it tells, of the one table its top
        // page can be the top of. Else it is no one's.
        for (auto& a : ambiguous) {
            std::set<std::string> tree = account->treeTables(a.page);
            if (tree.empty()) {
                std::set<std::string> names;
                for (int t : a.fits) names.insert(realTableName(shapes[size_t(t)].first));
                tree = account->untoldTables(a.page, names);
            }
            int owner = -1;
            if (tree.size() == 1)
                for (int t : a.fits)
                    if (realTableName(shapes[size_t(t)].first) == *tree.begin()) owner = owner < 0 ? t : -2;
            if (owner < 0 || !wanted.count(shapes[size_t(owner)].first) || !fits(a.values, shapes[size_t(owner)].second)) {
                account->unkept(a.page, a.fits);
                continue;
            }
            auto& table = found[shapes[size_t(owner)].first];
            auto row = table.find(a.rowid);
            if (row == table.end()) table.emplace(a.rowid, std::move(a.values));
            else if (row->second && *row->second != a.values) row->second.reset();
            candidates.push_back({a.page, owner, a.rowid});
        }
        for (const auto& c : candidates) {
            const auto& rows = found[shapes[size_t(c.owner)].first];
            auto row = rows.find(c.rowid);
            if (row == rows.end() || !row->second) account->unkept(c.page, {c.owner});
        }
        account->settle(file.claimed() > count, usable - 4, unmet_, unmetAll_);
        accounted_ = true;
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
