#include "app/Foundation/ZRPath.h"

#include "phone/foundation/AppFolders.h"

// The folders follow the platform's data root, which tests move per case; asking the platform
// each time costs a stat and keeps every caller on the current root.
std::string ZRPath::documentPath() { return phone::AppFolders::documents(); }

std::string ZRPath::tempPath() { return phone::AppFolders::tmp(); }

std::string ZRPath::currentLoginUserInfoPath() {
    return phone::AppFolders::join(documentPath(), "LoginUserInfo.plist");
}
