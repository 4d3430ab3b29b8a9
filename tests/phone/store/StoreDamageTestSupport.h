#pragma once
// Damage made by hand in a closed store file, for the salvage tests of the store and of the app
// and its fuzz target: where each row lies, the kinds of damage a phone's flash or a misdirected
// write leaves, and a judge of what a salvage kept.
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include <sqlite3.h>

#include "phone/store/SQLiteDatabase.h"

namespace storedamage {

// The leaf pages of a table, in page order, and the page size.
inline std::pair<std::vector<long>, long> leavesOf(const std::string& file, const std::string& table) {
    phone::SQLiteDatabase raw(file);
    std::vector<long> pages;
    for (const auto& row : raw.query("SELECT pageno FROM dbstat WHERE name = ? AND pagetype = 'leaf' ORDER BY pageno", {table}))
        pages.push_back(row["pageno"].get<long>());
    return {pages, raw.query("SELECT page_size FROM pragma_page_size")[0]["page_size"].get<long>()};
}

// Where the row of a table lies in a closed file whose log is emptied into it.
struct CellPlace {
    long page = 0;               // its leaf
    long start = 0, end = 0;     // the bytes of its cell, as offsets in the file
    long record = 0;             // where its record starts (the size of its header)
    long pointersEnd = 0;        // the end of its leaf's header and cell pointers
    long headerEnd = 0;          // the end of its record's header
    std::vector<std::pair<long, long>> values;  // the bytes of each value on its leaf (none for one past it)
    std::vector<long> overflow;  // its overflow pages, in order
};

// Each row of `table` by row id, read from the table's leaf pages.
inline std::map<int64_t, CellPlace> cellPlaces(const std::string& file, const std::string& table) {
    auto [pages, size] = leavesOf(file, table);
    std::ifstream in(file, std::ios::binary);
    std::map<int64_t, CellPlace> out;
    std::string page(static_cast<size_t>(size), '\0');
    auto u16 = [&](size_t at) { return size_t(uint8_t(page[at]) << 8 | uint8_t(page[at + 1])); };
    auto u32 = [](const std::string& p, size_t at) {
        return long(uint8_t(p[at])) << 24 | long(uint8_t(p[at + 1])) << 16 | long(uint8_t(p[at + 2])) << 8 | long(uint8_t(p[at + 3]));
    };
    const size_t usable = static_cast<size_t>(size);  // the store reserves no bytes at a page's end
    for (long n : pages) {
        in.seekg((n - 1) * size);
        in.read(page.data(), size);
        const size_t head = n == 1 ? 100 : 0;
        for (size_t c = 0; c < u16(head + 3); ++c) {
            CellPlace place;
            place.page = n;
            place.pointersEnd = (n - 1) * size + static_cast<long>(head + 8 + 2 * u16(head + 3));
            size_t pos = u16(head + 8 + 2 * c);
            place.start = (n - 1) * size + static_cast<long>(pos);
            auto varint = [&] {
                uint64_t v = 0;
                for (int i = 0; i < 9; ++i) {
                    const uint8_t b = uint8_t(page[pos++]);
                    v = i == 8 ? v << 8 | b : v << 7 | (b & 0x7f);
                    if (i == 8 || !(b & 0x80)) break;
                }
                return v;
            };
            const uint64_t payload = varint();
            const auto rowid = static_cast<int64_t>(varint());
            place.record = (n - 1) * size + static_cast<long>(pos);
            const size_t maxLocal = usable - 35, minLocal = (usable - 12) * 32 / 255 - 23;
            size_t local = static_cast<size_t>(payload);
            if (payload > maxLocal) {
                const size_t k = minLocal + (payload - minLocal) % (usable - 4);
                local = k <= maxLocal ? k : minLocal;
            }
            place.end = place.record + static_cast<long>(local) + (local < payload ? 4 : 0);
            const size_t record = pos;
            {
                // The record's header, then each value's bytes (those on this page).
                const uint64_t headerSize = varint();
                size_t body = record + static_cast<size_t>(headerSize);
                place.headerEnd = place.record + static_cast<long>(headerSize);
                while (pos < record + headerSize) {
                    const uint64_t t = varint();
                    static constexpr size_t kBytes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0, 0, 0};
                    const size_t n = t < 12 ? kBytes[t] : static_cast<size_t>((t - 12) / 2);
                    const size_t end = std::min(body + n, record + local);
                    place.values.emplace_back((place.page - 1) * size + static_cast<long>(std::min(body, end)),
                                              (place.page - 1) * size + static_cast<long>(end));
                    body += n;
                }
            }
            if (local < payload) {
                long next = u32(page, record + local);
                std::string over(static_cast<size_t>(size), '\0');
                for (uint64_t left = payload - local; next && left > 0; left -= std::min<uint64_t>(left, usable - 4)) {
                    place.overflow.push_back(next);
                    in.seekg((next - 1) * size);
                    in.read(over.data(), size);
                    next = u32(over, 0);
                }
            }
            out[rowid] = place;
        }
    }
    return out;
}

// Where in the file the record of each row of `table` starts (the size of its header), by row id.
inline std::map<int64_t, long> recordOffsets(const std::string& file, const std::string& table) {
    std::map<int64_t, long> out;
    for (const auto& [rowid, place] : cellPlaces(file, table)) out[rowid] = place.record;
    return out;
}

inline void setByte(const std::string& file, long offset, char value) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.put(value);
}

// The record at `offset` (from recordOffsets) no longer reads, though its row is still found by
// its id: its header claims more bytes than the record holds.
inline void damageRecordHeader(const std::string& file, long offset) { setByte(file, offset, '\xFF'); }

// What a damage changed: the byte ranges written, as [start, end) offsets in one file, and among
// them those changed in place (flipped bits: the bytes there hold what they held, damaged; every
// other write puts bytes of another place, or none, where a row was).
struct Damaged {
    std::vector<std::pair<long, long>> ranges, flipped;
    std::vector<std::pair<long, long>> copies;  // (from, to): page `from` written over page `to`, in order
    static bool overlaps(const std::vector<std::pair<long, long>>& in, long start, long end) {
        for (const auto& [a, b] : in)
            if (a < end && start < b) return true;
        return false;
    }
    bool touches(long start, long end) const { return overlaps(ranges, start, end); }
    // Bytes flipped in [start, end) or, where those bytes lie on a page copied elsewhere, in that
    // copy: a row read from the copy holds the flips made there.
    bool flips(long start, long end, long pageSize = 0) const {
        if (overlaps(flipped, start, end)) return true;
        if (!pageSize || copies.empty()) return false;
        std::set<long> pages{start / pageSize + 1};
        for (const auto& [from, to] : copies)
            if (pages.count(from)) pages.insert(to);
        for (long page : pages)
            if (const long shift = (page - 1 - start / pageSize) * pageSize; shift && overlaps(flipped, start + shift, end + shift))
                return true;
        return false;
    }
    // Whether it changed anything of the row at `place` in a file of `pageSize` pages: its cell,
    // its overflow pages, or its leaf's header and cell pointers (which may then point elsewhere).
    bool touches(const CellPlace& place, long pageSize) const {
        if (touches(place.start, place.end) || touches((place.page - 1) * pageSize, place.pointersEnd)) return true;
        for (long n : place.overflow)
            if (touches((n - 1) * pageSize, n * pageSize)) return true;
        return false;
    }
    // Whether it flipped bytes of the row's cell or its overflow pages.
    bool flips(const CellPlace& place, long pageSize) const {
        if (flips(place.start, place.end, pageSize)) return true;
        for (long n : place.overflow)
            if (flips((n - 1) * pageSize, n * pageSize)) return true;
        return false;
    }
    void add(long start, long end) { ranges.emplace_back(start, end); }
    void add(const Damaged& more) {
        ranges.insert(ranges.end(), more.ranges.begin(), more.ranges.end());
        flipped.insert(flipped.end(), more.flipped.begin(), more.flipped.end());
        copies.insert(copies.end(), more.copies.begin(), more.copies.end());
    }
};

inline std::string readBytes(const std::string& file, long offset, long n) {
    std::ifstream in(file, std::ios::binary);
    in.seekg(offset);
    std::string out(static_cast<size_t>(n), '\0');
    in.read(out.data(), n);
    out.resize(static_cast<size_t>(in.gcount()));
    return out;
}

inline void writeBytes(const std::string& file, long offset, const std::string& bytes) {
    std::fstream f(file, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(offset);
    f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Page `page` (from 1) of `size` bytes set to `bytes` (a string of one byte repeated, say).
inline Damaged overwritePage(const std::string& file, long page, long size, const std::string& bytes) {
    writeBytes(file, (page - 1) * size, bytes);
    Damaged d;
    d.add((page - 1) * size, page * size);
    return d;
}

inline Damaged randomPage(const std::string& file, long page, long size, std::mt19937& random) {
    std::string noise(static_cast<size_t>(size), '\0');
    for (char& b : noise) b = static_cast<char>(random());
    return overwritePage(file, page, size, noise);
}

// The file cut at `bytes`: what a write that never reached the disk leaves. A page cut short is
// lost whole.
inline Damaged cutAt(const std::string& file, long bytes, long pageSize) {
    const auto was = static_cast<long>(std::filesystem::file_size(file));
    std::filesystem::resize_file(file, static_cast<uintmax_t>(bytes));
    Damaged d;
    d.add(bytes / pageSize * pageSize, was);
    return d;
}

// `count` of the cell pointers of leaf `page` set past the page's end, the rest as they were (on
// a page that is no leaf, two bytes changed in place each).
inline Damaged pointersPastTheEnd(const std::string& file, long page, long size, size_t count, std::mt19937& random) {
    const long head = (page - 1) * size + (page == 1 ? 100 : 0);
    const std::string header = readBytes(file, head, 8);
    const size_t room = static_cast<size_t>(size - (page == 1 ? 100 : 0) - 8) / 2;
    const size_t cells = std::min(room, size_t(uint8_t(header[3]) << 8 | uint8_t(header[4])));
    std::vector<size_t> which(cells);
    for (size_t i = 0; i < cells; ++i) which[i] = i;
    std::shuffle(which.begin(), which.end(), random);
    Damaged d;
    for (size_t i = 0; i < std::min(count, cells); ++i) {
        const auto past = static_cast<uint16_t>(size + static_cast<long>(random() % static_cast<uint32_t>(65536 - size)));
        const long at = head + 8 + 2 * static_cast<long>(which[i]);
        writeBytes(file, at, std::string{char(past >> 8), char(past & 0xff)});
        d.add(at, at + 2);
        d.flipped.emplace_back(at, at + 2);  // in place: on a page that is no leaf, a row's bytes
    }
    return d;
}

// `count` bytes at random offsets of [begin, end) each changed to another value.
inline Damaged flipBytes(const std::string& file, size_t count, long begin, long end, std::mt19937& random) {
    Damaged d;
    for (size_t i = 0; i < count; ++i) {
        const long at = begin + static_cast<long>(random() % static_cast<uint32_t>(end - begin));
        const char was = readBytes(file, at, 1)[0];
        writeBytes(file, at, std::string(1, static_cast<char>(was ^ static_cast<char>(1 + random() % 255))));
        d.add(at, at + 1);
        d.flipped.emplace_back(at, at + 1);
    }
    return d;
}

// Page `from` written over page `to`: a write that went to the wrong place.
inline Damaged copyPage(const std::string& file, long from, long to, long size) {
    Damaged d = overwritePage(file, to, size, readBytes(file, (from - 1) * size, size));
    d.copies.emplace_back(from, to);
    return d;
}

// Leaf `page` of a file of `pageSize` pages written over with a crafted one: as many cell pointers
// as fit, all naming one copy of the row at `place` (a cell with overflow pages), whose payload and
// column `column` of its record (a text or a blob) each claim one overflow page more than its chain
// holds (which keeps the part on the leaf as long as it was), so that no cell reads the chain
// whole. Answers the cells, 0 where the sizes would not grow in place.
inline size_t craftLeafOfOneCell(const std::string& file, long page, long pageSize, const CellPlace& place, size_t column) {
    std::string cell = readBytes(file, place.start, place.end - place.start);
    auto length = [&](size_t pos) {
        size_t n = 1;
        while (pos + n - 1 < cell.size() && uint8_t(cell[pos + n - 1]) & 0x80) ++n;
        return n;
    };
    auto grow = [&](size_t pos, uint64_t by) {
        const size_t n = length(pos);
        uint64_t v = 0;
        for (size_t i = 0; i < n; ++i) v = v << 7 | (uint8_t(cell[pos + i]) & 0x7f);
        v += by;
        for (size_t i = n; i-- > 0; v >>= 7) cell[pos + i] = char((v & 0x7f) | (i == n - 1 ? 0 : 0x80));
        return v == 0;  // false where it needs more bytes than it had
    };
    // The record's header: its size, then a serial type a column.
    size_t at = static_cast<size_t>(place.record - place.start);
    at += length(at);
    for (size_t c = 0; c < column; ++c) at += length(at);
    const uint64_t more = static_cast<uint64_t>(pageSize) - 4;
    if (!grow(0, more) || !grow(at, 2 * more)) return 0;
    std::string leaf(static_cast<size_t>(pageSize), '\0');
    const size_t cells = (leaf.size() - 8 - cell.size()) / 2, start = leaf.size() - cell.size();
    leaf[0] = '\x0D';
    leaf[3] = char(cells >> 8);
    leaf[4] = char(cells & 0xff);
    for (size_t c = 0; c < cells; ++c) {
        leaf[8 + 2 * c] = char(start >> 8);
        leaf[9 + 2 * c] = char(start & 0xff);
    }
    std::copy(cell.begin(), cell.end(), leaf.begin() + static_cast<std::ptrdiff_t>(start));
    overwritePage(file, page, pageSize, leaf);
    return cells;
}

// A list table's rows (their row ids are the salvage's own).
inline bool isListTable(const std::string& table) { return table.rfind("_list_", 0) == 0; }

using Row = std::vector<std::string>;
using TableRows = std::map<std::string, std::vector<Row>>;

// Every row of a table of a closed file, each value as its type and bytes (`select` the columns);
// none where the file or the table does not open.
inline std::vector<Row> rowsOf(const std::string& file, const std::string& table, const std::string& select = "*") {
    std::vector<Row> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
        sqlite3_prepare_v2(db, ("SELECT " + select + " FROM " + table).c_str(), -1, &s, nullptr) != SQLITE_OK) {
        sqlite3_finalize(s);
        sqlite3_close(db);
        return rows;
    }
    while (sqlite3_step(s) == SQLITE_ROW) {
        auto& row = rows.emplace_back();
        for (int i = 0; i < sqlite3_column_count(s); ++i) {
            const std::string type = std::to_string(sqlite3_column_type(s, i)) + ":";  // before the blob converts it
            const auto* bytes = static_cast<const char*>(sqlite3_column_blob(s, i));
            row.push_back(type + std::string(bytes ? bytes : "", static_cast<size_t>(sqlite3_column_bytes(s, i))));
        }
    }
    sqlite3_finalize(s);
    sqlite3_close(db);
    return rows;
}


// What a salvage kept, judged against the undamaged file: rows as they were, rows whose bytes
// the damage changed (their values may be damaged too: nothing tells), and rows that were not in
// the file at all, which a salvage must never give.
struct Judged {
    size_t asTheyWere = 0, damagedKept = 0, notInTheFile = 0, lost = 0, touched = 0;
    size_t lostUntouched = 0;  // rows lost though the damage left their bytes as they were
    std::string firstWrong;
};

inline Judged judge(const TableRows& original, const std::map<std::string, std::map<int64_t, CellPlace>>& places, const Damaged& damage,
             long pageSize, const TableRows& salvaged) {
    Judged j;
    for (const auto& kept : salvaged) {
        // Named, not bound: the lambdas below take them (clang captures no structured binding).
        const std::string& table = kept.first;
        const std::vector<Row>& rows = kept.second;
        std::map<Row, size_t> unmatched;
        for (const auto& row : original.at(table)) ++unmatched[row];
        // The rows the damage touched, as they were.
        std::vector<const Row*> touched;
        std::map<int64_t, const Row*> byId;
        const auto& placed = places.count(table) ? places.at(table) : std::map<int64_t, CellPlace>{};
        const auto& was = original.at(table);
        for (const auto& row : was) {
            const int64_t id = isListTable(table) ? 0 : std::stoll(row[0].substr(2));
            if (!isListTable(table)) byId[id] = &row;
        }
        std::vector<const Row*> flippedRows;  // those whose bytes it flipped
        auto note = [&](const CellPlace& place, const Row* row) {
            if (damage.touches(place, pageSize)) touched.push_back(row);
            if (damage.flips(place, pageSize)) flippedRows.push_back(row);
        };
        if (isListTable(table)) {
            // A list table's rows are in row id order: the original's row ids are 1, 2, ...
            for (size_t i = 0; i < was.size(); ++i) {
                auto at = placed.find(static_cast<int64_t>(i + 1));
                if (at != placed.end()) note(at->second, &was[i]);
            }
        } else {
            for (const auto& [id, place] : placed)
                if (byId.count(id)) note(place, byId.at(id));
        }
        j.touched += touched.size();
        std::set<const Row*> touchedSet(touched.begin(), touched.end());
        for (const auto& row : rows) {
            auto at = unmatched.find(row);
            if (at != unmatched.end() && at->second > 0) {
                --at->second;
                ++j.asTheyWere;
                continue;
            }
            // Not as it was: the row of its id whose bytes the damage flipped, changed only where
            // it flipped them (in its header or overflow pages: anywhere); or, its row id
            // flipped, one whose bytes it flipped that shares half its columns (a row of another
            // table, written where this one was, shares its id and key at most).
            bool sameRow = false;
            if (!isListTable(table)) {
                const auto it = placed.find(std::stoll(row[0].substr(2)));
                const Row* t = it == placed.end() || !byId.count(it->first) ? nullptr : byId.at(it->first);
                if (t && row.size() == t->size() && damage.flips(it->second, pageSize)) {
                    const CellPlace& at = it->second;
                    bool anywhere = damage.flips(at.start, at.headerEnd, pageSize);
                    for (long n : at.overflow) anywhere = anywhere || damage.flips((n - 1) * pageSize, n * pageSize);
                    sameRow = true;
                    for (size_t c = 1; c < row.size() && !anywhere; ++c)
                        if (row[c] != (*t)[c] && (c >= at.values.size() || !damage.flips(at.values[c].first, at.values[c].second, pageSize)))
                            sameRow = false;
                }
            }
            sameRow = sameRow || std::any_of(flippedRows.begin(), flippedRows.end(), [&](const Row* t) {
                size_t same = 0;
                for (size_t c = 0; c < row.size() && c < t->size(); ++c) same += row[c] == (*t)[c];
                return 2 * same >= row.size() && (isListTable(table) || row[0] != (*t)[0]);
            });
            if (sameRow) {
                ++j.damagedKept;
                continue;
            }
            ++j.notInTheFile;
            if (j.firstWrong.empty()) {
                j.firstWrong = table + ":";
                for (const auto& v : row) j.firstWrong += " [" + v + "]";
            }
        }
        for (const auto& row : was) {
            auto at = unmatched.find(row);
            if (at->second == 0 || touchedSet.count(&row)) continue;
            --at->second;
            ++j.lostUntouched;
        }
    }
    size_t all = 0;
    for (const auto& [table, rows] : original) all += rows.size();
    j.lost = all - j.asTheyWere - j.damagedKept;
    return j;
}

}  // namespace storedamage
