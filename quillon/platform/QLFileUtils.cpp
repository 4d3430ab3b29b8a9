/*
 * Turns resource names into full paths and reads and writes whole files. A relative name goes
 * through the filename dictionary and is then tried in each search path with each resolution
 * folder; the first hit is kept in a cache shared by file and directory lookups. A mutex guards
 * that cache alone, so the search arrays and the dictionary must not be changed while another
 * thread looks names up. Reads share one helper that accepts regular files only, and writes go
 * through a temporary file that is renamed over the target.
 */
#include "quillon/platform/QLFileUtils.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <unzip.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "quillon/base/QLConsole.h"
#include "quillon/platform/QLPlatformAssert.h"

NS_QL_BEGIN

FileUtils* FileUtils::s_sharedFileUtils = nullptr;

namespace {

// Process-wide, not per instance: it survives destroyInstance.
bool s_popupNotify = true;

// The folder part keeps its slash, so that a resolution folder can be appended directly:
// "ui/a.png" gives "ui/" and "a.png". Without a slash the folder part is empty.
void splitAtLastSlash(const std::string& name, std::string& dir, std::string& file) {
    const size_t pos = name.find_last_of('/');
    if (pos == std::string::npos) {
        dir.clear();
        file = name;
    } else {
        dir = name.substr(0, pos + 1);
        file = name.substr(pos + 1);
    }
}

// Opens a regular file and measures it. A folder opens too, and its end offset is whatever
// the file system makes up (2^63 - 1 on ext4), so only a regular file whose length ftell gives
// and the stat agrees with is read; anything else is closed, logged and refused (-1).
long openForWholeRead(const std::string& path, const char* mode, FILE*& fp) {
    fp = std::fopen(path.c_str(), mode);
    if (!fp) return -1;
    struct stat st;
    long size = -1;
    // The check uses the open descriptor, not the path, so it describes the very file that will be
    // read even if the path is replaced meanwhile.
    if (::fstat(::fileno(fp), &st) != 0 || !S_ISREG(st.st_mode)) {
        log("%s is not a regular file", path.c_str());
    } else if (std::fseek(fp, 0, SEEK_END) == 0) {
        size = std::ftell(fp);
        if (size < 0 || static_cast<unsigned long long>(size) != static_cast<unsigned long long>(st.st_size) ||
            std::fseek(fp, 0, SEEK_SET) != 0) {
            log("%s has no size that can be read", path.c_str());
            size = -1;
        }
    }
    // On every refusal fp ends up null, so callers can test fp alone; a size of 0 with an open fp
    // means an empty file.
    if (size < 0) {
        std::fclose(fp);
        fp = nullptr;
    }
    return size;
}

// Reads the whole file. Text mode adds a terminating zero after the bytes read.
Data readWholeFile(const std::string& path, bool text) {
    Data ret;
    FILE* fp = nullptr;
    const long size = openForWholeRead(path, text ? "rt" : "rb", fp);
    if (!fp) return ret;
    // An empty file gives the same empty Data as a failed read, so callers of this helper cannot
    // tell the two apart.
    if (size == 0) {
        std::fclose(fp);
        return ret;
    }
    unsigned char* buffer = static_cast<unsigned char*>(std::malloc(size_t(size) + (text ? 1 : 0)));
    if (!buffer) {
        std::fclose(fp);
        return ret;
    }
    const size_t readsize = std::fread(buffer, 1, size_t(size), fp);
    std::fclose(fp);
    // readsize is at most size, so the zero lands at the latest in the extra byte allocated above.
    if (text) buffer[readsize] = '\0';
    if (readsize == 0) {
        std::free(buffer);
        return ret;
    }
    // ret takes the malloc'd buffer over, so it is not freed here. The length passed leaves the
    // terminating zero out.
    ret.adoptBytes(buffer, ssize_t(readsize));
    return ret;
}

// Writes the bytes to a new file beside `path` and renames it over `path`, so a reader sees the
// old content or the new one, never a part. False (and the old file untouched) on any failure.
// `durable` waits until the bytes are on the disk before the rename, so that a power cut leaves
// the old file or the whole new one; without, only a crash of the process is covered.
bool replaceFileContents(const std::string& requested, const unsigned char* bytes, size_t size, bool durable = true) {
    // Together with the process id this gives concurrent writers, in one process or several,
    // different temporary names, even for the same target.
    static std::atomic<unsigned> counter{0};
    // A link is written through, as an in-place write would: the file it names is replaced.
    std::string path = requested;
    struct stat st;
    if (::lstat(requested.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
        if (char* real = ::realpath(requested.c_str(), nullptr)) {
            path = real;
            std::free(real);
        }
    }
    const std::string tmp = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    // O_EXCL refuses a name that already exists, so another writer's file is never overwritten.
    // When the open fails nothing has been created, and the early return has nothing to remove.
    const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0) return false;
    bool ok = true;
    // A replaced file keeps its permissions.
    if (::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ok = ::fchmod(fd, st.st_mode & 07777) == 0;
    size_t done = 0;
    // write may take fewer bytes than it was given, so the loop continues from where it stopped; a
    // call interrupted by a signal is simply repeated.
    while (ok && done < size) {
        const ssize_t n = ::write(fd, bytes + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            ok = false;
        } else {
            done += size_t(n);
        }
    }
    if (ok && durable && ::fsync(fd) != 0) ok = false;
    // The descriptor is closed on failure too. An error from close counts as a failed write,
    // because some file systems report a lost write only here.
    if (::close(fd) != 0) ok = false;
    // The temporary file lies in the target's own folder, because rename is atomic only within one
    // file system.
    if (ok && std::rename(tmp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) ::unlink(tmp.c_str());
    return ok;
}

}  // namespace

// Durable, and unlike writeDataToFile it takes an empty string, which leaves an empty file.
bool FileUtils::writeFileReplacing(const std::string& path, const std::string& bytes) {
    return replaceFileContents(path, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
}

// Pointers to the shared instance taken before this call are dangling afterwards. Calling it with
// no instance is harmless, as deleting null does nothing.
void FileUtils::destroyInstance() {
    delete s_sharedFileUtils;
    s_sharedFileUtils = nullptr;
}

FileUtils::FileUtils() = default;
FileUtils::~FileUtils() = default;

// _defaultResRootPath is copied into the search paths here, so it has to be set before init runs.
// The empty resolution entry stands for the folder itself.
bool FileUtils::init() {
    _searchPathArray.push_back(_defaultResRootPath);
    _searchResolutionsOrderArray.push_back("");
    return true;
}

void FileUtils::purgeCachedEntries() { clearFullPathCache(); }

void FileUtils::clearFullPathCache() const {
    std::lock_guard<std::mutex> lock(_fullPathCacheMutex);
    _fullPathCache.clear();
}

// Returns a copy made under the lock, so the caller can walk it while other threads go on adding
// entries.
std::unordered_map<std::string, std::string> FileUtils::getFullPathCache() const {
    std::lock_guard<std::mutex> lock(_fullPathCacheMutex);
    return _fullPathCache;
}

// The path is copied out while the lock is held, since a reference into the map could die in a
// clearFullPathCache on another thread. On a miss `path` is left as it was.
bool FileUtils::cachedFullPath(const std::string& name, std::string& path) const {
    std::lock_guard<std::mutex> lock(_fullPathCacheMutex);
    auto cached = _fullPathCache.find(name);
    if (cached == _fullPathCache.end()) return false;
    path = cached->second;
    return true;
}

void FileUtils::cacheFullPath(const std::string& name, const std::string& path) const {
    std::lock_guard<std::mutex> lock(_fullPathCacheMutex);
    // emplace keeps an entry that is already there: when two threads resolve the same name at
    // once, the first result stays.
    _fullPathCache.emplace(name, path);
}

// ---------------------------------------------------------------- reading

std::string FileUtils::getStringFromFile(const std::string& filename) {
    // An empty name returns at once without a log line. A name that is not found becomes an empty
    // path, which then fails to open and is logged below.
    if (filename.empty()) return std::string();
    const std::string path = getSuitableFOpen(fullPathForFilename(filename));
    Data data = readWholeFile(path, true);
    if (data.isNull()) {
        log("Get data from file %s failed", filename.c_str());
        return std::string();
    }
    // The string is built up to the first zero byte, so it relies on the terminator that text mode
    // adds, and text holding a zero byte ends there.
    return std::string(reinterpret_cast<const char*>(data.getBytes()));
}

Data FileUtils::getDataFromFile(const std::string& filename) {
    if (filename.empty()) return Data();
    const std::string path = getSuitableFOpen(fullPathForFilename(filename));
    Data data = readWholeFile(path, false);
    if (data.isNull()) log("Get data from file %s failed", filename.c_str());
    return data;
}

// The returned buffer comes from malloc and belongs to the caller, who must release it with free.
// `mode` goes to fopen unchanged and has to be one that allows reading.
unsigned char* FileUtils::getFileData(const std::string& filename, const char* mode, ssize_t* size) {
    if (filename.empty() || !mode || !size) {
        if (size) *size = 0;
        QL_PLATFORM_REPORT("Invalid parameters.");
        return nullptr;
    }
    *size = 0;
    unsigned char* buffer = nullptr;
    const std::string path = getSuitableFOpen(fullPathForFilename(filename));
    FILE* fp = nullptr;
    const long len = openForWholeRead(path, mode, fp);
    if (fp) {
        // At least one byte is allocated, so an empty file gives a non-null buffer with *size 0,
        // while null means failure.
        buffer = static_cast<unsigned char*>(std::malloc(len > 0 ? size_t(len) : 1));
        if (buffer) *size = ssize_t(std::fread(buffer, 1, size_t(len), fp));
        std::fclose(fp);
    }
    if (!buffer) {
        std::string msg = "Get data from file(" + filename + ") failed!";
        log("%s", msg.c_str());
    }
    return buffer;
}

namespace {
// Upper limit of the first allocation for a zip member; larger members grow from here by doubling.
constexpr size_t kZipFirstChunk = 64 * 1024;
}  // namespace

unsigned char* FileUtils::getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                             ssize_t* size) {
    unsigned char* buffer = nullptr;
    // Set before anything can fail, and given its real value only on success, so a null result
    // always goes with size 0.
    if (size) *size = 0;
    if (zipFilePath.empty() || !size) return nullptr;
    unzFile file = unzOpen(zipFilePath.c_str());
    if (!file) return nullptr;
    // Runs once; each break leads to the single unzClose below, so the archive is closed on every
    // path.
    do {
        // The last argument 1 asks for a case-sensitive comparison of member names.
        if (unzLocateFile(file, filename.c_str(), 1) != UNZ_OK) break;
        char name[260];
        unz_file_info info;
        if (unzGetCurrentFileInfo(file, &info, name, sizeof(name), nullptr, 0, nullptr, 0) != UNZ_OK) break;
        if (unzOpenCurrentFile(file) != UNZ_OK) break;
        const size_t want = size_t(info.uncompressed_size);
        // The declared size is only a claim: the buffer grows with what the member really
        // holds, so a small archive cannot make the engine allocate gigabytes.
        size_t capacity = std::min<size_t>(want > 0 ? want : 1, kZipFirstChunk);
        buffer = static_cast<unsigned char*>(std::malloc(capacity));
        size_t got = 0;
        int rc = 0;
        while (buffer && got < want) {
            // The buffer is full but more was declared: double it, never beyond the declared size.
            // A member of 200000 bytes goes through 65536, 131072 and 200000.
            if (got == capacity) {
                const size_t grown = std::min(want, capacity * 2);
                auto* bigger = static_cast<unsigned char*>(std::realloc(buffer, grown));
                // realloc leaves the old block alive when it fails, so it has to be freed here
                // before the pointer is dropped.
                if (!bigger) {
                    std::free(buffer);
                    buffer = nullptr;
                    break;
                }
                buffer = bigger;
                capacity = grown;
            }
            // The length is capped because the count comes back as an int. Zero means the member
            // ended early and a negative value is an error; both leave the loop with got below
            // want.
            rc = unzReadCurrentFile(file, buffer + got, unsigned(std::min<size_t>(capacity - got, INT32_MAX)));
            if (rc <= 0) break;
            got += size_t(rc);
        }
        if (!buffer) {
            unzCloseCurrentFile(file);
            break;
        }
        // The library compares the checksum when the member is closed after being read to its end,
        // so the result of the close has to be kept and tested.
        const int closed = unzCloseCurrentFile(file);
        if (rc < 0 || got != want) {
            // A member that cannot be read whole is not handed out in part.
            QL_PLATFORM_REPORT("the file size is wrong");
            std::free(buffer);
            buffer = nullptr;
            break;
        }
        if (closed == UNZ_CRCERROR || closed != UNZ_OK) {
            // The bytes do not match the stored checksum: corrupt, not returned.
            log("quillon: getFileDataFromZip: checksum mismatch for %s in %s", filename.c_str(), zipFilePath.c_str());
            std::free(buffer);
            buffer = nullptr;
            break;
        }
        *size = ssize_t(want);
    } while (false);
    unzClose(file);
    return buffer;
}

// Gives 0 for an empty path or a relative name that is not found, and -1 when stat fails on the
// full path.
long long FileUtils::getFileSize(const std::string& filepath) {
    QL_PLATFORM_CHECK_RETURN(!filepath.empty(), "Invalid path", 0);
    std::string fullpath = filepath;
    if (!isAbsolutePath(filepath)) {
        fullpath = fullPathForFilename(filepath);
        if (fullpath.empty()) return 0;
    }
    struct stat info;
    if (::stat(fullpath.c_str(), &info) != 0) return -1;
    return static_cast<long long>(info.st_size);
}

std::string FileUtils::getSuitableFOpen(const std::string& filenameUtf8) const { return filenameUtf8; }

// ---------------------------------------------------------------- lookup

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    if (filename.empty()) return std::string();
    if (isAbsolutePath(filename)) return filename;

    std::string cached;
    // Keyed by the name as the caller gave it, before the dictionary is applied, so a hit skips
    // both the dictionary and the disk. The file is not checked again.
    if (cachedFullPath(filename, cached)) return cached;

    const std::string newFilename = getNewFilename(filename);
    // The search path is the outer loop: a file in an earlier search path wins even when a later
    // one holds it in a preferred resolution folder.
    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            std::string fullpath = getPathForFilename(newFilename, resolution, searchPath);
            if (!fullpath.empty()) {
                cacheFullPath(filename, fullpath);
                return fullpath;
            }
        }
    }
    // A miss is not cached, so a file that appears later is found by the next call. The flag
    // silences only this message, not the search.
    if (s_popupNotify) {
        log("quillon: fullPathForFilename: No file found at %s. Possible missing file.", filename.c_str());
    }
    return std::string();
}

namespace {

// "a/./b/../c" as "a/c"; false when a ".." climbs above the start.
bool foldPath(const std::string& path, std::string& folded) {
    // Works on the text alone and never asks the file system. Empty parts and "." are dropped, so
    // "/a//b/../c/" becomes "/a/c", without the trailing slash.
    std::vector<std::string> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        const std::string part = path.substr(start, end - start);
        if (part == "..") {
            if (parts.empty()) return false;
            parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        start = end + 1;
    }
    folded = !path.empty() && path[0] == '/' ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) folded += (i ? "/" : "") + parts[i];
    return true;
}

bool isRegularFile(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

}  // namespace

// Resolves a name that was written inside a data file. `source` serves only the log messages.
// baseFolder is put straight before a relative name, so it must be empty or end with '/'. The
// result is an existing regular file or an empty string.
std::string FileUtils::fullPathForDataName(const std::string& name, const std::string& source,
                                           const std::string& baseFolder) const {
    if (name.empty()) return std::string();
    const char* from = source.empty() ? "a data file" : source.c_str();
    std::string folded;
    // A zero byte would cut the name short where the system reads it.
    if (name.find('\0') != std::string::npos || !foldPath(isAbsolutePath(name) ? name : baseFolder + name, folded)) {
        log("%s: '%s' leaves the resource folders and is not loaded", from, name.c_str());
        return std::string();
    }
    std::string path;
    // A name such as "a/.." folds to nothing; path stays empty and the check at the end refuses
    // it.
    if (folded.empty() || folded == "/") {
        // The folder itself: no file.
    } else if (isAbsolutePath(folded)) {
        bool inside = false;
        // The comparison needs the folded form: with root "/res/", "/res/../etc/x" has become
        // "/etc/x" and no longer matches. Roots end with '/', so "/resources/x" does not match
        // either. A root of just "/" is skipped, because it would match every absolute path.
        for (const std::string& root : getResourceFolders())
            if (root.size() > 1 && folded.compare(0, root.size(), root) == 0) inside = true;
        if (!inside) {
            log("%s: '%s' leaves the resource folders and is not loaded", from, name.c_str());
            return std::string();
        }
        path = folded;
    } else {
        path = fullPathForFilename(folded);
    }
    // A folder can pass the tests above, so the result must also be a regular file; stat follows
    // links here.
    if (path.empty() || !isRegularFile(path)) {
        log("%s: '%s' is not a file in the resource folders", from, name.c_str());
        return std::string();
    }
    return path;
}

// The dictionary is applied once: a replacement that is itself a key is not looked up again.
std::string FileUtils::getNewFilename(const std::string& filename) const {
    auto it = _filenameLookupDict.find(filename);
    if (it == _filenameLookupDict.end()) return filename;
    return it->second.asString();
}

// The resolution folder goes between the name's own folder and the file: "ui/a.png" with "hd/"
// under "/res/" is looked for at "/res/ui/hd/a.png".
std::string FileUtils::getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                          const std::string& searchPath) const {
    std::string dir, file;
    splitAtLastSlash(filename, dir, file);
    return getFullPathForDirectoryAndFilename(searchPath + dir + resolutionDirectory, file);
}

std::string FileUtils::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                          const std::string& filename) const {
    std::string ret = directory;
    if (!directory.empty() && directory.back() != '/') ret += '/';
    ret += filename;
    return isFileExistInternal(ret) ? ret : std::string();
}

void FileUtils::loadFilenameLookupDictionaryFromFile(const std::string& filename) {
    // The dictionary file is itself found through the current search paths and dictionary. A file
    // that is missing, empty or of another version leaves the present dictionary in place.
    const std::string fullPath = fullPathForFilename(filename);
    if (fullPath.empty()) return;
    ValueMap dict = FileUtils::getInstance()->getValueMapFromFile(fullPath);
    if (dict.empty()) return;
    // A missing or mistyped entry reads as an empty dictionary: no "metadata" is version 0, and
    // a version-1 file without "filenames" sets an empty dictionary.
    auto mapEntry = [](const ValueMap& in, const char* key) -> const ValueMap& {
        // Static, because the lambda returns a reference that must outlive the call.
        static const ValueMap none;
        auto it = in.find(key);
        return it != in.end() && it->second.getType() == Value::Type::MAP ? it->second.asValueMap() : none;
    };
    const ValueMap& meta = mapEntry(dict, "metadata");
    auto version = meta.find("version");
    const int v = version == meta.end() ? 0 : version->second.asInt();
    if (v != 1) {
        log("quillon: ERROR: Invalid filenameLookup dictionary version: %d. Filename: %s", v, filename.c_str());
        return;
    }
    setFilenameLookupDictionary(mapEntry(dict, "filenames"));
}

void FileUtils::setFilenameLookupDictionary(const ValueMap& filenameLookupDict) {
    // Cached paths were found through the old dictionary and would go on being returned under the
    // new one.
    clearFullPathCache();
    _filenameLookupDict = filenameLookupDict;
}

// Only joins text, with no search and no check that the file exists: "a.png" beside "fonts/a.fnt"
// gives "fonts/a.png", after the dictionary has been applied to the name.
std::string FileUtils::fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile) {
    const size_t pos = relativeFile.find_last_of('/');
    const std::string dir = pos == std::string::npos ? std::string() : relativeFile.substr(0, pos + 1);
    return dir + getNewFilename(filename);
}

void FileUtils::setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder) {
    bool existDefault = false;
    clearFullPathCache();
    _searchResolutionsOrderArray.clear();
    for (const auto& iter : searchResolutionsOrder) {
        std::string resolutionDirectory = iter;
        if (!existDefault && resolutionDirectory.empty()) existDefault = true;
        if (!resolutionDirectory.empty() && resolutionDirectory.back() != '/') resolutionDirectory += '/';
        _searchResolutionsOrderArray.push_back(resolutionDirectory);
    }
    // The plain folder is always searched, last unless the caller placed it elsewhere: {"hd"}
    // becomes {"hd/", ""}.
    if (!existDefault) _searchResolutionsOrderArray.push_back("");
}

// With `front` the folder is tried before the present ones, otherwise after them. An entry that is
// already there is added a second time.
void FileUtils::addSearchResolutionsOrder(const std::string& order, const bool front) {
    std::string resOrder = order;
    if (!resOrder.empty() && resOrder.back() != '/') resOrder += '/';
    if (front) {
        _searchResolutionsOrderArray.insert(_searchResolutionsOrderArray.begin(), resOrder);
    } else {
        _searchResolutionsOrderArray.push_back(resOrder);
    }
}

const std::vector<std::string>& FileUtils::getSearchResolutionsOrder() const { return _searchResolutionsOrderArray; }

// A reference to the live array, which later calls change. Copy it before handing it to
// setSearchPaths, which clears the array before reading its argument.
const std::vector<std::string>& FileUtils::getSearchPaths() const { return _searchPathArray; }

void FileUtils::setSearchPaths(const std::vector<std::string>& searchPaths) {
    bool existDefaultRootPath = false;
    clearFullPathCache();
    _searchPathArray.clear();
    for (const auto& iter : searchPaths) {
        std::string path;
        // Relative entries are placed under the default root. With root "/res/", {"ui", "/data/x"}
        // becomes "/res/ui/", "/data/x/" and finally "/res/".
        if (!isAbsolutePath(iter)) path = _defaultResRootPath;
        path += iter;
        if (!path.empty() && path.back() != '/') path += '/';
        if (!existDefaultRootPath && path == _defaultResRootPath) existDefaultRootPath = true;
        _searchPathArray.push_back(path);
    }
    // The default root is appended when the caller left it out, so bundled files stay reachable.
    // It is compared with a path that ends in '/', so it is recognised only if it ends in one too.
    if (!existDefaultRootPath) _searchPathArray.push_back(_defaultResRootPath);
}

// Only absolute search paths count. They are returned with a trailing slash, which
// fullPathForDataName needs for its prefix test.
std::vector<std::string> FileUtils::getResourceFolders() const {
    std::vector<std::string> folders;
    for (const std::string& path : _searchPathArray)
        if (!path.empty() && path[0] == '/') folders.push_back(path.back() == '/' ? path : path + "/");
    return folders;
}

// Completes the path as setSearchPaths does. With `front` it is tried before the present paths, so
// its files hide files of the same name further back.
void FileUtils::addSearchPath(const std::string& searchpath, const bool front) {
    std::string path;
    if (!isAbsolutePath(searchpath)) path = _defaultResRootPath;
    path += searchpath;
    if (!path.empty() && path.back() != '/') path += '/';
    if (front) {
        _searchPathArray.insert(_searchPathArray.begin(), path);
    } else {
        _searchPathArray.push_back(path);
    }
}

void FileUtils::setWritablePath(const std::string& writablePath) { _writablePath = writablePath; }

void FileUtils::setPopupNotify(bool notify) { s_popupNotify = notify; }

bool FileUtils::isPopupNotify() const { return s_popupNotify; }

// The phone's class replaces these; the base bodies read nothing and write nothing.
ValueMap FileUtils::getValueMapFromFile(const std::string&) { return ValueMap(); }
ValueMap FileUtils::getValueMapFromData(const char*, int) { return ValueMap(); }
ValueVector FileUtils::getValueVectorFromFile(const std::string&) { return ValueVector(); }
bool FileUtils::writeToFile(const ValueMap&, const std::string&) { return false; }

// ---------------------------------------------------------------- writing

bool FileUtils::writeStringToFile(const std::string& dataStr, const std::string& fullPath) {
    Data data;
    data.copy(reinterpret_cast<const unsigned char*>(dataStr.data()), ssize_t(dataStr.size()));
    return writeDataToFile(std::move(data), fullPath);
}

bool FileUtils::writeDataToFile(Data data, const std::string& fullPath) {
    // Empty data is refused, so this method cannot be used to empty a file; the old content stays.
    // The same holds for writeStringToFile, which ends here.
    QL_PLATFORM_CHECK_RETURN(!fullPath.empty() && data.getSize() > 0, "Invalid parameters.", false);
    const std::string path = FileUtils::getInstance() ? FileUtils::getInstance()->getSuitableFOpen(fullPath)
                                                      : getSuitableFOpen(fullPath);
    return replaceFileContents(path, data.getBytes(), size_t(data.getSize()));
}

// Skips the wait for the disk, which makes it quicker than writeDataToFile. After a power cut the
// file may be incomplete, so it suits content that can be made again.
bool FileUtils::writeCacheFile(const Data& data, const std::string& fullPath) {
    QL_PLATFORM_CHECK_RETURN(!fullPath.empty() && data.getSize() > 0, "Invalid parameters.", false);
    return replaceFileContents(getSuitableFOpen(fullPath), data.getBytes(), size_t(data.getSize()), false);
}

// ---------------------------------------------------------------- names and directories

bool FileUtils::isFileExist(const std::string& filename) const {
    // A relative name takes the full search: a hit is cached, and a miss writes the missing-file
    // message unless setPopupNotify has turned it off.
    if (isAbsolutePath(filename)) return isFileExistInternal(filename);
    return !fullPathForFilename(filename).empty();
}

bool FileUtils::isAbsolutePath(const std::string& path) const { return !path.empty() && path[0] == '/'; }

bool FileUtils::isDirectoryExistInternal(const std::string& dirPath) const {
    struct stat st;
    return ::stat(dirPath.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileUtils::isDirectoryExist(const std::string& dirPath) const {
    QL_PLATFORM_CHECK_RETURN(!dirPath.empty(), "Invalid path", false);
    if (isAbsolutePath(dirPath)) return isDirectoryExistInternal(dirPath);

    std::string cached;
    // A cached path is tested again, since the folder may have been removed since, or the entry
    // may come from a file lookup of the same name.
    if (cachedFullPath(dirPath, cached)) return isDirectoryExistInternal(cached);

    for (const auto& searchPath : _searchPathArray) {
        for (const auto& resolution : _searchResolutionsOrderArray) {
            const std::string fullpath = searchPath + dirPath + resolution;
            if (isDirectoryExistInternal(fullpath)) {
                cacheFullPath(dirPath, fullpath);
                return true;
            }
        }
    }
    return false;
}

std::string FileUtils::getFileExtension(const std::string& filePath) const {
    std::string fileExtension;
    const size_t pos = filePath.find_last_of('.');
    if (pos != std::string::npos) {
        fileExtension = filePath.substr(pos);
        // The cast is needed because tolower is undefined for negative values, which plain char
        // can hold for bytes above 127. The dot is kept: "A.PNG" gives ".png".
        for (auto& c : fileExtension) c = char(std::tolower(static_cast<unsigned char>(c)));
    }
    return fileExtension;
}

bool FileUtils::createDirectory(const std::string& path) {
    QL_PLATFORM_CHECK_RETURN(!path.empty(), "Invalid path", false);
    if (isDirectoryExist(path)) return true;

    // Components run up to and including each separator ("/" or "\").
    std::vector<std::string> dirs;
    size_t start = 0;
    size_t found;
    // Separators stay with their parts, so adding the parts up gives each parent in turn: "/a/b"
    // is split into "/", "a/" and "b", which yields "/", "/a/" and "/a/b".
    while ((found = path.find_first_of("/\\", start)) != std::string::npos) {
        dirs.push_back(path.substr(start, found - start + 1));
        start = found + 1;
    }
    if (start < path.size()) dirs.push_back(path.substr(start));

    std::string subpath;
    for (const auto& dir : dirs) {
        subpath += dir;
        DIR* d = ::opendir(subpath.c_str());
        if (d) {
            ::closedir(d);
            continue;
        }
        // EEXIST is accepted because another thread or process may create the folder between
        // opendir and mkdir. On other errors the parents made so far are left in place.
        if (::mkdir(subpath.c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

bool FileUtils::removeDirectory(const std::string& path) {
    if (!path.empty() && path.back() != '/') {
        log("Fail to remove directory, path must termniate with '/': %s", path.c_str());
    }
    return false;
}

// The path is used as given, with no search. On POSIX systems remove also deletes an empty folder.
bool FileUtils::removeFile(const std::string& filepath) { return std::remove(filepath.c_str()) == 0; }

bool FileUtils::renameFile(const std::string& oldfullpath, const std::string& newfullpath) {
    QL_PLATFORM_CHECK_RETURN(!oldfullpath.empty() && !newfullpath.empty(), "Invalid path", false);
    // rename replaces an existing file at the new path without asking, and fails when the two
    // paths lie on different file systems.
    const int errorCode = std::rename(oldfullpath.c_str(), newfullpath.c_str());
    if (errorCode != 0) {
        log("Fail to rename file %s to %s !Error code is %d", oldfullpath.c_str(), newfullpath.c_str(), errorCode);
        return false;
    }
    return true;
}

bool FileUtils::renameFile(const std::string& path, const std::string& oldname, const std::string& name) {
    QL_PLATFORM_CHECK_RETURN(!path.empty(), "Invalid path", false);
    // The folder and the names are joined without a separator, so `path` must end with '/':
    // "/save/" with "a" and "b" renames "/save/a" to "/save/b".
    return this->renameFile(path + oldname, path + name);
}

NS_QL_END
