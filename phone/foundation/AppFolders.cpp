/*
 * Decides where the app keeps its data and finds its resources, and reads, writes and cleans up
 * files there. The data root and the bundle roots are process-wide, guarded by one mutex and
 * worked out on first use unless the host has set them. The folder getters build on the data root
 * and create what they return, while resource lookup walks the bundle roots in order. Writes go
 * through a temporary file and a rename, and a separate sweep deletes temporaries that dead
 * processes left behind.
 */
#include "phone/foundation/AppFolders.h"

#include "phone/foundation/Error.h"

#include <atomic>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace phone {

namespace {
const char* kDomain = "phone.files";

// Function-local statics are built on first use, so static initialisers elsewhere may call
// AppFolders whatever the initialisation order.
std::mutex& mu() {
    static std::mutex m;
    return m;
}
// Empty means not chosen yet: dataRoot() then fills in the default.
std::string& dataRootVar() {
    static std::string s;
    return s;
}
std::vector<std::string>& bundleRootsVar() {
    static std::vector<std::string> v;
    return v;
}

// Takes the error number as an argument because cleanup calls such as close and unlink may
// overwrite errno before the message is built.
[[noreturn]] void fail(int code, const std::string& what, const std::string& path, int err) {
    throw Exception(kDomain, code, what + " " + path + ": " + std::strerror(err));
}

// The first variable that is set and not empty wins. With only HOME=/home/u the result is
// /home/u/.local/share/zestrel.
std::string defaultDataRoot() {
    if (const char* e = std::getenv("ZESTREL_DATA_ROOT"); e && *e) return e;
    if (const char* x = std::getenv("XDG_DATA_HOME"); x && *x) return std::string(x) + "/zestrel";
    if (const char* h = std::getenv("HOME"); h && *h) return std::string(h) + "/.local/share/zestrel";
    return (fs::temp_directory_path() / "zestrel").string();
}

// The environment variable replaces the search altogether and is taken without checking that the
// folder exists.
std::vector<std::string> defaultBundleRoots() {
    if (const char* e = std::getenv("ZESTREL_BUNDLE_ROOT"); e && *e) return {e};
    std::vector<std::string> roots;
    std::error_code ec;
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    if (!ec) {
        auto r = exe.parent_path() / "resources";
        if (fs::is_directory(r, ec)) roots.push_back(r.string());
    }
    // Made absolute now, so a later change of working directory does not move a root that has been
    // stored.
    if (fs::is_directory("resources", ec)) roots.push_back(fs::absolute("resources", ec).string());
    return roots;
}

// Creates the folder on every call, so one deleted while the app runs comes back at the next
// request.
std::string folderUnderRoot(const char* sub) {
    std::string p = AppFolders::join(AppFolders::dataRoot(), sub);
    AppFolders::createDirectories(p);
    return p;
}
}  // namespace

void AppFolders::setDataRoot(const std::string& path) {
    std::lock_guard<std::mutex> lk(mu());
    dataRootVar() = path;
}

std::string AppFolders::dataRoot() {
    std::lock_guard<std::mutex> lk(mu());
    // The environment is consulted only while the root is empty, so setting an empty root brings
    // the default back.
    if (dataRootVar().empty()) dataRootVar() = defaultDataRoot();
    return dataRootVar();
}

void AppFolders::setBundleRoots(const std::vector<std::string>& roots) {
    std::lock_guard<std::mutex> lk(mu());
    bundleRootsVar() = roots;
}

std::vector<std::string> AppFolders::bundleRoots() {
    std::lock_guard<std::mutex> lk(mu());
    // An empty search result is not remembered in effect: the next call searches again.
    if (bundleRootsVar().empty()) bundleRootsVar() = defaultBundleRoots();
    return bundleRootsVar();
}

std::string AppFolders::bundle() {
    auto roots = bundleRoots();
    return roots.empty() ? std::string() : roots.front();
}

std::string AppFolders::pathForResource(const std::string& name, const std::string& type) {
    if (name.empty()) return {};
    std::string file = type.empty() ? name : name + "." + type;
    std::error_code ec;
    // The first root holding a regular file of that name wins, so earlier roots override later
    // ones. The loop runs over a copy of the list, without the lock.
    for (auto& root : bundleRoots()) {
        auto p = fs::path(root) / file;
        if (fs::is_regular_file(p, ec)) return p.string();
    }
    return {};
}

bool AppFolders::isNameInsideFolder(const std::string& name) {
    // The explicit length keeps the NUL in the set; as a plain C string the literal would end
    // before it.
    if (name.empty() || name.find_first_of(std::string("\\\0", 2)) != std::string::npos) return false;
    const fs::path p(name);
    if (p.has_root_path()) return false;
    // Whole parts are compared: "a..b" passes, while "a/../b" is refused although it would stay
    // inside.
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}

std::string AppFolders::documents() { return folderUnderRoot("Documents"); }
std::string AppFolders::caches() { return folderUnderRoot("Library/Caches"); }
std::string AppFolders::preferences() { return folderUnderRoot("Library/Preferences"); }
std::string AppFolders::tmp() { return folderUnderRoot("tmp"); }

std::string AppFolders::userFolder(const std::string& accountId) {
    // The id must be exactly one path part, so separators are refused here, unlike in
    // isNameInsideFolder.
    if (accountId.empty() || accountId == "." || accountId == ".." ||
        accountId.find_first_of(std::string("/\\\0", 3)) != std::string::npos)
        throw Exception(kDomain, 2, "not a usable account folder name: \"" + accountId + "\"");
    std::string p = join(documents(), accountId);
    createDirectories(p);
    return p;
}

void AppFolders::createDirectories(const std::string& path) {
    std::error_code ec;
    fs::create_directories(path, ec);
    // create_directories reports no error for a folder that already exists, so the second test
    // confirms what is really there. ENOTDIR stands in when the library gave no error of its own.
    if (ec || !fs::is_directory(path)) {
        int err = ec ? ec.value() : ENOTDIR;
        fail(3, "cannot create folder", path, err);
    }
}

void AppFolders::writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode, bool durable) {
    static std::atomic<unsigned> counter{0};
    fs::path target(path);
    if (target.has_parent_path()) createDirectories(target.parent_path().string());
    // The temporary sits beside the target because rename cannot cross filesystems. Process id and
    // counter keep concurrent writers apart, as in "a.plist.tmp-812-0". removeLeftoverTemporaries
    // parses this form, so change both together.
    std::string tmpPath = path + ".tmp-" + std::to_string(::getpid()) + "-" + std::to_string(counter++);
    int fd = ::open(tmpPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    if (fd < 0) fail(4, "cannot create", tmpPath, errno);
    ::fchmod(fd, mode);  // the umask must not widen or narrow what the caller asked for
    const char* p = bytes.data();
    std::size_t left = bytes.size();
    // write may accept fewer bytes than offered, so the loop advances by what was taken and
    // retries when a signal interrupts it.
    while (left > 0) {
        ssize_t n = ::write(fd, p, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            ::unlink(tmpPath.c_str());
            fail(5, "cannot write", tmpPath, err);
        }
        p += n;
        left -= static_cast<std::size_t>(n);
    }
    // The flush has to precede the rename, or a power cut could leave the target name on content
    // that never reached the disk. close is checked too, since some filesystems report a write
    // error only there.
    if ((durable && ::fsync(fd) != 0) || ::close(fd) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        fail(5, "cannot write", tmpPath, err);
    }
    if (::rename(tmpPath.c_str(), path.c_str()) != 0) {
        int err = errno;
        ::unlink(tmpPath.c_str());
        fail(6, "cannot replace", path, err);
    }
}

std::vector<std::string> AppFolders::removeLeftoverTemporaries(const std::string& folder, const std::string& name) noexcept {
    std::vector<std::string> removed;
    // Temporary names are "<name>.tmp-<pid>-<n>".
    const std::string ours = ".tmp-" + std::to_string(::getpid()) + "-";
    // For name "a.plist" and file "a.plist.tmp-812-0", at is 7, the tail is "812-0" and both sides
    // of its dash must be digits. With no name given, the last ".tmp-" marks the split. The size
    // test must come before compare, which throws when its start lies past the end.
    auto isLeftover = [&](const std::string& file) {
        const size_t at = name.empty() ? file.rfind(".tmp-") : name.size();
        if (at == std::string::npos || at == 0 || file.size() < at + 5 || file.compare(at, 5, ".tmp-") != 0) return false;
        if (!name.empty() && file.compare(0, name.size(), name) != 0) return false;
        if (file.compare(at, ours.size(), ours) == 0) return false;
        const std::string tail = file.substr(at + 5);
        const size_t dash = tail.find('-');
        auto digits = [](const std::string& t) { return !t.empty() && t.find_first_not_of("0123456789") == std::string::npos; };
        return dash != std::string::npos && digits(tail.substr(0, dash)) && digits(tail.substr(dash + 1));
    };
    std::error_code ec;
    for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec)) {
        // Errors about a single file get their own codes, because a failure in ec would end the
        // loop.
        std::error_code typeError;
        const std::string file = it->path().filename().string();
        if (!it->is_regular_file(typeError) || !isLeftover(file)) continue;
        std::error_code removeError;
        // remove also answers false when the file was already gone, so only files deleted by this
        // call are reported.
        if (!fs::remove(it->path(), removeError)) continue;
        try {
            removed.push_back(file);
        } catch (...) {
            // Out of memory: the file is gone all the same; only its name goes unreported.
        }
    }
    return removed;
}

std::string AppFolders::readFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) fail(7, "cannot open", path, errno);
    std::string out;
    char buf[65536];
    // Reads until read returns 0 instead of asking for the size first; an empty file gives an
    // empty string, not an error.
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            fail(8, "cannot read", path, err);
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    ::close(fd);
    return out;
}

bool AppFolders::fileExists(const std::string& path) {
    std::error_code ec;
    // True for folders as well; a path that cannot be examined counts as missing.
    return fs::exists(path, ec);
}

bool AppFolders::directoryExists(const std::string& path) {
    std::error_code ec;
    return fs::is_directory(path, ec);
}

void AppFolders::removeItem(const std::string& path) noexcept {
    if (path.empty()) return;
    std::error_code ec;
    fs::remove_all(path, ec);
}

// Puts one slash at the seam: "a" and "b", "a/" and "b", or "a/" and "/b" all give "a/b". A
// leading slash in b does not replace a, as it would with fs::path's operator.
std::string AppFolders::join(const std::string& a, const std::string& b) {
    if (a.empty()) return b;
    if (b.empty()) return a;
    if (a.back() == '/') return a + (b.front() == '/' ? b.substr(1) : b);
    return a + (b.front() == '/' ? b : "/" + b);
}

}  // namespace phone
