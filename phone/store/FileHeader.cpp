#include "phone/store/FileHeader.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstring>
#include <new>

namespace phone::detail {

namespace {

constexpr char kMagic[] = "SQLite format 3";  // with its NUL, the first 16 bytes
constexpr sqlite3_int64 kDefaultPageSize = 4096;  // SQLite's, where the name asks for none

uint32_t headerBe32(const uint8_t* p) { return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]; }
void headerPut32(uint8_t* p, uint32_t v) {
    p[0] = uint8_t(v >> 24);
    p[1] = uint8_t(v >> 16);
    p[2] = uint8_t(v >> 8);
    p[3] = uint8_t(v);
}
bool headerPageSizeValid(uint32_t s) { return s >= 512 && s <= 65536 && (s & (s - 1)) == 0; }
uint32_t headerPageSize(const uint8_t* h) {
    const uint32_t s = uint32_t(h[16]) << 8 | h[17];
    return s == 1 ? 65536u : s;
}

}  // namespace

std::string headerFault(const uint8_t* h) {
    if (std::memcmp(h, kMagic, 16) != 0) return "it does not begin as a database file";
    if (!headerPageSizeValid(headerPageSize(h))) return "its page size reads " + std::to_string(headerPageSize(h));
    if ((h[18] != 1 && h[18] != 2) || (h[19] != 1 && h[19] != 2))
        return "its journal bytes read " + std::to_string(h[18]) + " and " + std::to_string(h[19]);
    if (h[20] != 0) return std::to_string(h[20]) + " bytes of each page read as reserved";
    if (h[21] != 64 || h[22] != 32 || h[23] != 32) return "its payload fractions are damaged";
    const uint32_t format = headerBe32(h + 44);
    if (format > 4) return "its schema format reads " + std::to_string(format);  // 0 until a table is made
    if (headerBe32(h + 52) != 0) return "it reads as a file of auto-vacuum";
    // SQLite takes the encoding's low two bits, none of them meaning UTF-8.
    if ((headerBe32(h + 56) & 3) > 1) return "its text encoding reads " + std::to_string(headerBe32(h + 56));
    return {};
}

bool repairHeader(uint8_t* h, uint32_t pageSize, uint64_t filePages) {
    uint8_t before[kFileHeaderBytes];
    std::memcpy(before, h, kFileHeaderBytes);
    std::memcpy(h, kMagic, 16);
    if (headerPageSizeValid(pageSize)) {
        const uint32_t stored = pageSize == 65536 ? 1 : pageSize;
        h[16] = uint8_t(stored >> 8);
        h[17] = uint8_t(stored);
    }
    for (int i : {18, 19})
        if (h[i] != 1 && h[i] != 2) h[i] = 2;
    h[20] = 0;
    h[21] = 64;
    h[22] = 32;
    h[23] = 32;
    if (headerBe32(h + 44) > 4) headerPut32(h + 44, 4);
    headerPut32(h + 52, 0);
    headerPut32(h + 56, 1);
    headerPut32(h + 64, 0);
    // SQLite takes the count only where the change counter beside it matches the one at 92: it
    // refuses the whole file when the count names pages the file does not hold, and reads none
    // past it. Each commit leaves the file as long as the count says (a checkpoint cuts it to
    // that), so one that disagrees with the file is damaged.
    if (headerBe32(h + 24) == headerBe32(h + 92) && headerBe32(h + 28) != filePages) headerPut32(h + 28, 0);
    return std::memcmp(before, h, kFileHeaderBytes) != 0;
}

namespace {

// A main database file read through the salvage's VFS: the real file follows it in memory.
struct HeaderFile {
    sqlite3_file base;
    sqlite3_file* real;
    uint8_t header[kFileHeaderBytes];
    bool repaired;
};

sqlite3_vfs* realVfs = nullptr;
sqlite3_vfs salvageVfs;
sqlite3_io_methods headerMethods;

sqlite3_file* realOf(sqlite3_file* f) { return reinterpret_cast<HeaderFile*>(f)->real; }

int headerClose(sqlite3_file* f) {
    sqlite3_file* real = realOf(f);
    const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
    real->pMethods = nullptr;
    return rc;
}

int headerRead(sqlite3_file* f, void* buf, int n, sqlite3_int64 offset) {
    auto* file = reinterpret_cast<HeaderFile*>(f);
    const int rc = file->real->pMethods->xRead(file->real, buf, n, offset);
    if ((rc == SQLITE_OK || rc == SQLITE_IOERR_SHORT_READ) && file->repaired && offset < sqlite3_int64(kFileHeaderBytes)) {
        const auto from = static_cast<size_t>(offset);
        const size_t to = std::min(kFileHeaderBytes, from + static_cast<size_t>(n));
        std::memcpy(buf, file->header + from, to - from);
    }
    return rc;
}

// The salvage only reads: nothing may change the damaged file.
int headerWrite(sqlite3_file*, const void*, int, sqlite3_int64) { return SQLITE_READONLY; }
int headerTruncate(sqlite3_file*, sqlite3_int64) { return SQLITE_READONLY; }
int headerSync(sqlite3_file*, int) { return SQLITE_OK; }
int headerFileSize(sqlite3_file* f, sqlite3_int64* size) { return realOf(f)->pMethods->xFileSize(realOf(f), size); }
int headerLock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xLock(realOf(f), level); }
int headerUnlock(sqlite3_file* f, int level) { return realOf(f)->pMethods->xUnlock(realOf(f), level); }
int headerCheckReservedLock(sqlite3_file* f, int* out) { return realOf(f)->pMethods->xCheckReservedLock(realOf(f), out); }
int headerFileControl(sqlite3_file* f, int op, void* arg) { return realOf(f)->pMethods->xFileControl(realOf(f), op, arg); }
int headerSectorSize(sqlite3_file* f) { return realOf(f)->pMethods->xSectorSize(realOf(f)); }
int headerDeviceCharacteristics(sqlite3_file* f) { return realOf(f)->pMethods->xDeviceCharacteristics(realOf(f)); }
int headerShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
    return realOf(f)->pMethods->xShmMap(realOf(f), region, size, extend, out);
}
int headerShmLock(sqlite3_file* f, int offset, int n, int flags) { return realOf(f)->pMethods->xShmLock(realOf(f), offset, n, flags); }
void headerShmBarrier(sqlite3_file* f) { realOf(f)->pMethods->xShmBarrier(realOf(f)); }
int headerShmUnmap(sqlite3_file* f, int deleteFlag) { return realOf(f)->pMethods->xShmUnmap(realOf(f), deleteFlag); }

int headerOpen(sqlite3_vfs*, sqlite3_filename name, sqlite3_file* f, int flags, int* outFlags) {
    if (!(flags & SQLITE_OPEN_MAIN_DB)) return realVfs->xOpen(realVfs, name, f, flags, outFlags);
    auto* file = new (f) HeaderFile{};
    file->real = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(f) + sizeof(HeaderFile));
    file->real->pMethods = nullptr;
    const int rc = realVfs->xOpen(realVfs, name, file->real, flags, outFlags);
    if (rc != SQLITE_OK || !file->real->pMethods) {
        // SQLite calls no method of a file whose opening failed.
        file->base.pMethods = nullptr;
        return rc == SQLITE_OK ? SQLITE_CANTOPEN : rc;
    }
    // Its own header, and how many pages it holds; a file shorter than a header reads as it is.
    sqlite3_int64 bytes = 0;
    uint8_t* h = file->header;
    const int read = file->real->pMethods->xRead(file->real, h, int(kFileHeaderBytes), 0);
    if (read == SQLITE_OK && file->real->pMethods->xFileSize(file->real, &bytes) == SQLITE_OK) {
        const sqlite3_int64 asked = sqlite3_uri_int64(name, "store_page_size", kDefaultPageSize);
        const auto pageSize = static_cast<uint32_t>(asked > 0 && asked <= 65536 ? asked : kDefaultPageSize);
        file->repaired = repairHeader(h, pageSize, uint64_t(bytes) / pageSize);
    }
    file->base.pMethods = &headerMethods;
    return SQLITE_OK;
}

bool registerSalvageVfs() {
    realVfs = sqlite3_vfs_find(nullptr);
    if (!realVfs) return false;
    salvageVfs = *realVfs;
    salvageVfs.pNext = nullptr;
    salvageVfs.zName = "phone-salvage";
    salvageVfs.szOsFile = int(sizeof(HeaderFile)) + realVfs->szOsFile;
    salvageVfs.xOpen = headerOpen;
    // Version 2: no memory-mapped reads, which would pass the header by.
    headerMethods = sqlite3_io_methods{};
    headerMethods.iVersion = 2;
    headerMethods.xClose = headerClose;
    headerMethods.xRead = headerRead;
    headerMethods.xWrite = headerWrite;
    headerMethods.xTruncate = headerTruncate;
    headerMethods.xSync = headerSync;
    headerMethods.xFileSize = headerFileSize;
    headerMethods.xLock = headerLock;
    headerMethods.xUnlock = headerUnlock;
    headerMethods.xCheckReservedLock = headerCheckReservedLock;
    headerMethods.xFileControl = headerFileControl;
    headerMethods.xSectorSize = headerSectorSize;
    headerMethods.xDeviceCharacteristics = headerDeviceCharacteristics;
    headerMethods.xShmMap = headerShmMap;
    headerMethods.xShmLock = headerShmLock;
    headerMethods.xShmBarrier = headerShmBarrier;
    headerMethods.xShmUnmap = headerShmUnmap;
    return sqlite3_vfs_register(&salvageVfs, 0) == SQLITE_OK;
}

}  // namespace

const char* salvageVfsName() {
    static const bool registered = registerSalvageVfs();
    return registered ? salvageVfs.zName : nullptr;
}

}  // namespace phone::detail
