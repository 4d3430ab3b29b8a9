#pragma once
// The engine's file utilities on the phone: the app bundle is the resource folder that
// phone::AppFolders names (the project's resources/ or a configured root), the Documents folder
// is its documents().
#include "quillon/platform/apple/QLFileUtilsApple.h"

NS_QL_BEGIN

class FileUtilsIOS : public FileUtilsApple {
protected:
    std::vector<std::string> bundleRoots() const override;
    std::string documentsFolder() const override;
};

NS_QL_END
