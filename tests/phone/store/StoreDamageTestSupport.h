#pragma once
// Damage made by hand in a closed store file, for the salvage tests of the store and of the app.
#include <cstdint>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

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

// Where in the file the record of each row of `table` starts (the size of its header), by row id,
// read from the table's leaf pages.
inline std::map<int64_t, long> recordOffsets(const std::string& file, const std::string& table) {
    auto [pages, size] = leavesOf(file, table);
    std::ifstream in(file, std::ios::binary);
    std::map<int64_t, long> out;
    std::string page(static_cast<size_t>(size), '\0');
    auto u16 = [&](size_t at) { return size_t(uint8_t(page[at]) << 8 | uint8_t(page[at + 1])); };
    for (long n : pages) {
        in.seekg((n - 1) * size);
        in.read(page.data(), size);
        const size_t head = n == 1 ? 100 : 0;
        for (size_t c = 0; c < u16(head + 3); ++c) {
            size_t pos = u16(head + 8 + 2 * c);
            auto varint = [&] {
                uint64_t v = 0;
                for (int i = 0; i < 9; ++i) {
                    const uint8_t b = uint8_t(page[pos++]);
                    v = i == 8 ? v << 8 | b : v << 7 | (b & 0x7f);
                    if (i == 8 || !(b & 0x80)) break;
                }
                return v;
            };
            varint();  // the payload's size
            const auto rowid = static_cast<int64_t>(varint());
            out[rowid] = (n - 1) * size + static_cast<long>(pos);
        }
    }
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

}  // namespace storedamage
