#pragma once
// The engine's file utilities on the phone, the one FileUtils::getInstance makes: bundle lookup,
// the writable folder, property lists and tree removal. The app bundle is the resource folder
// that phone::AppFolders names (the project's resources/ or a configured root), the Documents
// folder is its documents(); the writable folder is the Documents folder unless setWritablePath
// gave one.
#include <string>
#include <vector>

#include "quillon/platform/QLFileUtils.h"

NS_QL_BEGIN

class FileUtilsApple : public FileUtils {
public:
    FileUtilsApple();
    ~FileUtilsApple() override;

    // The set writable path unchanged, else the Documents folder followed by "/".
    std::string getWritablePath() const override;

    ValueMap getValueMapFromFile(const std::string& filename) override;
    ValueMap getValueMapFromData(const char* filedata, int filesize) override;
    bool writeToFile(const ValueMap& dict, const std::string& fullPath) override;
    ValueVector getValueVectorFromFile(const std::string& filename) override;

    // Depth-first removal that never follows symbolic links; the path must end with "/".
    bool removeDirectory(const std::string& dirPath) override;
    // The absolute search paths, and each relative one under every bundle root.
    std::vector<std::string> getResourceFolders() const override;

protected:
    bool isFileExistInternal(const std::string& filePath) const override;
    std::string getFullPathForDirectoryAndFilename(const std::string& directory,
                                                   const std::string& filename) const override;

private:
    // The bundle's pathForResource: name (with its extension) in a directory relative to the
    // bundle's resource root; empty when no bundle root has it.
    std::string pathForResource(const std::string& name, const std::string& directory) const;
};

NS_QL_END
