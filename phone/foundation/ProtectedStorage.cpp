/*
 * Keeps all records as members of one JSON object in a single file. Nothing is cached: reading,
 * saving and removing load the whole file afresh, and a change writes the whole object back. Both
 * load and store check the folder first and then the file, and a failed check throws before any
 * record is read or written.
 */
#include "phone/foundation/ProtectedStorage.h"

#include "phone/foundation/AppFolders.h"
#include "phone/foundation/Error.h"
#include "phone/foundation/Logger.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

namespace phone {

namespace {
const char* kProtectedDomain = "phone.protected";
const char* kFileName = "ProtectedStorage.json";

// The code tells the cause apart: 1 cannot inspect, 2 wrong kind of file, 3 another owner, 4 mode
// cannot be changed, 7 empty id.
[[noreturn]] void refuse(int code, const std::string& why) { throw Exception(kProtectedDomain, code, why); }

// Makes sure `path` is a real folder of ours with mode 0700, creating or tightening it.
void secureFolder(const std::string& path) {
    struct stat st {};
    // lstat looks at a symbolic link itself, where stat would follow it and the link test below
    // could not see it.
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) refuse(1, "cannot inspect " + path + ": " + std::strerror(errno));
        AppFolders::createDirectories(path);
        // The first lstat failed, so `st` must be filled again for the checks that follow.
        if (::lstat(path.c_str(), &st) != 0) refuse(1, "cannot inspect " + path + ": " + std::strerror(errno));
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) refuse(2, path + " is not a plain folder");
    if (st.st_uid != ::geteuid()) refuse(3, path + " belongs to another user");
    if ((st.st_mode & 0777) != 0700 && ::chmod(path.c_str(), 0700) != 0)
        refuse(4, "cannot restrict " + path + ": " + std::strerror(errno));
}

// Checks an existing record file: a regular file of ours, tightened to 0600. False when absent.
bool secureFile(const std::string& path) {
    struct stat st {};
    if (::lstat(path.c_str(), &st) != 0) {
        if (errno == ENOENT) return false;
        refuse(1, "cannot inspect " + path + ": " + std::strerror(errno));
    }
    if (!S_ISREG(st.st_mode)) refuse(2, path + " is not a plain file");
    if (st.st_uid != ::geteuid()) refuse(3, path + " belongs to another user");
    if ((st.st_mode & 0777) != 0600 && ::chmod(path.c_str(), 0600) != 0)
        refuse(4, "cannot restrict " + path + ": " + std::strerror(errno));
    return true;
}
}  // namespace

ProtectedStorage& ProtectedStorage::standard() {
    static ProtectedStorage s{std::string()};
    return s;
}

ProtectedStorage::ProtectedStorage(std::string folder) : folder_(std::move(folder)) {}

std::string ProtectedStorage::folder() const {
    return folder_.empty() ? AppFolders::join(AppFolders::dataRoot(), "Library/Protected") : folder_;
}

std::string ProtectedStorage::filePath() const { return AppFolders::join(folder(), kFileName); }

Json ProtectedStorage::load() const {
    std::string dir = folder();
    secureFolder(dir);
    std::string path = AppFolders::join(dir, kFileName);
    if (!secureFile(path)) return Json::object();
    Json all = parseJsonText(AppFolders::readFile(path));
    if (all.is_discarded() || !all.is_object()) {
        // Nothing in it can be trusted; keep it aside for inspection and start empty.
        Logger::shared().error("phone::ProtectedStorage: " + path + " is damaged; set aside");
        // A rename replaces an existing target, so an earlier .corrupt file is lost and the latest
        // damaged one remains.
        std::rename(path.c_str(), (path + ".corrupt").c_str());
        return Json::object();
    }
    return all;
}

void ProtectedStorage::store(const Json& all) const {
    std::string dir = folder();
    secureFolder(dir);
    std::string path = AppFolders::join(dir, kFileName);
    // Called for its refusals, not its result: a link or another user's file at this path throws
    // here instead of being written over.
    secureFile(path);
    AppFolders::writeFileAtomically(path, all.dump(), 0600);
}

void ProtectedStorage::save(const std::string& id, const Json& record) {
    if (id.empty()) refuse(7, "a record needs an id");
    Json all = load();
    all[id] = record;
    store(all);
}

std::optional<Json> ProtectedStorage::read(const std::string& id) const {
    // Although const, this can change the disk: load creates the folder, tightens modes and sets a
    // damaged file aside.
    Json all = load();
    auto it = all.find(id);
    // A record stored as JSON null is still found, and comes back as a null Json, not as nullopt.
    if (it == all.end()) return std::nullopt;
    return *it;
}

void ProtectedStorage::remove(const std::string& id) {
    Json all = load();
    if (all.erase(id) == 0) return;
    store(all);
}

}  // namespace phone
