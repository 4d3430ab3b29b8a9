#pragma once
// The engine's one gateway to files: search paths and resolution directories, the filename
// lookup dictionary, the full-path cache, whole-file reading and writing, and directories.
//
// An empty full path means "not found". Names are UTF-8 with "/" as separator; a path whose
// first byte is "/" is absolute and is used unchanged. The platform part (presence of a bundle
// resource, the writable folder, property lists, removing a tree) is FileUtilsApple's
// (quillon/platform/ios).
#include <sys/types.h>

#include <string>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "quillon/base/QLData.h"
#include "quillon/base/QLValue.h"

NS_QL_BEGIN

class FileUtils {
public:
    // The singleton (a FileUtilsApple), created and initialised on first use; null when its init
    // failed. The first call must come from the engine thread.
    static FileUtils* getInstance();
    // Deletes the singleton; everything set on it goes with it. The popup-notify flag stays.
    static void destroyInstance();

    virtual ~FileUtils();

    // --- lookup ---
    virtual void purgeCachedEntries();
    // Whole file as text (up to its first zero byte); empty when it cannot be read.
    virtual std::string getStringFromFile(const std::string& filename);
    // Whole file as bytes; empty when it cannot be read ("Get data from file %s failed" logged).
    virtual Data getDataFromFile(const std::string& filename);
    // Whole file into a malloc'd buffer the caller frees; null when it does not open.
    virtual unsigned char* getFileData(const std::string& filename, const char* mode, ssize_t* size);
    // One member of a zip archive (case-sensitive name) into a malloc'd buffer the caller frees.
    // Null with size 0 when the archive or member is missing, or the member reads short or fails
    // its checksum.
    virtual unsigned char* getFileDataFromZip(const std::string& zipFilePath, const std::string& filename,
                                              ssize_t* size);
    // Full path of a name, found through the search paths and resolution directories; absolute
    // names come back unchanged and untested; empty when found nowhere. Hits are cached under
    // the name as asked; misses are not.
    virtual std::string fullPathForFilename(const std::string& filename) const;
    virtual void loadFilenameLookupDictionaryFromFile(const std::string& filename);
    virtual void setFilenameLookupDictionary(const ValueMap& filenameLookupDict);
    virtual std::string fullPathFromRelativeFile(const std::string& filename, const std::string& relativeFile);
    virtual void setSearchResolutionsOrder(const std::vector<std::string>& searchResolutionsOrder);
    virtual void addSearchResolutionsOrder(const std::string& order, const bool front = false);
    virtual const std::vector<std::string>& getSearchResolutionsOrder() const;
    virtual void setSearchPaths(const std::vector<std::string>& searchPaths);
    virtual const std::vector<std::string>& getSearchPaths() const;
    // The absolute folders (each ending in "/") that names are looked up in: the absolute search
    // paths, and where the platform keeps the relative ones. A reader confines a name that climbs
    // with ".." to these.
    virtual std::vector<std::string> getResourceFolders() const;
    // The full path of a file that a data file names (a material's texture, a map's tileset, a
    // timeline frame's image, a model's mesh): `name` is taken relative to `baseFolder` (the
    // naming file's folder, ending in "/"; empty for the search paths alone), "." and ".." are
    // folded, and the result must be a regular file inside the resource folders. Empty when it is
    // not; then, unless `name` is empty, one line is logged naming `source` (the file that named
    // it) and whether the name leaves the resource folders or names no file there.
    std::string fullPathForDataName(const std::string& name, const std::string& source,
                                    const std::string& baseFolder = std::string()) const;

    // --- writable folder and property lists ---
    virtual std::string getWritablePath() const = 0;
    // A copy of the file name to full path table, as looked up so far (for diagnostics).
    std::unordered_map<std::string, std::string> getFullPathCache() const;
    virtual void setWritablePath(const std::string& writablePath);
    virtual void setPopupNotify(bool notify);
    virtual bool isPopupNotify() const;
    virtual ValueMap getValueMapFromFile(const std::string& filename);
    virtual ValueMap getValueMapFromData(const char* filedata, int filesize);
    virtual bool writeToFile(const ValueMap& dict, const std::string& fullPath);

    // --- writing: full paths, written to a temporary file and renamed into place ---
    // True only when every byte reached the file.
    virtual bool writeStringToFile(const std::string& dataStr, const std::string& fullPath);
    virtual bool writeDataToFile(Data data, const std::string& fullPath);
    // As writeDataToFile, without waiting for the disk: for files that can be fetched again (a
    // power cut may leave one short, which its reader must refuse).
    bool writeCacheFile(const Data& data, const std::string& fullPath);
    // XML property lists, replaced atomically; true only when the file was written.
    virtual bool writeValueMapToFile(const ValueMap& dict, const std::string& fullPath);
    virtual bool writeValueVectorToFile(const ValueVector& vecData, const std::string& fullPath);
    virtual std::string getSuitableFOpen(const std::string& filenameUtf8) const;
    virtual ValueVector getValueVectorFromFile(const std::string& filename);

    // --- existence, names, directories ---
    virtual bool isFileExist(const std::string& filename) const;
    // Lower-case extension with its dot, from the last "." anywhere in the path; "" when none.
    virtual std::string getFileExtension(const std::string& filePath) const;
    virtual bool isAbsolutePath(const std::string& path) const;
    virtual bool isDirectoryExist(const std::string& dirPath) const;
    // Creates every missing folder of the path (mode 0777 less the umask); true when it exists.
    virtual bool createDirectory(const std::string& dirPath);
    // Removes a folder tree; the path must end with "/".
    virtual bool removeDirectory(const std::string& dirPath);
    virtual bool removeFile(const std::string& filepath);
    // directory + old name -> directory + new name, joined without a separator.
    virtual bool renameFile(const std::string& path, const std::string& oldname, const std::string& name);
    virtual bool renameFile(const std::string& oldfullpath, const std::string& newfullpath);
    // Size in bytes; 0 when a relative name is found nowhere; -1 when the status cannot be read.
    virtual long long getFileSize(const std::string& filepath);

    // Seeds the search lists with the default resource root and the empty resolution directory.
    virtual bool init();

    // Not virtual: same prefix and "/" rules as setSearchPaths; the cache is kept.
    void addSearchPath(const std::string& path, const bool front = false);

protected:
    FileUtils();

    virtual std::string getNewFilename(const std::string& filename) const;
    virtual bool isFileExistInternal(const std::string& filename) const = 0;
    virtual bool isDirectoryExistInternal(const std::string& dirPath) const;
    virtual std::string getPathForFilename(const std::string& filename, const std::string& resolutionDirectory,
                                           const std::string& searchPath) const;
    virtual std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                           const std::string& filename) const;
    // Writes the bytes to a temporary file beside `path` and renames it into place; false, with
    // the old file untouched, when any step fails.
    static bool writeFileReplacing(const std::string& path, const std::string& bytes);

    ValueMap _filenameLookupDict;
    std::vector<std::string> _searchResolutionsOrderArray;
    std::vector<std::string> _searchPathArray;
    std::string _defaultResRootPath;
    // The full-path cache is the one piece of state other threads touch (the console's flush),
    // so it alone is locked; everything else is engine thread only.
    bool cachedFullPath(const std::string& name, std::string& path) const;
    void cacheFullPath(const std::string& name, const std::string& path) const;
    void clearFullPathCache() const;
    mutable std::mutex _fullPathCacheMutex;
    mutable std::unordered_map<std::string, std::string> _fullPathCache;
    std::string _writablePath;

    static FileUtils* s_sharedFileUtils;
};

NS_QL_END
