#pragma once
// Internal to phone/store: the 100-byte header of a store file. SQLite reads every page of a file
// by a few of its fields, which the store always writes the same: one flipped bit there makes
// SQLite refuse the file ("unsupported file format"), open it read-only, or read every page wrong
// (a page's reserved bytes), though each page is intact. The opening checks those fields; the
// salvage reads the file as though they were as the store writes them.
#include <cstddef>
#include <cstdint>
#include <string>

namespace phone::detail {

inline constexpr size_t kFileHeaderBytes = 100;

// What is wrong with a header the store wrote, as far as the fields SQLite reads a file by tell;
// empty where nothing is.
std::string headerFault(const uint8_t* header);

// Sets those fields as the store writes them: pages of `pageSize` bytes with nothing reserved,
// the journal bytes of a write-ahead log file, UTF-8, no auto-vacuum, schema format 4. A page
// count other than the `filePages` the main file holds is set to none, so that SQLite counts the
// file's pages (a file cut short, or a count damaged, then still reads as far as it goes): each
// commit leaves a file as long as its count says. The
// other fields are left as they are. Answers whether anything changed.
bool repairHeader(uint8_t* header, uint32_t pageSize, uint64_t filePages);

// The name of a VFS over SQLite's default one whose main database files read as repairHeader
// repairs their header (registered on first use); a connection through it only reads. The page
// size is the URI parameter "store_page_size" of the file's name (SQLite's default without it).
const char* salvageVfsName();

}  // namespace phone::detail
