/*
 * Finds bundled resources by probing the bundle roots with stat, loads property lists into engine
 * values, and removes directory trees. Both lookup overrides test absolute paths directly and send
 * relative ones to pathForResource, where the first root that has the entry wins. The file readers
 * resolve a name with fullPathForFilename, read the whole file into memory and give back an empty
 * container when reading, parsing or the type check fails. The writers turn the value into XML
 * before they touch the target. The shared FileUtils object is also made here, on first request.
 */
#include "quillon/platform/ios/QLFileUtilsApple.h"

#include <ftw.h>
#include <sys/stat.h>

#include <cstdio>
#include <new>

#include "phone/foundation/AppFolders.h"
#include "quillon/base/QLConsole.h"
#include "quillon/platform/apple/QLPropertyList.h"

NS_QL_BEGIN

namespace {

// True for directories as well as files. stat follows symbolic links, so a link whose target is
// gone counts as missing.
bool entryExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool readPlistFile(const std::string& path, Value& root) {
    if (path.empty()) return false;
    FILE* fp = std::fopen(path.c_str(), "rb");
    if (!fp) return false;
    // Bytes are appended with their count, so the zero bytes of a binary property list survive.
    std::string bytes;
    char chunk[65536];
    size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, fp)) > 0) bytes.append(chunk, n);
    std::fclose(fp);
    return plist::parse(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), root);
}

// nftw stops at the first nonzero result and returns it, so one entry that cannot be removed ends
// the walk with the rest of the tree still there.
int unlinkCallback(const char* fpath, const struct stat*, int, struct FTW*) {
    const int rv = std::remove(fpath);
    if (rv) log("Fail to remove: %s ", fpath);
    return rv;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    if (s_sharedFileUtils) return s_sharedFileUtils;
    // The pointer is set before init() runs, so a getInstance call made during init gets this
    // object and not a second one.
    s_sharedFileUtils = new (std::nothrow) FileUtilsApple();
    if (!s_sharedFileUtils) return nullptr;
    if (!s_sharedFileUtils->init()) {
        delete s_sharedFileUtils;
        s_sharedFileUtils = nullptr;
        log("ERROR: Could not init QLFileUtilsApple");
    }
    return s_sharedFileUtils;
}

FileUtilsApple::FileUtilsApple() = default;
FileUtilsApple::~FileUtilsApple() = default;

std::string FileUtilsApple::getWritablePath() const {
    if (!_writablePath.empty()) return _writablePath;
    return phone::AppFolders::documents() + "/";
}

// Root "/app", directory "img" and name "a.png" give "/app/img/a.png"; "img/" gives the same,
// since a slash is added only where one is lacking.
std::string FileUtilsApple::pathForResource(const std::string& name, const std::string& directory) const {
    if (name.empty()) return std::string();
    for (const auto& root : phone::AppFolders::bundleRoots()) {
        if (root.empty()) continue;
        std::string path = root;
        if (path.back() != '/') path += '/';
        path += directory;
        if (!directory.empty() && path.back() != '/') path += '/';
        path += name;
        if (entryExists(path)) return path;
    }
    return std::string();
}

std::vector<std::string> FileUtilsApple::getResourceFolders() const {
    std::vector<std::string> folders = FileUtils::getResourceFolders();
    for (std::string root : phone::AppFolders::bundleRoots()) {
        if (root.empty() || root[0] != '/') continue;
        if (root.back() != '/') root += '/';
        // Root "/app" with search path "res" adds "/app/res/"; an empty search path adds the root
        // itself, "/app/".
        for (const std::string& path : getSearchPaths())
            if (path.empty() || path[0] != '/') folders.push_back(root + path + (path.empty() || path.back() == '/' ? "" : "/"));
    }
    return folders;
}

bool FileUtilsApple::isFileExistInternal(const std::string& filePath) const {
    if (filePath.empty()) return false;
    if (filePath[0] == '/') return entryExists(filePath);
    // The directory part keeps its slash: "img/a.png" splits into "img/" and "a.png". A path that
    // ends in "/" leaves an empty file name, which pathForResource reports as not found.
    const size_t pos = filePath.find_last_of('/');
    const std::string dir = pos == std::string::npos ? std::string() : filePath.substr(0, pos + 1);
    const std::string file = pos == std::string::npos ? filePath : filePath.substr(pos + 1);
    return !pathForResource(file, dir).empty();
}

std::string FileUtilsApple::getFullPathForDirectoryAndFilename(const std::string& directory,
                                                               const std::string& filename) const {
    if (!directory.empty() && directory[0] == '/') {
        // The parts are joined as they are, so an absolute directory must bring its own trailing
        // slash.
        const std::string fullPath = directory + filename;
        return entryExists(fullPath) ? fullPath : std::string();
    }
    return pathForResource(filename, directory);
}

bool FileUtilsApple::removeDirectory(const std::string& path) {
    if (!path.empty() && path.back() != '/') {
        log("Fail to remove directory, path must termniate with '/': %s", path.c_str());
        return false;
    }
    if (path.empty()) return false;
    // FTW_DEPTH visits a directory after its contents, so it is empty when std::remove reaches it;
    // FTW_PHYS hands over a link itself, not its target.
    return ::nftw(path.c_str(), unlinkCallback, 64, FTW_DEPTH | FTW_PHYS) == 0;
}

ValueMap FileUtilsApple::getValueMapFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename);
    Value root;
    // A list at the top level is no match here: the caller gets an empty map, just as for an
    // unreadable file.
    if (readPlistFile(fullPath, root) && root.getType() == Value::Type::MAP) return root.asValueMap();
    return ValueMap();
}

ValueMap FileUtilsApple::getValueMapFromData(const char* filedata, int filesize) {
    Value root;
    if (filedata && filesize > 0 &&
        plist::parse(reinterpret_cast<const unsigned char*>(filedata), size_t(filesize), root) &&
        root.getType() == Value::Type::MAP) {
        return root.asValueMap();
    }
    return ValueMap();
}

ValueVector FileUtilsApple::getValueVectorFromFile(const std::string& filename) {
    const std::string fullPath = fullPathForFilename(filename);
    Value root;
    if (readPlistFile(fullPath, root) && root.getType() == Value::Type::VECTOR) return root.asValueVector();
    return ValueVector();
}

bool FileUtilsApple::writeToFile(const ValueMap& dict, const std::string& fullPath) {
    return writeValueMapToFile(dict, fullPath);
}

// The base's own bodies of the two writers live with the property-list code.
bool FileUtils::writeValueMapToFile(const ValueMap& dict, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    // Serializing first means that a value XML cannot carry leaves an existing file as it was.
    const std::string xml = plist::serialize(Value(dict));
    return !xml.empty() && writeFileReplacing(fullPath, xml);  // empty: a value XML cannot carry
}

bool FileUtils::writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath) {
    if (fullPath.empty()) return false;
    const std::string xml = plist::serialize(Value(vecData));
    return !xml.empty() && writeFileReplacing(fullPath, xml);
}

NS_QL_END
