#pragma once
// The app's folders and small file helpers. Thread-safe.
//
// Under the data root (set by the host; tests use a fresh temp folder):
//   Documents/            documents(); a logged-in user's folder is Documents/<accountId>
//   Library/Caches/       caches()
//   Library/Preferences/  preferences() (user defaults)
//   tmp/                  tmp()
// The bundle is the read-only resources folder (the project's resources/ or a configured root).
#include <cstdint>
#include <string>
#include <vector>

namespace phone {

class AppFolders {
public:
    // The app's home folder. Default: $ZESTREL_DATA_ROOT, else ~/.local/share/zestrel.
    static void setDataRoot(const std::string& path);
    static std::string dataRoot();

    // Resource folders searched in order. Default: $ZESTREL_BUNDLE_ROOT, else those of
    // <executable's folder>/resources and ./resources that exist (possibly none).
    static void setBundleRoots(const std::vector<std::string>& roots);
    static std::vector<std::string> bundleRoots();
    static std::string bundle();  // the first root; empty when there is none
    // The path of resource `name` (with `type` as extension when given: ("db", "sqlite") or
    // ("map_china.xml", "")), searched through the roots; empty when no root has it.
    static std::string pathForResource(const std::string& name, const std::string& type = std::string());
    // Whether `name`, joined to a folder, names something inside that folder: a relative path
    // without a ".." part (nor a NUL or backslash). Names from outside (a server's icon name, a
    // file's) go through this before they become a path.
    static bool isNameInsideFolder(const std::string& name);

    // Each folder is created (with its parents) when missing; throws phone::Exception when it
    // cannot be.
    static std::string documents();
    static std::string caches();
    static std::string preferences();
    static std::string tmp();
    static std::string userFolder(const std::string& accountId);  // throws on an empty or unsafe id

    // mkdir -p; throws phone::Exception on failure (also when a file is in the way).
    static void createDirectories(const std::string& path);
    // Writes to a temporary file beside `path`, then renames it over `path`: readers see the old
    // or the new content, never a part. Creates the parent folder. Throws phone::Exception.
    // `durable`: flush to the disk before the rename (survives power loss; costs milliseconds).
    static void writeFileAtomically(const std::string& path, const std::string& bytes, unsigned mode = 0644,
                                    bool durable = true);
    // Deletes the temporary files writeFileAtomically left in `folder` when the process was
    // killed before their rename: those of the file `name`, or of any file for an empty name.
    // Those of this process (a write still under way) stay. Errors are ignored. Answers the names
    // of the files it removed.
    static std::vector<std::string> removeLeftoverTemporaries(const std::string& folder,
                                                              const std::string& name = {}) noexcept;
    // Reads a whole file; throws phone::Exception when it cannot.
    static std::string readFile(const std::string& path);
    static bool fileExists(const std::string& path);
    static bool directoryExists(const std::string& path);
    // Deletes a file or a folder tree; errors (including "not there") are ignored.
    static void removeItem(const std::string& path) noexcept;
    static std::string join(const std::string& a, const std::string& b);
};

}  // namespace phone
